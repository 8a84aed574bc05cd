#include "basictools/CLog.h"

#include "LogTestSupport.h"

#include <gtest/gtest.h>

using namespace Velbrin;
using namespace Velbrin::Testing;

namespace {

class LogCallsTest : public LogFixture {
protected:
    // Logs to a file and collects the messages (the text after the level column).
    void Start(const std::string& channels)
    {
        Configure(FileConfiguration(channels));
        Log()->SetOutput(&mSink);
    }
    void TearDown() override
    {
        Log()->SetOutput(nullptr);
        LogFixture::TearDown();
    }
    std::vector<std::string> Messages()
    {
        std::vector<std::string> messages;
        for (const auto& line : mSink.Lines()) {
            // "| ms | Ttid | channel | level | message\n"
            std::size_t at = 0;
            for (int bar = 0; bar < 5; ++bar)
                at = line.find('|', at) + 1;
            messages.push_back(line.substr(at + 1, line.size() - at - 2));
        }
        return messages;
    }

    CollectingSink mSink;
};

// Counts how often it is converted to text.
struct Costly {
    static inline int sConversions = 0;
};
std::ostream& operator<<(std::ostream& stream, const Costly&)
{
    ++Costly::sConversions;
    return stream << "costly";
}

int LoadPreset()
{
    VELBRIN_LOG_ERROR("preset", "Cannot read ", std::string("/x/y"), ' ', 3.5);
    return __LINE__ - 1;
}

} // namespace

TEST_F(LogCallsTest, PiecesAreStreamedOnlyWhenWanted)
{
    Start("gui warning\n");
    Costly::sConversions = 0;
    Log()->Log("gui", LogLevel::Notice, "value ", Costly{});
    EXPECT_EQ(Costly::sConversions, 0);
    EXPECT_TRUE(mSink.Lines().empty());
    Log()->Log("gui", LogLevel::Warning, "value ", Costly{}, ' ', 7u, " ", 0.1f, " ", -2, " ", std::string("s"));
    EXPECT_EQ(Costly::sConversions, 1);
    EXPECT_EQ(Messages(), std::vector<std::string>{"value costly 7 0.1 -2 s"});
}

TEST_F(LogCallsTest, SourcePrefixFromTheCallSite)
{
    Start("");
    const int line = LoadPreset();
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0], "LogCallsTest.cpp:" + std::to_string(line) + " [LoadPreset] Cannot read /x/y 3.5");

    std::ostringstream prefix;
    prefix << SourcePrefix{"Reader", 42, "Velbrin::Model::Load"};
    EXPECT_EQ(prefix.str(), "Reader:42 [Load] ");
    EXPECT_EQ(SourceFileName("C:\\src\\Reader.cpp"), "Reader.cpp");
    EXPECT_EQ(SourceFileName("/src/lib/Reader.cpp"), "Reader.cpp");
    EXPECT_EQ(ShortFunctionName("Velbrin::A::B::Run"), "Run");
    EXPECT_EQ(ShortFunctionName("Run"), "Run");
}

TEST_F(LogCallsTest, EntryExitTracesAndLocationLine)
{
    Start("init debug\nstate info\n");
    Log()->LogFunctionIn("init", LogLevel::Debug, "C:/src/Model", 57, "Load");
    Log()->LogFunctionOut("init", LogLevel::Debug, "C:/src/Model", 80, "Velbrin::Model::Load");
    VELBRIN_LOG_LOCATION("state");
    VELBRIN_LOG_IN("exit"); // unlisted channel: at warning, a debug trace is dropped
    const auto messages = Messages();
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0], "In : Model:57 [Load] ");
    EXPECT_EQ(messages[1], "Out : Model:80 [Load] ");
    EXPECT_TRUE(messages[2].starts_with("LogCallsTest.cpp:")) << messages[2];
    EXPECT_TRUE(messages[2].ends_with(" [TestBody] ")) << messages[2];
}

