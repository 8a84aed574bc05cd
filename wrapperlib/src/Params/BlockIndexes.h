#pragma once
// Block-index references in attribute texts: "IDX_" + a block name stands for the
// instance number that the parameter's name carries after that block name.
#include <string>

namespace Velbrin::WrapperLib {

// With the parameter name Osc2_Wave, "Osc IDX_Osc" becomes "Osc 2" (offset 0) and
// "IDX_Osc" becomes "1" (offset -1). Throws CException for an empty block name, a block
// without a number in the name, or a number that cannot be read.
std::string ReplaceBlockIndexes(const std::string& text, const std::string& paramName, int offset);

} // namespace Velbrin::WrapperLib
