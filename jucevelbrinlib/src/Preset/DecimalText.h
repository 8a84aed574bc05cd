#pragma once
// Decimal integers read from preset texts the way std::stoi reads them (leading blanks,
// a sign, trailing text ignored), failing with the texts the rest of the system logs.
#include <cstdint>
#include <string>

namespace Velbrin::JuceVelbrinLib {

// Throws std::invalid_argument "invalid stoi argument" or std::out_of_range
// "stoi argument out of range".
int32_t ParseDecimalInt(const std::string& text);

} // namespace Velbrin::JuceVelbrinLib
