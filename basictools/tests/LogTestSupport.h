#pragma once
// A fresh log per test, with the home and Desktop folders in a temporary folder,
// and a sink that collects the written lines.
#include "basictools/CLog.h"

#include "CoreTestSupport.h"

#include <gtest/gtest.h>

#include <iostream>
#include <mutex>
#include <string>
#include <vector>

namespace Velbrin::Testing {

class CollectingSink : public CLog::Output {
public:
    void Write(const std::string& line) override
    {
        std::lock_guard lock(mMutex);
        mLines.push_back(line);
    }
    std::vector<std::string> Lines()
    {
        std::lock_guard lock(mMutex);
        return mLines;
    }

private:
    std::mutex mMutex;
    std::vector<std::string> mLines;
};

class LogFixture : public ::testing::Test {
protected:
    LogFixture()
        : mHome("HOME", mRoot / "home")
        , mConfigHome("XDG_CONFIG_HOME", mRoot / "config")
    {
        std::filesystem::create_directories(Desktop());
    }

    void SetUp() override
    {
        mOriginalStdout = std::cout.rdbuf();
        CSingleton<CLog>::DestroyInstance();
    }

    void TearDown() override
    {
        CSingleton<CLog>::DestroyInstance();
        // The log must have handed standard output back.
        EXPECT_EQ(std::cout.rdbuf(), mOriginalStdout);
    }

    static CLog* Log() { return CSingleton<CLog>::GetInstance(); }

    std::filesystem::path Desktop() const { return mRoot.Path() / "home" / "Desktop"; }

    // Writes the configuration into a file and runs InitLog with it.
    std::string Configure(const std::string& text, const std::string& outputPath = "",
                          const std::string& name = "log.conf")
    {
        const std::string path = mRoot / name;
        WriteFile(path, text);
        std::lock_guard lock(Log()->GetConfigMutex());
        Log()->InitLog(path, outputPath, true);
        return path;
    }

    // A configuration that logs to a file in the temporary folder.
    std::string FileConfiguration(const std::string& channels, const std::string& file = "out.log")
    {
        return "OutputFile " + (mRoot / file) + "\nExtendedFilename 0\n" + channels;
    }

    TempFolder mRoot;
    ScopedEnv mHome;
    ScopedEnv mConfigHome;
    std::streambuf* mOriginalStdout = nullptr;
};

} // namespace Velbrin::Testing
