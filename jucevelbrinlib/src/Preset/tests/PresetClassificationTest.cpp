// Preset types, subtypes, characteristics, legacy lists, factory packs and the renames
// of the older vocabulary.
#include "jucevelbrinlib/src/Preset/PresetClassification.h"
#include "jucevelbrinlib/src/Preset/PresetClassificationRenames.h"

#include "jucevelbrinlib/src/Preset/InstrumentTables.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace Velbrin::JuceVelbrinLib;

namespace {

std::vector<std::string_view> ToVector(StringList list)
{
    return {list.begin(), list.end()};
}

std::vector<std::string_view> Keys(const ConstMap<std::string_view, StringList>& table)
{
    std::vector<std::string_view> keys;
    for (const auto& [key, values] : table)
        keys.push_back(key);
    return keys;
}

// Types whose subtype list holds the subtype, in key order.
std::vector<std::string_view> TypesOf(const ConstMap<std::string_view, StringList>& table, std::string_view subtype)
{
    std::vector<std::string_view> types;
    for (const auto& [type, subtypes] : table) {
        if (ListContains(subtypes, subtype))
            types.push_back(type);
    }
    return types;
}

} // namespace

TEST(PresetClassification, InstrumentTypes)
{
    EXPECT_EQ(Keys(InstrumentTypeSubtypes),
              (std::vector<std::string_view>{"Bass", "Brass & Winds", "Custom", "Drums", "Electric Piano", "Keys",
                                             "Lead", "Organ", "Pad", "Piano", "Sequence", "Sound Effects", "Strings",
                                             "Template", "Vocal"}));
    EXPECT_EQ(ToVector(InstrumentTypeSubtypes.at("Bass")),
              (std::vector<std::string_view>{"Bass Line", "Hard Bass", "Plucked Bass", "Soft Bass", "Sub Bass"}));
    EXPECT_EQ(ToVector(InstrumentTypeSubtypes.at("Drums")),
              (std::vector<std::string_view>{"Clap", "Cowbell", "Cymbal", "High Hat", "Kick", "Drum Kit", "Snare",
                                             "Tom", "Percussion", "Creative Drums", "Drum Loop"}));
    EXPECT_EQ(ToVector(InstrumentTypeSubtypes.at("Electric Piano")),
              (std::vector<std::string_view>{"Tinecord", "Classic EP", "Creative EP", "Digital Piano"}));
    EXPECT_EQ(ToVector(InstrumentTypeSubtypes.at("Vocal")),
              (std::vector<std::string_view>{"Real Choir", "Synth Choir", "Vocoder"}));
    std::size_t subtypes = 0;
    for (const auto& [type, list] : InstrumentTypeSubtypes)
        subtypes += list.size();
    EXPECT_EQ(subtypes, 5u + 6 + 0 + 11 + 4 + 7 + 9 + 4 + 6 + 4 + 4 + 9 + 4 + 0 + 3);
    EXPECT_THROW(InstrumentTypeSubtypes.at("bass"), std::out_of_range);
}

TEST(PresetClassification, EffectTypes)
{
    EXPECT_EQ(Keys(EffectTypeSubtypes),
              (std::vector<std::string_view>{"Custom", "Delay", "Distortion", "Dynamics", "EQ", "Experimental",
                                             "FX Chain", "Filter", "Modulation", "Other", "Pitch", "Reverb",
                                             "Rhythmic", "Stereo", "Template", "Texture", "Transition",
                                             "Utilities"}));
    EXPECT_EQ(ToVector(EffectTypeSubtypes.at("Reverb")),
              (std::vector<std::string_view>{"Ambience Reverb", "Chamber", "Church Reverb", "Early Reflections",
                                             "FX Reverb", "Gated Reverb", "Hall", "IR Reverb", "Non Linear", "Plate",
                                             "Reverse Reverb", "Room", "Spring", "Studio Reverb"}));
    EXPECT_EQ(ToVector(EffectTypeSubtypes.at("Utilities")),
              (std::vector<std::string_view>{"Audio Repair", "Dithering", "Gain", "Metering", "Noise Reduction",
                                             "Signal Generator", "Tuner", "Modulator", "Phase Correction"}));
    // Subtypes under two types, found in key order.
    EXPECT_EQ(TypesOf(EffectTypeSubtypes, "Doubler"), (std::vector<std::string_view>{"Delay", "Pitch"}));
    EXPECT_EQ(TypesOf(EffectTypeSubtypes, "Enhancer"), (std::vector<std::string_view>{"Other", "Stereo"}));
    // An effect preset's subtype "Template" belongs to the type "Other".
    EXPECT_EQ(TypesOf(EffectTypeSubtypes, "Template"), (std::vector<std::string_view>{"Other"}));
    // Exact lookups.
    EXPECT_EQ(TypesOf(EffectTypeSubtypes, "High pass"), (std::vector<std::string_view>{"Filter"}));
    EXPECT_TRUE(TypesOf(EffectTypeSubtypes, "High Pass").empty());
}

