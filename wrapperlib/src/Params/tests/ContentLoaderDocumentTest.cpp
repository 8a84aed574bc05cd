#include "ContentLoaderFixture.h"

#include "wrapperlib/src/Params/ParamIds.h"
#include "wrapperlib/src/Params/ParamNamesFile.h"

namespace Velbrin::Testing {
namespace {

class ContentLoaderDocumentTest : public ContentLoaderFixture {};

std::string Params(int count, const std::string& stem = "p")
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += "<param name=\"" + stem + std::to_string(i) + "\"/>\n";
    return text;
}

TEST_F(ContentLoaderDocumentTest, MinimalDescriptionGetsEveryBuiltInParameter)
{
    const std::string before = "<mapping-table name=\"T\" values=\"0f, 0.5f,1f\"/>\n";
    ASSERT_EQ(LoadText(Doc(Params(38), "<param name=\"own\"/>\n", before,
                           "version=\"1.2.127\" instrument_version_generated=\"gen 7\"")),
              MultiThreadLoader::kRead)
        << AllLog();
    InstrumentParamDesc& desc = Desc();
    EXPECT_EQ(desc.GetVersion(), (VersionTriple{1, 2, 127}));
    EXPECT_EQ(desc.GetGeneratedVersion(), "gen 7");

    // 40 host-visible parameters of the description, then the reserved ones.
    const auto& vst = desc.mVstParamDescriptors;
    ASSERT_EQ(vst.size(), 40u + 94u + 2080u);
    EXPECT_EQ(vst[40].mName, "VST_ProgramChange_0");
    EXPECT_EQ(vst[55].mName, "VST_ProgramChange_15");
    EXPECT_EQ(vst[56].mName, "Select Preset Timeout");
    EXPECT_EQ(vst[84].mName, "HardwareBackControl");
    EXPECT_EQ(vst[85].mName, "MPE_PitchBend_0");
    EXPECT_EQ(vst[133].mName, "MPE_GlobalBrightness");
    EXPECT_EQ(desc.GetFirstMIDICCHelperVstIndex(), 134u);
    EXPECT_EQ(vst[134].mName, "MIDI CC helper 0 [1]");
    EXPECT_EQ(vst[2213].mName, "MIDI CC helper 129 [16]");
    EXPECT_EQ(vst[2213].mDefaultValue.GetFloat(), -1.0f);
    EXPECT_EQ(vst[2213].mFlags.none(), true);

    const auto& internal = desc.mInternalParamDescriptors;
    ASSERT_EQ(internal.size(), 1u + 60u);
    EXPECT_EQ(internal[1].mName, "CPU");
    EXPECT_EQ(internal.back().mName, "WarnSafetyClip");

    const ProcessorDescriptors* processors = ProcessorDescriptors::GetInstance();
    ASSERT_EQ(processors->GetDescriptors().size(), 1u);
    EXPECT_EQ(processors->GetDescriptors()[0].mPath, "lib/qvproc.so");
    EXPECT_TRUE(processors->GetDescriptors()[0].mIsMain);
    EXPECT_EQ(CountLog("Processor : id=main, name=lib/qvproc.so"), 1u);
    EXPECT_EQ(vst[0].mProcessorIndex, 0);
    EXPECT_EQ(vst[0].mProcessorParamName, "VST3_CtrlAllNotesOff");
    EXPECT_NE(desc.FindMappingTable("T"), nullptr);

    EXPECT_EQ(CountLog("Parsing processor contents file " + mLastPath), 1u);
    EXPECT_EQ(CountLog("[XML] Init Vst Reserved parameters done."), 1u);
    EXPECT_EQ(CountLog("VST Parameters:\n0: VST3_CtrlAllNotesOff\n"), 1u) << AllLog();
    EXPECT_EQ(CountLog("Read Parameter XML desc0.xml : "), 1u);
}

TEST_F(ContentLoaderDocumentTest, StandardControllersAndMandatoryParameters)
{
    ASSERT_EQ(LoadText(Doc("<param name=\"VST3_CtrlModWheel\"/><param name=\"VST3_PitchBend\"/>"
                           "<param name=\"PresetLoading\"/>",
                           "")),
              MultiThreadLoader::kRead)
        << AllLog();
    std::uint32_t id = 0;
    ASSERT_EQ(GetMidiControllerAssignment(kMainInstrumentKey, 1, id), kMidiAssignmentFound);
    EXPECT_EQ(Desc().GetDescriptor(id).mName, "VST3_CtrlModWheel");
    EXPECT_EQ(Desc().GetDescriptor(id).mVstFlags, 0u);
    EXPECT_EQ(GetChannelMidiControllerAssignment(kMainInstrumentKey, -1, 129, id), kMidiAssignmentFound);
    EXPECT_EQ(Desc().GetDescriptor(id).mName, "VST3_PitchBend");
    EXPECT_EQ(GetChannelMidiControllerAssignment(kMainInstrumentKey, 15, 74, id), kMidiAssignmentFound);
    EXPECT_EQ(Desc().GetDescriptor(id).mName, "MPE_Brightness_15");
    EXPECT_EQ(GetChannelMidiControllerAssignment(kMainInstrumentKey, -1, 128, id), kMidiAssignmentNotFound);

    for (const char* name : {"VST3_CtrlAllNotesOff", "VST3_CtrlAllSoundsOff", "PresetLoading"}) {
        const ParamDescriptor* descriptor = Find(name);
        ASSERT_NE(descriptor, nullptr);
        EXPECT_FALSE(descriptor->mFlags.test(ParamFlag::kSavedInState)) << name;
        EXPECT_FALSE(descriptor->mFlags.test(ParamFlag::kSavedInPreset)) << name;
        EXPECT_TRUE(descriptor->mFlags.test(ParamFlag::kIgnoreOnLoad)) << name;
    }
    const ParamDescriptor* bend = Find("MPE_PitchBend_3");
    EXPECT_EQ(bend->mMapping.GetMin(), -1.0f);
    EXPECT_EQ(bend->mVstFlags, VstFlag::kMidiCCHelper);
    EXPECT_EQ(bend->mTransmission, Transmission::kProcessor);
}

TEST_F(ContentLoaderDocumentTest, SecondLoadOfAPathReturnsTheStoredResult)
{
    const std::string path = mFolder / "once.xml";
    WriteFile(path, Doc("", ""));
    TestLoader first(kMainInstrumentKey, true, {});
    EXPECT_EQ(first.Load(path, "Host"), MultiThreadLoader::kRead);
    TestLoader second(kMainInstrumentKey, true, {});
    EXPECT_EQ(second.Load(path, "Host"), MultiThreadLoader::kRead);
    EXPECT_EQ(CountLog("Parsing processor contents file "), 1u);
}

TEST_F(ContentLoaderDocumentTest, DocumentFailures)
{
    struct Case {
        std::string text;
        std::string error;
    };
    const std::vector<Case> cases = {
        {Doc("", "", "", "version=\"1.128.0\""), "Version minor should be inferior to 127"},
        {Doc("", "", "", "version=\"128.0.0\""), "Version major should be inferior to 127"},
        {Doc("", "", "", "version=\"1.0.300\""), "Version bugfix should be inferior to 127"},
        {Doc("", "", "", "version=\"1.0\""), "Version without 2 . : 1.0"},
        {Doc("", "", "", ""), "Attribute (version) required not defined"},
        {"<other/>", "Node (rootnode) required not defined "},
        {"<rootnode version=\"1.0.0\">" + std::string(kProcessor) + "<internal/></rootnode>",
         "Node (vst) required not defined "},
        {"<rootnode version=\"1.0.0\">" + std::string(kProcessor) + "<vst/><vst/><internal/></rootnode>",
         "Only one vst node is allowed"},
        {"<rootnode version=\"1.0.0\">" + std::string(kProcessor) + "<vst/><internal/><internal/></rootnode>",
         "Only one internal node is allowed"},
        {Doc("", "", "<processor instance=\"main\" libname=\"b\" libpath=\"x\" libpath64=\"y\"/>"),
         "Duplicate processor name main"},
        {Doc("", "", "", "version=\"1.0.0\"", false) + "", "Attribute (processor_instance) required not defined"},
        {Doc("", "", "<processor instance=\"p2\" libname=\"../evil\" libpath=\"x\" libpath64=\"y\"/>"),
         "Invalid processor library name: '../evil'"},
        {Doc("", "", "<processor instance=\"p2\" libname=\"b\" libpath64=\"y\"/>"),
         "Attribute (libpath) required not defined"},
        {Doc("", "", "", "version=\"1.0.0\" sonalith_params=\"yes\""),
         "Invalid argument for attribute sonalith_params in node rootnode"},
        {Doc("<paramx name=\"a\"/>", ""), "Node not enabled paramx under parent vst"},
        {Doc("<param name=\"VST3_CtrlAllNotesOff\"/>", ""), "VST3_CtrlAllNotesOff: duplicate parameter name."},
        // A built-in name used by the description clashes when the loader adds its own.
        {Doc("<param name=\"VST_ProgramChange_0\"/>", ""), "VST_ProgramChange_0: duplicate parameter name."},
    };
    for (const Case& c : cases) {
        ResetSingletons();
        const std::size_t before = LogLines().size();
        EXPECT_EQ(LoadText(c.text), MultiThreadLoader::kFailed) << c.text;
        std::string log;
        const auto lines = LogLines();
        for (std::size_t i = before; i < lines.size(); ++i)
            log += lines[i];
        EXPECT_NE(log.find("[XML] Error on parse file " + mLastPath + " : " + c.error), std::string::npos)
            << c.error << "\n" << log;
    }
}

TEST_F(ContentLoaderDocumentTest, EmptyFileNameIsRefused)
{
    TestLoader loader(kMainInstrumentKey, true, {});
    EXPECT_EQ(loader.Load("", "Host"), MultiThreadLoader::kFailed);
    EXPECT_EQ(CountLog("[XML] File not initialized, unlock and exit."), 1u);
}

TEST_F(ContentLoaderDocumentTest, MissingInternalSectionKeepsWhatWasRegistered)
{
    const std::string text = "<rootnode version=\"1.0.0\">" + std::string(kProcessor) +
                             "<constants><double name=\"n\" value=\"2\"/></constants>"
                             "<item_list name=\"L\"><item text=\"a\"/></item_list>"
                             "<mapping-table name=\"T\" values=\"0 1\"/><vst><param name=\"x\"/></vst></rootnode>";
    EXPECT_EQ(LoadText(text), MultiThreadLoader::kFailed);
    EXPECT_EQ(CountLog("Node (internal) required not defined "), 1u);
    EXPECT_EQ(ProcessorDescriptors::GetInstance()->GetDescriptors().size(), 1u);
    EXPECT_NE(Desc().FindMappingTable("T"), nullptr);
    EXPECT_TRUE(Desc().mVstParamDescriptors.empty()); // no parameter was read
    EXPECT_EQ(Desc().mItemLists.size(), 1u);
}

TEST_F(ContentLoaderDocumentTest, ProcessorsAndTheMainOne)
{
    // Two processors, neither marked main: every parameter must name its processor.
    const std::string two = "<processor instance=\"a\" libname=\"la\" libpath=\"x\" libpath64=\"/opt/q\"/>"
                            "<processor instance=\"b\" libname=\"lb\" libpath=\"x\" libpath64=\"/opt/q/\"/>";
    EXPECT_EQ(LoadText(Doc("", "", two, "version=\"1.0.0\"", false)), MultiThreadLoader::kFailed);
    EXPECT_EQ(CountLog("ProcessorDescriptors: main processor not found."), 1u);
    EXPECT_EQ(CountLog("Attribute (processor_instance) required not defined"), 1u);
    const auto& list = ProcessorDescriptors::GetInstance()->GetDescriptors();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1].mPath, "/opt/q/lb.so");
    EXPECT_EQ(list[1].mIndex, 1);

    // A single processor marked not main still serves as the default instance.
    ResetSingletons();
    const std::string single = "<processor instance=\"solo\" libname=\"s\" libpath=\"x\" libpath64=\"l\" is_main=\"0\"/>";
    EXPECT_EQ(LoadText(Doc("<param name=\"x\"/>", "", single, "version=\"1.0.0\"", false)), MultiThreadLoader::kRead)
        << AllLog();
    EXPECT_FALSE(ProcessorDescriptors::GetInstance()->GetDescriptors()[0].mIsMain);
    EXPECT_EQ(Find("x")->mProcessorIndex, 0);

    // Two processors, the second main; a parameter may name the other one.
    ResetSingletons();
    const std::string mainSecond = "<processor instance=\"pre\" libname=\"a\" libpath=\"x\" libpath64=\"l\"/>"
                                   "<processor instance=\"eng\" libname=\"b\" libpath=\"x\" libpath64=\"l\" is_main=\"1\"/>";
    EXPECT_EQ(LoadText(Doc("<param name=\"x\" processor_instance=\"pre\"/><param name=\"y\"/>", "", mainSecond,
                           "version=\"1.0.0\"", false)),
              MultiThreadLoader::kRead)
        << AllLog();
    EXPECT_EQ(Find("x")->mProcessorIndex, 0);
    EXPECT_EQ(Find("y")->mProcessorIndex, 1);
    EXPECT_EQ(Find("MPE_Aftertouch_0")->mProcessorIndex, 1);
    EXPECT_EQ(Find("GUI Visible")->mProcessorIndex, 1);

    // An unknown instance.
    const ParamResult unknown = ReadParam("processor_instance=\"nope\"");
    EXPECT_FALSE(unknown.ok);
    EXPECT_NE(unknown.log.find("ProcessorDescriptors: processor not found: nope"), std::string::npos);
    EXPECT_NE(unknown.log.find("Processor name not defined nope"), std::string::npos);
}

