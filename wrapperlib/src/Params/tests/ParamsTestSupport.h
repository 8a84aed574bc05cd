#pragma once
// Helpers of the parameter tests: a log that writes every channel at debug into a
// temporary file and hands the lines to a collector, and small XML fixture files.
#include "wrapperlib/src/Params/ParamValue.h"

#include "basictools/tests/LogTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <string>
#include <vector>

namespace Velbrin::Testing {

// The bytes of a value (the float's four bytes for a number).
inline std::vector<std::uint8_t> Bytes(const WrapperLib::ParamValue& value)
{
    const void* data = nullptr;
    std::uint32_t size = 0;
    value.GetData(data, size);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    return std::vector<std::uint8_t>(bytes, bytes + size);
}

class LogCaptureFixture : public LogFixture {
protected:
    void SetUp() override
    {
        LogFixture::SetUp();
        Configure(FileConfiguration("internal debug\nparameters debug\ndescription debug\ngui debug\n"
                                    "timing debug\nmidi debug\n"));
        Log()->SetOutput(&mSink);
    }
    void TearDown() override
    {
        Log()->SetOutput(nullptr);
        LogFixture::TearDown();
    }

    std::vector<std::string> LogLines() { return mSink.Lines(); }
    // Number of log lines that contain the text.
    std::size_t CountLog(const std::string& text)
    {
        const auto lines = mSink.Lines();
        return static_cast<std::size_t>(std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.find(text) != std::string::npos;
        }));
    }
    std::string AllLog()
    {
        std::string all;
        for (const auto& line : mSink.Lines())
            all += line;
        return all;
    }

    CollectingSink mSink;
};

} // namespace Velbrin::Testing
