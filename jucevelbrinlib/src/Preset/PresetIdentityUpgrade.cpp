// The identity step of the version upgrade: type, subtype and characteristics of a
// preset identity derived from older fields, mapped to the current vocabulary and sorted
// into the category map.
#include "jucevelbrinlib/src/Preset/PresetDataId.h"

#include "jucevelbrinlib/src/Preset/ConstTable.h"
#include "jucevelbrinlib/src/Preset/InstrumentTables.h"
#include "jucevelbrinlib/src/Preset/PresetClassification.h"
#include "jucevelbrinlib/src/Preset/PresetClassificationRenames.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <string_view>
#include <utility>

namespace Velbrin::JuceVelbrinLib {

namespace {

using SubtypeRow = std::pair<std::string_view, std::string_view>;
using SubtypeTable = ConstMap<std::string_view, std::string_view>;

// The subtype an older preset of a legacy type gets from its first characteristic
// found in the table of that type.
constexpr SubtypeRow kBassSubtypeRows[] = {
    {"Aggressive", "Hard Bass"}, {"Dark", "Sub Bass"}, {"Digital", "Digital Bass"},
    {"Hard", "Hard Bass"},       {"Quiet", "Sub Bass"}, {"Short", "Plucked Bass"},
};
constexpr SubtypeRow kLeadSubtypeRows[] = {
    {"Aggressive", "Hard Lead"}, {"Ambient", "Soft Lead"}, {"Dark", "Soft Lead"},    {"Ensemble", "Poly Lead"},
    {"Funky", "Solo Lead"},      {"Hard", "Hard Lead"},    {"Quiet", "Soft Lead"},   {"Short", "Plucked Lead"},
    {"Simple", "Solo Lead"},     {"Soft", "Soft Lead"},
};
constexpr SubtypeRow kPadSubtypeRows[] = {
    {"Acid", "Bright Pad"},     {"Aggressive", "Bright Pad"}, {"Ambient", "Ambient Pad"}, {"Bizarre", "Evolving Pad"},
    {"Bright", "Bright Pad"},   {"Complex", "Evolving Pad"},  {"Dark", "Ambient Pad"},    {"Digital", "Bright Pad"},
    {"Hard", "Bright Pad"},     {"Long", "Ambient Pad"},      {"Quiet", "Ambient Pad"},   {"Simple", "Ambient Pad"},
    {"Soft", "Ambient Pad"},    {"Soundtrack", "Evolving Pad"},
};
constexpr SubtypeRow kSfxSubtypeRows[] = {
    {"Ambient", "Ambient SFX"}, {"Noise", "Noise"}, {"Soundtrack", "Soundtrack"},
};
constexpr SubtypeRow kStringsSubtypeRows[] = {
    {"Ensemble", "String Ensemble"}, {"Long", "Bowed Strings"}, {"Short", "Plucked Strings"},
};
static_assert(IsStrictlySortedByKey<SubtypeRow>(kBassSubtypeRows) && IsStrictlySortedByKey<SubtypeRow>(kLeadSubtypeRows)
              && IsStrictlySortedByKey<SubtypeRow>(kPadSubtypeRows) && IsStrictlySortedByKey<SubtypeRow>(kSfxSubtypeRows)
              && IsStrictlySortedByKey<SubtypeRow>(kStringsSubtypeRows));

constexpr SubtypeTable BassSubtypeFromCharacteristic{kBassSubtypeRows};
constexpr SubtypeTable LeadSubtypeFromCharacteristic{kLeadSubtypeRows};
constexpr SubtypeTable PadSubtypeFromCharacteristic{kPadSubtypeRows};
constexpr SubtypeTable SfxSubtypeFromCharacteristic{kSfxSubtypeRows};
constexpr SubtypeTable StringsSubtypeFromCharacteristic{kStringsSubtypeRows};

// Type and subtype of the instruments whose kind of sound is known from their id.
struct IdClassification {
    uint32_t mId;
    std::string_view mType;
    std::string_view mSubtype;
};
constexpr IdClassification kInstrumentClassifications[] = {
    {9, "Electric Piano", "Classic EP"}, {17, "Electric Piano", "Classic EP"}, {23, "Electric Piano", "Tinecord"},
    {18, "Organ", "Tonewheel Organ"},    {38, "Organ", "Tonewheel Organ"},     {11, "Organ", "Combo Organ"},
    {14, "Organ", "Combo Organ"},
};
constexpr IdClassification kEffectClassifications[] = {
    {29, "EQ", "Classic EQ"},          {30, "EQ", "Classic EQ"},          {33, "EQ", "Classic EQ"},
    {24, "Filter", "Sequenced Filter"}, {31, "Filter", "Sequenced Filter"}, {32, "Filter", "Sequenced Filter"},
    {40, "Dynamics", "Compressor"},    {41, "Dynamics", "Compressor"},    {42, "Dynamics", "Compressor"},
    {43, "Reverb", "Room"},            {44, "Delay", "Tape Delay"},       {45, "Delay", "Digital Delay"},
    {46, "Delay", "Analog Delay"},     {47, "Reverb", "Spring"},          {49, "Reverb", "Plate"},
    {54, "Modulation", "Chorus"},      {61, "Modulation", "Chorus"},      {55, "Modulation", "Flanger"},
    {56, "Modulation", "Phaser"},
};

const IdClassification* FindClassification(std::span<const IdClassification> rows, uint32_t id)
{
    const auto it = std::find_if(rows.begin(), rows.end(), [id](const IdClassification& row) { return row.mId == id; });
    return it == rows.end() ? nullptr : &*it;
}

// Factory brass presets of these instruments are synthesized, whatever their old subtype.
bool HasSynthBrass(uint32_t id)
{
    constexpr std::pair<uint32_t, uint32_t> kRanges[] = {{0, 21},  {23, 25}, {27, 34}, {36, 52}, {54, 68},
                                                         {70, 70}, {72, 76}, {79, 81}, {83, 83}, {85, 85}};
    return std::any_of(std::begin(kRanges), std::end(kRanges),
                       [id](const auto& range) { return range.first <= id && id <= range.second; });
}

bool Contains(const std::vector<std::string>& list, std::string_view text)
{
    return std::find(list.begin(), list.end(), text) != list.end();
}

std::string LowerCase(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The first characteristic of the list that the table knows gives the subtype.
void SubtypeFromCharacteristics(PresetDataId& id, const SubtypeTable& table)
{
    for (const std::string& characteristic : id.mLegacyCharacteristics) {
        if (const std::string_view* subtype = table.FindValue(std::string_view(characteristic))) {
            id.mSubtypeV2 = std::string(*subtype);
            return;
        }
    }
}

// Type and subtype from the legacy type and characteristics of an instrument preset.
void DeriveFromLegacyType(PresetDataId& id)
{
    const std::string& legacy = id.mType;
    if (legacy == "Bass") {
        SubtypeFromCharacteristics(id, BassSubtypeFromCharacteristic);
    } else if (legacy == "Brass") {
        id.mTypeV2 = "Brass & Winds";
        id.mSubtypeV2 = "Synth Brass";
    } else if (legacy == "Keys") {
        id.mSubtypeV2 = Contains(id.mLegacyCharacteristics, "Funky") ? "Plucked Keys" : "Classic Synth Keys";
    } else if (legacy == "Lead") {
        SubtypeFromCharacteristics(id, LeadSubtypeFromCharacteristic);
    } else if (legacy == "Pad") {
        SubtypeFromCharacteristics(id, PadSubtypeFromCharacteristic);
    } else if (legacy == "Strings") {
        SubtypeFromCharacteristics(id, StringsSubtypeFromCharacteristic);
    } else if (legacy == "Organ") {
        id.mSubtypeV2 = "Synth Organ";
    } else if (legacy == "Sequence") {
        if (LowerCase(id.mName).find("arp") != std::string::npos)
            id.mSubtypeV2 = "Arpeggio";
        else if (Contains(id.mLegacyCharacteristics, "Noise"))
            id.mSubtypeV2 = "Noise Sequence";
    } else if (legacy == "SFX") {
        id.mTypeV2 = "Sound Effects";
        SubtypeFromCharacteristics(id, SfxSubtypeFromCharacteristic);
    }
}

// Type and subtype of a preset that has no subtype yet.
void DeriveTypeAndSubtype(PresetDataId& id, bool effect)
{
    const auto instrument = static_cast<uint32_t>(id.mInstrumentId);
    if (instrument == 16 || instrument == 28) {
        id.mTypeV2 = "Piano";
        const InstrumentVariations* variations = FindInstrumentVariations(instrument);
        if (id.mVariationIndex != -1 && variations && !variations->mNames.empty()) {
            if (id.mVariationIndex < 0 || static_cast<std::size_t>(id.mVariationIndex) >= variations->mNames.size())
                throw std::out_of_range("invalid vector subscript");
            const std::string_view name = variations->mNames[static_cast<std::size_t>(id.mVariationIndex)];
            if (name == "Piano Upright")
                id.mSubtypeV2 = "Acoustic Upright";
            else if (name == "Piano Grand")
                id.mSubtypeV2 = "Acoustic Grand";
        }
    } else if (const IdClassification* known = FindClassification(kInstrumentClassifications, instrument)) {
        id.mTypeV2 = std::string(known->mType);
        id.mSubtypeV2 = std::string(known->mSubtype);
    } else if (effect) {
        if (const IdClassification* effectKnown = FindClassification(kEffectClassifications, instrument)) {
            id.mTypeV2 = std::string(effectKnown->mType);
            id.mSubtypeV2 = std::string(effectKnown->mSubtype);
        }
    } else if (!id.mLegacyCharacteristics.empty()) {
        DeriveFromLegacyType(id);
    }

    // A type the vocabulary does not know becomes the subtype of the legacy subtype.
    if (id.mTypeV2 != id.mType && !GetTypeSubtypes(instrument).contains(std::string_view(id.mTypeV2))
        && !TypeRenames.contains(std::string_view(id.mTypeV2))) {
        id.mSubtypeV2 = id.mTypeV2;
        id.mTypeV2 = id.mSubType;
    }
}

// Factory presets: current subtype names and the current characteristic words.
void RenameFactoryVocabulary(PresetDataId& id)
{
    if (const auto* subtypes = SubtypeRenamesByType.FindValue(std::string_view(id.mTypeV2))) {
        if (const std::string_view* renamed = subtypes->FindValue(std::string_view(id.mSubtypeV2))) {
            if (id.mTypeV2 == "Brass & Winds" && HasSynthBrass(static_cast<uint32_t>(id.mInstrumentId)))
                id.mSubtypeV2 = renamed->find("Brass") != std::string_view::npos ? "Brass Synth" : "Winds Synth";
            else
                id.mSubtypeV2 = std::string(*renamed);
        }
    }

    std::vector<std::string> characteristics;
    for (const std::string& characteristic : id.mLegacyCharacteristics) {
        if (const std::string_view* renamed = CharacteristicRenames.FindValue(std::string_view(characteristic))) {
            if (!renamed->empty())
                characteristics.emplace_back(*renamed);
        } else {
            characteristics.push_back(characteristic);
        }
    }
    std::sort(characteristics.begin(), characteristics.end());
    characteristics.erase(std::unique(characteristics.begin(), characteristics.end()), characteristics.end());
    id.mLegacyCharacteristics = std::move(characteristics);

    if (id.mSubtypeV2 == "Ambient Pad")
        id.mSubtypeV2 = Contains(id.mLegacyCharacteristics, "Soundtrack") ? "Atmosphere" : "Classic Synth Pad";
}

// Sorts the legacy characteristics into the categories of the preset's kind.
void FillCharacteristics(PresetDataId& id)
{
    const auto& categories = GetCharacteristicCategories(static_cast<uint32_t>(id.mInstrumentId));
    for (const std::string& characteristic : id.mLegacyCharacteristics) {
        std::string category = "Characteristics";
        for (const auto& [name, values] : categories) {
            if (ListContains(values, characteristic)) {
                category = std::string(name);
                break;
            }
        }
        AddToListMap(characteristic, category, id.mCharacteristics);
    }
}

} // namespace

bool PresetDataId::UpdateToCurrentVersion()
{
    if (mTypeV2.empty())
        mTypeV2 = mType;
    const bool effect = IsEffectInstrument(static_cast<uint32_t>(mInstrumentId));
    if (mSubtypeV2.empty() && mName != "Default")
        DeriveTypeAndSubtype(*this, effect);

    if (const std::string_view* renamed = TypeRenames.FindValue(std::string_view(mTypeV2)))
        mTypeV2 = std::string(*renamed);
    if (mIsFactory)
        RenameFactoryVocabulary(*this);
    if (mCharacteristics.empty())
        FillCharacteristics(*this);

    if (mIsFactory && !effect) {
        const auto list = mCharacteristics.find("Characteristics");
        if (list != mCharacteristics.end()) {
            std::vector<std::string>& values = list->second;
            if (const auto vintage = std::find(values.begin(), values.end(), "Vintage Factory"); vintage != values.end())
                values.erase(vintage);
            if (const auto longRelease = std::find(values.begin(), values.end(), "Long Release"); longRelease != values.end())
                *longRelease = "Long";
        }
    }
    return true;
}

} // namespace Velbrin::JuceVelbrinLib