TEST_F(ContentLoaderDocumentTest, Constants)
{
    struct Case {
        std::string constants;
        std::string error; // empty: reads
    };
    const std::vector<Case> cases = {
        {"<double name=\"2x\" value=\"1\"/>", "Constants can't begin with a '-' or a number: 2x"},
        {"<string name=\"-s\" value=\"1\"/>", "Constants can't begin with a '-' or a number: -s"},
        {"<double name=\"a-b\" value=\"1\"/>",
         "Invalid arithmetic constant name \"a-b\": contains reserved characters ( ()*/\\%+-<>=!&|)"},
        {"<string name=\"gain\" value=\"1\"/><string name=\"gain2\" value=\"2\"/>",
         "Conflict in constant names (one is a substring of the other): gain2 vs gain "},
        {"<string name=\"gain\" value=\"1\"/><string name=\"gain\" value=\"2\"/>",
         "Conflict in constant names (one is a substring of the other): gain vs gain "},
        {"<double name=\"d\" value=\"1\"/><double name=\"d\" value=\"2\" ignore-if-exists=\"1\"/>", ""},
        {"<double name=\"d\" value=\"1\"/><double name=\"d\" value=\"2\" ignore-if-exists=\"true\"/>",
         "Arithmetic constant \"d\" already exists !"},
        {"<double name=\"d\" value=\"e * 2\"/>", "Unknown constant"},
        {"<double name=\"d\"/>", "Attribute (value) required not defined"},
        {"<double value=\"1\"/>", "Attribute (name) required not defined"},
        {"<bool name=\"b\" value=\"1\"/>", "[Param XML] Couldn't parse constants node."},
        {"<double name=\"a\" value=\"2\"/><double name=\"b\" value=\"a * 3\"/>", ""},
    };
    for (const Case& c : cases) {
        ResetSingletons();
        const std::size_t before = LogLines().size();
        const int result = LoadText(Doc("", "", "<constants>" + c.constants + "</constants>"));
        std::string log;
        const auto lines = LogLines();
        for (std::size_t i = before; i < lines.size(); ++i)
            log += lines[i];
        if (c.error.empty()) {
            EXPECT_EQ(result, MultiThreadLoader::kRead) << c.constants << "\n" << log;
        } else {
            EXPECT_EQ(result, MultiThreadLoader::kFailed) << c.constants;
            EXPECT_NE(log.find(c.error), std::string::npos) << c.error << "\n" << log;
        }
    }
    EXPECT_EQ(CountLog("[XML] Constants Node not supported in param xml: bool title = b"), 1u);
}

