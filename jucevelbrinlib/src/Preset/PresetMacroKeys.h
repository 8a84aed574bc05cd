#pragma once
// The keys under which a preset keeps its four macros (value, name, up to 36 mappings
// with their ranges and 32-point curves) and its hardware-mapping and mapping-entry
// texts, all behind the key prefix of a slot.
#include <array>
#include <cstdint>
#include <string>

namespace Velbrin::JuceVelbrinLib::MacroKeys {

inline constexpr uint32_t kMacroCount = 4;
inline constexpr uint32_t kMappingsPerMacro = 36;
inline constexpr uint32_t kCurvePointsPerMapping = 32;
inline constexpr uint32_t kHardwareMappingCount = 20;

// The per-mapping float values, each followed by the mapping number.
inline constexpr std::array<const char*, 5> kMappingValueNames{"_Amount", "_MinValue", "_MaxValue", "_BaseValue",
                                                               "_TotalValue"};
// Default names of macros 1 to 4.
inline constexpr std::array<const char*, kMacroCount> kDefaultMacroNames{"Brightness", "Timbre", "Time", "Movement"};

// Macro numbers m are 1 to 4, mapping numbers i 1 to 36, curve points j 1 to 32.
// "P__Macro<m>": the macro's value (float).
std::string Value(const std::string& prefix, uint32_t m);
// "P__Macro<m>_Name": its display name (text).
std::string Name(const std::string& prefix, uint32_t m);
// "PMacro<m>": the stem of the per-mapping keys ("Macro1" for the version upgrade).
std::string Stem(const std::string& prefix, uint32_t m);
// "PMacro<m>_Mapped<i>": the target of mapping i (text holding a 4-byte number).
std::string Mapped(const std::string& prefix, uint32_t m, uint32_t i);
// "PMacro<m><valueName><i>", valueName one of kMappingValueNames.
std::string MappingValue(const std::string& prefix, uint32_t m, const char* valueName, uint32_t i);
// "PMacro<m>_Env<i>_LastActivePointIndex".
std::string LastActivePoint(const std::string& prefix, uint32_t m, uint32_t i);
// "PMacro<m>_Env<i>_PointX<j>" and "..._PointY<j>".
std::string PointX(const std::string& prefix, uint32_t m, uint32_t i, uint32_t j);
std::string PointY(const std::string& prefix, uint32_t m, uint32_t i, uint32_t j);
// "P__HW_Mapped__<k>" and "P__Mapped__<k>", k 0 to 19.
std::string HardwareMapping(const std::string& prefix, uint32_t k);
std::string MappingEntry(const std::string& prefix, uint32_t k);

} // namespace Velbrin::JuceVelbrinLib::MacroKeys
