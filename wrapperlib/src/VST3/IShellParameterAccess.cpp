#include "wrapperlib/src/VST3/IShellParameterAccess.h"

#include <algorithm>

namespace Velbrin::WrapperLib {

std::optional<double> ItemValue(const std::vector<std::string>& items, std::string_view name)
{
    const auto found = std::find(items.begin(), items.end(), name);
    if (found == items.end())
        return std::nullopt;
    if (items.size() == 1)
        return 0.0;
    return static_cast<double>(found - items.begin()) / static_cast<double>(items.size() - 1);
}

} // namespace Velbrin::WrapperLib
