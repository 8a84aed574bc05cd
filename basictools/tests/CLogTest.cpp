#include "basictools/CLog.h"
#include "basictools/ModulePath.h"
#include "basictools/platform/ThreadId.h"

#include "LogTestSupport.h"

#include <gtest/gtest.h>

#include <regex>

using namespace Velbrin;
using namespace Velbrin::Testing;
using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

namespace {

class CLogTest : public LogFixture {};

std::vector<std::filesystem::path> FilesIn(const std::filesystem::path& folder)
{
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

const std::regex kLinePattern(R"(\| \d+ +\| T\d+ +\| \S+ +\| \w+ +\| .*)");

} // namespace

TEST_F(CLogTest, SilentUntilConfigured)
{
    CollectingSink sink;
    Log()->SetOutput(&sink);
    CaptureStdout();
    EXPECT_FALSE(Log()->IsEnabled("preset", LogLevel::Assert));
    Log()->Log("preset", LogLevel::Error, "nothing");
    Log()->Write("preset", LogLevel::Error, "nothing either");
    EXPECT_EQ(GetCapturedStdout(), "");
    EXPECT_EQ(Log()->GetChannelCount(), 0u);
    // Write hands lines to the sink; the log calls never reach it while silent.
    EXPECT_EQ(sink.Lines().size(), 1u);
    Log()->SetOutput(nullptr);
}

TEST_F(CLogTest, ConsoleOutputWithLevelsAndColours)
{
    CaptureStdout();
    Configure("LogInRelease 1\npreset debug\n");
    Log()->Log("preset", LogLevel::Debug, "shown");
    Log()->Log("midi", LogLevel::Notice, "hidden");
    EXPECT_EQ(Log()->GetChannelLevel("midi"), LogLevel::Warning); // added on first use
    Log()->Log("midi", LogLevel::Warning, "careful");
    Log()->Log("midi", LogLevel::Error, "broken");
    const std::string out = GetCapturedStdout();

    EXPECT_NE(out.find("## LogInRelease : 1\n"), std::string::npos);
    EXPECT_NE(out.find("| preset      | debug   | shown\n\x1b[0m"), std::string::npos) << out;
    EXPECT_EQ(out.find("hidden"), std::string::npos);
    EXPECT_NE(out.find("\x1b[1;33m| "), std::string::npos);
    EXPECT_NE(out.find("| midi        | warning | careful\n\x1b[0m"), std::string::npos);
    EXPECT_NE(out.find("\x1b[1;31m| "), std::string::npos);
    EXPECT_TRUE(Log()->IsConsoleOutputOn());
    EXPECT_FALSE(Log()->IsFileOpen());
}

TEST_F(CLogTest, ConsoleWithoutColours)
{
    CaptureStdout();
    Configure("LogInRelease 1\nLogOutputColors 0\n");
    Log()->Log("gui", LogLevel::Error, "plain");
    const std::string out = GetCapturedStdout();
    EXPECT_EQ(out.find('\x1b'), std::string::npos);
    EXPECT_NE(out.find("| gui         | error   | plain\n"), std::string::npos);
}

TEST_F(CLogTest, ConfigurationLines)
{
    struct Case {
        std::string text;
        std::map<std::string, int, std::less<>> channels;
        std::vector<std::string> messages; // expected in the standard output
        std::vector<std::string> absent;   // must not appear
    };
    const Case cases[] = {
        {"DebugAllFlag 1\nmidi error\ngui nonsense\n", {{"midi", 0}, {"gui", 0}}, {"## DebugAllFlag : 1\n"},
         {"not existing"}},
        {"midi error\nDebugAllFlag 1\ngui info\n", {{"midi", 4}, {"gui", 0}}, {}, {}},
        {"midi error\nmidi debug\n", {{"midi", 4}}, {}, {}},
        {"  # comment\n", {{"#", 4}}, {"Log level comment not existing.\n"}, {}},
        {"PERF_LOGGER 1 2 3\nPERF_X\n", {}, {}, {"WARNING"}},
        {"a b c\n", {}, {"## WARNING : this line is ignored as not well-formed a b c\n"}, {}},
        {"# note\n// note\n\n \t \npreset notice\r\n", {{"preset", 2}}, {}, {"WARNING", "not existing"}},
        {"DebugAllFlag 99999999999\nmidi error\n", {{"midi", 4}}, {}, {}},
        {"DebugAllFlag -1\nmidi info\n", {{"midi", 1}}, {}, {}},
        {"x\tassert\ny except\n", {{"x", 6}, {"y", 5}}, {}, {}},
    };
    for (const auto& c : cases) {
        TempFolder folder;
        WriteFile(folder.Path() / "c.conf", c.text);
        CaptureStdout();
        const LogSettings settings = CLog::ReadConfiguration(folder / "c.conf");
        const std::string out = GetCapturedStdout();
        EXPECT_EQ(settings.mChannels, c.channels) << c.text;
        for (const auto& m : c.messages)
            EXPECT_NE(out.find(m), std::string::npos) << c.text << " -> " << out;
        for (const auto& m : c.absent)
            EXPECT_EQ(out.find(m), std::string::npos) << c.text << " -> " << out;
    }
}

TEST_F(CLogTest, ConfigurationKeys)
{
    TempFolder folder;
    const auto read = [&](const std::string& text) {
        WriteFile(folder.Path() / "c.conf", text);
        CaptureStdout();
        LogSettings s = CLog::ReadConfiguration(folder / "c.conf");
        GetCapturedStdout();
        return s;
    };
    LogSettings s = read("");
    EXPECT_TRUE(s.mExtendedFilename);
    EXPECT_TRUE(s.mColors);
    EXPECT_FALSE(s.mConsoleOutput);
    EXPECT_EQ(s.mRotation, 0);

    s = read("LogRotate 3\nExtendedFilename 1\nOutputFile log.txt\n");
    EXPECT_EQ(s.mRotation, 3);
    EXPECT_FALSE(s.mExtendedFilename); // rotation came first
    EXPECT_EQ(s.mOutputFile, "log.txt");

    s = read("ExtendedFilename 0\nLogInRelease 2\nLogOutputColors 0\n");
    EXPECT_FALSE(s.mExtendedFilename);
    EXPECT_TRUE(s.mConsoleOutput);
    EXPECT_FALSE(s.mColors);

    s = read("LogRotate x5\nLogInRelease +1\n");
    EXPECT_EQ(s.mRotation, 0);
    EXPECT_TRUE(s.mConsoleOutput);

    // A very long line is read whole and reading comes to an end.
    s = read(std::string(5000, 'k') + " debug\nlast info\n");
    EXPECT_EQ(s.mChannels.size(), 2u);
    EXPECT_EQ(s.mChannels.at("last"), 1);
}

TEST_F(CLogTest, FileOutputRedirectsStandardOutput)
{
    CollectingSink sink;
    Log()->SetOutput(&sink);
    Configure(FileConfiguration("preset info\n"));
    ASSERT_TRUE(Log()->IsFileOpen());
    Log()->Log("preset", LogLevel::Info, "to the file ", 42);
    Log()->Log("preset", LogLevel::Debug, "not wanted");
    std::cout << "foreign text\n" << std::flush;
    Log()->SetOutput(nullptr);
    Log()->Log("preset", LogLevel::Info, "after the sink");
    CSingleton<CLog>::DestroyInstance();
    EXPECT_EQ(std::cout.rdbuf(), mOriginalStdout);

    const auto lines = ReadLines(mRoot / "out.log");
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "#### Stdout redirected to file " + (mRoot / "out.log"));
    EXPECT_TRUE(std::regex_match(lines[1], kLinePattern)) << lines[1];
    EXPECT_NE(lines[1].find("| preset      | info    | to the file 42"), std::string::npos);
    EXPECT_EQ(lines[2], "foreign text");
    EXPECT_NE(lines[3].find("after the sink"), std::string::npos);
    ASSERT_EQ(sink.Lines().size(), 1u);
    EXPECT_EQ(sink.Lines()[0], lines[1] + "\n");
}

