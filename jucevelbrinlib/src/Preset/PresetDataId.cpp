#include "jucevelbrinlib/src/Preset/PresetDataId.h"

#include "jucevelbrinlib/src/Preset/InstrumentTables.h"
#include "jucevelbrinlib/src/Preset/PresetPathNames.h"

#include "basictools/CLog.h"
#include "basictools/StringHelpers.h"

#include <nlohmann/json.hpp>

#include <utility>

namespace Velbrin::JuceVelbrinLib {

PresetDataId::PresetDataId(std::string pack, std::string name, std::string typeV2, std::string soundDesigner)
    : mName(std::move(name)), mPack(std::move(pack)), mSoundDesigner(std::move(soundDesigner)), mTypeV2(std::move(typeV2))
{
}

bool PresetDataId::operator==(const PresetDataId& other) const
{
    return mName == other.mName && mSoundDesigner == other.mSoundDesigner && mPack == other.mPack
        && mArtist == other.mArtist && mTypeV2 == other.mTypeV2 && mSubtypeV2 == other.mSubtypeV2
        && mInstrumentId == other.mInstrumentId && mIsFavorite == other.mIsFavorite
        && mCharacteristics == other.mCharacteristics && mComment == other.mComment
        && mIsFactory == other.mIsFactory && mSaveTime == other.mSaveTime && mVersion == other.mVersion
        && mLegacyByte1 == other.mLegacyByte1 && mLegacyByte2 == other.mLegacyByte2
        && mLegacyByte3 == other.mLegacyByte3 && mMode == other.mMode;
}

std::string PresetDataId::BuildPresetPath(const std::string& prefix, bool isFactory) const
{
    if (!(mPack.empty() || IsSafePathComponent(mPack)) || !(mName.empty() || IsSafePathComponent(mName))) {
        VELBRIN_LOG_ERROR("preset", "Unsafe pack or preset name in a preset path: ", ToString());
        return {};
    }
    std::string path = prefix;
    auto append = [&path](const std::string& component) {
        if (component.empty())
            return;
        if (!path.empty() && path.back() != '/' && path.back() != '\\')
            path += '/';
        path += component;
    };
    append(isFactory ? "Factory" : "User");
    append(mPack);
    append(mName);
    for (char& c : path)
        if (c == '\\')
            c = '/';
    return path;
}

std::string PresetDataId::GetRelativePresetPath() const
{
    return BuildPresetPath(GetInstrumentFullName(static_cast<uint32_t>(mInstrumentId), true), mIsFactory);
}

std::string PresetDataId::ToString() const
{
    std::string text = "p : " + mName + " sd : " + mSoundDesigner + " pk : " + mPack + " i : "
        + GetInstrumentName(static_cast<uint32_t>(mInstrumentId)) + " " + std::to_string(mVariationIndex) + " t : " + mTypeV2
        + " st : " + mSubtypeV2 + " m : " + (mMode == 0 ? "Single" : "Multi") + " c : [";
    for (const auto& [category, values] : mCharacteristics) {
        text += " [" + category + ", ";
        for (std::size_t i = 0; i < values.size(); ++i) {
            if (i > 0)
                text += ", ";
            text += values[i];
        }
        text += "] ";
    }
    text += std::string("] (") + (mIsFactory ? "Factory" : "User") + ")";
    return text;
}

nlohmann::json PresetDataId::ToJson() const
{
    nlohmann::json json = nlohmann::json::object();
    json["path"] = GetRelativePresetPath();
    if (!mIsFactory) {
        json["preset_name"] = mName;
        json["type_name"] = mTypeV2;
        json["instrument_name"] = GetInstrumentName(static_cast<uint32_t>(mInstrumentId));
    }
    return json;
}

bool PresetDataId::IsTwoPartMulti() const
{
    return mMode == 1 && (mInstrumentId == 1 || mInstrumentId == 60) && mInstrumentPart1 != 0 && mInstrumentPart2 != 0;
}

bool PresetDataId::HasNoPartInstrument() const
{
    return mInstrumentPart1 == 0 && mInstrumentPart2 == 0;
}

void PresetDataId::WriteMirroredAttributes()
{
    namespace K = PresetAttributeKeys;
    auto put = [this](const char* key, bool present, std::string value) {
        if (present)
            mAttributes[key] = std::move(value);
        else
            mAttributes.erase(key);
    };
    mAttributes.erase(K::kTags);
    // The older spellings are mirrored by the same members: only the current one is written.
    mAttributes.erase(K::kSonalithVersionFirstShort);
    mAttributes.erase(K::kSonalithVersionLastShort);

    put(K::kPlaylistPreset, mPlaylistPreset > 0, std::to_string(mPlaylistPreset));
    put(K::kPlaylistPresetMappingInitialized, mPlaylistPresetMappingInitialized, "1");
    put(K::kInstrumentPart1, mInstrumentPart1 != 0, std::to_string(mInstrumentPart1));
    put(K::kInstrumentPart2, mInstrumentPart2 != 0, std::to_string(mInstrumentPart2));
    put(K::kInstrumentPart1VariationIdx, mInstrumentPart1VariationIdx != -1, std::to_string(mInstrumentPart1VariationIdx));
    put(K::kInstrumentPart2VariationIdx, mInstrumentPart2VariationIdx != -1, std::to_string(mInstrumentPart2VariationIdx));
    put(K::kSonalithVersionFirst, !mSonalithVersionFirst.empty(), mSonalithVersionFirst);
    put(K::kSonalithVersionLast, !mSonalithVersionLast.empty(), mSonalithVersionLast);
    put(K::kOriginalPackName, !mOriginalPackName.empty(), mOriginalPackName);
    put(K::kOriginalPresetName, !mOriginalPresetName.empty(), mOriginalPresetName);
    put(K::kOriginalFactory, mOriginalFactory, "1");
    put(K::kArtist, !mArtist.empty(), mArtist);
    put(K::kSubtype, !mSubtypeV2.empty(), mSubtypeV2);
    put(K::kType, !mTypeV2.empty(), mTypeV2);
    put(K::kCharacteristics, !mCharacteristics.empty(), EncodeCharacteristics(mCharacteristics));
    put(K::kHardwareVersion, mHardwareVersion != -1, std::to_string(mHardwareVersion));
    put(K::kIsInitPreset, mIsInitPreset != -1, std::to_string(mIsInitPreset));
}

void PresetDataId::ReadMirroredAttributes()
{
    namespace K = PresetAttributeKeys;
    auto find = [this](const char* key) -> const std::string* {
        auto it = mAttributes.find(key);
        return it == mAttributes.end() ? nullptr : &it->second;
    };
    auto number = [&find](const char* key, int32_t absent) {
        const std::string* text = find(key);
        return text ? ParseDecimalInt(*text) : absent;
    };
    auto text = [&find](const char* key, const char* olderKey = nullptr) {
        const std::string* value = find(key);
        if (!value && olderKey)
            value = find(olderKey);
        return value ? *value : std::string();
    };

    mPlaylistPreset = number(K::kPlaylistPreset, 0);
    mPlaylistPresetMappingInitialized = number(K::kPlaylistPresetMappingInitialized, 0) > 0;
    mInstrumentPart1 = number(K::kInstrumentPart1, 0);
    mInstrumentPart2 = number(K::kInstrumentPart2, 0);
    mInstrumentPart1VariationIdx = number(K::kInstrumentPart1VariationIdx, -1);
    mInstrumentPart2VariationIdx = number(K::kInstrumentPart2VariationIdx, -1);
    mSonalithVersionFirst = text(K::kSonalithVersionFirst, K::kSonalithVersionFirstShort);
    mSonalithVersionLast = text(K::kSonalithVersionLast, K::kSonalithVersionLastShort);
    mOriginalPackName = text(K::kOriginalPackName);
    mOriginalPresetName = text(K::kOriginalPresetName);
    mOriginalFactory = number(K::kOriginalFactory, 0) > 0;
    mArtist = text(K::kArtist);
    mSubtypeV2 = text(K::kSubtype);
    mTypeV2 = text(K::kType);
    const std::string* characteristics = find(K::kCharacteristics);
    if (characteristics)
        mCharacteristics = DecodeCharacteristics(*characteristics);
    else
        mCharacteristics.clear();
    mHardwareVersion = number(K::kHardwareVersion, -1);
    mIsInitPreset = number(K::kIsInitPreset, -1);
}

void StampSonalithVersions(int32_t instrumentId, PresetDataId& id, bool alsoLast)
{
    if (instrumentId != 60)
        return;
    if (id.mIsFactory && id.mSonalithVersionFirst.empty())
        id.mSonalithVersionFirst = kProgramVersionText;
    if (alsoLast)
        id.mSonalithVersionLast = kProgramVersionText;
}

void AddToListMap(const std::string& value, const std::string& key, CharacteristicsMap& map)
{
    map[key].push_back(value);
}

std::string EncodeCharacteristics(const CharacteristicsMap& characteristics)
{
    std::string text;
    for (const auto& [name, values] : characteristics) {
        text += name;
        text += ',';
        for (std::size_t i = 0; i < values.size(); ++i) {
            if (i > 0)
                text += '|';
            text += values[i];
        }
        text += ';';
    }
    return text;
}

CharacteristicsMap DecodeCharacteristics(const std::string& text)
{
    CharacteristicsMap characteristics;
    for (const std::string& piece : SplitString(text, ";")) {
        std::vector<std::string> parts = SplitString(piece, ",");
        if (parts.empty())
            continue;
        std::vector<std::string> values;
        if (parts.size() > 1)
            values = SplitString(parts[1], "|");
        characteristics[parts[0]] = std::move(values);
    }
    return characteristics;
}

} // namespace Velbrin::JuceVelbrinLib
