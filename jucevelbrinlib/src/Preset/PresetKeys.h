#pragma once
// Keys and names shared by the preset code: the metadata keys of a preset identifier,
// the bank, tag, playlist and temporary folder names, and the product-information keys.
#include <array>
#include <string_view>

namespace Velbrin::JuceVelbrinLib {

// Keys of the identifier's metadata map, under which its optional fields are archived
// (from class version 7 on). The map may hold other keys; they are kept as read.
namespace PresetMetadataKeys {
inline constexpr std::string_view kPlaylistPreset = "PlaylistPreset";
inline constexpr std::string_view kPlaylistPresetMappingInitialized = "PlaylistPresetMappingInitialized";
inline constexpr std::string_view kInstrumentPart1 = "InstrumentPart1";
inline constexpr std::string_view kInstrumentPart2 = "InstrumentPart2";
inline constexpr std::string_view kInstrumentPart1VariationIdx = "InstrumentPart1VariationIdx";
inline constexpr std::string_view kInstrumentPart2VariationIdx = "InstrumentPart2VariationIdx";
// First and last preset-player versions. Two spellings exist in stored presets; both are read.
inline constexpr std::string_view kSNVersionFirst = "SNVersionFirst";
inline constexpr std::string_view kSNVersionLast = "SNVersionLast";
inline constexpr std::string_view kSonalithVersionFirst = "SonalithVersionFirst";
inline constexpr std::string_view kSonalithVersionLast = "SonalithVersionLast";
inline constexpr std::string_view kOriginalPackName = "OriginalPackName";
inline constexpr std::string_view kOriginalPresetName = "OriginalPresetName";
inline constexpr std::string_view kOriginalFactory = "OriginalFactory";
inline constexpr std::string_view kArtist = "Artist";
inline constexpr std::string_view kSubtype = "Subtype";
inline constexpr std::string_view kType = "Type";
inline constexpr std::string_view kCharacteristics = "Characteristics";
inline constexpr std::string_view kHardwareVersion = "HardwareVersion";
inline constexpr std::string_view kIsInitPreset = "IsInitPreset";
// Removed at every save.
inline constexpr std::string_view kTags = "Tags";
// Only carried over from identifiers of class version 6.
inline constexpr std::string_view kSampleDuration = "SampleDuration";

// The field keys in the order in which the metadata map is filled before writing.
inline constexpr std::array<std::string_view, 17> kFieldKeysInWriteOrder = {
    kPlaylistPreset, kPlaylistPresetMappingInitialized, kInstrumentPart1, kInstrumentPart2,
    kInstrumentPart1VariationIdx, kInstrumentPart2VariationIdx, kSNVersionFirst, kSNVersionLast,
    kOriginalPackName, kOriginalPresetName, kOriginalFactory, kArtist, kSubtype, kType,
    kCharacteristics, kHardwareVersion, kIsInitPreset,
};

// The characteristics text: per category, in key order, category "," values joined by "|" ";",
// e.g. Mood,Dark|Warm;Style,Pop;
inline constexpr char kCharacteristicEntryEnd = ';';
inline constexpr char kCharacteristicCategorySeparator = ',';
inline constexpr char kCharacteristicValueSeparator = '|';
} // namespace PresetMetadataKeys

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
