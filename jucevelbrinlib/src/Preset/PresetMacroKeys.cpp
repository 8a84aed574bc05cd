#include "jucevelbrinlib/src/Preset/PresetMacroKeys.h"

namespace Velbrin::JuceVelbrinLib::MacroKeys {

namespace {

std::string Envelope(const std::string& prefix, uint32_t m, uint32_t i)
{
    return Stem(prefix, m) + "_Env" + std::to_string(i);
}

} // namespace

std::string Value(const std::string& prefix, uint32_t m)
{
    return prefix + "__Macro" + std::to_string(m);
}

std::string Name(const std::string& prefix, uint32_t m)
{
    return Value(prefix, m) + "_Name";
}

std::string Stem(const std::string& prefix, uint32_t m)
{
    return prefix + "Macro" + std::to_string(m);
}

std::string Mapped(const std::string& prefix, uint32_t m, uint32_t i)
{
    return Stem(prefix, m) + "_Mapped" + std::to_string(i);
}

std::string MappingValue(const std::string& prefix, uint32_t m, const char* valueName, uint32_t i)
{
    return Stem(prefix, m) + valueName + std::to_string(i);
}

std::string LastActivePoint(const std::string& prefix, uint32_t m, uint32_t i)
{
    return Envelope(prefix, m, i) + "_LastActivePointIndex";
}

std::string PointX(const std::string& prefix, uint32_t m, uint32_t i, uint32_t j)
{
    return Envelope(prefix, m, i) + "_PointX" + std::to_string(j);
}

std::string PointY(const std::string& prefix, uint32_t m, uint32_t i, uint32_t j)
{
    return Envelope(prefix, m, i) + "_PointY" + std::to_string(j);
}

std::string HardwareMapping(const std::string& prefix, uint32_t k)
{
    return prefix + "__HW_Mapped__" + std::to_string(k);
}

std::string MappingEntry(const std::string& prefix, uint32_t k)
{
    return prefix + "__Mapped__" + std::to_string(k);
}

} // namespace Velbrin::JuceVelbrinLib::MacroKeys
