#include "wrapperlib/src/Params/BlockContext.h"

namespace Velbrin::WrapperLib {

std::string JoinPrefix(const std::string& prefix, bool separate, char separator, const std::string& text)
{
    if (prefix.empty())
        return text;
    if (text.empty())
        return prefix;
    std::string joined = prefix;
    if (separate)
        joined += separator;
    joined += text;
    return joined;
}

} // namespace Velbrin::WrapperLib
