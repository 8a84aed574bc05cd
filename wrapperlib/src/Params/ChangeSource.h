#pragma once
// Change sources: the number every parameter change carries to say who made it. The
// numbers below 12 are the controller's own; from 12 up, one per widget binding.
#include <cstdint>

namespace Velbrin::WrapperLib::ChangeSource {

inline constexpr std::int32_t kHost = 0;              // the host's setParamNormalized
inline constexpr std::int32_t kSilent = 1;            // stored without notification
inline constexpr std::int32_t kProgrammatic = 2;      // the plug-in's own changes
inline constexpr std::int32_t kEngine = 3;            // values coming back from the engine
inline constexpr std::int32_t kPresetLoad = 4;        // written by a preset load
inline constexpr std::int32_t kMidiController = 5;    // a MIDI controller assignment
inline constexpr std::int32_t kTransient = 6;         // notified without being stored
inline constexpr std::int32_t kOther = 7;             // other callers, recorded and notified
inline constexpr std::int32_t kPresetLoadingMarker = 8;
inline constexpr std::int32_t kMappingManager = 9;
inline constexpr std::int32_t kHostReportedEdit = 10; // one edit bracketed for the host
inline constexpr std::int32_t kRpn = 11;              // an assembled RPN / NRPN message
inline constexpr std::int32_t kFirstGui = 12;         // the first number handed to a widget binding

} // namespace Velbrin::WrapperLib::ChangeSource
