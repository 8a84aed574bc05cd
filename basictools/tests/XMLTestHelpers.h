#pragma once
// Helpers of the XML tests: the text of a thrown CException without the source position
// it appends, files written into a temporary folder, and a log that collects its lines.
#include "basictools/CException.h"

#include "CoreTestSupport.h"
#include "LogTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace Velbrin::Testing {

inline std::string MessageOf(const CException& e)
{
    const std::string what = e.what();
    const auto open = what.rfind('(');
    return open == std::string::npos ? what : what.substr(0, open);
}

// Runs f and returns the message of the CException it throws (a failure when none).
template <class F>
std::string ThrownMessage(F&& f)
{
    try {
        f();
    } catch (const CException& e) {
        return MessageOf(e);
    }
    ADD_FAILURE() << "no CException";
    return {};
}

// Writes the bytes into a file of the folder and returns its path.
inline std::filesystem::path WriteTestFile(const TempFolder& folder, const std::string& name, std::string_view content)
{
    const auto path = folder.Path() / name;
    WriteFile(path, std::string(content));
    return path;
}

// A fresh log that writes the listed channel lines (configuration text such as
// "gui debug\n") to a file and collects them.
class CollectingLogFixture : public LogFixture {
protected:
    void ConfigureCollecting(const std::string& channels)
    {
        Configure(FileConfiguration(channels));
        Log()->SetOutput(&mSink);
    }

    // The collected lines that hold the text.
    std::vector<std::string> LinesWith(const std::string& text)
    {
        std::vector<std::string> found;
        for (const auto& line : mSink.Lines()) {
            if (line.find(text) != std::string::npos)
                found.push_back(line);
        }
        return found;
    }

    CollectingSink mSink;
};

} // namespace Velbrin::Testing
