#include "basictools/platform/KnownFolders.h"

#include "CoreTestSupport.h"

#include <gtest/gtest.h>

using namespace Velbrin;
using Velbrin::Testing::ScopedEnv;
using Velbrin::Testing::TempFolder;

namespace {

std::string Known(KnownFolder folder)
{
    std::string path = "unset";
    EXPECT_TRUE(GetKnownFolderPath(folder, path));
    return path;
}

} // namespace

TEST(KnownFolders, DesktopFollowsTheUserDirectoriesFile)
{
    TempFolder home;
    ScopedEnv homeEnv("HOME", home.Str());
    ScopedEnv config("XDG_CONFIG_HOME", home / "config");
    // Without a user-dirs file the Desktop is ~/Desktop.
    EXPECT_EQ(Known(KnownFolder::Desktop), home / "Desktop");
    Testing::WriteFile(home.Path() / "config/user-dirs.dirs",
                       "XDG_DESKTOP_DIR=\"$HOME/Bureau\"\nXDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n");
    EXPECT_EQ(Known(KnownFolder::Desktop), home / "Bureau");
    EXPECT_EQ(Known(KnownFolder::Documents), home / "Docs");
}

TEST(KnownFolders, XdgRootsAndTheirDefaults)
{
    TempFolder home;
    ScopedEnv homeEnv("HOME", home.Str() + "/");
    ScopedEnv data("XDG_DATA_HOME", std::nullopt);
    ScopedEnv config("XDG_CONFIG_HOME", "relative/is/ignored");
    ScopedEnv cache("XDG_CACHE_HOME", home / "cache/");
    EXPECT_EQ(Known(KnownFolder::Home), home.Str());
    EXPECT_EQ(Known(KnownFolder::UserData), home / ".local/share");
    EXPECT_EQ(Known(KnownFolder::UserConfig), home / ".config");
    EXPECT_EQ(Known(KnownFolder::UserCache), home / "cache");
    EXPECT_EQ(GetUserDataFolder("quarveleditor_vst3"), home / ".local/share/Velbrin/quarveleditor_vst3");
    EXPECT_EQ(GetUserConfigFolder("quarveleditor_vst3"), home / ".config/Velbrin/quarveleditor_vst3");

    std::wstring wide;
    EXPECT_TRUE(GetKnownFolderPathW(KnownFolder::Home, wide));
    const std::string narrow = home.Str();
    EXPECT_EQ(wide, std::wstring(narrow.begin(), narrow.end()));
}

TEST(KnownFolders, MakerFolderSearchOrder)
{
    TempFolder root;
    ScopedEnv home("HOME", root / "home");
    ScopedEnv dataHome("XDG_DATA_HOME", root / "userdata");
    ScopedEnv dataDirs("XDG_DATA_DIRS", root / "sys1" + ":relative:" + root / "sys2/");
    ScopedEnv explicitDir("VELBRIN_DATA_DIR", std::nullopt);

    // Nothing exists: the user's data folder is the place to install to.
    EXPECT_EQ(GetMakerDataFolder(), root / "userdata/Velbrin");

    std::filesystem::create_directories(root.Path() / "sys2/Velbrin");
    EXPECT_EQ(GetMakerDataFolder(), root / "sys2/Velbrin");
    std::filesystem::create_directories(root.Path() / "sys1/Velbrin");
    EXPECT_EQ(GetMakerDataFolder(), root / "sys1/Velbrin");
    std::filesystem::create_directories(root.Path() / "userdata/Velbrin");
    EXPECT_EQ(GetMakerDataFolder(), root / "userdata/Velbrin");

    ScopedEnv forced("VELBRIN_DATA_DIR", root / "elsewhere/");
    EXPECT_EQ(GetMakerDataFolder(), root / "elsewhere");
}