TEST_F(LogCallsTest, AssertionReport)
{
    struct Case {
        std::string configuration; // how "internal" is listed
        bool written;
        bool throws;
        bool result;
    };
    const Case cases[] = {
        {"internal error\n", true, true, false},
        {"", true, true, false}, // unlisted: "warning"
        {"internal except\n", false, true, false},
        {"internal assert\n", false, false, true},
    };
    for (const auto& c : cases) {
        CSingleton<CLog>::DestroyInstance();
        CollectingSink sink;
        Configure(FileConfiguration(c.configuration));
        Log()->SetOutput(&sink);
        bool thrown = false;
        bool result = false;
        try {
            result = Log()->LogAssertFailure("false", 12, "A");
        } catch (const std::logic_error& e) {
            thrown = true;
            EXPECT_STREQ(e.what(), "false");
        }
        Log()->SetOutput(nullptr);
        EXPECT_EQ(thrown, c.throws) << c.configuration;
        EXPECT_EQ(result, c.result) << c.configuration;
        ASSERT_EQ(sink.Lines().size(), c.written ? 1u : 0u) << c.configuration;
        if (c.written) {
            const std::string line = sink.Lines()[0];
            EXPECT_TRUE(line.ends_with("| internal    | error   | assert fail  => false\nat file : A:12\n\n")) << line;
        }
    }
    // With logging off the report does nothing.
    CSingleton<CLog>::DestroyInstance();
    EXPECT_FALSE(Log()->LogAssertFailure("false", 12, "A"));
}

TEST_F(LogCallsTest, AssertionReportWithFurtherPiecesAndSecondLayout)
{
    Start("internal error\nstate error\n");
    try {
        Log()->LogAssertFailure("false", 3, "B.cpp", "bad_alloc caught");
    } catch (const std::logic_error&) {
    }
    Log()->LogAssertFailurePlus("state not saved", 99, "Ctrl.cpp", "state");
    const auto messages = Messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0], "assert fail  => false\nat file : B.cpp:3\nbad_alloc caught");
    EXPECT_EQ(messages[1], "assert fail  => state not saved\nat file : Ctrl.cpp +99\n");

    // The macro reports only a failed condition.
    int value = 3;
    EXPECT_NO_THROW(VELBRIN_ASSERT(value == 3));
    EXPECT_THROW(VELBRIN_ASSERT(value == 4), std::logic_error);
    EXPECT_TRUE(Messages().back().starts_with("assert fail  => value == 4\nat file : LogCallsTest.cpp:"));
}

TEST_F(LogCallsTest, VariableDump)
{
    Start("preset debug\n");
    const std::string initPresetPath = "/a/init";
    const std::string path = "/b/p";
    const bool isInternal = true;
    VELBRIN_LOG_VARS("preset", "Read preset failed : boom ", initPresetPath, path);
    VELBRIN_LOG_VARS("preset", "paraminterface is null ", isInternal, std::max(1, 2));
    VELBRIN_LOG_VARS("preset", "nothing to dump");
    const auto messages = Messages();
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0],
              "Read preset failed : boom \n[LOG] ## initPresetPath = /a/init\n[LOG] ## path = /b/p");
    EXPECT_EQ(messages[1], "paraminterface is null \n[LOG] ## isInternal = 1\n[LOG] ## std::max(1, 2) = 2");
    EXPECT_EQ(messages[2], "nothing to dump");
}

TEST_F(LogCallsTest, SharedMessages)
{
    Start("gui error\n");
    LogErrorOnChannel("gui", "a failure");
    Log()->LogXMLFileNotFound("ui.xml");
    Log()->LogXMLParseError("/r/ui.xml", "expected >");
    Log()->LogXMLParseError("/r/ui.xml");
    VELBRIN_LOG_TEXT("gui", LogLevel::Error, "plain ", 1);
    EXPECT_EQ(Messages(), (std::vector<std::string>{"a failure", "[XML] Could not get file: ui.xml",
                                                    "[XML] Error on parse file /r/ui.xml : expected >",
                                                    "[XML] Error on parse file /r/ui.xml", "plain 1"}));
}
