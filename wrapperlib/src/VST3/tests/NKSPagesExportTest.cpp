#include "NKSTestSource.h"

#include "basictools/tests/CoreTestSupport.h"
#include "wrapperlib/src/VST3/NKSPagesExport.h"

#include <gtest/gtest.h>

using namespace Velbrin::WrapperLib;
using Velbrin::Testing::ReadFile;
using Velbrin::Testing::ScopedEnv;
using Velbrin::Testing::TempFolder;
using Velbrin::WrapperLib::Testing::NKSTestSource;

namespace {

class RecordingPresenter : public INKSMenuPresenter {
public:
    void ShowAtMousePosition(const std::vector<NKSMenuEntry>& menu) override
    {
        mMenus.push_back(menu);
    }
    std::vector<std::vector<NKSMenuEntry>> mMenus;
};

// The Desktop of the export: $HOME/Desktop in a temporary home (no xdg-user-dir answer).
class NKSPagesExportTest : public ::testing::Test {
protected:
    NKSPagesExportTest()
        : mHome("HOME", mRoot.Str())
        , mXdgConfig("XDG_CONFIG_HOME", mRoot / "config")
        , mPath("PATH", std::string("/nonexistent"))
    {
    }
    TempFolder mRoot;
    ScopedEnv mHome;
    ScopedEnv mXdgConfig;
    ScopedEnv mPath; // no xdg-user-dir: the Desktop is $HOME/Desktop
};

} // namespace

TEST(NKSPagesExportText, ExampleWithOneKnobAndOneSection)
{
    const NKSPagesExport result =
        ComposeNKSPagesExport({{12, "Cutoff"}}, {{"Filter", {NKSGroup{"Main", {{12, "Cutoff"}}}}}});
    EXPECT_EQ(result.mText, "# PERFORMANCE\n--- 12 Cutoff\n# GROUPS\n# Filter\n=== Main\n----- 12 Cutoff\n");
    const std::vector<NKSMenuEntry> menu = {
        {"Performance", 0, {{"Cutoff", 1, {}}}},
        {"Filter", 0, {{"Cutoff", 2, {}}}},
    };
    EXPECT_EQ(result.mMenu, menu);
}

TEST(NKSPagesExportText, SectionsWithSeveralGroupsGetGroupMenus)
{
    const NKSPagesExport result = ComposeNKSPagesExport(
        {}, {{"Osc", {NKSGroup{"Osc 1", {{0, "Pitch"}, {1, "Level"}}}, NKSGroup{"Osc 2", {{5, "Pitch"}}}}},
             {"Filter", {NKSGroup{"Main", {{9, "Cutoff"}}}}}});
    EXPECT_EQ(result.mText, "# PERFORMANCE\n# GROUPS\n# Osc\n=== Osc 1\n----- 0 Pitch\n----- 1 Level\n"
                            "=== Osc 2\n----- 5 Pitch\n# Filter\n=== Main\n----- 9 Cutoff\n");
    const std::vector<NKSMenuEntry> menu = {
        {"Performance", 0, {}},
        {"Osc", 0, {{"Osc 1", 0, {{"Pitch", 1, {}}, {"Level", 2, {}}}}, {"Osc 2", 0, {{"Pitch", 3, {}}}}}},
        {"Filter", 0, {{"Cutoff", 4, {}}}},
    };
    EXPECT_EQ(result.mMenu, menu);
}

TEST_F(NKSPagesExportTest, WritesTheFileOnTheDesktopAndShowsTheMenu)
{
    std::filesystem::create_directories(mRoot.Path() / "Desktop");
    NKSTestSource source;
    source.Add(12, "Filter Cutoff", "Filter");
    source.Assign(74, 12);
    RecordingPresenter presenter;
    EXPECT_TRUE(ExportNKSPages(source, presenter));
    EXPECT_EQ(ReadFile(mRoot.Path() / "Desktop" / "Quarvel_NKS2.txt"),
              "# PERFORMANCE\n--- 12 Filter Cutoff\n# GROUPS\n# Filter\n=== Main\n----- 12 Cutoff\n");
    ASSERT_EQ(presenter.mMenus.size(), 1u);
    EXPECT_EQ(presenter.mMenus[0].size(), 2u);
}

TEST_F(NKSPagesExportTest, UnwritableFileShowsAnEmptyMenu)
{
    // No Desktop folder: the file cannot be written.
    NKSTestSource source;
    source.Add(12, "Cutoff");
    RecordingPresenter presenter;
    EXPECT_FALSE(ExportNKSPages(source, presenter));
    ASSERT_EQ(presenter.mMenus.size(), 1u);
    EXPECT_TRUE(presenter.mMenus[0].empty());
    EXPECT_FALSE(std::filesystem::exists(mRoot.Path() / "Desktop"));
}