TEST(PresetClassification, TemplateAndCustomHaveNoSubtypes)
{
    for (const auto* table : {&InstrumentTypeSubtypes, &EffectTypeSubtypes}) {
        EXPECT_TRUE(table->at("Template").empty());
        EXPECT_TRUE(table->at("Custom").empty());
    }
}

TEST(PresetClassification, DisplayOrderAndLegacyTypes)
{
    EXPECT_EQ(ToVector(TypeDisplayOrder),
              (std::vector<std::string_view>{"Bass", "Keys", "Lead", "Pad", "Piano", "Electric Piano", "Organ",
                                             "Strings", "Brass & Winds", "Drums", "Sequence", "Vocal",
                                             "Sound Effects", "Custom", "Template"}));
    // The display order holds every instrument type once.
    const std::vector<std::string_view> keys = Keys(InstrumentTypeSubtypes);
    EXPECT_EQ(std::set<std::string_view>(TypeDisplayOrder.begin(), TypeDisplayOrder.end()),
              std::set<std::string_view>(keys.begin(), keys.end()));

    EXPECT_EQ(ToVector(LegacyTypes),
              (std::vector<std::string_view>{"Bass", "Brass", "Keys", "Lead", "Organ", "Pad", "Percussion",
                                             "Sequence", "SFX", "Strings", "Template"}));
    EXPECT_EQ(GetLegacyTypeName(0), "Bass");
    EXPECT_EQ(GetLegacyTypeName(8), "SFX");
    EXPECT_EQ(GetLegacyTypeName(10), "Template");
    EXPECT_EQ(GetLegacyTypeName(11), "");
    EXPECT_EQ(GetLegacyTypeName(-1), "");
}