TEST_F(CLogTest, ReconfiguringClosesTheFileAndRestoresStandardOutput)
{
    Configure(FileConfiguration("", "first.log"));
    ASSERT_TRUE(Log()->IsFileOpen());
    EXPECT_NE(std::cout.rdbuf(), mOriginalStdout);

    // Without a readable configuration the open file stays in use.
    CaptureStdout();
    {
        std::lock_guard lock(Log()->GetConfigMutex());
        Log()->InitLog(mRoot / "missing.conf", mRoot / "other.log", true);
        Log()->InitLog(mRoot / "missing.conf", "", false);
        Log()->InitLog("", "", true);
    }
    EXPECT_EQ(GetCapturedStdout(), "");
    EXPECT_FALSE(std::filesystem::exists(mRoot / "other.log"));
    const std::string first = ReadFile(mRoot / "first.log");
    EXPECT_NE(first.find("Conf file " + (mRoot / "missing.conf") + " not found.\n"), std::string::npos);
    EXPECT_NE(first.find("#### Log conf file empty.\n"), std::string::npos);
    EXPECT_EQ(first.find("not found.\n", first.find("not found.\n") + 1), std::string::npos); // once only

    // A configuration without output file closes the file: the log goes quiet
    // and standard output is the console again.
    CaptureStdout();
    Configure("preset debug\n");
    const std::string out = GetCapturedStdout();
    EXPECT_FALSE(Log()->IsFileOpen());
    EXPECT_EQ(std::cout.rdbuf(), mOriginalStdout);
    EXPECT_FALSE(Log()->IsEnabled("preset", LogLevel::Error));
    EXPECT_EQ(out, ""); // the configuration echoes nothing for channel lines

    Configure(FileConfiguration("", "second.log"));
    Log()->Log("x", LogLevel::Error, "into the second file");
    EXPECT_NE(ReadFile(mRoot / "second.log").find("into the second file"), std::string::npos);
    EXPECT_EQ(ReadFile(mRoot / "first.log").find("into the second file"), std::string::npos);
}

