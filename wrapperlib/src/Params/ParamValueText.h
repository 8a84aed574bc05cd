#pragma once
// The short value text a controller keyboard shows beside a parameter: the selected
// item's name, or the mapped value with the mapping's precision, optionally with its unit.
#include "wrapperlib/src/Params/ParamValue.h"

#include <cstdint>
#include <string>

namespace Velbrin::WrapperLib {

class IParamManager;
class ParamDescriptor;

std::string FormatParamValueText(const ParamDescriptor& descriptor, const ParamValue& value, bool withUnit);
// The same with the descriptor the manager gives for the id.
std::string FormatParamValueText(const IParamManager& manager, std::uint32_t id, const ParamValue& value,
                                 bool withUnit);

} // namespace Velbrin::WrapperLib
