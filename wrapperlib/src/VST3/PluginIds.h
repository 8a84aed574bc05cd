#pragma once
// Identity of the plug-in as hosts see it: class ids, names, versions and the
// VST 2 id it replaces. One place for the factory, the compatibility class and tests.
#include <cstdint>

namespace Velbrin::WrapperLib::PluginIds {

// The audio-module class id: these 16 bytes, taken as they stand.
inline constexpr char kProcessorClassId[17] = "bleVVASIQuarProc";

inline constexpr char kProductName[] = "Quarvel Connect";
inline constexpr char kVendor[] = "Velbrin";
inline constexpr char kVersion[] = "3.1.1.1188";
inline constexpr char kSdkVersion[] = "VST 3.7.5";
inline constexpr char kSubCategories[] = "Instrument|Synth";

// The VST 2 unique id "Quar", packed big-endian ('Q' in the most significant byte).
inline constexpr std::uint32_t kVst2UniqueId = (std::uint32_t{'Q'} << 24) | (std::uint32_t{'u'} << 16) |
                                               (std::uint32_t{'a'} << 8) | std::uint32_t{'r'};

} // namespace Velbrin::WrapperLib::PluginIds
