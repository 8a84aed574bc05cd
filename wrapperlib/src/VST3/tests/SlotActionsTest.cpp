// The actions file of a slot: elements become the actions their registered creators
// make, kept where their kind belongs; included files join the same lists.
#include "ControllerTestSupport.h"

#include "wrapperlib/src/actions/ParamActionRegistry.h"

#include "basictools/CException.h"

#include <fstream>

using namespace Steinberg;
using namespace Velbrin::WrapperLib;
using namespace Velbrin::WrapperLib::Testing;
namespace fs = std::filesystem;

namespace {

// An action that remembers its element's "id" attribute.
class NamedAction : public IParamAction {
public:
    explicit NamedAction(std::string id) : mId(std::move(id)) {}
    std::string mId;
};

class TestLimiter : public IPolyLimiter {
public:
    TestLimiter(int slot, std::string id) : mSlot(slot), mId(std::move(id)) {}
    int GetSlot() const override { return mSlot; }
    std::optional<float> GetImposedValue(std::uint32_t) const override { return std::nullopt; }
    void Reconfigure(std::int32_t key, bool both) override { mConfigured = {key, both}; }
    int mSlot;
    std::string mId;
    std::pair<std::int32_t, bool> mConfigured{-1, false};
};

std::string Attribute(const Velbrin::XMLNode& element, const char* name)
{
    const auto* attribute = element.first_attribute(name);
    return attribute ? std::string(attribute->value(), attribute->value_size()) : std::string();
}

class SlotActionsTest : public ControllerTest {
protected:
    void SetUp() override
    {
        ControllerTest::SetUp();
        ParamActionRegistry& registry = ParamActionRegistry::Instance();
        registry.Register("test_action", ParamActionPlace::kActionList,
                          [](const Velbrin::XMLNode& element, IParamManager&, ActionParsingContext& context) {
                              std::string id = Attribute(element, "id");
                              const auto constant = context.mConstants.find(id);
                              return std::make_unique<NamedAction>(constant == context.mConstants.end()
                                                                       ? id
                                                                       : constant->second);
                          });
        registry.Register("test_lock", ParamActionPlace::kLockList,
                          [](const Velbrin::XMLNode& element, IParamManager&, ActionParsingContext&) {
                              return std::make_unique<NamedAction>(Attribute(element, "id"));
                          });
        registry.Register("poly_limiter", ParamActionPlace::kPolyLimiter,
                          [](const Velbrin::XMLNode& element, IParamManager&, ActionParsingContext&) {
                              return std::make_unique<TestLimiter>(std::stoi(Attribute(element, "slot")),
                                                                   Attribute(element, "id"));
                          });
        mFolder = fs::path(C().GetParamXML()).parent_path();
        mProduct = fs::path(C().GetParamXML()).stem().string();
    }
    void TearDown() override
    {
        ParamActionRegistry& registry = ParamActionRegistry::Instance();
        for (const char* name : {"test_action", "test_lock", "poly_limiter"})
            registry.Unregister(name);
        for (const fs::path& file : mWritten)
            fs::remove(file);
        ControllerTest::TearDown();
    }

    void WriteActions(const std::string& name, const std::string& body)
    {
        mWritten.push_back(mFolder / name);
        std::ofstream(mFolder / name) << "<?xml version=\"1.0\"?>\n<rootnode>" << body << "</rootnode>";
    }
    // Reads slot 0's actions file again, as the controller's start does.
    void LoadActions()
    {
        C().ComposeFileNames(C().GetParamXML());
        C().LoadSlotActions(C().GetSlotContext(0, kLiveBank), "");
    }
    std::vector<std::string> ActionIds(const std::vector<std::unique_ptr<IParamAction>>& list)
    {
        std::vector<std::string> ids;
        for (const auto& action : list)
            ids.push_back(dynamic_cast<NamedAction&>(*action).mId);
        return ids;
    }

    fs::path mFolder;
    std::string mProduct;
    std::vector<fs::path> mWritten;
};

} // namespace

TEST_F(SlotActionsTest, ElementsBecomeActionsInFileOrderWithIncludedFilesInPlace)
{
    WriteActions("included_actions.xml", R"(<test_action id="b"/><test_lock id="lock"/>)");
    WriteActions(mProduct + "_actions.xml", R"(<constants><constant name="first" value="a"/></constants>
        <test_action id="first"/>
        <xmlfile_actions filename="included_actions.xml"/>
        <param_linked source="x"/>
        <test_action id="c"/>
        <poly_limiter slot="0" id="one"/><poly_limiter slot="0" id="two"/>)");
    LoadActions();
    EXPECT_EQ(fs::path(C().GetActionsXML()).filename(), mProduct + "_actions.xml");
    SlotData& slot = C().GetSlot(0);
    EXPECT_EQ(ActionIds(slot.mActions), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(ActionIds(slot.mLocks), (std::vector<std::string>{"lock"}));
    ASSERT_TRUE(slot.mLimiter);
    EXPECT_EQ(dynamic_cast<TestLimiter&>(*slot.mLimiter).mId, "one") << "the first limiter of a slot stays";

    // The limiter is set up for the slots' instruments.
    C().SetUpSlotProcessors(C().GetSlotContext(0, kLiveBank), {});
    EXPECT_EQ(dynamic_cast<TestLimiter&>(*slot.mLimiter).mConfigured,
              (std::pair<std::int32_t, bool>{kMainInstrumentKey, false}));
}

TEST_F(SlotActionsTest, ErrorsStopTheFileWithTheirTexts)
{
    LogCapture log("description notice\n");
    WriteActions(mProduct + "_actions.xml", R"(<test_action id="kept"/><no_such_action/>)");
    try {
        LoadActions();
        FAIL() << "no exception";
    } catch (const Velbrin::CException& error) {
        EXPECT_NE(std::string(error.what()).find("Unknown action: no_such_action"), std::string::npos);
    }
    EXPECT_EQ(ActionIds(C().GetSlot(0).mActions), (std::vector<std::string>{"kept"}));
    EXPECT_TRUE(log.Contains("[XML] Error on parse file "));

    WriteActions(mProduct + "_actions.xml", R"(<xmlfile_actions/>)");
    try {
        LoadActions();
        FAIL() << "no exception";
    } catch (const Velbrin::CException& error) {
        EXPECT_NE(std::string(error.what()).find("Attribute (filename) required not defined"), std::string::npos);
    }

    WriteActions(mProduct + "_actions.xml", R"(<xmlfile_actions filename="missing_actions.xml"/>)");
    EXPECT_NO_THROW(LoadActions());
    EXPECT_TRUE(log.Contains("[XML] Could not get file: missing_actions.xml"));

    WriteActions(mProduct + "_actions.xml", "");
    mWritten.push_back(mFolder / (mProduct + "_actions.xml"));
    std::ofstream(mFolder / (mProduct + "_actions.xml")) << "<other/>";
    EXPECT_THROW(LoadActions(), Velbrin::CException);
}

TEST_F(SlotActionsTest, SlotsWithoutAnActionsFileEndWithout)
{
    C().GetSlot(1).mActions.push_back(std::make_unique<NamedAction>("old"));
    C().LoadSlotActions(C().GetSlotContext(1, kLiveBank), "No Such Instrument");
    EXPECT_TRUE(C().GetSlot(1).mActions.empty());
    EXPECT_FALSE(C().GetSlot(1).mSamplesManager);
}
