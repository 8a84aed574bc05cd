#include "wrapperlib/src/Params/InstrumentParamDescArray.h"
#include "wrapperlib/src/Params/InstrumentParamDescProxy.h"
#include "wrapperlib/src/Params/ParamIds.h"
#include "wrapperlib/src/Params/ParamNamesFile.h"

#include "basictools/CException.h"
#include "basictools/ParsedXMLDocument.h"
#include "basictools/math/mapping/TablePotardMapping.h"

#include "ParamsTestSupport.h"

#include <cmath>
#include <limits>

namespace Velbrin::WrapperLib {
namespace {

using Testing::LogCaptureFixture;
using Testing::ReadFile;
using Testing::TempFolder;

// Each test works on its own instrument key of the process-wide array.
class DescriptorsTest : public LogCaptureFixture {
protected:
    static std::int32_t NextKey()
    {
        static std::int32_t key = 1000;
        return ++key;
    }
    InstrumentParamDesc& Fresh()
    {
        mKey = NextKey();
        return InstrumentParamDescArray::GetInstance()->Create(mKey);
    }
    static ParamDescriptor Named(const std::string& name)
    {
        ParamDescriptor descriptor;
        descriptor.mName = name;
        descriptor.mDisplayName = name + " display";
        return descriptor;
    }
    static void AddVst(InstrumentParamDesc& desc, ParamDescriptor descriptor)
    {
        const auto id = static_cast<std::int32_t>(desc.mVstParamDescriptors.size());
        desc.AddDescriptor(desc.mVstParamDescriptors, std::move(descriptor), id);
    }
    static void AddInternal(InstrumentParamDesc& desc, ParamDescriptor descriptor)
    {
        const auto id = static_cast<std::int32_t>(
            InternalParamIds::MakeInternalId(static_cast<std::uint32_t>(desc.mInternalParamDescriptors.size())));
        desc.AddDescriptor(desc.mInternalParamDescriptors, std::move(descriptor), id);
    }

