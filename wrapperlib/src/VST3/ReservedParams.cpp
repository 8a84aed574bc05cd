#include "wrapperlib/src/VST3/ReservedParams.h"

#include "wrapperlib/src/Params/InstrumentParamDescArray.h"
#include "wrapperlib/src/Params/ParamIds.h"

#include <utility>

namespace Velbrin::WrapperLib::ReservedParams {

const std::array<const char*, kInternalCount>& InternalNames()
{
    static constexpr std::array<const char*, kInternalCount> kNames = {
        "__Mapped__0",
        "__HW_Mapped__0",
        "MIDI Assign",
        "CurrentParamIdSelectedForMidiCCAssignment",
        "ParamIdMidiAssignmentChanged",
        "MIDI Channel",
        "CPU",
        "MIDI Controller",
        "MidiControllerName",
        "Hardware Display",
        "Preview Mode",
        "Hardware BorvikMk2 Filter Mode",
        "Hardware BorvikMk2 Filter Display",
        "MIDITakeOverMode",
        "GUI Visible",
        "PluginHostType",
        "PolyLimiter",
        "PolyBudget",
        "PolyMaxAllowedCPU",
        "HardwareMappingChanged",
        "EnableAccessibility",
        "WarnSafetyClip",
    };
    return kNames;
}

const std::array<const char*, kVstCount>& VstNames()
{
    static constexpr std::array<const char*, kVstCount> kNames = {
        "MPE_PitchBend_0",
        "MPE_Aftertouch_0",
        "MPE_Brightness_0",
        "VST_ProgramChange_0",
        "Select Preset Timeout",
        "Browse Preset",
        "Validate Preset",
        "Browse Filter",
        "Validate Filter",
        "Select Multi Filter",
        "Clear Filters",
        "Active Filter Preset",
        "Active Filter Category",
        "Browse Back",
        "SendValuesToMIDIController",
        "Previous Preset",
        "Next Preset",
        "HW Controller Shift",
        "Oct Minus",
        "Oct Plus",
        "Select BorvikMk2 Filter",
        "MPE_GlobalBrightness",
        "HardwareSaveControl",
        "HardwareUndoControl",
        "HardwareRedoControl",
        "HardwareDisplayControl1",
        "HardwareDisplayControl2",
        "HardwareDisplayControl3",
        "HardwareDisplayControl4",
        "HardwareDisplayControl5",
        "HardwareDisplayControl6",
        "HardwareDisplayControl7",
        "HardwareDisplayControl8",
        "HardwareBackControl",
    };
    return kNames;
}

const std::array<const char*, kExtraCount>& ExtraNames()
{
    static constexpr std::array<const char*, kExtraCount> kNames = {
        "KeyboardNote1",
        "NoteColor1",
        "SlotActive1",
        "ControllerTabSelect1",
        "PresetLoading",
        "PresetMode",
        "GUI Size",
        "Anti-aliasing",
        "FrameLimiter",
        "Mono",
        "MonoInput",
        "MonoOutput",
        "MapAssignModeOn",
        "MapControllerTab",
        "Macro Edited",
        "CurrentMapAssignTargetParamId",
        "MacroAssignedParamIdChanged",
        "FirstPlayableNote",
        "MultiCore",
        "StandaloneTempo",
        "StandaloneTempoExternalSync",
        "Split Mode",
        "Split Point",
        "Bass On/Off",
        "Grey Keys",
        "Lower Split",
        "Upper Split",
        "MIDI Mode",
        "Piano Model",
        "Slot1_LowNote",
        "Slot1_HighNote",
        "Slot1_MidiChannel",
        "Slot1_Transpose",
        "Slot1_TransposeOctave",
        "Slot2_LowNote",
        "Slot2_HighNote",
        "Slot2_MidiChannel",
        "Slot2_Transpose",
        "Slot2_TransposeOctave",
        "StartPage",
        "SplitPointMode",
        "SplitPointSwap",
        "SplitOnOff",
        "ParamTransferAssignModeOn",
        "MPE_Enabled",
        "MPE_GlobalChannel",
        "MPE_NoteChannelsNb",
        "MPE_SlideCC",
        "MPE_SlideMode",
        "LatencyUpdated",
        "Firmware Update",
        "HardwarePartLEDControl",
        "HardwareDisplayLEDControl1",
        "HardwareDisplayLEDControl2",
        "HardwareDisplayLEDControl3",
        "HardwareDisplayLEDControl4",
        "UrlAudioStreamerPlay",
        "HardwareSaveLEDControl",
        "HardwareUndoLEDControl",
        "HardwareRedoLEDControl",
        "ControlPartShortcuts",
        "HWOctaveMinusLEDColor",
        "HWOctavePlusLEDColor",
        "HWTransposeMinusLEDColor",
        "HWTransposePlusLEDColor",
        "TransposeMinus",
        "TransposePlus",
    };
    return kNames;
}

const std::array<const char*, kOptionalCount>& OptionalNames()
{
    static constexpr std::array<const char*, kOptionalCount> kNames = {
        "VST3_PitchBend",          "VST3_AfterTouch",        "VST3_CtrlSustainOnOff", "VST3_CtrlSustenutoOnOff",
        "VST3_CtrlSoftPedalOnOff", "VST3_CtrlExpression",    "VST3_CtrlModWheel",     "VST3_CtrlBreath",
        "VST3_CtrlAllNotesOff",    "VST3_CtrlAllSoundsOff",  "VST3_CtrlOmniModeOff",  "VST3_CtrlOmniModeOn",
        "VST3_CtrlPolyModeOnOff",  "VST3_CtrlPolyModeOn",
    };
    return kNames;
}

namespace {

template <std::size_t N>
std::string KindName(const std::array<const char*, N>& names, int kind)
{
    if (kind < 0 || static_cast<std::size_t>(kind) >= N)
        return "<kind " + std::to_string(kind) + ">";
    return names[static_cast<std::size_t>(kind)];
}

template <std::size_t N>
void FillIds(std::array<std::uint32_t, N>& ids, const std::array<const char*, N>& names, std::uint32_t slot,
             std::int32_t key)
{
    for (std::size_t kind = 0; kind < N; ++kind) {
        ids[kind] = kNoParamId;
        if (key == kNoInstrumentKey)
            continue;
        if (const std::optional<std::uint32_t> id = FindSlotParamIdByName(key, slot, names[kind]))
            ids[kind] = *id;
    }
}

} // namespace

std::string InternalName(int kind) { return KindName(InternalNames(), kind); }
std::string VstName(int kind) { return KindName(VstNames(), kind); }
std::string ExtraName(int kind) { return KindName(ExtraNames(), kind); }

void FillSlotRow(InternalParamIndexTable& table, std::uint32_t slot, std::int32_t instrumentKey)
{
    if (slot >= InternalParamIndexTable::kSlots)
        return;
    InternalParamIndexTable::Slot& row = table.mSlots[slot];
    FillIds(row.mThird, InternalNames(), slot, instrumentKey);
    FillIds(row.mSecond, VstNames(), slot, instrumentKey);
    FillIds(row.mFirst, ExtraNames(), slot, instrumentKey);
    if (slot != 0)
        return;
    for (std::size_t kind = 0; kind < kOptionalCount; ++kind) {
        row.mOptional[kind].reset();
        if (instrumentKey == kNoInstrumentKey)
            continue;
        if (const std::optional<std::uint32_t> id = FindSlotParamIdByName(instrumentKey, slot, OptionalNames()[kind]))
            row.mOptional[kind] = *id;
    }
}

void SwapSlotRows(InternalParamIndexTable& first, InternalParamIndexTable& second, std::uint32_t slot)
{
    if (slot >= InternalParamIndexTable::kSlots)
        return;
    std::swap(first.mSlots[slot], second.mSlots[slot]);
}

} // namespace Velbrin::WrapperLib::ReservedParams