TEST(PresetClassification, CharacteristicCategories)
{
    for (const auto* table : {&InstrumentCharacteristicCategories, &EffectCharacteristicCategories})
        EXPECT_EQ(Keys(*table), (std::vector<std::string_view>{"Characteristics", "Genres", "Styles"}));
    EXPECT_EQ(InstrumentCharacteristicCategories.at("Characteristics").size(), 46u);
    EXPECT_EQ(InstrumentCharacteristicCategories.at("Genres").size(), 51u);
    EXPECT_EQ(InstrumentCharacteristicCategories.at("Styles").size(), 25u);
    EXPECT_EQ(EffectCharacteristicCategories.at("Characteristics").size(), 39u);
    EXPECT_EQ(EffectCharacteristicCategories.at("Genres").size(), 51u);
    EXPECT_EQ(EffectCharacteristicCategories.at("Styles").size(), 27u);

    const StringList instrumentCharacteristics = InstrumentCharacteristicCategories.at("Characteristics");
    EXPECT_EQ(instrumentCharacteristics[2], " Ad Libs");
    EXPECT_TRUE(ListContains(instrumentCharacteristics, " Ad Libs"));
    EXPECT_FALSE(ListContains(instrumentCharacteristics, "Ad Libs"));
    EXPECT_EQ(instrumentCharacteristics.back(), "Wah");

    const StringList instrumentGenres = InstrumentCharacteristicCategories.at("Genres");
    const StringList effectGenres = EffectCharacteristicCategories.at("Genres");
    EXPECT_TRUE(ListContains(instrumentGenres, "Dub/Reggae"));
    EXPECT_FALSE(ListContains(instrumentGenres, "Dub / Reggae"));
    EXPECT_TRUE(ListContains(effectGenres, "Dub / Reggae"));
    EXPECT_FALSE(ListContains(effectGenres, "Dub/Reggae"));
    for (std::string_view genre : {"Hip Hop / Trap", "Jazz / Blues", "Soul / R&B", "Neo-Classical"}) {
        EXPECT_TRUE(ListContains(effectGenres, genre)) << genre;
        EXPECT_FALSE(ListContains(instrumentGenres, genre)) << genre;
    }
    EXPECT_TRUE(ListContains(instrumentGenres, "Latin"));
    EXPECT_FALSE(ListContains(effectGenres, "Latin"));
    // Three pairs stand the other way round.
    EXPECT_EQ(instrumentGenres[11], "Disco");
    EXPECT_EQ(instrumentGenres[12], "Detroit");
    EXPECT_EQ(effectGenres[11], "Detroit");
    EXPECT_EQ(effectGenres[12], "Disco");
    EXPECT_EQ(instrumentGenres[30], "Industrial");
    EXPECT_EQ(instrumentGenres[31], "Indie Dance");
    EXPECT_EQ(effectGenres[30], "Indie Dance");
    EXPECT_EQ(effectGenres[31], "Industrial");
    EXPECT_EQ(instrumentGenres[42], "Soundtrack");
    EXPECT_EQ(instrumentGenres[43], "Soul/R&B");
    EXPECT_EQ(effectGenres[42], "Soul / R&B");
    EXPECT_EQ(effectGenres[43], "Soundtrack");

    EXPECT_EQ(EffectCharacteristicCategories.at("Styles").front(), "Airy");
    EXPECT_EQ(EffectCharacteristicCategories.at("Styles").back(), "Wide");
}

TEST(PresetClassification, LegacyCharacteristics)
{
    ASSERT_EQ(LegacyCharacteristics.size(), 23u);
    EXPECT_EQ(LegacyCharacteristics.front(), "Vintage Factory");
    EXPECT_EQ(LegacyCharacteristics[11], "FM");
    EXPECT_EQ(LegacyCharacteristics.back(), "Multi/Split");
}

TEST(PresetClassification, FactoryPacks)
{
    EXPECT_EQ(FactoryPackName, "Factory");
    EXPECT_EQ(VintageFactoryPackName, "Vintage Factory");
    EXPECT_EQ(ToVector(FactoryPacks), (std::vector<std::string_view>{"Factory", "Vintage Factory"}));
    EXPECT_EQ(ToVector(EffectFactoryPacks),
              (std::vector<std::string_view>{"Factory", "Mono", "Stereo", "MonoToStereo"}));
    EXPECT_EQ(ToVector(ChromavoxFactoryPacks),
              (std::vector<std::string_view>{"Factory", "Vintage Factory", "Chromavox 2.0", "Chromavox 3.0",
                                             "Chromavox 3.5", "Chromavox 4.0", "Chromavox 5.0"}));
    EXPECT_EQ(ToVector(TessavaneFactoryPacks), (std::vector<std::string_view>{"Factory", "Tessavane 2.0"}));
    EXPECT_EQ(ToVector(QuarvelFactoryPacks),
              (std::vector<std::string_view>{"Factory", "Factory 2.0", "Factory 3.0", "Quarvel 12 Factory",
                                             "Quarvel 12 Factory 2.0"}));
    EXPECT_EQ(ToVector(SonalithFactoryPacks),
              (std::vector<std::string_view>{"Factory", "Vintage Factory", "Chromavox 2.0", "Chromavox 3.0",
                                             "Chromavox 3.5", "Chromavox 4.0", "Tessavane 2.0", "Chromavox 5.0"}));
    // The Tessavane pack is named after instrument 66.
    EXPECT_EQ(std::string(TessavaneFactoryPacks[1]), GetInstrumentName(66) + " 2.0");

    struct Case {
        uint32_t id;
        StringList list;
    };
    const Case cases[] = {
        {22, ChromavoxFactoryPacks}, {66, TessavaneFactoryPacks}, {60, SonalithFactoryPacks},
        {48, QuarvelFactoryPacks},   {20, EffectFactoryPacks},    {100, EffectFactoryPacks},
        {1, FactoryPacks},           {2, FactoryPacks},           {0, FactoryPacks},
        {102, FactoryPacks},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetFactoryPacks(c.id).data(), c.list.data()) << c.id;
}