TEST_F(ContentLoaderDocumentTest, ConstantsReachAttributesAndConditionalSections)
{
    const std::string constants = "<constants><double name=\"half\" value=\"0.5\"/><double name=\"on\" value=\"0.6\"/>"
                                  "<double name=\"two\" value=\"2\"/><double name=\"skip\" value=\"0.7\"/>"
                                  "<string name=\"FLAG\" value=\"1\"/></constants>";
    const std::string vst = "<if constant=\"FLAG\"><param name=\"taken\" defaultvalnormeval=\"half / 2\"/></if>"
                            "<if constant=\"skip\"><param name=\"skipped\"/></if>"
                            "<param name=\"pref\" savedinpreffile=\"on\"/>";
    ASSERT_EQ(LoadText(Doc(vst, "", constants)), MultiThreadLoader::kRead) << AllLog();
    EXPECT_EQ(Find("taken")->mDefaultValue.GetFloat(), 0.25f);
    EXPECT_EQ(Find("skipped"), nullptr);
    EXPECT_TRUE(Find("pref")->mFlags.test(ParamFlag::kSavedInPrefFile));

    ResetSingletons();
    EXPECT_EQ(LoadText(Doc("<if constant=\"two\"><param name=\"x\"/></if>", "", constants)),
              MultiThreadLoader::kFailed);
    EXPECT_EQ(CountLog("<if>: constant must evaluate to 0 or 1."), 1u);
    ResetSingletons();
    EXPECT_EQ(LoadText(Doc("<param name=\"x\" savedinstate=\"two\"/>", "", constants)), MultiThreadLoader::kFailed);
    EXPECT_EQ(CountLog("Invalid argument for attribute savedinstate in node x: required one of 0, false, 1, true "
                       "instead of : 2"),
              1u)
        << AllLog();
    ResetSingletons();
    EXPECT_EQ(LoadText(Doc("<if><param name=\"x\"/></if>", "")), MultiThreadLoader::kFailed);
    EXPECT_EQ(CountLog("if: Attribute (constant) required not defined"), 1u);
}

