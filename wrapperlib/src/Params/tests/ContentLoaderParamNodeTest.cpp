#include "ContentLoaderFixture.h"

#include <cstring>

namespace Velbrin::Testing {
namespace {

class ContentLoaderParamNodeTest : public ContentLoaderFixture {};

TEST_F(ContentLoaderParamNodeTest, NameOnlyGivesTheDefaults)
{
    const ParamResult result = ReadParam("");
    ASSERT_TRUE(result.ok) << result.log;
    const ParamDescriptor& d = result.descriptor;
    EXPECT_EQ(d.mName, "P");
    EXPECT_EQ(d.mDisplayName, "P");
    EXPECT_EQ(d.mVstFlags, VstFlag::kCanAutomate);
    EXPECT_EQ(d.mFlags.to_ulong(), 0x10003u);
    EXPECT_EQ(d.mDefaultValue.GetFloat(), 0.5f);
    EXPECT_EQ(d.mResetValueNorm, 0.5f);
    EXPECT_EQ(d.mTransmission, Transmission::kProcessor);
    EXPECT_EQ(d.mProcessorParamName, "P");
    EXPECT_EQ(d.mProcessorIndex, 0);
}

TEST_F(ContentLoaderParamNodeTest, RuleViolations)
{
    struct Case {
        std::string attributes;
        bool vst;
        std::string children;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"preprocessor=\"0\" transmittedtoprocessor=\"0\"", true, "",
         "P: `preprocessor` param MUST have transmittedtoprocessor=\"1\""},
        {"shared_by_pre_and_processor=\"1\" transmittedtoprocessor=\"0\"", true, "",
         "P: `shared_by_pre_and_processor` param MUST have transmittedtoprocessor=\"1\""},
        {"shared_by_pre_and_processor=\"1\" preprocessor=\"1\"", true, "",
         "P: `shared_by_pre_and_processor=\"1\"` and `processor=\"1\"` are exclusive"},
        {"datasize=\"8\"", true, "", "Param Data not allowed in vst params P"},
        {"datainittype=\"string\" datainitval=\"x\"", true, "", "Param Data not allowed in vst params P"},
        {"datasize=\"6\" datainitval=\"1.5\"", false, "",
         "P: When using datainitval, the datasize should be a multiple of 4"},
        {"datasize=\"4\" datainittype=\"byte\" datainitval=\"-1\"", false, "",
         "P: byte datainitval must be between 0 and 255."},
        {"datasize=\"4\" datainittype=\"byte\" datainitval=\"256\"", false, "",
         "P: byte datainitval must be between 0 and 255."},
        {"datasize=\"-4\"", false, "", "P: datasize can't be negative."},
        {"datasize=\"4\" variablesize=\"1\"", false, "", "P: variablesize param MUST have transmittedtoprocessor=\"0\""},
        {"midiassignable=\"1\"", false, "", "An internal parameter cannot be midiassignable : P"},
        {"mappable=\"0\"", true, "", "Attribute (mapping_param) required not defined"},
        {"is_mapping_param=\"0\"", true, "", "Attribute (mappable_param) required not defined"},
        {"is_macro_name_param=\"0\"", true, "",
         "Parameter with is_macro_name_param must be a data parameter. (requires attribute datasize)"},
        {"is_macro_name_param=\"1\" is_mapping_param=\"1\" mappable_param=\"X\"", false, "",
         "Param P can't have is_macro_name_param and is_mapping_param or is_mapping_amount_param at the same time."},
        {"defaultvalnorm=\"0.1\" defaultvalnormeval=\"0.2\"", true, "",
         "Param P: can't have both defaultvalnorm and defaultvalnormeval."},
        {"defaultvalnormeval=\"0.2\" defaultvalmapped=\"3\"", true, "",
         "Param P: can't have both defaultvalnorm and defaultvalmapped."},
        {"automatable=\"1\" bypass=\"1\"", true, "",
         "Attributes vstnoflag, bypass, automatable, midicc, and isprogramchange are exclusive."},
        {"bypass=\"1\" isprogramchange=\"1\"", true, "",
         "Attributes vstnoflag, bypass, automatable, midicc, and isprogramchange are exclusive."},
        {"bypass=\"1\"", false, "", "Internal parameter P can't have vst flags."},
        {"bypass=\"true\"", true, "", "Useless parameters bypass"},
        {"vstnoflag=\"0\"", true, "", "Useless parameters vstnoflag"},
        {"midicc=\"0\"", true, "", "Useless parameters IsMidiCCHelper"},
        {"ismetervalue=\"0\"", true, "", "Useless parameters metervalue"},
        {"optimizesaveload=\"1\" optimizesave=\"1\"", true, "",
         "P: Can't have optimizesave if optimizesaveload is present."},
        {"optimizesaveload=\"1\" optimizeload=\"0\"", true, "",
         "P: Can't have optimizeload if optimizesaveload is present."},
        {"optimizeload=\"1\" ignoreonload=\"1\"", true, "", "P: Can't have optimizeload and ignoreonload on a parameter."},
        {"optimizesaveload=\"0\" ignoreonload=\"1\"", true, "",
         "P: Can't have optimizeload and ignoreonload on a parameter."},
        {"is_audio_sample_object=\"1\"", false, "",
         "P: audio sample object param MUST have processor_paramname=\"DONT_TRANSMIT_TO_ENGINE\""},
        {"resetable=\"yes\"", true, "",
         "Invalid argument for attribute resetable in node P: required one of 0, false, 1, true instead of : yes"},
        {"stream=\"x\"", true, "", "invalid stoi argument"},
        {"singleid=\"IDX_\"", true, "", "Empty block name in 'IDX_' for parameter P"},
    };
    for (const Case& c : cases)
        EXPECT_NE(ReadParamError(c.attributes, c.vst, c.children).find(c.error), std::string::npos)
            << c.attributes << " -> " << c.error;