TEST(PresetClassification, TablesByKind)
{
    EXPECT_EQ(&GetTypeSubtypes(20), &EffectTypeSubtypes);
    EXPECT_EQ(&GetTypeSubtypes(48), &InstrumentTypeSubtypes);
    EXPECT_EQ(&GetTypeSubtypes(102), &InstrumentTypeSubtypes);
    EXPECT_EQ(&GetCharacteristicCategories(99), &EffectCharacteristicCategories);
    EXPECT_EQ(&GetCharacteristicCategories(22), &InstrumentCharacteristicCategories);
}

TEST(PresetClassificationRenames, Tables)
{
    ASSERT_EQ(TypeRenames.size(), 6u);
    EXPECT_EQ(TypeRenames.at("Percussive"), "Drums");
    EXPECT_EQ(TypeRenames.at("Percussion"), "Drums");
    EXPECT_EQ(TypeRenames.at("Brass"), "Brass & Winds");
    EXPECT_EQ(TypeRenames.at("Synth Lead"), "Lead");
    EXPECT_EQ(TypeRenames.at("SFX"), "Sound Effects");
    EXPECT_EQ(TypeRenames.at("Guitar"), "Keys");
    // Every renamed type is a current instrument type.
    for (const auto& [oldType, newType] : TypeRenames)
        EXPECT_TRUE(InstrumentTypeSubtypes.contains(newType)) << newType;

    ASSERT_EQ(SubtypeRenamesByType.size(), 2u);
    const auto& piano = SubtypeRenamesByType.at("Piano");
    EXPECT_EQ(piano.size(), 4u);
    EXPECT_EQ(piano.at("Grand Piano"), "Acoustic Grand");
    EXPECT_EQ(piano.at("Upright Piano"), "Acoustic Upright");
    EXPECT_EQ(piano.at("Cinematic Piano"), "Hybrid");
    EXPECT_EQ(piano.at("Creative Piano"), "Hybrid");
    const auto& brass = SubtypeRenamesByType.at("Brass & Winds");
    EXPECT_EQ(brass.size(), 5u);
    EXPECT_EQ(brass.at("Orchestral Brass"), "Brass Acoustic");
    EXPECT_EQ(brass.at("Creative Brass"), "Brass Hybrid");
    EXPECT_EQ(brass.at("Wind Ensemble"), "Winds Hybrid");
    EXPECT_EQ(brass.at("Woodwind"), "Winds Acoustic");
    EXPECT_EQ(brass.at("Synth Brass"), "Brass Synth");
    for (const auto& [type, renames] : SubtypeRenamesByType) {
        for (const auto& [oldSubtype, newSubtype] : renames)
            EXPECT_TRUE(ListContains(InstrumentTypeSubtypes.at(type), newSubtype)) << newSubtype;
    }

    ASSERT_EQ(CharacteristicRenames.size(), 14u);
    EXPECT_EQ(CharacteristicRenames.at("Soundscapes"), "Soundscape");
    EXPECT_EQ(CharacteristicRenames.at("Sequence"), "Sequence/Loop");
    EXPECT_EQ(CharacteristicRenames.at("Overdrive"), "Distorted");
    EXPECT_EQ(CharacteristicRenames.at("Pop/Rock"), "Pop");
    EXPECT_EQ(CharacteristicRenames.at("Hip Hop / Trap"), "Hip Hop/Trap");
    for (const char* dropped : {"Aggressive", "Arpeggio", "Kick", "Synth Choir", "Woodwind", "Initial", "Long",
                                "Phase", "Quiet"}) {
        EXPECT_EQ(CharacteristicRenames.at(dropped), "") << dropped;
    }
}
