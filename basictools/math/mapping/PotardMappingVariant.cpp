#include "basictools/math/mapping/PotardMappingVariant.h"

#include "basictools/CException.h"

namespace Velbrin::MappingTools {

PotardMappingVariant::PotardMappingVariant(const IPotardMappingCustom* custom)
    : mStorage(std::in_place_type<const IPotardMappingCustom*>, custom)
{
    if (custom == nullptr)
        VELBRIN_THROW("Custom potard mapping is null.");
}

const IPotardMapping& PotardMappingVariant::Get() const
{
    return std::visit(
        [](const auto& held) -> const IPotardMapping& {
            if constexpr (std::is_pointer_v<std::decay_t<decltype(held)>>)
                return *held;
            else
                return held;
        },
        mStorage);
}

const IPotardMappingCustom* PotardMappingVariant::GetCustom() const
{
    const auto* custom = std::get_if<const IPotardMappingCustom*>(&mStorage);
    return custom != nullptr ? *custom : nullptr;
}

} // namespace Velbrin::MappingTools
