#pragma once
// Slot 0's reserved parameters for the tests of the shell's controller services:
// named parameters with values, items and a display range, and the changes made.
#include "wrapperlib/src/VST3/IShellParameterAccess.h"

#include <map>
#include <stdexcept>

namespace Velbrin::WrapperLib::Testing {

class ShellParametersDouble : public IShellParameterAccess {
public:
    struct Parameter {
        ParamId id;
        double value = 0.0;
        std::vector<std::string> items;
        std::optional<std::pair<double, double>> displayRange; // linear display mapping
    };
    struct Change {
        std::int32_t source;
        std::string name;
        double value;
        bool operator==(const Change&) const = default;
    };

    Parameter& Add(const std::string& name)
    {
        Parameter& parameter = mParameters[name];
        parameter.id = static_cast<ParamId>(0x80000000u | mParameters.size());
        return parameter;
    }

    std::optional<ParamId> FindReservedParameter(std::string_view name) const override
    {
        const auto found = mParameters.find(std::string(name));
        return found != mParameters.end() ? std::optional<ParamId>(found->second.id) : std::nullopt;
    }
    double GetParamFloat(ParamId id) const override { return Find(id).second->value; }
    std::vector<std::string> GetItemNames(ParamId id) const override { return Find(id).second->items; }
    std::optional<double> DisplayToNormalized(ParamId id, double displayValue) const override
    {
        const auto& range = Find(id).second->displayRange;
        if (!range)
            return std::nullopt;
        return (displayValue - range->first) / (range->second - range->first);
    }
    void SetParamValue(std::int32_t changeSource, ParamId id, double value) override
    {
        auto [name, parameter] = Find(id);
        parameter->value = value;
        mChanges.push_back({changeSource, name, value});
    }

    std::map<std::string, Parameter> mParameters;
    std::vector<Change> mChanges;

private:
    std::pair<std::string, Parameter*> Find(ParamId id) const
    {
        for (auto& [name, parameter] : mParameters) {
            if (parameter.id == id)
                return {name, const_cast<Parameter*>(&parameter)};
        }
        throw std::out_of_range("unknown parameter");
    }
};

} // namespace Velbrin::WrapperLib::Testing
