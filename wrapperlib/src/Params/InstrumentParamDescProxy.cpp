#include "wrapperlib/src/Params/InstrumentParamDescProxy.h"

#include "wrapperlib/src/Params/InstrumentParamDescArray.h"

#include "basictools/CLog.h"

namespace Velbrin::WrapperLib {

bool InstrumentParamDescProxy::GetSlotIdFromParamId(std::uint32_t id, int& outSlotId) const
{
    outSlotId = static_cast<int>(GetSlotOfParamId(id));
    if (static_cast<std::uint32_t>(outSlotId) < mSlotNb)
        return true;
    VELBRIN_LOG_VARS("internal", "out of range slot id ", outSlotId, mSlotNb);
    return false;
}

const ParamDescriptor& InstrumentParamDescProxy::GetDescriptor(std::int32_t key, std::uint32_t id) const
{
    const InstrumentParamDesc* descriptors = InstrumentParamDescArray::GetInstance()->Find(key);
    return descriptors ? descriptors->GetDescriptor(id) : mDefaultDescriptor;
}

} // namespace Velbrin::WrapperLib
