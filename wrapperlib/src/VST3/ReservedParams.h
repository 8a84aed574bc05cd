#pragma once
// The built-in parameters the plug-in reaches by kind instead of by name: four
// per-slot tables (reserved internal, reserved host-visible, further internal and
// the optional VST3 controller helpers), their names, and how a slot's rows are
// filled from its instrument's descriptors.
#include "wrapperlib/src/VST3/IParametersModifier.h"

#include <array>
#include <cstdint>
#include <string>

namespace Velbrin::WrapperLib::ReservedParams {

// Table of 22 reserved internal parameters (mThird of a slot's row).
enum Internal : int {
    kMapped0 = 0,
    kHWMapped0,
    kMidiAssign,
    kCurrentParamIdSelectedForMidiCCAssignment,
    kParamIdMidiAssignmentChanged,
    kMidiChannel,
    kCpu,
    kMidiController,
    kMidiControllerName,
    kHardwareDisplay,
    kPreviewMode,
    kHardwareFilterMode,
    kHardwareFilterDisplay,
    kMidiTakeOverMode,
    kGuiVisible,
    kPluginHostType,
    kPolyLimiter,
    kPolyBudget,
    kPolyMaxAllowedCPU,
    kHardwareMappingChanged,
    kEnableAccessibility,
    kWarnSafetyClip,
    kInternalCount
};

// Table of 34 reserved host-visible parameters (mSecond).
enum Vst : int {
    kMpePitchBend0 = 0,
    kMpeAftertouch0,
    kMpeBrightness0,
    kProgramChange0,
    kSelectPresetTimeout,
    kBrowsePreset,
    kValidatePreset,
    kBrowseFilter,
    kValidateFilter,
    kSelectMultiFilter,
    kClearFilters,
    kActiveFilterPreset,
    kActiveFilterCategory,
    kBrowseBack,
    kSendValuesToMIDIController,
    kPreviousPreset,
    kNextPreset,
    kHWControllerShift,
    kOctMinus,
    kOctPlus,
    kSelectBorvikMk2Filter,
    kMpeGlobalBrightness,
    kHardwareSaveControl,
    kHardwareUndoControl,
    kHardwareRedoControl,
    kHardwareDisplayControl1, // to 8: 25 to 32
    kHardwareBackControl = 33,
    kVstCount
};

// Table of 67 further internal parameters (mFirst); only the kinds used by name here.
enum Extra : int {
    kKeyboardNote1 = 0,
    kNoteColor1 = 1,
    kSlotActive1 = 2,
    kControllerTabSelect1 = 3,
    kPresetLoading = 4,
    kPresetMode = 5,
    kGuiSize = 6,
    kMono = 9,
    kMonoInput = 10,
    kMonoOutput = 11,
    kMapAssignModeOn = 12,
    kMapControllerTab = 13,
    kMacroEdited = 14,
    kMultiCore = 18,
    kMpeEnabled = 44,
    kMpeGlobalChannel = 45,
    kMpeNoteChannelsNb = 46,
    kMpeSlideCC = 47,
    kUrlAudioStreamerPlay = 56,
    kExtraCount = 67
};

// The 14 optional VST3 controller helpers, kept for slot 0 (and found through the
// MIDI preference file for slots 1 and 2).
enum Optional : int {
    kVst3PitchBend = 0,
    kVst3AfterTouch,
    kVst3CtrlSustainOnOff,
    kVst3CtrlSustenutoOnOff,
    kVst3CtrlSoftPedalOnOff,
    kVst3CtrlExpression,
    kVst3CtrlModWheel,
    kVst3CtrlBreath,
    kVst3CtrlAllNotesOff,
    kVst3CtrlAllSoundsOff,
    kVst3CtrlOmniModeOff,
    kVst3CtrlOmniModeOn,
    kVst3CtrlPolyModeOnOff,
    kVst3CtrlPolyModeOn,
    kOptionalCount
};

const std::array<const char*, kInternalCount>& InternalNames();
const std::array<const char*, kVstCount>& VstNames();
const std::array<const char*, kExtraCount>& ExtraNames();
const std::array<const char*, kOptionalCount>& OptionalNames();

// The name of a kind for error texts; "<kind n>" outside the table.
std::string InternalName(int kind);
std::string VstName(int kind);
std::string ExtraName(int kind);

// Fills the slot's row of the table from the instrument's descriptors: each kind
// gets slot x 1,000,000 + the index of its name (an internal index keeps bit 31),
// or -1 when the instrument has no such parameter; the optional helpers are looked
// up for slot 0 only. Key 0 empties the row.
void FillSlotRow(InternalParamIndexTable& table, std::uint32_t slot, std::int32_t instrumentKey);

// Exchanges one slot's rows between the two banks' tables.
void SwapSlotRows(InternalParamIndexTable& first, InternalParamIndexTable& second, std::uint32_t slot);

} // namespace Velbrin::WrapperLib::ReservedParams
