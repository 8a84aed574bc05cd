#pragma once
// Helpers of the XML tests: a fresh temporary folder removed at the end, and the text
// of a thrown CException without the source position it appends.
#include "basictools/CException.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace Velbrin::Test {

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

class XMLTestFolder {
public:
    XMLTestFolder()
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = "qv_xml_";
        if (info)
            name += std::string(info->test_suite_name()) + "_" + info->name();
        mPath = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(mPath);
        std::filesystem::create_directories(mPath);
    }
    ~XMLTestFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(mPath, ignored);
    }
    XMLTestFolder(const XMLTestFolder&) = delete;
    XMLTestFolder& operator=(const XMLTestFolder&) = delete;

    const std::filesystem::path& Path() const { return mPath; }

    // Writes the bytes to a file of the folder and returns its path.
    std::filesystem::path Write(const std::string& name, std::string_view content) const
    {
        const auto path = mPath / name;
        std::ofstream out(path, std::ios::binary);
        out.write(content.data(), static_cast<std::streamsize>(content.size()));
        return path;
    }

    static std::string Read(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

private:
    std::filesystem::path mPath;
};

} // namespace Velbrin::Test
