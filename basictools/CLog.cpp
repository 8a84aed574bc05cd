#include "basictools/CLog.h"

#include "basictools/LogFileBuffer.h"
#include "basictools/StringHelpers.h"
#include "basictools/platform/KnownFolders.h"
#include "basictools/platform/ThreadId.h"

#include <array>
#include <charconv>
#include <chrono>
#include <climits>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>

namespace Velbrin {

namespace {

constexpr std::array<std::string_view, 7> kLevelNames = {"debug", "info", "notice", "warning", "error", "except", "assert"};

int64_t NowTicks()
{
    using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;
    return std::chrono::duration_cast<Ticks>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// Decimal number from the leading characters (optional sign, then digits);
// no digits or a value outside 32 bits give 0.
int32_t LeadingInteger(std::string_view text)
{
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    int64_t value = 0;
    bool any = false;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        any = true;
        value = value * 10 + (text[i] - '0');
        if (value > static_cast<int64_t>(INT32_MAX) + 1)
            return 0;
    }
    if (!any)
        return 0;
    value = negative ? -value : value;
    if (value < INT32_MIN || value > INT32_MAX)
        return 0;
    return static_cast<int32_t>(value);
}

int LevelFromName(std::string_view name)
{
    for (std::size_t i = 0; i < kLevelNames.size(); ++i) {
        if (kLevelNames[i] == name)
            return static_cast<int>(i);
    }
    return -1;
}

void AppendPadded(std::string& line, std::string_view value, std::size_t width)
{
    line += value;
    if (value.size() < width)
        line.append(width - value.size(), ' ');
}

// Where "_N" or "_<index>" goes: the last "." when no separator follows it.
std::size_t RotationInsertionPoint(const std::string& name)
{
    const auto dot = name.rfind('.');
    if (dot == std::string::npos)
        return name.size();
    const auto separator = name.find_first_of("/\\", dot);
    return separator == std::string::npos ? dot : name.size();
}

// Keeps a closed log file's buffer for the life of the process (see CLog::CloseFile).
// Neither the list nor its mutex is ever destroyed, so that a log closed while the
// process exits still finds them.
void RetireLogFile(std::unique_ptr<LogFileBuffer> file)
{
    static auto* mutex = new std::mutex();
    static auto* retired = new std::vector<std::unique_ptr<LogFileBuffer>>();
    std::lock_guard lock(*mutex);
    retired->push_back(std::move(file));
}

void FlushStdout()
{
    std::cout.flush();
}

// The log's own messages go to standard output in one piece each, so that
// lines of other threads cannot land inside them.
void PrintLine(const std::string& text)
{
    std::cout.write(text.data(), static_cast<std::streamsize>(text.size()));
}

} // namespace

std::string_view LogLevelName(int level)
{
    if (level < 0 || level >= static_cast<int>(kLevelNames.size()))
        return "unknown";
    return kLevelNames[static_cast<std::size_t>(level)];
}

std::ostream& operator<<(std::ostream& stream, const SourcePrefix& prefix)
{
    return stream << prefix.mFile << ':' << prefix.mLine << " [" << ShortFunctionName(prefix.mFunction) << "] ";
}

CLog::CLog()
{
    std::cout.clear();
    mStartTicks = NowTicks();
    PublishChannels(std::make_unique<LogChannelTable>());
}

void CLog::PublishChannels(std::unique_ptr<LogChannelTable> table)
{
    mChannels.store(table.get(), std::memory_order_release);
    mChannelSnapshots.push_back(std::move(table));
}

CLog::~CLog()
{
    mConsoleFlag = 0;
    CloseFile();
}

void CLog::CloseFile()
{
    std::unique_lock lock(mFileMutex);
    if (!mFile)
        return;
    // Standard output must never keep pointing into a closed file.
    if (std::cout.rdbuf() == mFile.get())
        std::cout.rdbuf(mPreviousStdout);
    mPreviousStdout = nullptr;
    // Another thread may have taken the buffer from standard output just before
    // it was handed back and still be writing into it: the buffer is closed but
    // kept for the life of the process (one small object per log file opened).
    mFile->Close();
    RetireLogFile(std::move(mFile));
}

LogSettings CLog::ReadConfiguration(const std::string& path)
{
    LogSettings settings;
    int32_t debugAll = 0;
    std::ifstream file(path);
    std::string line;
    while (file && std::getline(file, line)) {
        std::erase(line, '\n');
        std::erase(line, '\r');
        if (line.find_first_not_of(" \t") == std::string::npos)
            continue;
        if (line[0] == '#' || line.starts_with("//"))
            continue;
        std::vector<std::string> tokens;
        SplitString(line, tokens, " \t", false);
        if (tokens[0].starts_with("PERF_"))
            continue;
        if (tokens.size() != 2) {
            PrintLine("## WARNING : this line is ignored as not well-formed " + line + "\n");
            continue;
        }
        const std::string& key = tokens[0];
        const std::string& value = tokens[1];
        const auto echo = [&] { PrintLine("## " + key + " : " + value + "\n"); };
        if (key == "OutputFile") {
            echo();
            settings.mOutputFile = value;
        } else if (key == "ExtendedFilename") {
            echo();
            if (settings.mRotation == 0)
                settings.mExtendedFilename = LeadingInteger(value) >= 1;
        } else if (key == "LogRotate") {
            echo();
            settings.mRotation = LeadingInteger(value);
            if (settings.mRotation >= 1)
                settings.mExtendedFilename = false;
        } else if (key == "LogInRelease") {
            echo();
            settings.mConsoleOutput = LeadingInteger(value) >= 1;
        } else if (key == "LogOutputColors") {
            echo();
            settings.mColors = LeadingInteger(value) >= 1;
        } else if (key == "DebugAllFlag") {
            echo();
            debugAll = LeadingInteger(value);
        } else {
            int level = LogLevel::Debug;
            if (debugAll <= 0) {
                level = LevelFromName(value);
                if (level < 0) {
                    PrintLine("Log level " + value + " not existing.\n");
                    level = LogLevel::Error;
                }
            }
            settings.mChannels.try_emplace(key, level);
        }
    }
    return settings;
}

void CLog::InitLog(const std::string& configurationPath, const std::string& outputPath, bool reportMissing)
{
    if (configurationPath.empty()) {
        PrintLine("#### Log conf file empty.\n");
    } else {
        std::cout << std::left;
        std::error_code error;
        const bool readable = !std::filesystem::is_directory(configurationPath, error) &&
                              std::ifstream(configurationPath).is_open();
        if (!readable) {
            if (reportMissing)
                PrintLine("Conf file " + configurationPath + " not found.\n");
        } else {
            LogSettings settings = ReadConfiguration(configurationPath);
            {
                std::lock_guard lock(mSettingsMutex);
                PublishChannels(std::make_unique<LogChannelTable>(std::move(settings.mChannels)));
                mOutputFile = settings.mOutputFile;
                mRotation = settings.mRotation;
                mExtendedFilename = settings.mExtendedFilename;
                mConsoleOutput.store(settings.mConsoleOutput);
                mColors.store(settings.mColors);
                mRedirected.store(false);
            }
            CloseFile();
            // The console is the process's standard output and error; there is
            // nothing to attach, so the console flag stays 0.
        }
    }
    std::string name;
    bool extended = true;
    int32_t rotation = 0;
    {
        std::lock_guard lock(mSettingsMutex);
        name = outputPath.empty() ? mOutputFile : outputPath;
        extended = mExtendedFilename;
        rotation = mRotation;
    }
    OpenOutputFile(name, extended, rotation);
    {
        std::lock_guard lock(mSettingsMutex);
        mOutputFile = name;
    }
    FlushStdout();
}

std::string CLog::ExtendedFilenameSuffix(const std::tm& localTime)
{
    static constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // The C library's fixed calendar form: "Tue Mar 14 10:22:05 2023\n".
    char calendar[100];
    std::snprintf(calendar, sizeof(calendar), "%.3s %.3s%3d %.2d:%.2d:%.2d %d\n",
                  kDays[((localTime.tm_wday % 7) + 7) % 7], kMonths[((localTime.tm_mon % 12) + 12) % 12],
                  localTime.tm_mday, localTime.tm_hour, localTime.tm_min, localTime.tm_sec,
                  1900 + localTime.tm_year);
    std::string text = calendar;
    ReplaceAllInPlace(text, " ", "_");
    ReplaceAllInPlace(text, ":", "-");
    ReplaceAllInPlace(text, "\n", "");
    const auto lastUnderscore = text.rfind('_');
    const std::string year = text.substr(lastUnderscore + 1);
    std::string rest = text.size() >= 5 ? text.substr(0, text.size() - 5) : std::string();
    const auto firstUnderscore = rest.find('_');
    rest = firstUnderscore == std::string::npos ? std::string() : rest.substr(firstUnderscore);
    return "_" + year + rest;
}

void CLog::OpenOutputFile(std::string& name, bool extendedFilename, int32_t rotation)
{
    if (name.empty() || IsFileOpen())
        return;
    if (name.find_first_of("/\\") == std::string::npos) {
        std::string desktop;
        if (!GetKnownFolderPath(KnownFolder::Desktop, desktop))
            return; // never fall back to the working folder
        name = desktop + "/" + name;
    }
    if (rotation >= 1) {
        const std::size_t insertAt = RotationInsertionPoint(name);
        std::string counterFile = name;
        counterFile.insert(insertAt, "_N");
        int64_t index = 0;
        {
            std::ifstream counter(counterFile);
            int64_t previous = 0;
            // Reduced before the increment: the largest number a damaged
            // counter file can hold must not overflow.
            if (counter && (counter >> previous))
                index = (previous % rotation + 1) % rotation;
        }
        if (index < 0)
            index = 0;
        {
            std::ofstream counter(counterFile, std::ios::trunc);
            counter << index;
        }
        name.insert(insertAt, "_" + std::to_string(index));
    } else if (extendedFilename) {
        const std::time_t seconds = static_cast<std::time_t>(mStartTicks / 10'000'000);
        std::tm local{};
        localtime_r(&seconds, &local);
        name += ExtendedFilenameSuffix(local);
    }

    auto file = LogFileBuffer::Create(name);
    if (!file)
        return;
    mRedirected.store(true);
    PrintLine("#### Redirect stdout to file " + name + "\n");
    FlushStdout();
    {
        std::unique_lock lock(mFileMutex);
        mFile = std::move(file);
        mPreviousStdout = std::cout.rdbuf(mFile.get());
    }
    PrintLine("#### Stdout redirected to file " + name + "\n");
    FlushStdout();
}

bool CLog::IsEnabled(std::string_view channel, int level)
{
    if (!mConsoleOutput.load(std::memory_order_relaxed) && !mRedirected.load(std::memory_order_relaxed))
        return false;
    const LogChannelTable* table = mChannels.load(std::memory_order_acquire);
    if (const auto found = table->find(channel); found != table->end())
        return level >= found->second;
    std::lock_guard lock(mSettingsMutex);
    const LogChannelTable* current = mChannels.load(std::memory_order_acquire);
    if (const auto found = current->find(channel); found != current->end())
        return level >= found->second; // added by another thread meanwhile
    auto next = std::make_unique<LogChannelTable>(*current);
    next->try_emplace(std::string(channel), LogLevel::Warning);
    PublishChannels(std::move(next));
    return level >= LogLevel::Warning;
}

std::string CLog::FormatLine(std::string_view channel, int level, std::string_view message) const
{
    char number[24];
    std::string line;
    line.reserve(48 + channel.size() + message.size());
    line += "| ";
    auto end = std::to_chars(number, number + sizeof(number), GetElapsedMilliseconds()).ptr;
    AppendPadded(line, std::string_view(number, static_cast<std::size_t>(end - number)), 9);
    line += " | T";
    end = std::to_chars(number, number + sizeof(number), GetCurrentThreadNumber()).ptr;
    AppendPadded(line, std::string_view(number, static_cast<std::size_t>(end - number)), 5);
    line += " | ";
    AppendPadded(line, channel, mChannelWidth);
    line += " | ";
    AppendPadded(line, LogLevelName(level), 7);
    line += " | ";
    line += message;
    line += '\n';
    return line;
}

std::string CLog::FormatLine(std::string_view channel, int level, const std::ostringstream& message) const
{
    return FormatLine(channel, level, message.view());
}

void CLog::Write(std::string_view channel, int level, const std::ostringstream& message)
{
    Write(channel, level, message.view());
}

void CLog::Write(std::string_view channel, int level, std::string_view message)
{
    const std::string line = FormatLine(channel, level, message);
    bool written = false;
    {
        std::shared_lock lock(mFileMutex);
        if (mFile) {
            mFile->WriteText(line);
            written = true;
        }
    }
    if (!written && mConsoleOutput.load(std::memory_order_relaxed))
        WriteToConsole(level, line);
    std::shared_lock lock(mSinkMutex);
    if (Output* sink = mSink.load(std::memory_order_acquire))
        sink->Write(line);
}

void CLog::WriteToConsole(int level, const std::string& line)
{
    const bool colors = mColors.load(std::memory_order_relaxed);
    if (colors && level == LogLevel::Warning)
        std::cout << "\x1b[1;33m";
    else if (colors && level == LogLevel::Error)
        std::cout << "\x1b[1;31m";
    std::cout.write(line.data(), static_cast<std::streamsize>(line.size()));
    if (colors)
        std::cout << "\x1b[0m";
    std::cout.flush();
}

void CLog::LogFunctionIn(std::string_view channel, int level, std::string_view file, int line, std::string_view function)
{
    Log(channel, level, "In : ", SourcePrefix{SourceFileName(file), line, function});
}

void CLog::LogFunctionOut(std::string_view channel, int level, std::string_view file, int line,
                          std::string_view function)
{
    Log(channel, level, "Out : ", SourcePrefix{SourceFileName(file), line, function});
}

void CLog::LogAssertFailurePlus(std::string_view text, int line, std::string_view file, const char* channel)
{
    Log(channel ? channel : "", LogLevel::Error, "assert fail  => ", text, "\nat file : ", file, " +", line, "\n");
}

std::vector<std::string> CLog::SplitVariableNames(std::string_view names)
{
    std::vector<std::string> result;
    int depth = 0;
    std::string current;
    const auto finish = [&] {
        result.push_back(TrimWhiteSpace(current));
        current.clear();
    };
    for (const char c : names) {
        if (c == '(' || c == '[' || c == '{')
            ++depth;
        else if ((c == ')' || c == ']' || c == '}') && depth > 0)
            --depth;
        if (c == ',' && depth == 0) {
            finish();
            continue;
        }
        current += c;
    }
    if (!current.empty() || !result.empty())
        finish();
    return result;
}

void CLog::LogXMLFileNotFound(std::string_view file)
{
    Log("description", LogLevel::Error, "[XML] Could not get file: ", file);
}

void CLog::LogXMLParseError(std::string_view path, std::string_view parserMessage)
{
    Log("description", LogLevel::Error, "[XML] Error on parse file ", path, " : ", parserMessage);
}

void CLog::LogXMLParseError(std::string_view path)
{
    Log("description", LogLevel::Error, "[XML] Error on parse file ", path);
}

void CLog::SetOutput(Output* sink)
{
    std::unique_lock lock(mSinkMutex);
    mSink.store(sink, std::memory_order_release);
}

CLog::Output* CLog::GetOutput() const
{
    return mSink.load(std::memory_order_acquire);
}

bool CLog::IsFileOpen() const
{
    std::shared_lock lock(mFileMutex);
    return mFile != nullptr;
}

std::string CLog::GetOutputFileName() const
{
    std::lock_guard lock(mSettingsMutex);
    return mOutputFile;
}

std::optional<int> CLog::GetChannelLevel(std::string_view channel) const
{
    const LogChannelTable* table = mChannels.load(std::memory_order_acquire);
    const auto found = table->find(channel);
    if (found == table->end())
        return std::nullopt;
    return found->second;
}

std::size_t CLog::GetChannelCount() const
{
    return mChannels.load(std::memory_order_acquire)->size();
}

int64_t CLog::GetElapsedMilliseconds() const
{
    return (NowTicks() - mStartTicks) / 10'000;
}

void LogErrorOnChannel(const std::string& channel, const std::string& message)
{
    CSingleton<CLog>::GetInstance()->Log(channel, LogLevel::Error, message);
}

} // namespace Velbrin
