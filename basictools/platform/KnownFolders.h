#pragma once
// The user's and the maker's folders on a desktop following the XDG base
// directory and user-directory conventions. Every root can be pointed elsewhere
// through the environment (HOME, XDG_*, VELBRIN_DATA_DIR).
#include <string>

namespace Velbrin {

enum class KnownFolder {
    Desktop,    // xdg-user-dir DESKTOP, else ~/Desktop
    Documents,  // xdg-user-dir DOCUMENTS, else ~/Documents
    Home,       // $HOME, else the password database
    UserData,   // $XDG_DATA_HOME, else ~/.local/share
    UserConfig, // $XDG_CONFIG_HOME, else ~/.config
    UserCache,  // $XDG_CACHE_HOME, else ~/.cache
};

// The folder's path, without a trailing separator. False (out unchanged)
// when it cannot be determined.
bool GetKnownFolderPath(KnownFolder folder, std::string& out);
// The same path as wide text.
bool GetKnownFolderPathW(KnownFolder folder, std::wstring& out);

// Name of the maker's folder below the data roots.
inline constexpr const char* kMakerFolderName = "Velbrin";

// The maker's shared program-data folder (read-only resources, Shared, factory
// presets, marker files): $VELBRIN_DATA_DIR when set, else the first existing
// of $XDG_DATA_HOME/Velbrin and each $XDG_DATA_DIRS entry + /Velbrin; when none
// exists, $XDG_DATA_HOME/Velbrin. No trailing separator; empty when not even
// the home folder is known.
std::string GetMakerDataFolder();

// The product's user folders: $XDG_DATA_HOME/Velbrin/<product> and
// $XDG_CONFIG_HOME/Velbrin/<product> (not created here).
std::string GetUserDataFolder(const std::string& product);
std::string GetUserConfigFolder(const std::string& product);

} // namespace Velbrin