TEST_F(ContentLoaderDocumentTest, MappingTables)
{
    ASSERT_EQ(LoadText(Doc("<param name=\"x\" mapping-table=\"T\" mapping-precision=\"2\"/>", "",
                           "<mapping-table name=\"T\" values=\"0f, 0.5f,1f\t4\"/>")),
              MultiThreadLoader::kRead)
        << AllLog();
    const MappingTools::IPotardMappingCustom* table = Desc().FindMappingTable("T");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->GetMin(), 0.0f);
    EXPECT_EQ(table->GetMax(), 4.0f);
    const ParamDescriptor* x = Find("x");
    EXPECT_EQ(&x->mMapping.GetMapping(), table);
    EXPECT_EQ(x->mMapping.GetMax(), 4.0f);
    EXPECT_EQ(x->mMapping.GetPrecision(), 2);
    EXPECT_FLOAT_EQ(x->mMapping.NormalizedToValue(1.0f / 3.0f), 0.5f);

    struct Case {
        std::string tables;
        std::string error;
    };
    for (const Case& c : std::vector<Case>{
             {"<mapping-table name=\"T\" values=\"0, x\"/>", "mapping-table 'T': Can't convert value to float: x"},
             {"<mapping-table name=\"T\" values=\"\"/>", "TablePotardMapping: empty table."},
             {"<mapping-table name=\"T\" values=\"1 1\"/>", "TablePotardMapping: table is not striclty increasing."},
             {"<mapping-table name=\"T\" values=\"1\"/><mapping-table name=\"T\" values=\"2\"/>",
              "Custom mapping 'T' already defined"},
             {"<mapping-table values=\"1\"/>", "Attribute (name) required not defined"},
         }) {
        ResetSingletons();
        EXPECT_EQ(LoadText(Doc("", "", c.tables)), MultiThreadLoader::kFailed);
        EXPECT_EQ(CountLog(c.error), 1u) << c.error << AllLog();
    }
}

