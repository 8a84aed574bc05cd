#pragma once
// The identity of a preset: what it is (name, pack, instrument, designer,
// classification, flags) and, mirrored from its attribute map, its optional fields.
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
    // components are skipped and no separator is doubled.
    std::string BuildPresetPath(const std::string& prefix, bool isFactory) const;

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
