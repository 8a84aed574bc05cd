#include "jucevelbrinlib/src/Preset/PresetSerialization.h"

#include "basictools/NumberText.h"
#include "basictools/StringHelpers.h"

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <stdexcept>

namespace Velbrin::JuceVelbrinLib {

namespace {

void CheckReadVersion(const char* className, unsigned int version)
{
    if (version > kPresetDataMaxReadVersion)
        throw std::runtime_error(std::string(className) + " version " + std::to_string(version)
                                 + " is too high. Can't read preset.");
}

// Fields that records of class version 0 kept ahead of the identity.
struct LegacyPresetFields {
    uint8_t mByteA = 0;
    uint8_t mByteB = 0;
    uint8_t mByteC = 0;
    int32_t mMode = 0;
};

template <class Archive>
LegacyPresetFields LoadLegacyPresetFields(Archive& ar)
{
    LegacyPresetFields fields;
    bool ignored = false;
    ar & fields.mByteA & fields.mByteB & fields.mByteC & fields.mMode & ignored;
    return fields;
}

void ApplyLegacyPresetFields(const LegacyPresetFields& fields, PresetDataId& id)
{
    id.mLegacyByte1 = fields.mByteB;
    id.mLegacyByte2 = fields.mByteA;
    id.mLegacyByte3 = fields.mByteC;
    id.mMode = fields.mMode >= 2 ? 1 : fields.mMode;
}

// The float a text starts with, read as std::stof reads it (leading blanks and trailing
// text allowed; no number or an out-of-range one gives none) but always with a decimal
// point: the host may have set LC_NUMERIC to a locale with a decimal comma.
std::optional<float> ParseLeadingFloat(const std::string& text)
{
    const char* const begin = text.c_str();
    const char* end = nullptr;
    const int savedErrno = errno;
    errno = 0;
    const float value = ParseFloatPrefix(begin, &end);
    const bool outOfRange = errno == ERANGE;
    errno = savedErrno;
    if (end == begin || outOfRange)
        return std::nullopt;
    return value;
}

// Records of class version 0 kept numbers as texts: those that read as floats move
// to the float map.
void MoveNumericTextParameters(PresetData& data)
{
    for (auto it = data.mStringParameters.begin(); it != data.mStringParameters.end();) {
        if (const std::optional<float> value = ParseLeadingFloat(it->second)) {
            data.mParameters[it->first] = *value;
            it = data.mStringParameters.erase(it);
        } else {
            ++it;
        }
    }
}

// The preset's identity and the legacy fields before it: the part of a preset archive
// that both the whole record and the identity-only reader read.
template <class Archive>
void LoadPresetDataHead(Archive& ar, PresetData& data, unsigned int version)
{
    CheckReadVersion("PresetData", version);
    LegacyPresetFields legacy;
    if (version == 0)
        legacy = LoadLegacyPresetFields(ar);
    ar & data.mId;
    if (version == 0)
        ApplyLegacyPresetFields(legacy, data.mId);
}

std::string PathToArchiveText(const std::wstring& path)
{
    // Writing never fails on content: a character that has no UTF-8 form is replaced.
    std::wstring valid = path;
    for (wchar_t& c : valid) {
        const auto codePoint = static_cast<uint32_t>(c);
        if (codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
            c = L'\uFFFD';
    }
    std::string text = WideToUtf8(valid);
    for (char& c : text)
        if (c == '\\')
            c = '/';
    return text;
}

std::wstring PathFromArchiveText(const std::string& text)
{
    try {
        return Utf8ToWide(text);
    } catch (const std::range_error&) {
        throw std::runtime_error("Invalid UTF-8 in the path of a bank file");
    }
}

} // namespace

template <class Archive>
void serialize(Archive& ar, PresetDataId& id, unsigned int version)
{
    if constexpr (Archive::is_saving::value) {
        id.WriteMirroredAttributes();
        ar & id.mName & id.mPack & id.mInstrumentId & id.mSoundDesigner & id.mType & id.mLegacyCharacteristics;
        ar & id.mIsFactory & id.mIsFavorite & id.mComment & id.mSaveTime & id.mVersion;
        ar & id.mLegacyByte1 & id.mLegacyByte2 & id.mLegacyByte3 & id.mMode & id.mVariationIndex;
        ar & id.mProductIds & id.mProductText & id.mAttributes;
    } else {
        CheckReadVersion("PresetDataId", version);
        if (version == 0) {
            ar & id.mName & id.mSoundDesigner & id.mType & id.mIsFactory;
            id.mPack = id.mIsFactory ? "Factory" : "User";
            return;
        }
        ar & id.mName & id.mPack & id.mInstrumentId & id.mSoundDesigner & id.mType;
        id.mLegacyCharacteristics.clear();
        ar & id.mLegacyCharacteristics;
        ar & id.mIsFactory & id.mIsFavorite & id.mComment & id.mSaveTime & id.mVersion;
        if (version >= 2)
            ar & id.mLegacyByte1 & id.mLegacyByte2 & id.mLegacyByte3 & id.mMode;
        if (version >= 4)
            ar & id.mVariationIndex;
        if (version >= 5) {
            id.mProductIds.clear();
            ar & id.mProductIds & id.mProductText;
        }
        if (version == 6) {
            uint64_t sampleDuration = 0;
            ar & sampleDuration;
            if (sampleDuration != 0)
                id.mAttributes.emplace(PresetAttributeKeys::kSampleDuration, std::to_string(sampleDuration));
        }
        if (version >= 7) {
            ar & id.mAttributes;
            id.ReadMirroredAttributes();
        }
        if (version == 8 || version == 9) {
            std::vector<std::string> dropped;
            ar & dropped;
        }
        if (version >= 9)
            ar & id.mPlaylistPreset;
    }
}

template <class Archive>
void serialize(Archive& ar, PresetData& data, unsigned int version)
{
    if constexpr (Archive::is_saving::value) {
        data.ZeroInvalidParameters();
        ar & data.mId & data.mSlots & data.mSlotParts & data.mParameters & data.mStringParameters;
    } else {
        LoadPresetDataHead(ar, data, version);
        data.mSlots.clear();
        ar & data.mSlots;
        if (version > 2) {
            data.mSlotParts.clear();
            ar & data.mSlotParts;
        }
        ar & data.mParameters & data.mStringParameters;
        if (version == 0)
            MoveNumericTextParameters(data);
    }
}

template <class Archive>
void serialize(Archive& ar, PresetDataParseHelper& data, unsigned int version)
{
    static_assert(Archive::is_loading::value, "PresetDataParseHelper is only read");
    LoadPresetDataHead(ar, data, version);
}

template <class Archive>
void serialize(Archive& ar, PresetDataFactoryModified& data, unsigned int /*version*/)
{
    ar & data.mIsFavorite;
}

template <class Archive>
void serialize(Archive& ar, FileToImport& file, unsigned int /*version*/)
{
    if constexpr (Archive::is_saving::value) {
        std::string path = PathToArchiveText(file.mPath);
        ar & path & file.mContent;
    } else {
        std::string path;
        ar & path & file.mContent;
        file.mPath = PathFromArchiveText(path);
    }
}

template void serialize(PresetTextOArchive&, PresetData&, unsigned int);
template void serialize(PresetTextIArchive&, PresetData&, unsigned int);
template void serialize(PresetTextOArchive&, PresetDataId&, unsigned int);
template void serialize(PresetTextIArchive&, PresetDataId&, unsigned int);
template void serialize(PresetTextIArchive&, PresetDataParseHelper&, unsigned int);
template void serialize(PresetTextOArchive&, PresetDataFactoryModified&, unsigned int);
template void serialize(PresetTextIArchive&, PresetDataFactoryModified&, unsigned int);
template void serialize(PresetTextOArchive&, FileToImport&, unsigned int);
template void serialize(PresetTextIArchive&, FileToImport&, unsigned int);

} // namespace Velbrin::JuceVelbrinLib