    // "name" comes first whatever else is valid.
    ResetSingletons();
    EXPECT_EQ(LoadText(Doc("<param display_name=\"x\"/>", "")), MultiThreadLoader::kFailed);
    EXPECT_EQ(CountLog("Attribute (name) required not defined"), 1u);
}

TEST_F(ContentLoaderParamNodeTest, ProcessorNames)
{
    ParamResult result = ReadParam("transmittedtoprocessor=\"0\" processor_paramname=\"engine\"");
    ASSERT_TRUE(result.ok);
    EXPECT_TRUE(result.descriptor.mProcessorParamName.empty());
    EXPECT_EQ(result.descriptor.mTransmission, Transmission::kNotTransmitted);

    result = ReadParam("processor_paramname=\"engine\" updatepresetchangefromengine=\"1\"");
    EXPECT_EQ(result.descriptor.mProcessorParamName, "engine");
    EXPECT_TRUE(result.descriptor.mUpdatePresetChangeFromEngine);
    result = ReadParam("preprocessor=\"1\"");
    EXPECT_EQ(result.descriptor.mTransmission, Transmission::kPreProcessor);
    result = ReadParam("shared_by_pre_and_processor=\"1\"");
    EXPECT_EQ(result.descriptor.mTransmission, Transmission::kShared);
}

TEST_F(ContentLoaderParamNodeTest, DataDefaults)
{
    ParamResult result = ReadParam("datasize=\"8\" datainitval=\"1.5\"", false);
    ASSERT_TRUE(result.ok) << result.log;
    std::vector<std::uint8_t> expected(8);
    const float one5 = 1.5f;
    std::memcpy(expected.data(), &one5, 4);
    std::memcpy(expected.data() + 4, &one5, 4);
    EXPECT_EQ(Bytes(result.descriptor.mDefaultValue), expected);

    result = ReadParam("datasize=\"3\" datainittype=\"byte\" datainitval=\"7\"", false);
    EXPECT_EQ(Bytes(result.descriptor.mDefaultValue), (std::vector<std::uint8_t>{7, 7, 7}));
    result = ReadParam("datasize=\"2 * 10\"", false);
    EXPECT_EQ(Bytes(result.descriptor.mDefaultValue), std::vector<std::uint8_t>(20, 0));
    result = ReadParam("datasize=\"5\" datainittype=\"other\" datainitval=\"9\"", false);
    EXPECT_EQ(Bytes(result.descriptor.mDefaultValue), std::vector<std::uint8_t>(5, 0));
    result = ReadParam("datainittype=\"string\" datainitval=\"hello\"", false);
    EXPECT_EQ(Bytes(result.descriptor.mDefaultValue), (std::vector<std::uint8_t>{'h', 'e', 'l', 'l', 'o'}));
    result = ReadParam("datainittype=\"string\"", false);
    EXPECT_EQ(result.descriptor.mDefaultValue.GetSize(), 0u);
    EXPECT_FALSE(result.descriptor.mDefaultValue.IsFloat());
    result = ReadParam("datasize=\"4\" variablesize=\"1\" transmittedtoprocessor=\"0\"", false);
    EXPECT_TRUE(result.descriptor.mFlags.test(ParamFlag::kVariableSize));

    result = ReadParam("is_audio_sample_path=\"1\" transmittedtoprocessor=\"0\"", false);
    EXPECT_TRUE(result.descriptor.mFlags.test(ParamFlag::kAudioSamplePath));
    EXPECT_EQ(result.descriptor.mDefaultValue.GetSize(), 260u);
    result = ReadParam("is_audio_sample_object=\"1\" is_audio_sample_path=\"1\" transmittedtoprocessor=\"0\"", false);
    EXPECT_TRUE(result.descriptor.mFlags.test(ParamFlag::kAudioSampleObject));
    EXPECT_TRUE(result.descriptor.mFlags.test(ParamFlag::kVariableSize));
    EXPECT_FALSE(result.descriptor.mFlags.test(ParamFlag::kAudioSamplePath)); // skipped after an object
    EXPECT_EQ(result.descriptor.mDefaultValue, ParamValue("\x16\x00sample", 8));
}

TEST_F(ContentLoaderParamNodeTest, HostFlags)
{
    struct Case {
        std::string attributes;
        bool vst;
        int hostType;
        std::uint32_t flags;
    };
    const std::vector<Case> cases = {
        {"automatable=\"0\"", true, 0, VstFlag::kIsReadOnly},
        {"automatable=\"0\"", true, ContentLoader::kHostTypeStudioOne, 0},
        {"automatable=\"0\"", false, 0, VstFlag::kIsReadOnly}, // an internal one passes: only 1 counts
        {"automatable=\"0\"", false, ContentLoader::kHostTypeStudioOne, 0},
        {"automatable=\"0\" bypass=\"1\"", true, 0, VstFlag::kIsReadOnly},
        {"automatable=\"1\"", true, 0, VstFlag::kCanAutomate},
        {"vstnoflag=\"1\"", true, 0, 0},
        {"bypass=\"1\"", true, 0, VstFlag::kBypass},
        {"midicc=\"2\"", true, 0, VstFlag::kMidiCCHelper},
        {"ismetervalue=\"1\"", true, 0, VstFlag::kMeterValue},
        {"isprogramchange=\"1\"", true, 0, VstFlag::kIsProgramChange},
        {"isprogramchange=\"0\"", true, 0, VstFlag::kCanAutomate},
        {"", false, 0, 0},
    };
    for (const Case& c : cases) {
        const ParamResult result = ReadParam(c.attributes, c.vst, "", "", c.hostType);
        ASSERT_TRUE(result.ok) << c.attributes << result.log;
        EXPECT_EQ(result.descriptor.mVstFlags, c.flags) << c.attributes << " host " << c.hostType;
    }
    EXPECT_NE(ReadParam("automatable=\"1\"").log.find("Useless parameters CanAutomate for param P"), std::string::npos);
}

TEST_F(ContentLoaderParamNodeTest, SavingAndHistoryFlags)
{
    using namespace ParamFlag;
    const auto bits = [](std::initializer_list<std::size_t> list) {
        unsigned long value = 0;
        for (const std::size_t bit : list)
            value |= 1ul << bit;
        return value;
    };
    struct Case {
        std::string attributes;
        unsigned long flags;
    };
    const std::vector<Case> cases = {
        {"savedinpreffile=\"1\" savedinstate=\"1\"", bits({kSavedInState, kSavedInPrefFile, kNotSetModified, kMidiAssignable})},
        {"savedinpreffile=\"1\" savedinpreset=\"1\"",
         bits({kSavedInPreset, kSavedInPrefFile, kNotSetModified, kMidiAssignable})},
        {"savedinpreffile=\"0\"", bits({kSavedInState, kSavedInPreset, kMidiAssignable})},
        {"notsetmodified=\"1\"", bits({kNotSetModified, kMidiAssignable})},
        {"ismetervalue=\"1\" savedinstate=\"1\"", bits({kSavedInState, kNotSetModified, kMidiAssignable})},
        {"optimizesaveload=\"1\"", bits({kSavedInState, kSavedInPreset, kOptimizeSave, kOptimizeLoad, kMidiAssignable})},
        {"optimizesave=\"1\" optimizeload=\"1\"",
         bits({kSavedInState, kSavedInPreset, kOptimizeSave, kOptimizeLoad, kMidiAssignable})},
        {"ignoreonload=\"1\" resetonload=\"true\" hide-on-mono=\"1\"",
         bits({kSavedInState, kSavedInPreset, kIgnoreOnLoad, kResetOnLoad, kHideOnMono, kMidiAssignable})},
        {"historyignorefromUI=\"1\" historyignorefromprocessor=\"1\" savedinpresetifuserchangemacro=\"1\"",
         bits({kSavedInState, kSavedInPreset, kHistoryIgnoreFromUI, kHistoryIgnoreFromProcessor,
               kSavedInPresetIfUserChangeMacro, kMidiAssignable})},
        {"realtimemidi=\"1\" param-transfer-target=\"1\" midiassignable=\"0\"",
         bits({kSavedInState, kSavedInPreset, kRealtimeMidi, kParamTransferTarget})},
        {"sendatendloading=\"1\" is_file_indexer=\"1\" indexer_max_paths_count=\"3\" defaultvalnrm=\"0.1\"",
         bits({kSavedInState, kSavedInPreset, kMidiAssignable})},
    };
    for (const Case& c : cases) {
        const ParamResult result = ReadParam(c.attributes);
        ASSERT_TRUE(result.ok) << c.attributes << result.log;
        EXPECT_EQ(result.descriptor.mFlags.to_ulong(), c.flags) << c.attributes;
    }
    // The later of two attributes of one name counts.
    const ParamResult repeated = ReadParam("savedinstate=\"1\" savedinstate=\"0\"");
    ASSERT_TRUE(repeated.ok) << repeated.log;
    EXPECT_FALSE(repeated.descriptor.mFlags.test(kSavedInState));
}

TEST_F(ContentLoaderParamNodeTest, MidiAssignmentDefaults)
{
    const std::string notByDefault = "version=\"1.0.0\" midi-assignable-by-default=\"0\"";
    ResetSingletons();
    ASSERT_EQ(LoadText(Doc("<param name=\"a\"/><param name=\"b\" midiassignable=\"1\"/>", "", "", notByDefault)),
              MultiThreadLoader::kRead);
    EXPECT_FALSE(Find("a")->mFlags.test(ParamFlag::kMidiAssignable));
    EXPECT_TRUE(Find("b")->mFlags.test(ParamFlag::kMidiAssignable));

    ResetSingletons();
    ASSERT_EQ(LoadText(Doc("", "<param name=\"i\" midiassignable=\"1\"/><param name=\"j\"/>", "",
                           "version=\"1.0.0\" allow-assignable-internal-param=\"1\"")),
              MultiThreadLoader::kRead)
        << AllLog();
    EXPECT_TRUE(Find("i")->mFlags.test(ParamFlag::kMidiAssignable));
    EXPECT_TRUE(Find("j")->mFlags.test(ParamFlag::kMidiAssignable));
    ResetSingletons();
    ASSERT_EQ(LoadText(Doc("", "<param name=\"i\"/>")), MultiThreadLoader::kRead);
    EXPECT_FALSE(Find("i")->mFlags.test(ParamFlag::kMidiAssignable));
}

TEST_F(ContentLoaderParamNodeTest, NamesGroupsAndOtherFields)
{
    const ParamResult result =
        ReadParam("display_name=\"Long\" short_display_name=\"S\" group_name=\"G\" parent_group_name=\"PG\" "
                  "text_desc=\"about\" unit=\"ms\" midiprefixname=\"mp\" resetable=\"1\" resetvalnorm=\"0.25\" "
                  "defaultvalnorm=\"0.75\" enginelistener=\"1\" can-lose-message-from-processor=\"true\" "
                  "stream=\"4\" rpnscalefactor=\"2.5\" singleid=\"12\"");
    ASSERT_TRUE(result.ok) << result.log;
    const ParamDescriptor& d = result.descriptor;
    EXPECT_EQ(d.mDisplayName, "Long");
    EXPECT_EQ(d.mShortDisplayName, "S");
    EXPECT_EQ(d.mGroupName, "G");
    EXPECT_EQ(d.mParentGroupName, "PG");
    EXPECT_EQ(d.mTextDesc, "about");
    EXPECT_EQ(d.mUnit, "ms");
    EXPECT_EQ(d.mMidiPrefixName, "mp");
    EXPECT_TRUE(d.mResetable);
    EXPECT_EQ(d.mResetValueNorm, 0.25f); // after the default's own
    EXPECT_EQ(d.mDefaultValue.GetFloat(), 0.75f);
    EXPECT_TRUE(d.mEngineListener);
    EXPECT_TRUE(d.mCanLoseMessageFromProcessor);
    EXPECT_TRUE(d.mIsStream);
    EXPECT_EQ(d.mStreamId, 4);
    EXPECT_EQ(d.mRpnScaleFactor, 2.5f);
    EXPECT_EQ(d.mSingleId, 12);
    EXPECT_EQ(ReadParam("unit=\"noUnit\"").descriptor.mUnit, "");
    EXPECT_EQ(ReadParam("rpnscalefactor=\"0\"").descriptor.mRpnScaleFactor, 1.0f);

    const ParamResult mapped = ReadParam("defaultvalmapped=\"50\" mapping-min=\"0\" mapping-max=\"200\"");
    EXPECT_EQ(mapped.descriptor.mDefaultValue.GetFloat(), 0.25f);
    EXPECT_EQ(mapped.descriptor.mResetValueNorm, 0.25f);
}

TEST_F(ContentLoaderParamNodeTest, MacroMappingAttributes)
{
    ParamResult result = ReadParam("mappable=\"1\" mapping_param=\"Map_IDX_Osc\" nb_mapping=\"2+2\" mapped_slot=\"1\"",
                                   true, "", "");
    // IDX_Osc needs the block number in the name: outside a block it fails.
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.log.find("Couldn't find idx in block Osc for parameter P"), std::string::npos);

