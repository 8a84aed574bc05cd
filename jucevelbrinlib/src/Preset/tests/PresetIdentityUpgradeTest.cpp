// The identity step of the version upgrade: type and subtype derived from older fields,
// renamed to the current vocabulary, and characteristics sorted into categories.
#include "jucevelbrinlib/src/Preset/PresetData.h"

#include <gtest/gtest.h>

using namespace Velbrin::JuceVelbrinLib;

namespace {

PresetDataId Legacy(const std::string& type, std::vector<std::string> characteristics, int32_t instrument = 48,
                    bool factory = false)
{
    PresetDataId id;
    id.mName = "Preset";
    id.mInstrumentId = instrument;
    id.mType = type;
    id.mLegacyCharacteristics = std::move(characteristics);
    id.mIsFactory = factory;
    return id;
}

std::pair<std::string, std::string> Upgraded(PresetDataId id)
{
    id.UpdateToCurrentVersion();
    return {id.mTypeV2, id.mSubtypeV2};
}

using TypePair = std::pair<std::string, std::string>;

} // namespace

TEST(PresetIdentityStep, DerivedFromLegacyTypeAndCharacteristics)
{
    const struct {
        const char* what;
        PresetDataId id;
        TypePair expected;
    } cases[] = {
        {"brass with characteristics", Legacy("Brass", {"Dark"}), {"Brass & Winds", "Synth Brass"}},
        {"brass without", Legacy("Brass", {}), {"Brass & Winds", ""}},
        {"bass: first known characteristic", Legacy("Bass", {"Warm", "Short", "Dark"}), {"Bass", "Plucked Bass"}},
        {"bass: none known", Legacy("Bass", {"Warm"}), {"Bass", ""}},
        {"keys funky", Legacy("Keys", {"Dark", "Funky"}), {"Keys", "Plucked Keys"}},
        {"keys", Legacy("Keys", {"Dark"}), {"Keys", "Classic Synth Keys"}},
        {"lead", Legacy("Lead", {"Ensemble"}), {"Lead", "Poly Lead"}},
        {"pad, kept as it is", Legacy("Pad", {"Dark"}), {"Pad", "Ambient Pad"}},
        {"strings", Legacy("Strings", {"Long"}), {"Strings", "Bowed Strings"}},
        {"organ", Legacy("Organ", {"Dark"}), {"Organ", "Synth Organ"}},
        {"sequence noise", Legacy("Sequence", {"Noise"}), {"Sequence", "Noise Sequence"}},
        {"sfx", Legacy("SFX", {"Ambient"}), {"Sound Effects", "Ambient SFX"}},
        {"percussion renamed", Legacy("Percussion", {"Dark"}), {"Drums", ""}},
        {"unknown legacy type", Legacy("Unknown", {"Dark"}), {"Unknown", ""}},
        {"electric piano by id", Legacy("Keys", {"Dark"}, 9), {"Electric Piano", "Classic EP"}},
        {"tinecord by id", Legacy("Keys", {}, 23), {"Electric Piano", "Tinecord"}},
        {"tonewheel by id", Legacy("Organ", {}, 38), {"Organ", "Tonewheel Organ"}},
        {"combo by id", Legacy("Organ", {}, 14), {"Organ", "Combo Organ"}},
        {"piano by id", Legacy("Keys", {"Dark"}, 28), {"Piano", ""}},
        {"effect by id", Legacy("Unknown", {"Dark"}, 43), {"Reverb", "Room"}},
        {"effect chorus", Legacy("Unknown", {}, 61), {"Modulation", "Chorus"}},
        {"other effect: nothing", Legacy("Lead", {"Hard"}, 20), {"Lead", ""}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Upgraded(c.id), c.expected) << c.what;

    PresetDataId arp = Legacy("Sequence", {"Noise"});
    arp.mName = "Big ARP 2";
    EXPECT_EQ(Upgraded(arp), (TypePair{"Sequence", "Arpeggio"}));
}

TEST(PresetIdentityStep, TypesTheVocabularyDoesNotKnow)
{
    // A type set apart from the legacy type and unknown: it becomes the subtype of "Custom".
    PresetDataId odd = Legacy("Unknown", {});
    odd.mTypeV2 = "Weird";
    EXPECT_EQ(Upgraded(odd), (TypePair{"Custom", "Weird"}));
    // A type that is renamed is known.
    PresetDataId renamed = Legacy("Unknown", {});
    renamed.mTypeV2 = "Synth Lead";
    EXPECT_EQ(Upgraded(renamed), (TypePair{"Lead", ""}));
    // An effect type is known only to effect presets.
    PresetDataId reverb = Legacy("Unknown", {});
    reverb.mTypeV2 = "Reverb";
    EXPECT_EQ(Upgraded(reverb), (TypePair{"Custom", "Reverb"}));
    reverb.mInstrumentId = 20;
    EXPECT_EQ(Upgraded(reverb), (TypePair{"Reverb", ""}));
}

TEST(PresetIdentityStep, NoDerivationWithSubtypeOrForTheDefaultPreset)
{
    PresetDataId withSubtype = Legacy("SFX", {"Ambient"});
    withSubtype.mSubtypeV2 = "Mine";
    EXPECT_EQ(Upgraded(withSubtype), (TypePair{"Sound Effects", "Mine"}));

    PresetDataId defaultPreset = Legacy("SFX", {"Ambient"});
    defaultPreset.mName = "Default";
    EXPECT_EQ(Upgraded(defaultPreset), (TypePair{"Sound Effects", ""}));
}

TEST(PresetIdentityStep, FactoryVocabulary)
{
    const struct {
        const char* what;
        std::string type;
        std::string subtype;
        int32_t instrument;
        std::vector<std::string> characteristics;
        TypePair expected;
    } cases[] = {
        {"piano subtype", "Piano", "Grand Piano", 22, {}, {"Piano", "Acoustic Grand"}},
        {"winds of a synthesizer", "Brass & Winds", "Woodwind", 48, {}, {"Brass & Winds", "Winds Synth"}},
        {"brass of a synthesizer", "Brass & Winds", "Orchestral Brass", 48, {}, {"Brass & Winds", "Brass Synth"}},
        {"winds of another instrument", "Brass & Winds", "Woodwind", 22, {}, {"Brass & Winds", "Winds Acoustic"}},
        {"ambient pad", "Pad", "Ambient Pad", 48, {}, {"Pad", "Classic Synth Pad"}},
        {"ambient soundtrack pad", "Pad", "Ambient Pad", 48, {"Soundtrack"}, {"Pad", "Atmosphere"}},
        {"unknown subtype", "Piano", "Other", 22, {}, {"Piano", "Other"}},
    };
    for (const auto& c : cases) {
        PresetDataId id = Legacy(c.type, c.characteristics, c.instrument, true);
        id.mTypeV2 = c.type;
        id.mSubtypeV2 = c.subtype;
        EXPECT_EQ(Upgraded(id), c.expected) << c.what;
    }
    // Derived for a factory preset, the pad subtype is renamed too.
    EXPECT_EQ(Upgraded(Legacy("Pad", {"Dark"}, 48, true)), (TypePair{"Pad", "Classic Synth Pad"}));
    EXPECT_EQ(Upgraded(Legacy("Pad", {"Dark", "Soundtrack"}, 48, true)), (TypePair{"Pad", "Atmosphere"}));
    EXPECT_EQ(Upgraded(Legacy("Pad", {"Soundtrack"}, 48, true)), (TypePair{"Pad", "Evolving Pad"}));
}

TEST(PresetIdentityStep, LegacyCharacteristics)
{
    PresetDataId factory = Legacy("Lead", {"Soft", "Overdrive", "Quiet", "Soft", "Acid", "Sequence"}, 48, true);
    factory.UpdateToCurrentVersion();
    EXPECT_EQ(factory.mLegacyCharacteristics, (std::vector<std::string>{"Acid", "Distorted", "Sequence/Loop", "Soft"}));

    PresetDataId user = Legacy("Lead", {"Soft", "Overdrive", "Quiet", "Soft"});
    user.UpdateToCurrentVersion();
    EXPECT_EQ(user.mLegacyCharacteristics, (std::vector<std::string>{"Soft", "Overdrive", "Quiet", "Soft"}));
    EXPECT_EQ(user.mCharacteristics,
              (CharacteristicsMap{{"Characteristics", {"Overdrive", "Quiet"}}, {"Styles", {"Soft", "Soft"}}}));

    PresetDataId vintage = Legacy("Lead", {"Long", "Long Release", "Vintage Factory"}, 48, true);
    vintage.UpdateToCurrentVersion();
    EXPECT_EQ(vintage.mCharacteristics, (CharacteristicsMap{{"Characteristics", {"Long"}}}));
    EXPECT_EQ(vintage.mLegacyCharacteristics, (std::vector<std::string>{"Long Release", "Vintage Factory"}));
}

TEST(PresetIdentityStep, CharacteristicCategories)
{
    PresetDataId id = Legacy("Lead", {"Dark", "Ambient", "Analog", "Strange", "Dark"});
    id.UpdateToCurrentVersion();
    EXPECT_EQ(id.mCharacteristics, (CharacteristicsMap{{"Characteristics", {"Analog", "Strange"}},
                                                       {"Genres", {"Ambient"}},
                                                       {"Styles", {"Dark", "Dark"}}}));

    // Effects use their own categories and keep "Vintage Factory" and "Long Release".
    PresetDataId effect = Legacy("Unknown", {"Long Release", "Chaotic", "Vintage Factory"}, 43, true);
    effect.UpdateToCurrentVersion();
    EXPECT_EQ(effect.mCharacteristics, (CharacteristicsMap{{"Characteristics", {"Long Release", "Vintage Factory"}},
                                                           {"Styles", {"Chaotic"}}}));

    // A map that has entries is left alone.
    PresetDataId filled = Legacy("Lead", {"Dark"});
    filled.mCharacteristics = {{"Mood", {"Warm"}}};
    filled.UpdateToCurrentVersion();
    EXPECT_EQ(filled.mCharacteristics, (CharacteristicsMap{{"Mood", {"Warm"}}}));
}

TEST(PresetIdentityStep, WholePresetUpgradesEveryIdentity)
{
    PresetData data;
    data.mId = Legacy("SFX", {"Noise"});
    data.mSlots = {Legacy("Brass", {"Dark"}), Legacy("Percussion", {})};
    EXPECT_TRUE(data.UpdateToCurrentVersion());
    EXPECT_EQ(data.mId.mTypeV2, "Sound Effects");
    EXPECT_EQ(data.mId.mSubtypeV2, "Noise");
    EXPECT_EQ(data.mSlots[0].mSubtypeV2, "Synth Brass");
    EXPECT_EQ(data.mSlots[1].mTypeV2, "Drums");
}
