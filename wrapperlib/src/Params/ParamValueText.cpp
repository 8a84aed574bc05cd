#include "wrapperlib/src/Params/ParamValueText.h"

#include "wrapperlib/src/Params/IParamManager.h"
#include "wrapperlib/src/Params/ItemList.h"
#include "wrapperlib/src/Params/ParamDescriptor.h"
#include "wrapperlib/src/Params/ParamNumbers.h"

#include <algorithm>
#include <cmath>

namespace Velbrin::WrapperLib {

std::string FormatParamValueText(const ParamDescriptor& descriptor, const ParamValue& value, bool withUnit)
{
    const std::string unitText = withUnit && !descriptor.mUnit.empty() ? " " + descriptor.mUnit : std::string();
    const float v = value.GetFloat();
    const std::size_t count = descriptor.GetNbItems();
    if (count > 0) {
        const auto n = static_cast<float>(count);
        const float scaled = std::trunc(n * v);
        // NaN and values beyond the list land on its ends.
        const std::size_t index =
            scaled >= n - 1.0f ? count - 1 : scaled > 0.0f ? static_cast<std::size_t>(scaled) : 0;
        return descriptor.mItemList->mTexts[index] + unitText;
    }
    const MappingTools::PotardRange& mapping = descriptor.mMapping;
    return FormatParamValue(mapping.NormalizedToValue(v), mapping.GetPrecision()) + unitText;
}

std::string FormatParamValueText(const IParamManager& manager, std::uint32_t id, const ParamValue& value,
                                 bool withUnit)
{
    return FormatParamValueText(manager.GetParamDescriptor(id), value, withUnit);
}

} // namespace Velbrin::WrapperLib