TEST_F(ContentLoaderDocumentTest, NumbersIgnoreTheProcessLocale)
{
    const ScopedCommaLocale comma;
    ASSERT_TRUE(comma.IsActive());
    ASSERT_EQ(LoadText(Doc("<param name=\"x\" defaultvalnorm=\"0.25\" rpnscalefactor=\"1.5\" mapping-min=\"0.5\" "
                           "mapping-max=\"2.5\"/><param name=\"r\"><item from=\"0.5\" nb=\"2\" step=\"0.25\"/></param>",
                           "<param name=\"d\" datasize=\"4\" datainitval=\"0.75\"/>",
                           "<mapping-table name=\"T\" values=\"0.5, 1.25\"/>")),
              MultiThreadLoader::kRead)
        << AllLog();
    EXPECT_EQ(Desc().FindMappingTable("T")->GetMax(), 1.25f);
    const ParamDescriptor* x = Find("x");
    EXPECT_EQ(x->mDefaultValue.GetFloat(), 0.25f);
    EXPECT_EQ(x->mRpnScaleFactor, 1.5f);
    EXPECT_EQ(x->mMapping.GetMin(), 0.5f);
    EXPECT_EQ(Find("r")->mItemList->mTexts, (std::vector<std::string>{"0.5", "0.75"}));
    const float expected = 0.75f;
    EXPECT_EQ(Find("d")->mDefaultValue, ParamValue(&expected, sizeof(expected)));
}