    result = ReadParam("mappable=\"1\" mapping_param=\"MapP\" nb_mapping=\"2+2\" mapped_slot=\"1\"");
    ASSERT_TRUE(result.ok) << result.log;
    EXPECT_TRUE(result.descriptor.mMappingFlags.test(MappingFlag::kMappable));
    EXPECT_TRUE(result.descriptor.mMappingFlags.test(MappingFlag::kMapAssignable));
    EXPECT_EQ(result.descriptor.mMappingParam, "MapP");
    EXPECT_EQ(result.descriptor.mNbMapping, 4u);
    EXPECT_EQ(result.descriptor.mMappedSlot, 1);

    result = ReadParam("mappable=\"0\" mapping_param=\"M\" map_assignable=\"0\"");
    EXPECT_EQ(result.descriptor.mMappingFlags.to_ulong(), 0u);

    result = ReadParam("is_mapping_param=\"1\" mappable_param=\"Cutoff\"", false);
    ASSERT_TRUE(result.ok) << result.log;
    EXPECT_EQ(result.descriptor.mDefaultValue, ParamValue("\xFF\xFF\xFF\xFF", 4));
    EXPECT_EQ(result.descriptor.mMappableParam, "Cutoff");

    result = ReadParam("is_mapping_amount_param=\"1\" mappable_param=\"Cutoff\" mapping_index=\"1+1\"", false);
    ASSERT_TRUE(result.ok) << result.log;
    EXPECT_TRUE(result.descriptor.mMappingFlags.test(MappingFlag::kIsMappingAmountParam));
    EXPECT_EQ(result.descriptor.mMappingIndex, 2);

