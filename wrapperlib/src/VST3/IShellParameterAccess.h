#pragma once
// What the shell's small controller services need of the parameters: slot 0's
// reserved parameters by name, their values, item lists and display mapping, and
// the change path. The base controller implements it over its parameter lists.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Velbrin::WrapperLib {

class IShellParameterAccess {
public:
    using ParamId = std::uint32_t;

    virtual ~IShellParameterAccess() = default;
    // Slot 0's reserved parameter of that name in the active bank; empty when missing.
    virtual std::optional<ParamId> FindReservedParameter(std::string_view name) const = 0;
    // The parameter's current float value.
    virtual double GetParamFloat(ParamId id) const = 0;
    // The parameter's item names (empty when it has none).
    virtual std::vector<std::string> GetItemNames(ParamId id) const = 0;
    // A displayed value turned into the normalised value through the parameter's
    // display mapping; empty when it has none.
    virtual std::optional<double> DisplayToNormalized(ParamId id, double displayValue) const = 0;
    // The change path (SetParamValue) with a change source.
    virtual void SetParamValue(std::int32_t changeSource, ParamId id, double value) = 0;
};

// The normalised value of an item parameter at the item's position: i / (n - 1),
// 0 for a single item; empty when the name is not among the items.
std::optional<double> ItemValue(const std::vector<std::string>& items, std::string_view name);

} // namespace Velbrin::WrapperLib
