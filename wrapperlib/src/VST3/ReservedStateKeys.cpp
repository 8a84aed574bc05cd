#include "wrapperlib/src/VST3/ReservedStateKeys.h"

#include <array>
#include <utility>

namespace Velbrin::WrapperLib::ReservedStateKeys {

std::string ControllerConfigurationName(std::string_view reportedName)
{
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 11> kTable = {{
        {"Borvik 25", "Borvik"},
        {"Borvik 49", "Borvik"},
        {"Borvik 61", "Borvik"},
        {"Borvik 88", "Borvik"},
        {"Borvik 3", "Borvik mk3"},
        {"Borvik mk3", "Borvik mk3"},
        {"Borvik mkII 88", "Borvik mkII"},
        {"Pellix mkII", "Pellix mkII"},
        {"Pellix MKII", "Pellix mkII"},
        {"Pellix", "Pellix"},
        {"Pellix 3", "Pellix 3"},
    }};
    for (const auto& [reported, configuration] : kTable) {
        if (reported == reportedName)
            return std::string(configuration);
    }
    return std::string(reportedName);
}

} // namespace Velbrin::WrapperLib::ReservedStateKeys
