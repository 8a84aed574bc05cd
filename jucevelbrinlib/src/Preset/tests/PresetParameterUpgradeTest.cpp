// The parameter step of the version upgrade: per-instrument repairs chosen by slot,
// version text and factory flag, and the renumbering of mapping targets.
#include "jucevelbrinlib/src/Preset/MappingText.h"
#include "jucevelbrinlib/src/Preset/PresetUpgrade.h"

#include "PresetTestSupport.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <stdexcept>

using namespace Velbrin::JuceVelbrinLib;
using Velbrin::JuceVelbrinLib::Test::LogLine;

namespace {

constexpr uint32_t kFlag = 0x80000000u;

std::string Target(uint32_t n)
{
    return MappingNumberText(n);
}

PresetData Preset(int32_t instrument, const std::string& version, bool factory)
{
    PresetData data;
    data.mId.mInstrumentId = instrument;
    data.mId.mVersion = version;
    data.mId.mIsFactory = factory;
    data.mId.mPack = "Bank";
    return data;
}

// The parameters the step leaves, for a factory preset of `instrument` holding `given`.
PresetParameterMap RepairFactory(int32_t instrument, const PresetParameterMap& given, const std::string& pack = "Bank")
{
    PresetData data = Preset(instrument, "9", true);
    data.mId.mPack = pack;
    data.mParameters = given;
    data.UpdateSlotToCurrentVersion(0);
    return data.mParameters;
}

class PresetParameterUpgrade : public Test::PresetLogFixture {};

} // namespace

TEST(PresetVersionText, ComparedAsBytes)
{
    EXPECT_TRUE(VersionAtMost("10.0.0", "2.1.1.B"));
    EXPECT_TRUE(VersionBefore("0.90.1", "0.90.1.B"));
    EXPECT_TRUE(VersionAtMost("0.90.10.B", "0.90.5.B"));
    EXPECT_TRUE(VersionAtMost("2.1.1.B", "2.1.1.B"));
    EXPECT_FALSE(VersionBefore("2.1.1.B", "2.1.1.B"));
    EXPECT_FALSE(VersionAtMost("2.1.1.C", "2.1.1.B"));
    EXPECT_TRUE(VersionAtMost("", "0"));
    // Bytes compare unsigned: a byte above 0x7F is large.
    EXPECT_FALSE(VersionAtMost("\xC3", "z"));
}

TEST(PresetParameterStep, AlgorithmGrid)
{
    const float oneThirtyFirst = std::bit_cast<float>(0x3D042108u);
    ASSERT_EQ(1.0f / 31.0f, oneThirtyFirst);
    const struct {
        float given;
        float expected;
    } cases[] = {
        {0.5f, 16 * oneThirtyFirst},         {0.0f, 0.0f},
        {1.0f, 31 * oneThirtyFirst},         {3 * oneThirtyFirst, 3 * oneThirtyFirst},
        {0.3f, 0.3f},
    };
    for (const auto& c : cases) {
        PresetData data = Preset(25, "", false);
        data.mParameters["Algorithm"] = c.given;
        data.UpdateSlotToCurrentVersion(0);
        EXPECT_EQ(data.mParameters.at("Algorithm"), c.expected) << c.given;
    }
    // In a container the slot's own key is used.
    PresetData container = Preset(60, "", false);
    container.mSlots.resize(1);
    container.mSlots[0].mInstrumentId = 25;
    container.mParameters["_Slot1_Algorithm"] = 0.5f;
    container.UpdateSlotToCurrentVersion(1);
    EXPECT_EQ(container.mParameters.at("_Slot1_Algorithm"), 16 * oneThirtyFirst);
    EXPECT_EQ(container.mParameters.count("Algorithm"), 0u);

    PresetData missing = Preset(25, "", false);
    try {
        missing.UpdateSlotToCurrentVersion(0);
        FAIL() << "no error";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "invalid map<K, T> key");
    }
}