TEST_F(CLogTest, OutputFileThatCannotBeOpened)
{
    CaptureStdout();
    Configure("OutputFile " + (mRoot / "no/such/folder/log.txt") + "\nExtendedFilename 0\n");
    GetCapturedStdout();
    EXPECT_FALSE(Log()->IsFileOpen());
    EXPECT_FALSE(Log()->IsEnabled("x", LogLevel::Assert));
}

TEST_F(CLogTest, RotationKeepsANumberedSeriesOnTheDesktop)
{
    const auto start = [&] {
        CSingleton<CLog>::DestroyInstance();
        CaptureStdout();
        Configure("LogRotate 3\nOutputFile log.txt\n");
        GetCapturedStdout();
        Log()->Log("x", LogLevel::Error, "line");
        return Log()->GetOutputFileName();
    };
    EXPECT_EQ(start(), (Desktop() / "log_0.txt").string());
    EXPECT_EQ(ReadFile(Desktop() / "log_N.txt"), "0");
    EXPECT_EQ(start(), (Desktop() / "log_1.txt").string());
    EXPECT_EQ(start(), (Desktop() / "log_2.txt").string());
    EXPECT_EQ(start(), (Desktop() / "log_0.txt").string());
    EXPECT_EQ(ReadFile(Desktop() / "log_N.txt"), "0");
    EXPECT_EQ(FilesIn(Desktop()).size(), 4u);

    WriteFile(Desktop() / "log_N.txt", "not a number");
    EXPECT_EQ(start(), (Desktop() / "log_0.txt").string());
    WriteFile(Desktop() / "log_N.txt", "-5");
    EXPECT_EQ(start(), (Desktop() / "log_0.txt").string());
    // The largest counter a file can hold still steps on by one: 2^63 is 2 modulo 3.
    WriteFile(Desktop() / "log_N.txt", "9223372036854775807");
    EXPECT_EQ(start(), (Desktop() / "log_2.txt").string());
}

TEST_F(CLogTest, RotationWithADotInAFolderName)
{
    std::filesystem::create_directories(mRoot.Path() / "x.y");
    CaptureStdout();
    Configure("LogRotate 2\nOutputFile " + (mRoot / "x.y/log") + "\n");
    GetCapturedStdout();
    EXPECT_EQ(Log()->GetOutputFileName(), mRoot / "x.y/log_0");
    EXPECT_TRUE(std::filesystem::exists(mRoot / "x.y/log_N"));
    EXPECT_TRUE(std::filesystem::exists(mRoot / "x.y/log_0"));
}