TEST_F(ContentLoaderDocumentTest, IncludedFiles)
{
    WriteFile(mFolder.Path() / "sub" / "osc.xml",
              "<rootnode><constants><double name=\"nbOsc\" value=\"2\"/></constants>"
              "<item_list name=\"Waves\"><item text=\"Saw\"/><item text=\"Square\"/></item_list>"
              "<mapping-table name=\"Curve\" values=\"0 2 8\"/>"
              "<block name=\"Osc\" nbblock=\"nbOsc\"><param name=\"Wave\"><item_list name=\"Waves\"/></param>"
              "<param name=\"Amount\" mapping-table=\"Curve\"/></block>"
              "<xmlfile_parameters filename=\"more.xml\"/></rootnode>");
    WriteFile(mFolder.Path() / "sub" / "more.xml", "<rootnode><param name=\"Nested\"/></rootnode>");
    ASSERT_EQ(LoadText(Doc("<xmlfile_parameters filename=\"sub/osc.xml\"/>", ""), kMainInstrumentKey, true, {}, 0,
                       "main.xml"),
              MultiThreadLoader::kRead)
        << AllLog();
    ASSERT_NE(Find("Osc1_Wave"), nullptr);
    ASSERT_NE(Find("Osc2_Wave"), nullptr);
    EXPECT_EQ(Find("Osc2_Wave")->mItemList->mTexts, (std::vector<std::string>{"Saw", "Square"}));
    EXPECT_EQ(Find("Osc1_Amount")->mMapping.GetMax(), 8.0f);
    EXPECT_NE(Find("Nested"), nullptr);

    ResetSingletons();
    EXPECT_EQ(LoadText(Doc("<xmlfile_parameters filename=\"none.xml\"/>", "")), MultiThreadLoader::kFailed);
    EXPECT_EQ(CountLog("xml file '" + (mFolder / "none.xml") + "' not found."), 1u) << AllLog();

    WriteFile(mFolder / "broken.xml", "<rootnode><param name=\"x\"></rootnode>");
    ResetSingletons();
    EXPECT_EQ(LoadText(Doc("<xmlfile_parameters filename=\"broken.xml\"/>", "")), MultiThreadLoader::kFailed);
    EXPECT_EQ(CountLog("Failed to parse xml file '" + (mFolder / "broken.xml") + "'"), 1u) << AllLog();

    WriteFile(mFolder / "noroot.xml", "<?xml version=\"1.0\"?>\n");
    ResetSingletons();
    EXPECT_EQ(LoadText(Doc("<xmlfile_parameters filename=\"noroot.xml\"/>", "")), MultiThreadLoader::kFailed);
    EXPECT_EQ(CountLog("xml file '" + (mFolder / "noroot.xml") + "' has no root node."), 1u) << AllLog();
}