TEST(PresetParameterStep, GainAndVibratoCurve)
{
    auto depth = [](float v) {
        const float linear = v > 0.5f ? (std::exp((2.0f * v - 1.0f) * -3.5f) - 1.0f) * 342.41077f
                                      : (std::exp((1.0f - 2.0f * v) * -3.5f) - 1.0f) * -342.41077f;
        return std::log(332.07083f - linear + 1.0f) * 0.15384616f;
    };
    PresetData old = Preset(51, "0.90.1.B", false);
    old.mParameters = {{"FX1_Compressor_InputGain", 0.1f}, {"FX2_Compressor_InputGain", 0.5f},
                       {"FX3_Compressor_InputGain", 0.9f}, {"Vibrato_Depth", 0.75f}};
    old.UpdateSlotToCurrentVersion(0);
    EXPECT_EQ(old.mParameters.at("FX1_Compressor_InputGain"), 0.0f);
    EXPECT_EQ(old.mParameters.at("FX2_Compressor_InputGain"), 0.5f);
    EXPECT_EQ(old.mParameters.at("FX3_Compressor_InputGain"), 1.0f);
    EXPECT_EQ(old.mParameters.at("Vibrato_Depth"), depth(0.75f));

    // 0.90.10.B sorts before 0.90.5.B: the vibrato curve only.
    PresetData later = Preset(51, "0.90.10.B", false);
    later.mParameters["Vibrato_Depth"] = 0.25f;
    later.UpdateSlotToCurrentVersion(0);
    EXPECT_EQ(later.mParameters, (PresetParameterMap{{"Vibrato_Depth", depth(0.25f)}}));
    EXPECT_NEAR(depth(0.5f), std::log(333.07083f) * 0.15384616f, 1e-6);

    PresetData current = Preset(51, "0.91", false);
    current.UpdateSlotToCurrentVersion(0);
    EXPECT_TRUE(current.mParameters.empty());
}

TEST_F(PresetParameterUpgrade, ContainerMacros)
{
    PresetData data = Preset(60, "4.8.9", false);
    data.mParameters = {{"Macro1", 0.25f}, {"Macro3", 0.75f}};
    data.mStringParameters = {{"Macro2_Name", "Tone"}, {"Macro1_Mapped1", "abcd"}};
    data.UpdateSlotToCurrentVersion(0);
    EXPECT_EQ(data.mParameters, (PresetParameterMap{{"__Macro1", 0.25f}, {"__Macro3", 0.75f}}));
    EXPECT_EQ(data.mStringParameters,
              (PresetStringParameterMap{{"Macro1_Mapped1", "abcd"}, {"__Macro2_Name", "Tone"}}));
    EXPECT_TRUE(TakeLines().empty());

    // 4.90.0 itself is current; a multi that is not two-part loses its slot-0 targets.
    PresetData multi = Preset(60, "4.90.0", false);
    multi.mId.mMode = 1;
    multi.mParameters = {{"Macro1", 0.25f}};
    multi.mStringParameters = {{"Macro1_Mapped1", "abcd"}, {"_Slot1_Macro1_Mapped1", "abcd"}};
    multi.UpdateSlotToCurrentVersion(0);
    EXPECT_EQ(multi.mParameters, (PresetParameterMap{{"Macro1", 0.25f}}));
    EXPECT_EQ(multi.mStringParameters, (PresetStringParameterMap{{"_Slot1_Macro1_Mapped1", "abcd"}}));
    EXPECT_EQ(TakeLines(),
              (std::vector<LogLine>{{"common", "notice", "", "Remove macros on slot 0 on sonalith single preset"}}));

    multi.mStringParameters["Macro1_Mapped1"] = "abcd";
    multi.mId.mInstrumentPart1 = 3;
    multi.mId.mInstrumentPart2 = 4;
    multi.UpdateSlotToCurrentVersion(0);
    EXPECT_EQ(multi.mStringParameters.count("Macro1_Mapped1"), 1u);
}