TEST_F(CLogTest, ExtendedFileNames)
{
    struct Case {
        std::string configuration;
        std::string expectedPattern;
    };
    const Case cases[] = {
        {"OutputFile log.txt\n", R"(log\.txt_\d{4}_[A-Z][a-z]{2}_[_1-3]\d_\d\d-\d\d-\d\d)"},
        {"LogRotate 3\nExtendedFilename 1\nOutputFile log.txt\n", R"(log_0\.txt)"},
        {"ExtendedFilename 0\nOutputFile log.txt\n", R"(log\.txt)"},
    };
    for (const auto& c : cases) {
        CSingleton<CLog>::DestroyInstance();
        std::filesystem::remove_all(Desktop());
        std::filesystem::create_directories(Desktop());
        CaptureStdout();
        Configure(c.configuration);
        GetCapturedStdout();
        ASSERT_TRUE(Log()->IsFileOpen()) << c.configuration;
        const std::string name = Log()->GetOutputFileName();
        EXPECT_EQ(GetParentFolder(name), Desktop().string());
        EXPECT_TRUE(std::regex_match(GetFileName(name), std::regex(c.expectedPattern))) << name;
        EXPECT_TRUE(std::filesystem::exists(name));
    }
}

TEST_F(CLogTest, ExtendedFilenameSuffixFromCalendarTime)
{
    std::tm march{};
    march.tm_year = 2023 - 1900;
    march.tm_mon = 2;
    march.tm_mday = 14;
    march.tm_wday = 2;
    march.tm_hour = 10;
    march.tm_min = 22;
    march.tm_sec = 5;
    EXPECT_EQ("log.txt" + CLog::ExtendedFilenameSuffix(march), "log.txt_2023_Mar_14_10-22-05");
    std::tm january = march;
    january.tm_mon = 0;
    january.tm_mday = 2;
    january.tm_wday = 1;
    EXPECT_EQ(CLog::ExtendedFilenameSuffix(january), "_2023_Jan__2_10-22-05");
}

TEST_F(CLogTest, LineLayout)
{
    const auto expectLine = [&](std::string_view channel, int level, std::string_view text) {
        const std::string line = Log()->FormatLine(channel, level, text);
        std::smatch match;
        ASSERT_TRUE(std::regex_search(line, match, std::regex(R"(^\| (\d+))")));
        const std::string ms = match[1];
        const std::string tid = std::to_string(GetCurrentThreadNumber());
        const auto pad = [](std::string s, std::size_t width) {
            s.resize(std::max(width, s.size()), ' ');
            return s;
        };
        const std::string expected = "| " + pad(ms, 9) + " | T" + pad(tid, 5) + " | " + pad(std::string(channel), 11) +
                                     " | " + pad(std::string(LogLevelName(level)), 7) + " | " + std::string(text) +
                                     "\n";
        EXPECT_EQ(line, expected);
    };
    expectLine("gui", LogLevel::Info, "hi");
    expectLine("update_manager", LogLevel::Warning, "a wider column"); // widened for this line only
    expectLine("preset", LogLevel::Error, "two\nlines");
    EXPECT_EQ(LogLevelName(LogLevel::Except), "except");
    EXPECT_EQ(LogLevelName(9), "unknown");

    // The documented example, with its own time and thread.
    const std::string example = Log()->FormatLine("gui", LogLevel::Info, "hi");
    EXPECT_EQ(example.substr(example.find(" | gui")), " | gui         | info    | hi\n");
    EXPECT_LT(Log()->GetElapsedMilliseconds(), 60'000);
}

TEST_F(CLogTest, ConcurrentLoggingKeepsLinesWhole)
{
    Configure(FileConfiguration("t0_0 debug\n"));
    CollectingSink sink;
    constexpr int kThreads = 8;
    constexpr int kLines = 1500;
    std::atomic<bool> stop{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t] {
            for (int n = 0; n < kLines; ++n) {
                // New channels appear while others are being read.
                const std::string channel = "t" + std::to_string(t) + "_" + std::to_string(n % 40);
                Log()->Log(channel, LogLevel::Error, "thread ", t, " line ", n, " ", std::string(n % 97, 'x'));
            }
        });
    }
    std::thread reader([&] {
        while (!stop) {
            Log()->GetChannelLevel("t3_7");
            Log()->SetOutput(&sink);
            Log()->SetOutput(nullptr);
        }
    });
    for (auto& t : threads)
        t.join();
    stop = true;
    reader.join();

    EXPECT_EQ(Log()->GetChannelCount(), static_cast<std::size_t>(kThreads * 40));
    CSingleton<CLog>::DestroyInstance();
    const auto lines = ReadLines(mRoot / "out.log");
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(1 + kThreads * kLines));
    std::vector<int> perThread(kThreads, 0);
    for (std::size_t i = 1; i < lines.size(); ++i) {
        ASSERT_TRUE(std::regex_match(lines[i], kLinePattern)) << lines[i];
        const auto at = lines[i].find("thread ");
        ASSERT_NE(at, std::string::npos);
        ++perThread[std::stoi(lines[i].substr(at + 7))];
    }
    for (int count : perThread)
        EXPECT_EQ(count, kLines);
    for (const auto& line : sink.Lines())
        EXPECT_TRUE(std::regex_match(line.substr(0, line.size() - 1), kLinePattern));
}