    std::int32_t mKey = 0;
};

TEST(ParamIdsTest, SlotsAndIndexes)
{
    const std::uint32_t vst = MakeSlotParamId(2, 5);
    EXPECT_EQ(vst, 2000005u);
    EXPECT_FALSE(InternalParamIds::IsInternalParam(vst));
    EXPECT_EQ(GetSlotOfParamId(vst), 2u);
    EXPECT_EQ(GetIndexInSlot(vst), 5u);

    const std::uint32_t internal0 = MakeSlotParamId(0, InternalParamIds::MakeInternalId(7));
    EXPECT_EQ(internal0, 0x80000000u + 7u);
    const std::uint32_t internal1 = MakeSlotParamId(1, InternalParamIds::MakeInternalId(7));
    EXPECT_EQ(internal1, 0x80000000u + 1000007u);
    EXPECT_TRUE(InternalParamIds::IsInternalParam(internal1));
    EXPECT_EQ(GetSlotOfParamId(internal1), 1u);
    EXPECT_EQ(GetIndexInSlot(internal1), 7u);
    EXPECT_EQ(GetInstrumentLocalId(internal1), InternalParamIds::MakeInternalId(7));
    EXPECT_EQ(InternalParamIds::GetParamIndex(internal1), 1000007u);
}

TEST_F(DescriptorsTest, NewDescriptorDefaults)
{
    const ParamDescriptor descriptor;
    EXPECT_EQ(descriptor.mFlags.to_ulong(), 0x10003u);
    EXPECT_EQ(descriptor.mVstFlags, 1u);
    EXPECT_TRUE(descriptor.mDefaultValue.IsFloat());
    EXPECT_EQ(descriptor.mDefaultValue.GetFloat(), 0.5f);
    EXPECT_EQ(descriptor.mResetValueNorm, 0.5f);
    EXPECT_EQ(descriptor.mMapping.GetMin(), 0.0f);
    EXPECT_EQ(descriptor.mMapping.GetMax(), 1.0f);
    EXPECT_EQ(descriptor.mMapping.GetVariant().GetKind(), 1);
    EXPECT_EQ(descriptor.mNbMapping, 1u);
    for (const std::int32_t index : {descriptor.mMappedSlot, descriptor.mMappingIndex, descriptor.mSingleId,
                                     descriptor.mStreamId, descriptor.mProcessorIndex, descriptor.mProcessorParamId,
                                     descriptor.mReservedNumber})
        EXPECT_EQ(index, -1);
    EXPECT_FALSE(descriptor.mSecondProcessorParamId);
    EXPECT_EQ(descriptor.GetNbItems(), 0u);
    EXPECT_THROW(ParamDescriptor().mFlags.test(19), std::out_of_range);
}

TEST_F(DescriptorsTest, NormalizedToValueLimitsAndFlips)
{
    PotardRange range(10.0f, 20.0f, std::string("linear"));
    EXPECT_EQ(range.NormalizedToValue(-0.2f), 10.0f);
    EXPECT_EQ(range.NormalizedToValue(1.7f), 20.0f);
    EXPECT_EQ(range.NormalizedToValue(std::numeric_limits<float>::quiet_NaN()), 10.0f);
    range.SetFlipped(true);
    EXPECT_FLOAT_EQ(range.NormalizedToValue(0.25f), 17.5f);
    const MappingTools::TablePotardMapping table({1.0f, 2.0f, 4.0f});
    PotardRange absolute(table);
    absolute.SetRange(100.0f, 200.0f); // no effect on an absolute mapping
    EXPECT_FLOAT_EQ(absolute.NormalizedToValue(0.5f), 2.0f);
}

TEST_F(DescriptorsTest, MovingKeepsMappingsPointingRight)
{
    ParamDescriptor held = Named("held");
    held.mMapping = PotardRange(0.0f, 1.0f, std::string("X(2)"));
    const ParamDescriptor movedHeld(std::move(held));
    EXPECT_EQ(&movedHeld.mMapping.GetMapping(), &movedHeld.mMapping.GetVariant().Get());

    const MappingTools::TablePotardMapping table({0.0f, 5.0f});
    ParamDescriptor external = Named("external");
    external.mMapping = PotardRange(table);
    const ParamDescriptor copy(external);
    const ParamDescriptor moved(std::move(external));
    EXPECT_EQ(&copy.mMapping.GetMapping(), &table);
    EXPECT_EQ(&moved.mMapping.GetMapping(), &table);
}

TEST_F(DescriptorsTest, FilingFollowsFlags)
{
    InstrumentParamDesc& desc = Fresh();
    ParamDescriptor stateOnly = Named("stateOnly"); // bit 1 clear, bit 0 set
    stateOnly.mFlags.reset(ParamFlag::kSavedInPreset);
    ParamDescriptor unsaved = Named("unsaved");
    unsaved.mFlags.reset(ParamFlag::kSavedInPreset);
    unsaved.mFlags.reset(ParamFlag::kSavedInState);
    unsaved.mTransmission = Transmission::kNotTransmitted;
    ParamDescriptor pref = Named("pref");
    pref.mFlags.set(ParamFlag::kSavedInPrefFile);
    pref.mFlags.set(ParamFlag::kOptimizeLoad);
    pref.mMappingFlags.set(MappingFlag::kIsMappingParam);
    pref.mEngineListener = true;
    pref.mIsStream = true;
    ParamDescriptor versioned = Named("versioned");
    versioned.mVersionedMappings.push_back(VersionedMapping{});
    versioned.mFlags.set(ParamFlag::kIgnoreOnLoad); // not reloaded from state or presets
    ParamDescriptor samplePath = Named("samplePath");
    samplePath.mFlags.reset(ParamFlag::kSavedInState);
    samplePath.mFlags.reset(ParamFlag::kSavedInPreset);
    samplePath.mFlags.set(ParamFlag::kIgnoreOnLoad);
    samplePath.mFlags.set(ParamFlag::kAudioSamplePath);
    samplePath.mDefaultValue.SetData(nullptr, 260);
    ParamDescriptor macroOnly = Named("macroOnly");
    macroOnly.mMappingFlags.set(MappingFlag::kIsMacroNameParam); // bit 9: outside the role byte

    AddVst(desc, stateOnly);
    AddVst(desc, unsaved);
    AddInternal(desc, pref);
    AddVst(desc, versioned);
    AddInternal(desc, samplePath);
    AddVst(desc, macroOnly);

    const std::uint32_t prefId = InternalParamIds::MakeInternalId(0);
    const std::uint32_t samplePathId = InternalParamIds::MakeInternalId(1);
    EXPECT_EQ(desc.mStateOnlyParams, (std::vector<std::uint32_t>{0}));
    EXPECT_EQ(desc.mUnsavedParams, (std::vector<std::uint32_t>{1, samplePathId}));
    ASSERT_EQ(desc.mPrefFileParams.size(), 1u);
    EXPECT_EQ(desc.mPrefFileParams[0].first, prefId);
    EXPECT_EQ(desc.mPrefFileParams[0].second, &desc.mInternalParamDescriptors[0]);
    EXPECT_EQ(desc.mMappingRoleParams.size(), 1u);
    EXPECT_EQ(desc.mOptimizeLoadParams, (std::vector<std::uint32_t>{prefId}));
    EXPECT_EQ(desc.mVersionedMappingParams, (std::vector<const ParamDescriptor*>{&desc.mVstParamDescriptors[2]}));
    EXPECT_EQ(desc.mEngineListenerParams.size(), 1u);
    EXPECT_EQ(desc.mStreamParams.count(prefId), 1u);

    using D = InstrumentParamDesc;
    const auto& lists = desc.mEngineLoadLists;
    // Host-visible: stateOnly goes to the state list only; "unsaved" is not transmitted.
    ASSERT_EQ(lists[D::kEngineGroupVst][D::kEngineUseState].size(), 2u);
    EXPECT_EQ(lists[D::kEngineGroupVst][D::kEngineUseState][0].first, 0u);
    EXPECT_EQ(lists[D::kEngineGroupVst][D::kEngineUseState][1].first, 3u); // macroOnly
    EXPECT_EQ(lists[D::kEngineGroupVst][D::kEngineUsePreset].size(), 1u);
    // Internal with a number default: pref (index without bit 31).
    ASSERT_EQ(lists[D::kEngineGroupInternalFloat][D::kEngineUseState].size(), 1u);
    EXPECT_EQ(lists[D::kEngineGroupInternalFloat][D::kEngineUseState][0].first, 0u);
    // Internal data default: the sample path is restored in both despite ignoreonload.
    ASSERT_EQ(lists[D::kEngineGroupInternalData][D::kEngineUseState].size(), 1u);
    EXPECT_EQ(lists[D::kEngineGroupInternalData][D::kEngineUseState][0].first, 1u);
    EXPECT_EQ(lists[D::kEngineGroupInternalData][D::kEngineUsePreset].size(), 1u);
}

TEST_F(DescriptorsTest, DuplicateNameThrowsAndKeepsFirst)
{
    InstrumentParamDesc& desc = Fresh();
    AddVst(desc, Named("Cutoff"));
    try {
        AddInternal(desc, Named("Cutoff"));
        FAIL() << "no exception";
    } catch (const CException& e) {
        EXPECT_EQ(std::string(e.what()).rfind("Cutoff: duplicate parameter name.", 0), 0u) << e.what();
    }
    EXPECT_EQ(desc.mVstParamDescriptors.size(), 1u);
    EXPECT_TRUE(desc.mInternalParamDescriptors.empty());
    EXPECT_EQ(desc.FindParamIndexByName("Cutoff"), 0);
}

TEST_F(DescriptorsTest, GetDescriptorOutOfRangeLogsAndReturnsDefault)
{
    InstrumentParamDesc& desc = Fresh();
    AddVst(desc, Named("a"));
    AddInternal(desc, Named("b"));
    EXPECT_EQ(desc.GetDescriptor(0).mName, "a");
    EXPECT_EQ(desc.GetDescriptor(InternalParamIds::MakeInternalId(0)).mName, "b");

    const ParamDescriptor& past = desc.GetDescriptor(3);
    EXPECT_TRUE(past.mName.empty());
    EXPECT_EQ(past.mDefaultValue.GetFloat(), 0.5f);
    EXPECT_EQ(CountLog("out of range vst param id \n[LOG] ## inId = 3\n[LOG] ## mVstParamDescriptors.size() = 1"), 1u)
        << AllLog();
    desc.GetDescriptor(InternalParamIds::MakeInternalId(9));
    EXPECT_EQ(CountLog("out of range internal param idx \n[LOG] ## param_idx = 9\n[LOG] ## "
                       "mInternalParamDescriptors.size() = 1"),
              1u)
        << AllLog();
    EXPECT_THROW(desc.GetDescriptorForVelbrinMandatoryParameter(5), CException);
    EXPECT_EQ(desc.GetDescriptorForVelbrinMandatoryParameter(0).mName, "a");
}

TEST_F(DescriptorsTest, MidiAssignments)
{
    InstrumentParamDesc& desc = Fresh();
    AddVst(desc, Named("VST3_CtrlModWheel"));
    AddInternal(desc, Named("Internal"));
    desc.AssignMidiCC("VST3_CtrlModWheel", 1);
    desc.AssignMidiCC("Internal", 7); // internal: in the table, the descriptor unchanged
    desc.AssignMidiCC("Unknown", 9);
    desc.AssignChannelMidiCC("VST3_CtrlModWheel", 3, 74);
    desc.AssignChannelMidiCC("Unknown", 3, 75);

    const ParamDescriptor& wheel = desc.mVstParamDescriptors[0];
    EXPECT_EQ(wheel.mVstFlags, 0u);
    EXPECT_FALSE(wheel.mFlags.test(ParamFlag::kMidiAssignable));
    EXPECT_TRUE(wheel.mIsMidiCCMapped);
    EXPECT_FALSE(desc.mInternalParamDescriptors[0].mIsMidiCCMapped);

    std::uint32_t id = 77;
    EXPECT_EQ(GetMidiControllerAssignment(mKey, 1, id), kMidiAssignmentFound);
    EXPECT_EQ(id, 0u);
    EXPECT_EQ(GetMidiControllerAssignment(mKey, 7, id), kMidiAssignmentFound);
    EXPECT_EQ(id, InternalParamIds::MakeInternalId(0));
    EXPECT_EQ(GetMidiControllerAssignment(mKey, 9, id), kMidiAssignmentNotFound);
    EXPECT_EQ(GetMidiControllerAssignment(987654, 1, id), kMidiAssignmentNotFound);
    EXPECT_EQ(GetChannelMidiControllerAssignment(mKey, 3, 74, id), kMidiAssignmentFound);
    EXPECT_EQ(GetChannelMidiControllerAssignment(mKey, 3, 75, id), kMidiAssignmentNotFound);
}

TEST_F(DescriptorsTest, EngineBindings)
{
    InstrumentParamDesc& desc = Fresh();
    AddVst(desc, Named("v"));
    AddInternal(desc, Named("i"));
    const std::uint32_t internalId = InternalParamIds::MakeInternalId(0);
    EXPECT_TRUE(desc.SetDescriptorPlugInsBinding(0, std::nullopt, 40));
    EXPECT_TRUE(desc.SetDescriptorPlugInsBinding(internalId, 7, 41));
    EXPECT_EQ(desc.mVstParamDescriptors[0].mProcessorParamId, 40);
    EXPECT_EQ(desc.mInternalParamDescriptors[0].mSecondProcessorParamId, 7);

    std::uint32_t id = 0;
    EXPECT_TRUE(GetParamIdFromProcessorIndex(mKey, 2, 40, id));
    EXPECT_EQ(id, 2000000u);
    EXPECT_TRUE(GetParamIdFromProcessorIndex(mKey, 1, 7, id));
    EXPECT_EQ(id, 0x80000000u + 1000000u);
    EXPECT_FALSE(GetParamIdFromProcessorIndex(mKey, 0, 99, id));

    EXPECT_FALSE(desc.SetDescriptorPlugInsBinding(InternalParamIds::MakeInternalId(4), std::nullopt, 1));
    EXPECT_EQ(CountLog("out of range internal param index \n[LOG] ## param_index = 4"), 1u) << AllLog();
    EXPECT_FALSE(desc.SetShouldBeSentToEngine(9));
    EXPECT_EQ(CountLog("out of range vst param index \n[LOG] ## inParamId = 9"), 1u) << AllLog();
    EXPECT_TRUE(desc.SetShouldBeSentToEngine(0));
    EXPECT_EQ(desc.mVstParamDescriptors[0].mTransmission, Transmission::kNotTransmitted);

    // A binding to an index that lies beyond the lists reports -1.
    desc.mParamIdByProcessorIndex[50] = 12;
    EXPECT_FALSE(GetParamIdFromProcessorIndex(mKey, 0, 50, id));
    EXPECT_EQ(id, kNoParamId);
    EXPECT_EQ(CountLog("InstrumentParamDescProxy: out of range vst param index "), 1u);
}

TEST_F(DescriptorsTest, ArrayLookups)
{
    InstrumentParamDesc& desc = Fresh();
    AddVst(desc, Named("Cutoff"));
    AddVst(desc, Named("Reso"));
    AddInternal(desc, Named("Hidden"));
    auto* array = InstrumentParamDescArray::GetInstance();
    EXPECT_TRUE(array->Contains(mKey));
    EXPECT_EQ(&array->Create(mKey), &desc); // an existing container stays
    try {
        array->At(123456789);
        FAIL();
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "invalid unordered_map<K, T> key");
    }
    EXPECT_EQ(TryFindInstrumentParamDesc(kNoInstrumentKey), nullptr);
    EXPECT_EQ(TryFindInstrumentParamDesc(mKey), &desc);
    EXPECT_EQ(GetNbVstParams(mKey), 2u);
    EXPECT_EQ(GetNbInternalParams(mKey), 1u);
    EXPECT_EQ(GetNbVstParams(123456789), 0u);
    EXPECT_EQ(GetFirstMIDICCHelperVstIndexOf(123456789), kNoParamId);