TEST(PresetParameterStep, FactoryRepairs)
{
    const float fm = 95.0f / 159.0f;
    const struct {
        const char* what;
        int32_t instrument;
        PresetParameterMap given;
        PresetParameterMap expected;
    } cases[] = {
        {"2: first filter input free", 2, {{"IN_FM2_FILTRE1", 0.0f}, {"TRANCHE2U_1", 0.1f}, {"TRANCHE2U_2", 0.1f},
                                           {"TRANCHE2U_3", 0.1f}, {"TRANCHE2U_4", 1.0f}},
         {{"IN_FM2_FILTRE1", fm}, {"AMOUNT_FM2_FILTRE1", 0.5f}, {"TRANCHE2U_1", 0.1f}, {"TRANCHE2U_2", 0.1f},
          {"TRANCHE2U_3", 0.1f}, {"TRANCHE2U_4", 0.5f}}},
        {"2: ring modulation", 2, {{"IN_FM2_FILTRE1", 1.0f}, {"IN_FM3_FILTRE1", 1.0f}, {"IN_FM1_FILTRE1", 1.0f},
                                   {"SELECT_FILTRE1", 1.0f}, {"TRANCHE2U_1", 0.5f}},
         {{"IN_FM2_FILTRE1", 1.0f}, {"IN_FM3_FILTRE1", 1.0f}, {"IN_FM1_FILTRE1", 1.0f}, {"SELECT_FILTRE1", 1.0f},
          {"IN_RM1_FILTRE1", fm}, {"AMOUNT_RES_FILTRE1", 0.5f}, {"TRANCHE2U_1", 0.5f}}},
        {"11: tremolo and vibrato off", 11, {{"Tremolo On/Off", 0.0f}, {"Tremolo Depth", 0.7f}, {"Vibrato On/Off", 1.0f}},
         {{"Tremolo On/Off", 0.0f}, {"Tremolo Depth", 0.0f}, {"Tremolo Rate", 0.0f}, {"Vibrato On/Off", 1.0f}}},
        {"12: resonator", 12, {},
         {{"Resonator Mode", 0.0f}, {"Resonator Cutoff 1", 0.83f}, {"Resonator Cutoff 2", 0.83f},
          {"Resonator Cutoff 3", 0.83f}, {"Resonator Gain 1", 1.0f}, {"Resonator Gain 2", 0.0f},
          {"Resonator Gain 3", 0.0f}}},
        {"13: vibrato", 13, {},
         {{"Vibrato_Amp", 0.0f}, {"Voice1_Osc1_Vibrato", 1.0f}, {"Voice1_Osc2_Vibrato", 1.0f},
          {"Voice1_Filter_Vibrato", 1.0f}}},
        {"15: sustain", 15, {{"Partial Modulation 1", 0.0f}, {"Index Envelope Sustain 1", 0.0f},
                             {"Partial Modulation 2", 0.5f}},
         {{"Partial Modulation 1", 0.0f}, {"Index Envelope Sustain 1", 1.0f}, {"Partial Modulation 2", 0.5f}}},
        {"28: shelves", 28, {},
         {{"Equalizer Low Shelf Active", 1.0f}, {"Equalizer Low Shelf Gain", 0.5f},
          {"Equalizer High Shelf Active", 1.0f}, {"Equalizer High Shelf Gain", 0.5f}}},
        {"38: chorus", 38, {{"Chorus Upper", 0.0f}, {"Organ Chorus Type", 0.4f}},
         {{"Chorus Upper", 0.0f}, {"Organ Chorus Type", 0.0f}}},
        {"48: nothing", 48, {{"A", 0.0f}}, {{"A", 0.0f}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RepairFactory(c.instrument, c.given), c.expected) << c.what;

    // User presets keep their values.
    PresetData user = Preset(28, "9", false);
    user.UpdateSlotToCurrentVersion(0);
    EXPECT_TRUE(user.mParameters.empty());
}

TEST(PresetParameterStep, FactoryModulationSlots)
{
    // 3: the last slot holding the old source moves.
    PresetParameterMap three{{"MODULATION02_INPUT", 12.0f / 15.0f}, {"MODULATION05_INPUT", 12.0f / 15.0f}};
    const auto repaired = RepairFactory(3, three);
    EXPECT_EQ(repaired.at("MODULATION05_INPUT"), 8.0f / 15.0f);
    EXPECT_EQ(repaired.at("MODULATION05_AMOUNT"), 0.5f);
    EXPECT_EQ(repaired.at("MODULATION05_OUTPUT"), 11.0f / 35.0f);
    EXPECT_EQ(repaired.at("MODULATION02_INPUT"), 12.0f / 15.0f);
    // Nothing to move: no slot-0 keys appear.
    EXPECT_EQ(RepairFactory(3, {}).count("MODULATION00_INPUT"), 0u);
    // Already routed: nothing changes.
    PresetParameterMap routed = three;
    routed["MODULATION07_INPUT"] = 8.0f / 15.0f;
    routed["MODULATION07_OUTPUT"] = 11.0f / 35.0f;
    EXPECT_EQ(RepairFactory(3, routed).at("MODULATION05_INPUT"), 12.0f / 15.0f);

    // 8: the first free modulation slot takes the filter.
    PresetParameterMap eight{{"Modulation 1 Source", 0.25f}};
    const auto modulated = RepairFactory(8, eight);
    EXPECT_EQ(modulated.at("Modulation 2 Source"), 1.0f);
    EXPECT_EQ(modulated.at("Modulation 2 Amount"), 0.5f);
    EXPECT_EQ(modulated.at("Modulation 2 Destination"), 8.0f / 26.0f);
    EXPECT_EQ(modulated.at("Modulation 1 Source"), 0.25f);
    EXPECT_EQ(RepairFactory(8, {{"VCO2 Modulation Source", 1.0f}}).count("Modulation 1 Amount"), 0u);
    EXPECT_EQ(RepairFactory(8, {{"VCF Modulation Source", 0.5f}}).count("Modulation 1 Amount"), 0u);

    // 26: every voice without vibrato gets a speed.
    PresetParameterMap voices{{"Voice3_Kelvaro_Voice_VibratoToLevel", 0.2f}};
    const auto vibrato = RepairFactory(26, voices);
    EXPECT_EQ(vibrato.at("Voice1_Kelvaro_Voice_VibratoSpeed"), 0.62f);
    EXPECT_EQ(vibrato.at("Voice10_Kelvaro_Voice_VibratoSpeed"), 0.62f);
    EXPECT_EQ(vibrato.count("Voice3_Kelvaro_Voice_VibratoSpeed"), 0u);

    // 27: the envelope-5 function generator, and the envelopes switched on when none
    // had a destination.
    const auto envelope = RepairFactory(27, {});
    EXPECT_EQ(envelope.at("ModEnvelope_5_FunctionGenerator_Destination"), 30.0f / 84.0f);
    EXPECT_EQ(envelope.at("ModEnvelope_5_FunctionGenerator_LastActivePointIndex"), 0.2f);
    EXPECT_EQ(envelope.at("ModEnvelope_5_FunctionGenerator_PointY2"), 1.0f);
    EXPECT_EQ(envelope.at("Vindrel_ModEnvelopes_OnOff"), 1.0f);
    const auto busy = RepairFactory(27, {{"ModEnvelope_2_FunctionGenerator_Destination", 0.1f}});
    EXPECT_EQ(busy.at("ModEnvelope_5_FunctionGenerator_Mode"), 1.0f);
    EXPECT_EQ(busy.count("Vindrel_ModEnvelopes_OnOff"), 0u);

    // 59: vibrato defaults and the first free pedal from the top.
    const auto pedals = RepairFactory(59, {{"Norvask_Pedal4_ModuleType", 0.2f}});
    EXPECT_EQ(pedals.at("Preamp Vibrato Speed"), 0.5f);
    EXPECT_EQ(pedals.at("Norvask_Pedal3_ModuleType"), 9.0f / 15.0f);
    EXPECT_EQ(pedals.at("Norvask_Pedal3_StereoPan_RateSync"), 0.625f);
    EXPECT_EQ(pedals.at("Norvask_Pedal4_ModuleType"), 0.2f);
    EXPECT_EQ(pedals.count("Norvask_Pedal2_Wet"), 0u);
}

TEST(PresetParameterStep, FactoryKeyboardTranspose)
{
    const float destination = 6.0f / 69.0f;
    // No modulation in use: the first free destination takes the transpose.
    const auto fresh = RepairFactory(36, {{"GroupModulations_Src3_Out0_Amount", 0.8f}});
    EXPECT_EQ(fresh.at("Param2_ModDest"), destination);
    EXPECT_EQ(fresh.at("GroupModulations_Src2_Out1_Amount"), 0.501f);
    EXPECT_EQ(fresh.count("GroupModulations_Src2_Out0_Amount"), 0u);
    // A destination already set gets its amount only when it has none.
    const auto routed = RepairFactory(36, {{"Param3_ModDest", destination}, {"GroupModulations_Src2_Out2_Amount", 0.7f}});
    EXPECT_EQ(routed.at("GroupModulations_Src2_Out2_Amount"), 0.7f);
    EXPECT_EQ(routed.count("GroupModulations_Src2_Out0_Amount"), 0u);
    // The pack "Factory" and a transpose of 1 are left alone.
    EXPECT_EQ(RepairFactory(36, {}, "Factory").count("Param1_ModDest"), 0u);
    EXPECT_EQ(RepairFactory(36, {{"Sequencer_KeyboardTranspose", 1.0f}}).count("Param1_ModDest"), 0u);
    // A sequencer in use stops the repair; a flat sequence resets its amounts first.
    PresetParameterMap sequenced{{"GroupModulations_Src1_Out2_Amount", 0.9f}, {"GroupModulations_StepSeq_StepVal4", 0.1f}};
    EXPECT_EQ(RepairFactory(36, sequenced).count("Param1_ModDest"), 0u);
    PresetParameterMap flat{{"GroupModulations_Src1_Out2_Amount", 0.9f}};
    for (int i = 1; i <= 32; ++i)
        flat["GroupModulations_StepSeq_StepVal" + std::to_string(i)] = 0.5f;
    const auto reset = RepairFactory(36, flat);
    EXPECT_EQ(reset.at("GroupModulations_Src1_Out2_Amount"), 0.5f);
    EXPECT_EQ(reset.at("Param1_ModDest"), destination);
}

TEST(PresetParameterStep, ControllerMappingRebase)
{
    PresetData data = Preset(38, "2.1.1.B", false);
    data.mStringParameters = {{"__Mapped__0", Target(370)},       {"__Mapped__1", Target(400)},
                              {"__Mapped__2", Target(0xFFFFFFFF)}, {"__Mapped__3", Target(369 | kFlag)},
                              {"__Mapped__4", "ab"},              {"__Mapped_5", Target(370)}};
    const PresetData before = data;
    data.UpdateSlotToCurrentVersion(0);
    EXPECT_EQ(data.mStringParameters.at("__Mapped__0"), Target(1 | kFlag));
    for (const char* same : {"__Mapped__1", "__Mapped__2", "__Mapped__3", "__Mapped__4", "__Mapped_5"})
        EXPECT_EQ(data.mStringParameters.at(same), before.mStringParameters.at(same)) << same;

    for (auto [instrument, version] : {std::pair{38, "2.1.1.C"}, std::pair{4, "3.5.1.B"}}) {
        PresetData other = before;
        other.mId.mInstrumentId = instrument;
        other.mId.mVersion = version;
        other.UpdateSlotToCurrentVersion(0);
        EXPECT_EQ(other.mStringParameters, before.mStringParameters) << instrument;
    }
    PresetData factory = before;
    factory.mId.mIsFactory = true;
    factory.UpdateSlotToCurrentVersion(0);
    EXPECT_EQ(factory.mStringParameters, before.mStringParameters);

    PresetData direct;
    direct.mStringParameters = {{"__Mapped__7", Target(1004)}, {"__Mapped__8", Target(1009)}, {"__Mapped__9", Target(1010)}};
    direct.RebaseMappedIndices(1004, 1009);
    EXPECT_EQ(direct.mStringParameters.at("__Mapped__7"), Target(kFlag));
    EXPECT_EQ(direct.mStringParameters.at("__Mapped__8"), Target(5 | kFlag));
    EXPECT_EQ(direct.mStringParameters.at("__Mapped__9"), Target(1010));
}

TEST(PresetParameterStep, MacroTargetRenumbering)
{
    PresetData remap;
    remap.mStringParameters = {{"P_Macro4_Mapped1", Target(11032 | kFlag)}, {"P_Macro4_Mapped2", Target(11032)},
                               {"P_Macro4_Mapped36", Target(11030 | kFlag)}, {"P_Macro4_Mapped37", Target(11030 | kFlag)},
                               {"P_Macro4_Mapped3", Target(0xFFFFFFFF)}, {"P_Macro4_Mapped4", "\x01"}};
    const PresetData before = remap;
    RemapMacroTargets(remap, "P_", "Macro4", {11030, 11031, 11032, 11033}, 20);
    EXPECT_EQ(remap.mStringParameters.at("P_Macro4_Mapped1"), Target(22 | kFlag));
    EXPECT_EQ(remap.mStringParameters.at("P_Macro4_Mapped36"), Target(20 | kFlag));
    for (const char* same : {"P_Macro4_Mapped2", "P_Macro4_Mapped37", "P_Macro4_Mapped3", "P_Macro4_Mapped4"})
        EXPECT_EQ(remap.mStringParameters.at(same), before.mStringParameters.at(same)) << same;

    PresetData shift;
    shift.mStringParameters = {{"Macro2_Mapped1", Target(100)}, {"Macro2_Mapped2", Target(140)},
                               {"Macro2_Mapped3", Target(50)},  {"Macro2_Mapped4", Target(5 | kFlag)},
                               {"Macro2_Mapped5", Target(0xFFFFFFFF)}};
    ShiftMacroTargets(shift, "", "Macro2", {92, 136, 269, 402}, {2, 1, 1, 1});
    EXPECT_EQ(shift.mStringParameters.at("Macro2_Mapped1"), Target(102));
    EXPECT_EQ(shift.mStringParameters.at("Macro2_Mapped2"), Target(143));
    EXPECT_EQ(shift.mStringParameters.at("Macro2_Mapped3"), Target(50));
    EXPECT_EQ(shift.mStringParameters.at("Macro2_Mapped4"), Target((5 | kFlag) + 5));
    EXPECT_EQ(shift.mStringParameters.at("Macro2_Mapped5"), Target(0xFFFFFFFF));
    PresetData uneven = shift;
    ShiftMacroTargets(uneven, "", "Macro2", {1}, {1, 2});
    EXPECT_EQ(uneven.mStringParameters, shift.mStringParameters);
}

TEST(PresetParameterStep, MacroTargetsBySlotInstrumentAndVersion)
{
    PresetData container = Preset(60, "9", false);
    container.mId.mMode = 1;
    container.mSlots.resize(2);
    container.mSlots[0].mInstrumentId = 52;
    container.mSlots[0].mVersion = "1.1.1.B";
    container.mSlots[1].mInstrumentId = 68;
    container.mSlots[1].mVersion = "0.90.0.C";
    container.mStringParameters = {{"_Slot1_Macro1_Mapped1", Target(10579 | kFlag)},
                                   {"_Slot1_Macro4_Mapped2", Target((10453 + 18) | kFlag)},
                                   {"_Slot1_Macro4_Mapped3", Target(10545 | kFlag)},
                                   {"_Slot2_Macro1_Mapped1", Target(100)},
                                   {"Macro1_Mapped1", Target(10579 | kFlag)}};
    container.UpdateSlotToCurrentVersion(1);
    container.UpdateSlotToCurrentVersion(2);
    EXPECT_EQ(container.mStringParameters.at("_Slot1_Macro1_Mapped1"), Target(13 | kFlag));
    EXPECT_EQ(container.mStringParameters.at("_Slot1_Macro4_Mapped2"), Target((22 + 27) | kFlag));
    EXPECT_EQ(container.mStringParameters.at("_Slot1_Macro4_Mapped3"), Target((22 + 101) | kFlag));
    EXPECT_EQ(container.mStringParameters.at("_Slot2_Macro1_Mapped1"), Target(100)); // version too new
    EXPECT_EQ(container.mStringParameters.at("Macro1_Mapped1"), Target(10579 | kFlag));

    PresetData seventyFive = Preset(75, "0.90.1.2234", true);
    seventyFive.mStringParameters = {{"Macro3_Mapped9", Target(91)}};
    seventyFive.UpdateSlotToCurrentVersion(0);
    EXPECT_EQ(seventyFive.mStringParameters.at("Macro3_Mapped9"), Target(96));

    PresetData thirtyFive = Preset(35, "1.4.0.B", false);
    thirtyFive.mStringParameters = {{"Macro3_Mapped1", Target((10448 + 18 * 23) | kFlag)}};
    thirtyFive.UpdateSlotToCurrentVersion(0);
    EXPECT_EQ(thirtyFive.mStringParameters.at("Macro3_Mapped1"), Target((6 + 18 * 23) | kFlag));
}

TEST(PresetParameterStep, EffectDryWet)
{
    const struct {
        const char* version;
        float selector;
        float dryWet;
        float expected;
    } cases[] = {
        {"5.4.2.B", 0.7f, 0.3f, 0.6f}, {"5.4.1.B", 0.7f, 0.8f, 1.0f}, {"5.4.3.B", 0.7f, 0.3f, 0.6f},
        {"5.4.0.B", 0.7f, 0.3f, 0.3f}, {"5.4.4", 0.7f, 0.3f, 0.3f},   {"5.4.2.B", 0.5f, 0.3f, 0.3f},
    };
    for (const auto& c : cases) {
        PresetData data = Preset(60, c.version, false);
        data.mId.mMode = 1;
        data.mId.mInstrumentPart1 = data.mId.mInstrumentPart2 = 3;
        data.mParameters = {{"FX1_SELECTOR", c.selector}, {"FX1_Dry_Wet", c.dryWet}, {"FX2_SELECTOR", c.selector}};
        data.UpdateSlotToCurrentVersion(0);
        EXPECT_EQ(data.mParameters.at("FX1_Dry_Wet"), c.expected) << c.version << " " << c.selector;
        EXPECT_EQ(data.mParameters.count("FX2_Dry_Wet"), 0u);
    }
}

TEST(PresetParameterStep, WholePresetAndSlotsOutOfRange)
{
    PresetData container = Preset(60, "9", false);
    container.mSlots.resize(2);
    container.mSlots[0].mInstrumentId = 25;
    container.mSlots[1].mInstrumentId = 25;
    container.mParameters = {{"_Slot1_Algorithm", 0.5f}, {"_Slot2_Algorithm", 1.0f}};
    EXPECT_TRUE(container.UpdateToCurrentVersion());
    EXPECT_EQ(container.mParameters.at("_Slot1_Algorithm"), 16.0f / 31.0f);
    EXPECT_EQ(container.mParameters.at("_Slot2_Algorithm"), 1.0f);
    for (int32_t slot : {3, -1}) {
        try {
            container.UpdateSlotToCurrentVersion(slot);
            FAIL() << slot;
        } catch (const std::out_of_range& e) {
            EXPECT_STREQ(e.what(), "invalid vector subscript");
        }
    }
}