TEST_F(CLogTest, ReconfiguringWhileOtherThreadsLog)
{
    Configure(FileConfiguration("", "a.log"));
    std::atomic<bool> stop{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            while (!stop)
                Log()->Log("busy", LogLevel::Error, "thread ", t, " is logging a line of some length");
        });
    }
    for (int round = 0; round < 20; ++round)
        Configure(FileConfiguration("", round % 2 ? "a.log" : "b.log"));
    stop = true;
    for (auto& t : threads)
        t.join();
    CSingleton<CLog>::DestroyInstance();
    for (const char* name : {"a.log", "b.log"}) {
        const auto lines = ReadLines(mRoot / name);
        ASSERT_FALSE(lines.empty());
        for (const auto& line : lines) {
            if (line.starts_with("##")) // echoes of the next configuration, and the redirections
                continue;
            ASSERT_TRUE(std::regex_match(line, kLinePattern)) << line;
        }
    }
}

TEST_F(CLogTest, ClosingTheFileWhileOtherThreadsWriteToStandardOutput)
{
    // Other code of the process writes to standard output at any time; the log
    // closing its file, or going away, must not pull the file out from under it.
    std::atomic<bool> stop{false};
    std::vector<std::thread> writers;
    for (int t = 0; t < 3; ++t) {
        writers.emplace_back([&stop] {
            while (!stop)
                std::cout << "foreign text from another thread\n";
        });
    }
    for (int round = 0; round < 200; ++round) {
        CaptureStdout();
        Configure(FileConfiguration("", round % 2 ? "a.log" : "b.log"));
        CSingleton<CLog>::DestroyInstance();
        GetCapturedStdout();
    }
    stop = true;
    for (auto& t : writers)
        t.join();
    EXPECT_FALSE(ReadFile(mRoot / "a.log").empty());
}

TEST_F(CLogTest, ShippedConfigurationIsSilentAndWellFormed)
{
    const std::string shipped = std::string(QV_SOURCE_DIR) + "/resources/log.conf";
    CaptureStdout();
    const LogSettings settings = CLog::ReadConfiguration(shipped);
    const std::string out = GetCapturedStdout();
    EXPECT_EQ(out, "");
    EXPECT_TRUE(settings.mOutputFile.empty());
    EXPECT_FALSE(settings.mConsoleOutput);
    EXPECT_GE(settings.mChannels.size(), 20u);
    EXPECT_EQ(settings.mChannels.at("internal"), LogLevel::Error);

    CaptureStdout();
    Configure(ReadFile(shipped));
    GetCapturedStdout();
    EXPECT_FALSE(Log()->IsEnabled("internal", LogLevel::Assert));
}