    // A false role still needs its companions, and clears its bit.
    EXPECT_NE(ReadParamError("is_mapping_amount_param=\"0\"", false).find("P: Attribute (mappable_param) required not defined"),
              std::string::npos);
    EXPECT_NE(ReadParamError("is_mapping_amount_param=\"0\" mappable_param=\"C\"", false)
                  .find("P: Attribute (mapping_index) required not defined"),
              std::string::npos);
    result = ReadParam("is_mapping_maxvalue_param=\"0\" mappable_param=\"C\" mapping_index=\"0\"", false);
    EXPECT_EQ(result.descriptor.mMappingFlags.to_ulong(), 0u);
    EXPECT_NE(ReadParamError("is_mapping_param=\"1\" is_mapping_minvalue_param=\"1\" mappable_param=\"C\" "
                             "mapping_index=\"0\"",
                             false)
                  .find("Param P can't have is_mapping_minvalue_param and is_mapping_param at the same time."),
              std::string::npos);

    result = ReadParam("is_macro_name_param=\"1\" datasize=\"16\"", false);
    ASSERT_TRUE(result.ok) << result.log;
    EXPECT_TRUE(result.descriptor.mMappingFlags.test(MappingFlag::kIsMacroNameParam));
}

} // namespace
} // namespace Velbrin::Testing
