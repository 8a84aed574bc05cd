#pragma once

// Writes the parameter description XML that the plug-in's content loader reads:
// the root with its version, the processor node, the item lists, then the
// host-visible and internal parameter sections.

#include "tools/paramgen/src/Description.h"

#include <string>

namespace Velbrin::ParamGen
{

// The whole document as text; the same description always gives the same bytes.
std::string WriteDescriptionXml(const Description& description);

// Shortest text that reads back as the same number.
std::string FormatNumber(double value);
std::string FormatNumber(float value);

} // namespace Velbrin::ParamGen
