#include "ContentLoaderFixture.h"

#include "wrapperlib/src/Params/BlockIndexes.h"

#include "basictools/CException.h"

namespace Velbrin::Testing {
namespace {

class ContentLoaderBlocksTest : public ContentLoaderFixture {
protected:
    // The names of the description's own host-visible parameters after the mandatory two.
    std::vector<std::string> OwnNames()
    {
        std::vector<std::string> names;
        const auto& list = Desc().mVstParamDescriptors;
        for (std::size_t i = 2; i < list.size() && list[i].mName != "VST_ProgramChange_0"; ++i)
            names.push_back(list[i].mName);
        return names;
    }
};

using Names = std::vector<std::string>;

TEST(BlockIndexesTest, Replacement)
{
    EXPECT_EQ(ReplaceBlockIndexes("Osc IDX_Osc", "Osc2_Wave", 0), "Osc 2");
    EXPECT_EQ(ReplaceBlockIndexes("IDX_Osc", "Osc2_Wave", -1), "1");
    EXPECT_EQ(ReplaceBlockIndexes("IDX_Env of IDX_Osc", "Osc12_Env3_Attack", 0), "3 of 12");
    EXPECT_EQ(ReplaceBlockIndexes("IDX_OscIDX_Env", "Osc1_Env2", 0), "12");
    EXPECT_EQ(ReplaceBlockIndexes("no index", "Osc1", 0), "no index");
    EXPECT_EQ(ReplaceBlockIndexes("IDX_Osc", "LfoOsc_Osc4", 0), "4"); // occurrences without digits are passed over
    try {
        ReplaceBlockIndexes("IDX_Lfo", "Osc1_Wave", 0);
        FAIL();
    } catch (const CException& e) {
        EXPECT_EQ(std::string(e.what()).rfind("Couldn't find idx in block Lfo for parameter Osc1_Wave", 0), 0u);
    }
    try {
        ReplaceBlockIndexes("IDX_Osc", "Osc99999999999_Wave", 0);
        FAIL();
    } catch (const CException& e) {
        EXPECT_EQ(std::string(e.what()).rfind("Bad block index for parameter Osc99999999999_Wave: 99999999999", 0), 0u);
    }
}

TEST_F(ContentLoaderBlocksTest, InstancesAndPrefixes)
{
    struct Case {
        std::string vst;
        Names names;
    };
    const std::vector<Case> cases = {
        {"<block name=\"Osc\" nbblock=\"3\" firstblock=\"0\"><param name=\"Wave\"/></block>",
         {"Osc0_Wave", "Osc1_Wave", "Osc2_Wave"}},
        {"<block name=\"Osc\" nbblock=\"3\" firstblock=\"0\" block2_name=\"Mid\"><param name=\"Wave\"/></block>",
         {"Osc0_Wave", "Mid_Wave", "Osc2_Wave"}},
        {"<block name=\"Osc\"><param name=\"Wave\"/></block>", {"Osc_Wave"}},
        {"<block name=\"Osc\" nbblock=\"0\"><param name=\"Wave\"/></block>", {}},
        {"<block name=\"Osc\" nbblock=\"2\"><block name=\"Env\" nbblock=\"2\"><param name=\"Attack\"/></block></block>",
         {"Osc1_Env1_Attack", "Osc1_Env2_Attack", "Osc2_Env1_Attack", "Osc2_Env2_Attack"}},
        {"<block name=\"Osc\" nbblock=\"2\" underscore=\"0\"><block name=\"Env\" nbblock=\"2\">"
         "<param name=\"Attack\"/></block></block>",
         {"Osc1Env1_Attack", "Osc1Env2_Attack", "Osc2Env1_Attack", "Osc2Env2_Attack"}},
        {"<block name=\"Osc\" underscore=\"false\"><param name=\"Wave\"/><param name=\"\"/></block>",
         {"OscWave", "Osc"}},
        {"<block name=\"\" group_name=\"G\"><param name=\"Solo\"/></block>", {"Solo"}},
        // A grouping block joins its parameters to the enclosing prefix without a separator.
        {"<block name=\"Osc\" nbblock=\"2\"><block name=\"\" group_name=\"G\"><param name=\"W\"/></block></block>",
         {"Osc1W", "Osc2W"}},
        {"<block name=\"Voice\" nbblock=\"2\" name_list=\"VoiceNames\"><param name=\"Level\"/></block>",
         {"Lead_Level", "Bass_Level"}},
    };
    const std::string lists = "<item_list name=\"VoiceNames\"><item text=\"Lead\"/><item text=\"Bass\"/></item_list>";
    for (const Case& c : cases) {
        ResetSingletons();
        ASSERT_EQ(LoadText(Doc(c.vst, "", lists)), MultiThreadLoader::kRead) << c.vst << AllLog();
        EXPECT_EQ(OwnNames(), c.names) << c.vst;
    }
}

TEST_F(ContentLoaderBlocksTest, DisplayNamesAndProcessorNames)
{
    const std::string vst =
        "<block name=\"Osc\" display_name=\"Osc\" nbblock=\"2\" block_procname=\"OSC\">"
        "<block name=\"Env\" display_name=\"Env\" nbblock=\"2\">"
        "<param name=\"Attack\" processor_paramname=\"atk\"/><param name=\"Decay\" display_name=\"Decay IDX_Env\"/>"
        "</block></block>"
        "<block name=\"Lfo\" nbblock=\"2\" block1_displayname=\"First IDX_Lfo\"><param name=\"Rate\" "
        "processor_paramname=\"rate\"/></block>"
        "<block name=\"Mod\" block_procname_no_prefix=\"1\"><param name=\"Depth\" processor_paramname=\"depth\"/></block>";
    ASSERT_EQ(LoadText(Doc(vst, "")), MultiThreadLoader::kRead) << AllLog();
    EXPECT_EQ(Find("Osc2_Env1_Attack")->mDisplayName, "Osc2 Env1 Attack");
    EXPECT_EQ(Find("Osc2_Env1_Attack")->mProcessorParamName, "OSC2_atk");
    EXPECT_EQ(Find("Osc1_Env2_Decay")->mDisplayName, "Osc1 Env2 Decay 2");
    EXPECT_EQ(Find("Osc1_Env2_Decay")->mProcessorParamName, "Osc1_Env2_Decay"); // no processor_paramname: the name
    EXPECT_EQ(Find("Lfo1_Rate")->mDisplayName, "First 1 Rate");
    EXPECT_EQ(Find("Lfo2_Rate")->mDisplayName, "Lfo2 Rate");
    EXPECT_EQ(Find("Lfo2_Rate")->mProcessorParamName, "Lfo2_rate");
    EXPECT_EQ(Find("Mod_Depth")->mProcessorParamName, "depth");
}

TEST_F(ContentLoaderBlocksTest, Groups)
{
    const std::string vst =
        "<block name=\"Osc\" nbblock=\"2\"><param name=\"A\"/><param name=\"B\" group_name=\"Own\"/></block>"
        "<block name=\"Filter\" parent_group_name=\"Sound\"><param name=\"Cut\"/>"
        "<block name=\"Env\" group_name=\"Shape\"><param name=\"Att\"/></block>"
        "<block name=\"Lfo\"><param name=\"Rate\"/></block></block>"
        "<block name=\"Amp\" parent_group_name=\"\" group_name=\"Level\"><param name=\"Vol\"/></block>";
    ASSERT_EQ(LoadText(Doc(vst, "")), MultiThreadLoader::kRead) << AllLog();
    // Without an inherited parent group, the block's label becomes the parent group.
    EXPECT_EQ(Find("Osc2_A")->mParentGroupName, "Osc2");
    EXPECT_EQ(Find("Osc2_A")->mGroupName, "");
    EXPECT_EQ(Find("Osc1_B")->mGroupName, "Own");
    EXPECT_EQ(Find("Filter_Cut")->mParentGroupName, "Sound");
    EXPECT_EQ(Find("Filter_Cut")->mGroupName, "Filter");
    // Inside a parent group, a nested block names the group (its own or its label).
    EXPECT_EQ(Find("Filter_Env_Att")->mParentGroupName, "Sound");
    EXPECT_EQ(Find("Filter_Env_Att")->mGroupName, "Shape");
    EXPECT_EQ(Find("Filter_Lfo_Rate")->mGroupName, "Filter");
    // An empty parent group becomes the group, with an empty group.
    EXPECT_EQ(Find("Amp_Vol")->mParentGroupName, "Level");
    EXPECT_EQ(Find("Amp_Vol")->mGroupName, "");
}

TEST_F(ContentLoaderBlocksTest, BlockFailures)
{
    const std::string lists = "<item_list name=\"Two\"><item text=\"a\"/><item text=\"b\"/></item_list>";
    struct Case {
        std::string vst;
        std::string error;
    };
    for (const Case& c : std::vector<Case>{
             {"<block name=\"Osc\" nbblock=\"-1\"><param name=\"W\"/></block>", "Bad nbblock in block Osc: -1"},
             {"<block nbblock=\"1\"><param name=\"W\"/></block>", "Attribute (name) required not defined"},
             {"<block name=\"Osc\" nbblock=\"3\" name_list=\"Two\"><param name=\"W\"/></block>",
              "item_list Two has 2 values but block Osc expects 3"},
             {"<block name=\"Osc\" nbblock=\"2\" display_name_list=\"None\"><param name=\"W\"/></block>",
              "can't find item_list None for block Osc"},
             {"<block name=\"Osc\" firstblock=\"x\"><param name=\"W\"/></block>", "invalid stoul argument"},
             {"<block name=\"Osc\" nbblock=\"2\" firstblock=\"99999999999\"><param name=\"W\"/></block>",
              "stoul argument out of range"},
             {"<block name=\"Osc\"><parm name=\"W\"/></block>", "Node not enabled parm under parent block"},
         }) {
        ResetSingletons();
        EXPECT_EQ(LoadText(Doc(c.vst, "", lists)), MultiThreadLoader::kFailed) << c.vst;
        EXPECT_EQ(CountLog(c.error), 1u) << c.error << AllLog();
    }
    // The count check happens before any instance is read.
    EXPECT_EQ(Find("Osc1_W"), nullptr);
}

TEST_F(ContentLoaderBlocksTest, DeprecatedPluginEnabledIsKeptWithAWarning)
{
    ASSERT_EQ(LoadText(Doc("<param name=\"PluginEnabled\"/>", "")), MultiThreadLoader::kRead);
    EXPECT_NE(Find("PluginEnabled"), nullptr);
    EXPECT_EQ(CountLog("Deprecated mandatory parameter PluginEnabled found in xml parameters file, consider removing "
                       "it."),
              1u);
}

} // namespace
} // namespace Velbrin::Testing
