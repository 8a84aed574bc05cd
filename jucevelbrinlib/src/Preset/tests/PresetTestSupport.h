#pragma once
// Fixtures for the preset tests: the log collected line by line (channel, level, the
// function of the source prefix and the message), and every folder the preset code
// reaches (maker data, resources, pack images) inside a temporary folder.
#include "basictools/Resources.h"
#include "basictools/tests/LogTestSupport.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

namespace Velbrin::JuceVelbrinLib::Test {

struct LogLine {
    std::string mChannel;
    std::string mLevel;
    // The function named by the source prefix; empty for a line without one.
    std::string mFunction;
    std::string mMessage;
    bool operator==(const LogLine&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const LogLine& line)
{
    return os << line.mChannel << "/" << line.mLevel << " [" << line.mFunction << "] " << line.mMessage;
}

class PresetLogFixture : public Velbrin::Testing::LogFixture {
protected:
    void SetUp() override
    {
        LogFixture::SetUp();
        Configure(FileConfiguration("preset debug\ncommon debug\ndescription debug\n"));
        Log()->SetOutput(&mSink);
    }
    void TearDown() override
    {
        Log()->SetOutput(nullptr);
        LogFixture::TearDown();
    }

    // The lines written since the last call.
    std::vector<LogLine> TakeLines()
    {
        static const std::regex prefix(R"(^\S+:\d+ \[([^\]]*)\] )");
        std::vector<LogLine> lines;
        const std::vector<std::string> all = mSink.Lines();
        for (std::size_t i = mTaken; i < all.size(); ++i) {
            const std::string& text = all[i];
            std::vector<std::string> columns;
            std::size_t at = text.find('|') + 1;
            for (int column = 0; column < 4; ++column) {
                const std::size_t bar = text.find('|', at);
                columns.push_back(text.substr(at, bar - at));
                at = bar + 1;
            }
            auto trim = [](std::string s) {
                s.erase(0, s.find_first_not_of(' '));
                s.erase(s.find_last_not_of(' ') + 1);
                return s;
            };
            LogLine line{trim(columns[2]), trim(columns[3]), "", text.substr(at + 1, text.size() - at - 2)};
            std::smatch match;
            if (std::regex_search(line.mMessage, match, prefix)) {
                line.mFunction = match[1];
                line.mMessage = match.suffix();
            }
            lines.push_back(line);
        }
        mTaken = all.size();
        return lines;
    }

    // The messages written since the last call, without channel and level.
    std::vector<std::string> TakeMessages()
    {
        std::vector<std::string> messages;
        for (const LogLine& line : TakeLines())
            messages.push_back(line.mMessage);
        return messages;
    }

    Velbrin::Testing::CollectingSink mSink;
    std::size_t mTaken = 0;
};

// Every root the preset code reaches points into the temporary folder: the maker's
// data folder ($VELBRIN_DATA_DIR), the user data folder, and a resources folder.
class PresetFolderFixture : public PresetLogFixture {
protected:
    PresetFolderFixture()
        : mDataDir("VELBRIN_DATA_DIR", mRoot / "maker")
        , mDataHome("XDG_DATA_HOME", mRoot / "data")
        , mLogConf("VELBRIN_LOG_CONF", std::nullopt)
    {
        std::filesystem::create_directories(mRoot.Path() / "maker");
    }

    void SetUp() override
    {
        PresetLogFixture::SetUp();
        CSingleton<Resources>::DestroyInstance();
        // What the resources log when they start is not the tests' business.
        Res();
        TakeLines();
    }
    void TearDown() override
    {
        CSingleton<Resources>::DestroyInstance();
        PresetLogFixture::TearDown();
    }

    static Resources* Res() { return CSingleton<Resources>::GetInstance(); }

    std::filesystem::path Maker() const { return mRoot.Path() / "maker"; }
    // The pack-images folder of the maker's shared data, created.
    std::filesystem::path PackImages() const
    {
        const auto folder = Maker() / "Shared" / "images" / "VelbrinCollection" / "packs";
        std::filesystem::create_directories(folder);
        return folder;
    }

    Velbrin::Testing::ScopedEnv mDataDir;
    Velbrin::Testing::ScopedEnv mDataHome;
    Velbrin::Testing::ScopedEnv mLogConf;
};

} // namespace Velbrin::JuceVelbrinLib::Test
