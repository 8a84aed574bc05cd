#pragma once

// Writes the tables that other files need beside the description: the NRPN map
// (number, block, parameter) and the instrument's global settings, as a C++
// header for the code and as CSV for the resource files built from them.

#include "tools/paramgen/src/Description.h"

#include <string>

namespace Velbrin::ParamGen
{

std::string WriteNrpnHeader(const Description& description);
std::string WriteNrpnCsv(const Description& description);

} // namespace Velbrin::ParamGen
