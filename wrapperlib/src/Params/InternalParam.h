#pragma once
// A parameter the host never sees (internal state, data blocks, helpers of the plug-in):
// its value is the stored one.
#include "wrapperlib/src/Params/BaseParameter.h"

namespace Velbrin::WrapperLib {

class InternalParam : public BaseParameter {
public:
    using BaseParameter::BaseParameter;

    const ParamValue& GetValue() const override { return mValue; }
    void OnValueSet(const ParamValue&, int) override {}
};

} // namespace Velbrin::WrapperLib
