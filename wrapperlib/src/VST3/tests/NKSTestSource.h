#pragma once
// A controller's parameter list for the NKS tests: parameters added by hand and
// the Pellix 3 knob assignments as a table.
#include "wrapperlib/src/VST3/INKSParameterSource.h"

#include <map>
#include <utility>

namespace Velbrin::WrapperLib::Testing {

class NKSTestSource : public INKSParameterSource {
public:
    NKSParameterInfo& Add(std::int32_t index, std::string name, std::string section = {}, std::string group = {})
    {
        NKSParameterInfo info;
        info.mIndex = index;
        info.mName = std::move(name);
        info.mSection = std::move(section);
        info.mGroup = std::move(group);
        info.mVisibilityFlags = 1;
        mParameters.push_back(info);
        return mParameters.back();
    }

    void Assign(std::int32_t controlChange, std::int32_t index) { mPellix3[controlChange] = index; }

    std::vector<NKSParameterInfo> GetSlot0Parameters() const override { return mParameters; }

    std::optional<NKSParameterInfo> FindControllerAssignment(std::string_view controllerName, std::int32_t controlChange,
                                                             std::int32_t channel) const override
    {
        mAskedController = std::string(controllerName);
        if (controllerName != "Pellix 3" || channel != 0)
            return std::nullopt;
        const auto found = mPellix3.find(controlChange);
        if (found == mPellix3.end())
            return std::nullopt;
        for (const auto& parameter : mParameters) {
            if (parameter.mIndex == found->second)
                return parameter;
        }
        return std::nullopt;
    }

    std::string GetSlot0CatalogueName() const override { return mCatalogueName; }

    std::vector<NKSParameterInfo> mParameters;
    std::map<std::int32_t, std::int32_t> mPellix3;
    std::string mCatalogueName = "Quarvel";
    mutable std::string mAskedController;
};

} // namespace Velbrin::WrapperLib::Testing
