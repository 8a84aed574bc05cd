#pragma once
// The process-wide log: channels with levels read from a configuration file,
// lines with time, thread, channel and level, written to a log file (standard
// output is redirected into it) or to the console, and handed to one sink.
#include <atomic>
#include <cstdint>
#include <ctime>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <shared_mutex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "basictools/CSingleton.h"

namespace Velbrin {

class LogFileBuffer;

// The seven levels; a line is written when its level is at least its channel's.
namespace LogLevel {
inline constexpr int Debug = 0;
inline constexpr int Info = 1;
inline constexpr int Notice = 2;
inline constexpr int Warning = 3;
inline constexpr int Error = 4;
inline constexpr int Except = 5;
inline constexpr int Assert = 6;
} // namespace LogLevel

// "debug" … "assert"; "unknown" outside 0 to 6.
std::string_view LogLevelName(int level);

// Channel name to level; finds by string view.
using LogChannelTable = std::map<std::string, int, std::less<>>;

// What a log configuration file yields.
struct LogSettings {
    LogChannelTable mChannels;
    std::string mOutputFile;
    int32_t mRotation = 0;
    bool mExtendedFilename = true;
    bool mConsoleOutput = false; // "LogInRelease"
    bool mColors = true;         // "LogOutputColors"
};

// The source prefix of a log call: "file:line [function] ".
struct SourcePrefix {
    std::string_view mFile;
    int mLine;
    std::string_view mFunction;
};
std::ostream& operator<<(std::ostream& stream, const SourcePrefix& prefix);

// Position of the file name in a source path (after its last "/" or "\").
constexpr std::size_t SourceFileOffset(std::string_view path)
{
    const auto last = path.find_last_of("/\\");
    return last == std::string_view::npos ? 0 : last + 1;
}
constexpr std::string_view SourceFileName(std::string_view path)
{
    return path.substr(SourceFileOffset(path));
}
// A qualified function name without its scopes (text after the last ':').
constexpr std::string_view ShortFunctionName(std::string_view name)
{
    const auto last = name.rfind(':');
    return last == std::string_view::npos ? name : name.substr(last + 1);
}

class CLog : public CSingleton<CLog> {
public:
    // The sink: receives every written line (line break included) on the
    // logging thread. A sink must not wait for the thread that replaces it.
    class Output {
    public:
        virtual void Write(const std::string& line) = 0;
        virtual ~Output() = default;
    };

    ~CLog() override;

    // Reads the configuration and opens the outputs. The caller holds
    // GetConfigMutex(). Without a readable configuration the current settings
    // and file stay; a non-empty output path replaces the output file name.
    void InitLog(const std::string& configurationPath, const std::string& outputPath, bool reportMissing);
    std::mutex& GetConfigMutex() { return mConfigMutex; }

    // Parses a configuration file (echoing what it reads to standard output).
    static LogSettings ReadConfiguration(const std::string& path);

    // Completes the name (Desktop folder, rotation index or time stamp) and
    // opens the log file, redirecting standard output into it. Does nothing
    // while a log file is open.
    void OpenOutputFile(std::string& name, bool extendedFilename, int32_t rotation);

    // Whether a line on the channel at the level is wanted; an unknown channel
    // is added at "warning". False while neither console nor file is on.
    bool IsEnabled(std::string_view channel, int level);

    std::string FormatLine(std::string_view channel, int level, const std::ostringstream& message) const;
    std::string FormatLine(std::string_view channel, int level, std::string_view message) const;
    void Write(std::string_view channel, int level, const std::ostringstream& message);
    void Write(std::string_view channel, int level, std::string_view message);

    // Streams the pieces into one message and writes it, only when wanted.
    template <class... Pieces>
    void Log(std::string_view channel, int level, const Pieces&... pieces)
    {
        if (!IsEnabled(channel, level))
            return;
        std::ostringstream message;
        (message << ... << pieces);
        Write(channel, level, message);
    }

    // "In : " / "Out : " followed by the source prefix.
    void LogFunctionIn(std::string_view channel, int level, std::string_view file, int line, std::string_view function);
    void LogFunctionOut(std::string_view channel, int level, std::string_view file, int line, std::string_view function);

