#include "wrapperlib/src/Params/PathComponentName.h"

#include "basictools/CException.h"

namespace Velbrin::WrapperLib {

bool IsValidPathComponentName(std::string_view name)
{
    if (name.empty() || name == "." || name == "..")
        return false;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F || c == '/' || c == '\\')
            return false;
    }
    return true;
}

void CheckPathComponentName(std::string_view name, std::string_view what)
{
    if (!IsValidPathComponentName(name))
        VELBRIN_THROW("Invalid " + std::string(what) + " name: '" + std::string(name) + "'");
}

} // namespace Velbrin::WrapperLib