TEST_F(ContentLoaderDocumentTest, BuiltInInternalParameters)
{
    ASSERT_EQ(LoadText(Doc("", "<param name=\"CPU\" notsetmodified=\"0\"/>"), kMainInstrumentKey, true,
                       {"Borvik 49", "Borvik 61"}),
              MultiThreadLoader::kRead)
        << AllLog();
    EXPECT_EQ(CountLog("Internal parameter CPU is automatically added on the ContentLoader - please remove it from "
                       "the param xml file"),
              1u);
    EXPECT_FALSE(Find("CPU")->mFlags.test(ParamFlag::kNotSetModified)); // the description's own
    EXPECT_EQ(Desc().mInternalParamDescriptors.size(), 60u);

    const ParamDescriptor* takeOver = Find("MIDITakeOverMode");
    EXPECT_EQ(takeOver->mDisplayName, "Fader Pick-Up Mode");
    EXPECT_EQ(takeOver->mDefaultValue.GetFloat(), 1.0f);
    EXPECT_EQ(takeOver->mItemList->mTexts[2], "Scale");
    EXPECT_EQ(takeOver->mFlags.to_ulong(), (1u << ParamFlag::kSavedInPrefFile) | (1u << ParamFlag::kNotSetModified));

    const ParamDescriptor* controller = Find("MIDI Controller");
    EXPECT_EQ(controller->mItemList->mTexts, (std::vector<std::string>{"Borvik 49", "Borvik 61"}));
    EXPECT_EQ(controller->mDefaultValue.GetFloat(), 0.5f);
    EXPECT_EQ(controller->mVstFlags, VstFlag::kIsReadOnly);

    const ParamDescriptor* channel = Find("MIDI Channel");
    EXPECT_EQ(channel->GetNbItems(), 17u);
    EXPECT_EQ(channel->mItemList->mTexts[0], "All");
    EXPECT_TRUE(channel->mItemList->mProcessorValues.empty());
    EXPECT_EQ(channel->mVstFlags, 0u);

    const ParamDescriptor* limiter = Find("PolyLimiter");
    ASSERT_EQ(limiter->GetNbItems(), 513u);
    EXPECT_EQ(limiter->mItemList->mTexts[512], "512");
    EXPECT_EQ(limiter->mItemList->mProcessorValues[512], 512);
    EXPECT_EQ(limiter->mTransmission, Transmission::kProcessor);
    EXPECT_EQ(limiter->mProcessorParamName, "PolyLimiter");
    EXPECT_EQ(Find("PolyBudget")->GetNbItems(), 1001u);
    EXPECT_EQ(Find("PluginHostType")->mItemList->mTexts[38], "Studio One");
    EXPECT_EQ(Find("PluginHostType")->GetNbItems(), 48u);
    EXPECT_EQ(Find("Hardware Display")->mDefaultValue.GetSize(), 1024u);

    const ParamDescriptor* mapped = Find("__HW_Mapped__19");
    ASSERT_NE(mapped, nullptr);
    EXPECT_TRUE(mapped->mMappingFlags.test(MappingFlag::kIsMappingParam));
    EXPECT_EQ(mapped->mDefaultValue, ParamValue("\xFF\xFF\xFF\xFF", 4));
    EXPECT_EQ(Desc().mMappingRoleParams.size(), 40u);

    // Without "sonalith_params" the forty mapped parameters are left out; the controller
    // names default to "None".
    ResetSingletons();
    ASSERT_EQ(LoadText(Doc("", "", "", "version=\"1.0.0\" sonalith_params=\"false\"")), MultiThreadLoader::kRead);
    EXPECT_EQ(Desc().mInternalParamDescriptors.size(), 20u);
    EXPECT_EQ(Find("__Mapped__0"), nullptr);
    EXPECT_EQ(Find("MIDI Controller")->mItemList->mTexts, (std::vector<std::string>{"None"}));
}