    // The assertion report on "internal": written at "error" when wanted, then
    // std::logic_error(text) when "internal" is enabled at "except"; otherwise
    // returns whether "internal" is enabled at "assert".
    template <class... More>
    bool LogAssertFailure(std::string_view text, int line, std::string_view file, const More&... more)
    {
        Log("internal", LogLevel::Error, "assert fail  => ", text, "\nat file : ", file, ":", line, "\n", more...);
        if (IsEnabled("internal", LogLevel::Except))
            throw std::logic_error(std::string(text));
        return IsEnabled("internal", LogLevel::Assert);
    }
    // The assertion report's second layout on the channel given; never throws.
    void LogAssertFailurePlus(std::string_view text, int line, std::string_view file, const char* channel);

    // The message, then for each variable "\n[LOG] ## name = value", at "error".
    // `names` is the variables' expressions joined by commas (as the
    // preprocessor writes them).
    template <class... Values>
    void LogWithVariables(std::string_view channel, std::string_view message, std::string_view names,
                          const Values&... values)
    {
        if (!IsEnabled(channel, LogLevel::Error))
            return;
        const std::vector<std::string> split = SplitVariableNames(names);
        std::ostringstream stream;
        stream << message;
        std::size_t index = 0;
        const auto dump = [&](const auto& value) {
            stream << "\n[LOG] ## " << (index < split.size() ? split[index] : std::string()) << " = " << value;
            ++index;
        };
        (dump(values), ...);
        (void)dump; // no variables: the message alone
        Write(channel, LogLevel::Error, stream);
    }
    static std::vector<std::string> SplitVariableNames(std::string_view names);

    // The XML readers' failure messages on "description", at "error".
    void LogXMLFileNotFound(std::string_view file);
    void LogXMLParseError(std::string_view path, std::string_view parserMessage);
    void LogXMLParseError(std::string_view path);

    // At most one sink; replacing it waits for lines being handed to the old one.
    void SetOutput(Output* sink);
    Output* GetOutput() const;

    // State, for tools and tests.
    bool IsFileOpen() const;
    bool IsConsoleOutputOn() const { return mConsoleOutput.load(std::memory_order_relaxed); }
    std::string GetOutputFileName() const;
    std::optional<int> GetChannelLevel(std::string_view channel) const;
    std::size_t GetChannelCount() const;
    // Milliseconds since the log was created.
    int64_t GetElapsedMilliseconds() const;

    // The time-stamp suffix of extended file names for a local calendar time:
    // "_2023_Mar_14_10-22-05" for Tuesday 14 March 2023, 10:22:05.
    static std::string ExtendedFilenameSuffix(const std::tm& localTime);

private:
    friend class CSingleton<CLog>;
    CLog();

    void CloseFile();
    void WriteToConsole(int level, const std::string& line);

    int32_t mConsoleFlag = 0;
    std::atomic<Output*> mSink{nullptr};
    uint8_t mChannelWidth = 11;

    // Replaces the channel table; the old one stays readable until the log goes.
    void PublishChannels(std::unique_ptr<LogChannelTable> table);

    // The channel table is read by every logging thread without a lock: it is
    // an immutable snapshot, replaced as a whole (under mSettingsMutex) when a
    // channel is added or a configuration is read. Replaced snapshots are kept
    // until the log is destroyed, since a reader may still be looking at one.
    std::atomic<const LogChannelTable*> mChannels{nullptr};
    std::vector<std::unique_ptr<const LogChannelTable>> mChannelSnapshots;
    mutable std::mutex mSettingsMutex; // also guards the file name and its options
    std::string mOutputFile;
    int32_t mRotation = 0;
    bool mExtendedFilename = true;
    std::atomic<bool> mConsoleOutput{false};
    std::atomic<bool> mColors{true};
    std::atomic<bool> mRedirected{false};

    // The log file and the standard output buffer it replaced.
    mutable std::shared_mutex mFileMutex;
    std::unique_ptr<LogFileBuffer> mFile;
    std::streambuf* mPreviousStdout = nullptr;

