#pragma once
// Classifies the host program from its file name and path into a host type,
// which the view, the controller's start-up, the state and the keyboard handling
// use to work around hosts.
#include <cstdint>
#include <string>
#include <string_view>

namespace Velbrin::WrapperLib {

namespace HostType {
inline constexpr std::int32_t kUnknown = 0;
inline constexpr std::int32_t kAbletonLive6 = 1;
inline constexpr std::int32_t kAbletonLive7 = 2;
inline constexpr std::int32_t kAbletonLive8 = 3;
inline constexpr std::int32_t kAbletonLive = 4;
inline constexpr std::int32_t kAdobeAudition = 5;
inline constexpr std::int32_t kAdobePremiere = 6;
inline constexpr std::int32_t kAppleLogic = 7;
inline constexpr std::int32_t kArdour = 8;
inline constexpr std::int32_t kStandaloneVelbrin = 9;
inline constexpr std::int32_t kBitwig = 10;
inline constexpr std::int32_t kSonar8 = 11;
inline constexpr std::int32_t kSonar = 12;
inline constexpr std::int32_t kProTools = 13;
inline constexpr std::int32_t kDigitalPerformer = 14;
inline constexpr std::int32_t kFruityLoops = 15;
inline constexpr std::int32_t kGarageBand = 16;
inline constexpr std::int32_t kSamplitude = 17;
inline constexpr std::int32_t kMainStage = 18;
inline constexpr std::int32_t kPyramix = 19;
inline constexpr std::int32_t kMuseReceptor = 20;
inline constexpr std::int32_t kReaper = 21;
inline constexpr std::int32_t kCubase4 = 22;
inline constexpr std::int32_t kCubase5 = 23;
inline constexpr std::int32_t kCubase5Bridged = 24;
inline constexpr std::int32_t kCubase6 = 25;
inline constexpr std::int32_t kCubase7 = 26;
inline constexpr std::int32_t kCubase = 27;
inline constexpr std::int32_t kNuendo3 = 28;
inline constexpr std::int32_t kNuendo4 = 29;
inline constexpr std::int32_t kNuendo5 = 30;
inline constexpr std::int32_t kNuendo = 31;
inline constexpr std::int32_t kWavelab5 = 32;
inline constexpr std::int32_t kWavelab6 = 33;
inline constexpr std::int32_t kWavelab7 = 34;
inline constexpr std::int32_t kWavelab8 = 35;
inline constexpr std::int32_t kWavelab = 36;
inline constexpr std::int32_t kTestHost = 37;
inline constexpr std::int32_t kStudioOne = 38;
inline constexpr std::int32_t kTracktion3 = 39;
inline constexpr std::int32_t kTracktion = 40;
inline constexpr std::int32_t kWaveBurner = 41;
inline constexpr std::int32_t kVBVSTScanner = 42;
inline constexpr std::int32_t kMixbus = 43;
inline constexpr std::int32_t kReason = 44;
inline constexpr std::int32_t kKompleteKontrol = 45;
inline constexpr std::int32_t kMaschine = 46;
inline constexpr std::int32_t kWaveform = 47;
inline constexpr std::int32_t kLast = kWaveform;
} // namespace HostType

// The type of the running host program (detected on every call).
std::int32_t DetectHostType();
// The type of a host program at that full path; the file name is its last component.
std::int32_t DetectHostTypeFromPath(std::string_view fullPath);

// The name of a known type; for 0 (and any unknown number) the host program's file name.
std::string GetHostTypeName(std::int32_t type);

// Types 1 to 4.
bool IsAbletonLiveHost(std::int32_t type);

} // namespace Velbrin::WrapperLib
