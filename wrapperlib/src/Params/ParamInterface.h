#pragma once
// What the rest of the system sees of a parameter: its value, names, id, default and items.
#include "wrapperlib/src/Params/ParamValue.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace Velbrin::WrapperLib {

class ParamInterface {
public:
    virtual ~ParamInterface() = default;

    virtual const ParamValue& GetValue() const = 0;
    virtual const std::string& GetDisplayName() const = 0;
    virtual std::uint32_t GetId() const = 0;
    virtual float GetDefaultValue() const = 0;
    // The parameter has an item list.
    virtual bool IsDiscrete() const = 0;
    // Items of its item list; 0 for a continuous parameter.
    virtual std::size_t GetNbItems() const = 0;

    // The controller-side names of the same queries.
    const std::string& GetName() const { return GetDisplayName(); }
    bool IsList() const { return IsDiscrete(); }

protected:
    ParamInterface() = default;
    ParamInterface(const ParamInterface&) = default;
    ParamInterface& operator=(const ParamInterface&) = default;
};

} // namespace Velbrin::WrapperLib