    mutable std::shared_mutex mSinkMutex;

    int64_t mStartTicks = 0; // 100 ns ticks since 1970-01-01 UTC
    std::mutex mConfigMutex;
};

// Logs the message at "error" on the channel.
void LogErrorOnChannel(const std::string& channel, const std::string& message);

} // namespace Velbrin

// ---- Call-site helpers -------------------------------------------------------
// VELBRIN_LOG_ERROR("preset", "Cannot read ", path) writes
// "PresetData.cpp:42 [ReadPresetFile] Cannot read /x/y" on "preset" at "error".

#define VELBRIN_LOGGER() (::Velbrin::CSingleton<::Velbrin::CLog>::GetInstance())
#define VELBRIN_SOURCE_FILE \
    (&__FILE__[std::integral_constant<std::size_t, ::Velbrin::SourceFileOffset(__FILE__)>::value])
#define VELBRIN_SOURCE_PREFIX (::Velbrin::SourcePrefix{VELBRIN_SOURCE_FILE, __LINE__, __func__})

// Source prefix, then the pieces.
#define VELBRIN_LOG(channel, level, ...) VELBRIN_LOGGER()->Log((channel), (level), VELBRIN_SOURCE_PREFIX, __VA_ARGS__)
#define VELBRIN_LOG_DEBUG(channel, ...) VELBRIN_LOG(channel, ::Velbrin::LogLevel::Debug, __VA_ARGS__)
#define VELBRIN_LOG_INFO(channel, ...) VELBRIN_LOG(channel, ::Velbrin::LogLevel::Info, __VA_ARGS__)
#define VELBRIN_LOG_NOTICE(channel, ...) VELBRIN_LOG(channel, ::Velbrin::LogLevel::Notice, __VA_ARGS__)
#define VELBRIN_LOG_WARNING(channel, ...) VELBRIN_LOG(channel, ::Velbrin::LogLevel::Warning, __VA_ARGS__)
#define VELBRIN_LOG_ERROR(channel, ...) VELBRIN_LOG(channel, ::Velbrin::LogLevel::Error, __VA_ARGS__)
// The pieces alone, without source prefix.
#define VELBRIN_LOG_TEXT(channel, level, ...) VELBRIN_LOGGER()->Log((channel), (level), __VA_ARGS__)
// Entry and exit traces at "debug", and the location line at "info".
#define VELBRIN_LOG_IN(channel) \
    VELBRIN_LOGGER()->LogFunctionIn((channel), ::Velbrin::LogLevel::Debug, VELBRIN_SOURCE_FILE, __LINE__, __func__)
#define VELBRIN_LOG_OUT(channel) \
    VELBRIN_LOGGER()->LogFunctionOut((channel), ::Velbrin::LogLevel::Debug, VELBRIN_SOURCE_FILE, __LINE__, __func__)
#define VELBRIN_LOG_LOCATION(channel) VELBRIN_LOGGER()->Log((channel), ::Velbrin::LogLevel::Info, VELBRIN_SOURCE_PREFIX)
// The message, then one "[LOG] ## name = value" line per variable, at "error".
#define VELBRIN_LOG_VARS(channel, message, ...) \
    VELBRIN_LOGGER()->LogWithVariables((channel), (message), #__VA_ARGS__ __VA_OPT__(, ) __VA_ARGS__)
// Reports a failed condition (may throw std::logic_error, see LogAssertFailure).
#define VELBRIN_ASSERT(condition, ...)                                                                \
    do {                                                                                              \
        if (!(condition))                                                                             \
            VELBRIN_LOGGER()->LogAssertFailure(#condition, __LINE__, VELBRIN_SOURCE_FILE __VA_OPT__(, ) \
                                                   __VA_ARGS__);                                      \
    } while (false)
// The assertion report's second layout on a channel.
#define VELBRIN_ASSERT_ON(condition, channel)                                                      \
    do {                                                                                           \
        if (!(condition))                                                                          \
            VELBRIN_LOGGER()->LogAssertFailurePlus(#condition, __LINE__, VELBRIN_SOURCE_FILE, (channel)); \
    } while (false)
