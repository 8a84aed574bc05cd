#include "wrapperlib/src/VST3/AccessibilityState.h"

#include "basictools/tests/CoreTestSupport.h"

#include <gtest/gtest.h>

using namespace Velbrin::WrapperLib;
using Velbrin::Testing::ReadFile;
using Velbrin::Testing::ScopedEnv;
using Velbrin::Testing::TempFolder;
using Velbrin::Testing::WriteFile;

namespace {

class AccessibilityStateTest : public ::testing::Test {
protected:
    AccessibilityStateTest()
        : mConfig("XDG_CONFIG_HOME", mRoot / "config")
    {
        SetAccessibilityEnabled(false);
    }
    ~AccessibilityStateTest() override { SetAccessibilityEnabled(false); }

    std::string Path() const { return mRoot / "config/Velbrin/AccessibilityState.txt"; }

    TempFolder mRoot;
    ScopedEnv mConfig;
};

} // namespace

TEST_F(AccessibilityStateTest, FileLivesInTheUsersConfigFolder)
{
    EXPECT_EQ(AccessibilityStateFilePath(), Path());
}

TEST_F(AccessibilityStateTest, FirstLineDecides)
{
    const struct {
        const char* content;
        bool on;
    } cases[] = {
        {"1", true}, {"1\n", true}, {"1\r\n", true}, {"1\nanything", true},
        {"0", false}, {"11", false}, {" 1", false}, {"", false}, {"\n1", false}, {"yes", false},
    };
    for (const auto& c : cases) {
        WriteFile(Path(), c.content);
        EXPECT_EQ(ReadAccessibilityState(Path()), std::optional<bool>(c.on)) << c.content;
    }
}

TEST_F(AccessibilityStateTest, MissingFileGivesNothing)
{
    EXPECT_EQ(ReadAccessibilityState(Path()), std::nullopt);
    EXPECT_EQ(ReadAccessibilityState(mRoot.Str()), std::nullopt) << "a folder is no file";
    EXPECT_EQ(ReadAccessibilityState(""), std::nullopt);
}

TEST_F(AccessibilityStateTest, WritingStoresTheCharacterAndSetsTheFlag)
{
    std::filesystem::create_directories(mRoot / "config/Velbrin");
    WriteAccessibilityState(Path(), true);
    EXPECT_EQ(ReadFile(Path()), "1");
    EXPECT_TRUE(IsAccessibilityEnabled());
    WriteAccessibilityState(Path(), false);
    EXPECT_EQ(ReadFile(Path()), "0");
    EXPECT_FALSE(IsAccessibilityEnabled());
}

TEST_F(AccessibilityStateTest, WritingWithoutTheFolderStillSetsTheFlag)
{
    WriteAccessibilityState(Path(), true);
    EXPECT_FALSE(std::filesystem::exists(Path()));
    EXPECT_FALSE(std::filesystem::exists(mRoot / "config/Velbrin"));
    EXPECT_TRUE(IsAccessibilityEnabled());
}

TEST_F(AccessibilityStateTest, StartUpTakesTheFileOrWritesTheParameter)
{
    std::filesystem::create_directories(mRoot / "config/Velbrin");
    // No file: written from the parameter, nothing to set.
    EXPECT_EQ(RestoreAccessibilityState(Path(), 0.75), std::nullopt);
    EXPECT_EQ(ReadFile(Path()), "1");
    EXPECT_TRUE(IsAccessibilityEnabled());
    // A file: its value wins and goes to the parameter.
    WriteFile(Path(), "0");
    EXPECT_EQ(RestoreAccessibilityState(Path(), 1.0), std::optional<bool>(false));
    EXPECT_FALSE(IsAccessibilityEnabled());
    // No file and no parameter: off.
    std::filesystem::remove(Path());
    SetAccessibilityEnabled(true);
    EXPECT_EQ(RestoreAccessibilityState(Path(), std::nullopt), std::nullopt);
    EXPECT_EQ(ReadFile(Path()), "0");
    EXPECT_FALSE(IsAccessibilityEnabled());
}
