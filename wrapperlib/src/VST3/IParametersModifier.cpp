#include "wrapperlib/src/VST3/IParametersModifier.h"

namespace Velbrin::WrapperLib {

IParametersModifier::RawValue IParametersModifier::GetParamRawValue(std::uint32_t, bool& modified) const
{
    modified = false;
    return {};
}

IParametersModifier::RawValue IParametersModifier::GetParamRawValue(std::uint32_t) const
{
    return {};
}

} // namespace Velbrin::WrapperLib