    EXPECT_EQ(FindParamIdByName(mKey, "Reso"), 1u);
    EXPECT_EQ(FindParamIdByName(mKey, "Hidden"), InternalParamIds::MakeInternalId(0));
    EXPECT_FALSE(FindParamIdByName(mKey, "Nope"));
    EXPECT_FALSE(FindParamIdByName(123456789, "Reso"));
    EXPECT_EQ(FindSlotParamIdByName(mKey, 2, "Reso"), 2000001u);
    EXPECT_EQ(FindSlotParamIdByName(mKey, 1, "Hidden"), 0x80000000u + 1000000u);

    EXPECT_FALSE(IsParamIndexOutOfRange(mKey, 1, true));
    EXPECT_TRUE(IsParamIndexOutOfRange(mKey, 1, false));
    EXPECT_EQ(CountLog("InstrumentParamDescProxy: out of range internal param index \n[LOG] ## inSlotParamIdx = "
                       "1\n[LOG] ## inInstrumentId = " +
                       std::to_string(mKey)),
              1u)
        << AllLog();
    EXPECT_TRUE(IsParamIndexOutOfRange(123456789, 0, true));
}

TEST_F(DescriptorsTest, SlotQualifiedNames)
{
    InstrumentParamDesc& desc = Fresh();
    AddVst(desc, Named("Cutoff"));
    AddVst(desc, Named("_SlotX_Cutoff"));
    AddVst(desc, Named("_Slot1Cutoff"));

    EXPECT_EQ(MakeSlotParamName(0, "Cutoff"), "Cutoff");
    EXPECT_EQ(MakeSlotParamName(2, "Cutoff"), "_Slot2_Cutoff");

    EXPECT_EQ(ParseSlotParamName(mKey, "_Slot1_Cutoff"), 1000000u);
    EXPECT_EQ(ParseSlotParamName(mKey, "_Slot2_Cutoff"), 2000000u);
    EXPECT_EQ(ParseSlotParamName(mKey, "Cutoff"), 0u);
    EXPECT_EQ(ParseSlotParamName(mKey, "_SlotX_Cutoff"), 1u); // the whole text in slot 0
    EXPECT_EQ(ParseSlotParamName(mKey, "_Slot1Cutoff"), 2u);
    EXPECT_FALSE(ParseSlotParamName(mKey, "_Slot1_Nope"));
    // Only slots 0 to 2 exist.
    EXPECT_FALSE(ParseSlotParamName(mKey, "_Slot3_Cutoff"));
    EXPECT_FALSE(ParseSlotParamName(mKey, "_Slot4000_Cutoff"));
    // A number that does not fit reads as no number: the whole text in slot 0.
    EXPECT_FALSE(ParseSlotParamName(mKey, "_Slot99999999999_Cutoff"));
}

TEST_F(DescriptorsTest, MidiHelpers)
{
    InstrumentParamDesc& desc = Fresh();
    EXPECT_EQ(desc.GetFirstMIDICCHelperVstIndex(), kNoParamId);
    EXPECT_EQ(CountLog("assert fail  => mFirstMIDIHelper != static_cast<uint32_t>(~0)\nat file : "), 1u) << AllLog();
    EXPECT_EQ(CountLog("First midi helper index is not initialized "), 1u);
    desc.SetFirstMIDICCHelperVstIndex(1000);
    EXPECT_EQ(GetFirstMIDICCHelperVstIndexOf(mKey), 1000u);
    const std::uint32_t last = 1000 + 15 * kNbMidiHelperControllers + 129;
    EXPECT_EQ(last, 3079u);
    EXPECT_TRUE(IsInMIDIHelperRange(1000, last));
    EXPECT_FALSE(IsInMIDIHelperRange(1000, 3080));
    EXPECT_FALSE(IsInMIDIHelperRange(1000, 999));
    EXPECT_FALSE(IsInMIDIHelperRange(0xFFFFFFF0u, 5));
}

TEST_F(DescriptorsTest, Proxy)
{
    InstrumentParamDesc& desc = Fresh();
    AddVst(desc, Named("a"));
    InstrumentParamDescProxy proxy;
    int slot = -1;
    EXPECT_FALSE(proxy.GetSlotIdFromParamId(3000000u, slot));
    EXPECT_EQ(slot, 3);
    EXPECT_EQ(CountLog("out of range slot id \n[LOG] ## outSlotId = 3\n[LOG] ## mSlotNb = 3"), 1u) << AllLog();
    EXPECT_TRUE(proxy.GetSlotIdFromParamId(0x80000000u + 2999999u, slot));
    EXPECT_EQ(slot, 2);
    EXPECT_EQ(proxy.GetDescriptor(mKey, 0).mName, "a");
    EXPECT_EQ(&proxy.GetDescriptor(123456789, 0), &proxy.GetDefaultDescriptor());
}

TEST(VersionTripleTest, Parse)
{
    EXPECT_EQ(ParseVersionTriple("5.2"), (VersionTriple{5, 2, 0}));
    EXPECT_EQ(ParseVersionTriple("7"), (VersionTriple{7, 0, 0}));
    EXPECT_EQ(ParseVersionTriple("1.10.3"), (VersionTriple{1, 10, 3}));
    EXPECT_LT((VersionTriple{1, 2, 0}), (VersionTriple{1, 10, 0}));
}

TEST_F(DescriptorsTest, ParamNamesFile)
{
    InstrumentParamDesc& desc = Fresh();
    AddVst(desc, Named("Cutoff"));
    ParamDescriptor helper = Named("MIDI CC helper 0 [1]");
    helper.mVstFlags = VstFlag::kMidiCCHelper;
    AddVst(desc, helper);
    ParamDescriptor quoted = Named("A&B \"q\" <x>");
    quoted.mDisplayName = "it's";
    AddVst(desc, quoted);

    TempFolder folder;
    const auto path = folder.Path() / "Quarvel_ParamNames.xml";
    ASSERT_TRUE(WriteParamNamesXml(path, mKey));
    EXPECT_EQ(ReadFile(path), "<rootnode>\n<vst>\n"
                              "<param name=\"Cutoff\" display_name=\"Cutoff display\"/>\n"
                              "<param name=\"A&amp;B &quot;q&quot; &lt;x&gt;\" display_name=\"it&apos;s\"/>\n"
                              "</vst>\n<internal>\n</internal>\n</rootnode>\n\n");
    // The escaped file parses back to the names.
    const auto parsed = ParseXMLString(ReadFile(path));
    const XMLNode* vst = parsed->GetRootNode()->first_node("vst");
    const XMLNode* second = vst->first_node("param")->next_sibling("param");
    EXPECT_EQ(std::string(second->first_attribute("name")->value()), "A&B \"q\" <x>");

    EXPECT_FALSE(WriteParamNamesXml(folder.Path() / "missing" / "x.xml", mKey));
    EXPECT_EQ(MakeParamNamesFileName("Quarvel"), "Quarvel_ParamNames.xml");
    EXPECT_THROW(MakeParamNamesFileName("../Quarvel"), CException);
}

} // namespace
} // namespace Velbrin::WrapperLib