TEST_F(ContentLoaderDocumentTest, WithoutMainProcessorTheReadingStopsBeforeMpe)
{
    const std::string two = "<processor instance=\"a\" libname=\"la\" libpath=\"x\" libpath64=\"l\"/>"
                            "<processor instance=\"b\" libname=\"lb\" libpath=\"x\" libpath64=\"l\"/>";
    const std::string text = "<rootnode version=\"1.0.0\">" + two +
                             "<vst><param name=\"x\" processor_instance=\"a\"/></vst><internal/></rootnode>";
    EXPECT_EQ(LoadText(text), MultiThreadLoader::kFailed);
    EXPECT_EQ(CountLog("No main processor !"), 1u);
    EXPECT_EQ(Desc().mVstParamDescriptors.size(), 1u + 16u + 29u);
    EXPECT_EQ(Find("MPE_PitchBend_0"), nullptr);
}

TEST_F(ContentLoaderDocumentTest, OtherInstrumentsGetNoMidiHelpers)
{
    ProcessorDescriptors::GetInstance()->AddDescriptor("lib/qvproc.so", "main", true);
    const std::string text = "<rootnode version=\"2.0.0\"><vst><param name=\"x\"/></vst><internal/></rootnode>";
    ASSERT_EQ(LoadText(text, 7, false), MultiThreadLoader::kRead) << AllLog();
    EXPECT_EQ(Desc(7).mVstParamDescriptors.size(), 1u + 94u);
    EXPECT_EQ(Desc(7).mFirstMIDIHelper, kNoParamId);
    EXPECT_EQ(CountLog("VST Parameters:"), 0u);
    EXPECT_EQ(ProcessorDescriptors::GetInstance()->GetDescriptors().size(), 1u);
}

TEST_F(ContentLoaderDocumentTest, MandatoryChecks)
{
    std::string notes;
    for (int n = 1; n <= 127; ++n)
        notes += "<param name=\"KeyboardNote" + std::to_string(n) + "\"/>";
    EXPECT_EQ(LoadText(Doc("", notes)), MultiThreadLoader::kFailed);
    EXPECT_EQ(CountLog("[XML] One parameter KeyboardNote is defined - 128 need to be defined to handle the keyboard "
                       "gui automatically"),
              1u);
    EXPECT_EQ(CountLog("[XML] CheckVelbrinMandatoryParameterDescriptors failed, exit." + mLastPath), 1u);

    ResetSingletons();
    EXPECT_EQ(LoadText(Doc("", notes + "<param name=\"KeyboardNote128\"/>")), MultiThreadLoader::kRead);

    ResetSingletons();
    const std::string text = "<rootnode version=\"1.0.0\">" + std::string(kProcessor) +
                             "<vst><param name=\"VST3_CtrlAllNotesOff\"/></vst><internal/></rootnode>";
    EXPECT_EQ(LoadText(text), MultiThreadLoader::kFailed);
    EXPECT_EQ(CountLog("[XML] Cannot find mandatory parameter VST3_CtrlAllSoundsOff"), 1u);
}

TEST_F(ContentLoaderDocumentTest, AutomatableParametersComeFirst)
{
    EXPECT_EQ(LoadText(Doc("<param name=\"ro\" automatable=\"0\"/><param name=\"auto\"/>", "")),
              MultiThreadLoader::kFailed);
    EXPECT_EQ(CountLog("Parameter auto can't be automatable because the previous parameter  is non automatable."), 1u)
        << AllLog();
}

TEST_F(ContentLoaderDocumentTest, ParamNamesFileOfALoadedDescription)
{
    ASSERT_EQ(LoadText(Doc("<param name=\"Cutoff\" display_name=\"Cut &amp; Off\"/>", "<param name=\"state\"/>")),
              MultiThreadLoader::kRead);
    const std::string text = FormatParamNamesXml(kMainInstrumentKey);
    EXPECT_NE(text.find("<param name=\"Cutoff\" display_name=\"Cut &amp; Off\"/>\n"), std::string::npos);
    EXPECT_EQ(text.find("MIDI CC helper"), std::string::npos);
    EXPECT_EQ(text.find("MPE_GlobalBrightness"), std::string::npos); // MIDI controller helpers too
    EXPECT_NE(text.find("<param name=\"Browse Preset\" display_name=\"Navigate through presets\"/>"),
              std::string::npos);
    EXPECT_NE(text.find("<internal>\n<param name=\"state\" display_name=\"state\"/>\n"), std::string::npos);
}

} // namespace
} // namespace Velbrin::Testing
