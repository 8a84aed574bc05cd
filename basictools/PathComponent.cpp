#include "basictools/PathComponent.h"

#include "basictools/CException.h"

#include <string>

namespace Velbrin {

bool IsSafePathComponent(std::string_view name)
{
    if (name.empty() || name.find_first_not_of(". ") == std::string_view::npos)
        return false;
    if (name.size() >= 2 && name[1] == ':') {
        const char drive = name[0];
        if ((drive >= 'A' && drive <= 'Z') || (drive >= 'a' && drive <= 'z'))
            return false;
    }
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F || c == '/' || c == '\\')
            return false;
    }
    return true;
}

void CheckPathComponentName(std::string_view name, std::string_view what)
{
    if (!IsSafePathComponent(name))
        VELBRIN_THROW("Invalid " + std::string(what) + " name: '" + std::string(name) + "'");
}

} // namespace Velbrin
