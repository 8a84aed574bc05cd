#pragma once
// Names shared by the preset code: the bank, tag, playlist and temporary folder names and
// the product-information keys (the identifier's metadata keys stand with PresetDataId).
#include <array>
#include <string_view>

namespace Velbrin::JuceVelbrinLib {

// Folder and bank kind of the factory presets, and of the user's presets. A preset path is
// instrument / "Factory" or "User" / bank / preset.
inline constexpr std::string_view kFactoryFolderName = "Factory";
inline constexpr std::string_view kUserFolderName = "User";
// The bank kinds in order: position 0 factory, 1 user.
inline constexpr std::array<std::string_view, 2> kBankKinds = {kFactoryFolderName, kUserFolderName};
// Folder of the information files kept for factory presets.
inline constexpr std::string_view kFactoryEditFolderName = "FactoryEdit";
// A tag file's path ends in "Shared" / "Tags" / name.json.
inline constexpr std::string_view kSharedFolderName = "Shared";
inline constexpr std::string_view kTagsFolderName = "Tags";
inline constexpr std::string_view kPlaylistsFolderName = "Playlists";
// Temporary folder under the presets folder for preset files made for one use.
inline constexpr std::string_view kTemporaryFolderName = "tmp";
// Name of a bank's picture.
inline constexpr std::string_view kBankImageName = "__Bank_Image";
// Put after the shown preset name while the preset is modified (never twice).
inline constexpr std::string_view kModifiedMarker = "*";

// Keys of the product-information JSON document of an instrument.
inline constexpr std::string_view kProductInfoResourcesUrlKey = "ResourcesUrl";
inline constexpr std::string_view kProductInfoFaqUrlKey = "FAQUrl";

} // namespace Velbrin::JuceVelbrinLib
