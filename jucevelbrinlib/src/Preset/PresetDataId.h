#pragma once
// The identity of a preset: what it is (name, pack, instrument, designer,
// classification, flags) and, mirrored from its attribute map, its optional fields.
#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Velbrin::JuceVelbrinLib {

// Category -> its values, e.g. "Mood" -> {"Dark", "Warm"}.
using CharacteristicsMap = std::map<std::string, std::vector<std::string>>;

class PresetDataId {
public:
    PresetDataId() = default;
    // The four fields a loader widget knows about; everything else at its default.
    PresetDataId(std::string pack, std::string name, std::string typeV2, std::string soundDesigner);

    // Equal when name, designer, pack, artist, type, sub-type, instrument, favourite,
    // characteristics, comment, factory flag, save time, version, the legacy bytes and
    // the mode are; the other fields do not take part.
    bool operator==(const PresetDataId& other) const;
    bool operator!=(const PresetDataId& other) const { return !(*this == other); }

    // prefix / ("Factory" | "User") / pack / name, with forward slashes only; empty
    // components are skipped and no separator is doubled. A pack or preset name that
    // could leave its folder (a separator, "..", a drive letter, see
    // IsSafePathComponent) gives an empty text and an error line on "preset".
    std::string BuildPresetPath(const std::string& prefix, bool isFactory) const;
    // Full instrument name / BuildPresetPath("", mIsFactory): "Quarvel Connect/User/
    // Bank A/Lead 1". Without instrument it starts with "Factory" or "User"; empty when
    // BuildPresetPath refuses the names.
    std::string GetRelativePresetPath() const;

    // "p : <name> sd : <designer> pk : <pack> i : <instrument> <variation> t : <type>
    // st : <subtype> m : Single|Multi c : [ [<category>, <values>] ...] (Factory|User)",
    // the form log lines give identities in.
    std::string ToString() const;
    // {"path": GetRelativePresetPath()}, plus "preset_name", "type_name" and
    // "instrument_name" for a user preset: how favourites, tags and playlists refer to
    // a preset. Include <nlohmann/json.hpp> to use the result.
    nlohmann::json ToJson() const;

    // Mode 1, a container of id 1 or 60, and both part instruments set.
    bool IsTwoPartMulti() const;
    // Neither part instrument is set.
    bool HasNoPartInstrument() const;

    // Brings type, subtype and characteristics to the current vocabulary (the identity
    // step of the version upgrade). Always true. A variation index past the variation
    // names of instrument 16 or 28 throws std::out_of_range.
    bool UpdateToCurrentVersion();

    // Brings mAttributes in line with the mirrored members (done before archiving).
    void WriteMirroredAttributes();
    // Sets the mirrored members from mAttributes (done after reading an archive).
    // A numeric attribute that is not a decimal int32 throws std::invalid_argument or
    // std::out_of_range.
    void ReadMirroredAttributes();

    std::string mName;
    std::string mPack;
    int32_t mInstrumentId = 0;
    std::string mSoundDesigner;
    std::string mType = "Unknown";
    std::string mSubType = "Custom";
    std::vector<std::string> mLegacyCharacteristics;
    bool mIsFactory = false;
    bool mIsFavorite = false;
    std::string mComment;
    uint64_t mSaveTime = 0;
    std::string mVersion;
    int32_t mVariationIndex = -1;
    uint8_t mLegacyByte1 = 0;
    uint8_t mLegacyByte2 = 0;
    uint8_t mLegacyByte3 = 0;
    int32_t mMode = 0;
    bool mFromState = false;
    std::string mRuntimeText;
    bool mRuntimeFlag1 = false;
    bool mRuntimeFlag2 = false;
    std::vector<int32_t> mProductIds;
    std::string mProductText;
    std::map<std::string, std::string> mAttributes;
    int32_t mPlaylistPreset = 0;
    bool mPlaylistPresetMappingInitialized = false;
    int32_t mHardwareVersion = -1;
    int32_t mIsInitPreset = -1;
    std::string mOriginalPackName;
    std::string mOriginalPresetName;
    bool mOriginalFactory = false;
    int32_t mInstrumentPart1 = 0;
    int32_t mInstrumentPart2 = 0;
    int32_t mInstrumentPart1VariationIdx = -1;
    int32_t mInstrumentPart2VariationIdx = -1;
    std::string mSonalithVersionFirst;
    std::string mSonalithVersionLast;
    std::string mArtist;
    std::string mSubtypeV2;
    std::string mTypeV2;
    CharacteristicsMap mCharacteristics;
};

// The version text of this program.
inline constexpr const char* kProgramVersionText = "3.1.1.1188";

// For instrument 60 only: sets the first preset-player version of a factory preset that
// has none, and the last one when `alsoLast` is set, to this program's version.
void StampSonalithVersions(int32_t instrumentId, PresetDataId& id, bool alsoLast);

// Appends `value` to the list under `key`, creating the list when absent (duplicates
// are kept).
void AddToListMap(const std::string& value, const std::string& key, CharacteristicsMap& map);

// The "Characteristics" attribute text: per category "name,v1|v2;" in key order.
std::string EncodeCharacteristics(const CharacteristicsMap& characteristics);
// Reads that text back; empty pieces are dropped, a repeated category takes the last list.
CharacteristicsMap DecodeCharacteristics(const std::string& text);

// Attribute keys of the mirrored identity fields.
namespace PresetAttributeKeys {
inline constexpr const char* kTags = "Tags";
inline constexpr const char* kPlaylistPreset = "PlaylistPreset";
inline constexpr const char* kPlaylistPresetMappingInitialized = "PlaylistPresetMappingInitialized";
inline constexpr const char* kInstrumentPart1 = "InstrumentPart1";
inline constexpr const char* kInstrumentPart2 = "InstrumentPart2";
inline constexpr const char* kInstrumentPart1VariationIdx = "InstrumentPart1VariationIdx";
inline constexpr const char* kInstrumentPart2VariationIdx = "InstrumentPart2VariationIdx";
inline constexpr const char* kSonalithVersionFirst = "SonalithVersionFirst";
inline constexpr const char* kSonalithVersionLast = "SonalithVersionLast";
// Older spelling of the two keys above, still read.
inline constexpr const char* kSonalithVersionFirstShort = "SNVersionFirst";
inline constexpr const char* kSonalithVersionLastShort = "SNVersionLast";
inline constexpr const char* kOriginalPackName = "OriginalPackName";
inline constexpr const char* kOriginalPresetName = "OriginalPresetName";
inline constexpr const char* kOriginalFactory = "OriginalFactory";
inline constexpr const char* kArtist = "Artist";
inline constexpr const char* kSubtype = "Subtype";
inline constexpr const char* kType = "Type";
inline constexpr const char* kCharacteristics = "Characteristics";
inline constexpr const char* kHardwareVersion = "HardwareVersion";
inline constexpr const char* kIsInitPreset = "IsInitPreset";
inline constexpr const char* kSampleDuration = "SampleDuration";
} // namespace PresetAttributeKeys

} // namespace Velbrin::JuceVelbrinLib
