#include "wrapperlib/src/VST3/SlotData.h"

#include <utility>

namespace Velbrin::WrapperLib {

void SlotData::ResetParameters()
{
    mInternalParameters.clear();
    mVstParameters.clear();
    mLimiter.reset();
    mInstrumentKey = 0;
    mName.clear();
}

void SlotData::ReleaseOwnedObjects()
{
    mActions.clear();
    mLocks.clear();
    mSamplesManager.reset();
    mEngineCache.reset();
}

namespace {

// Reaches the container's storage through the class that may name it.
struct ContainerAccess : Steinberg::Vst::ParameterContainer {
    static void Swap(Steinberg::Vst::ParameterContainer& first, Steinberg::Vst::ParameterContainer& second)
    {
        auto params = &ContainerAccess::params;
        auto index = &ContainerAccess::id2index;
        std::swap(first.*params, second.*params);
        std::swap(first.*index, second.*index);
    }
};

} // namespace

void SwapParameterContainers(Steinberg::Vst::ParameterContainer& first, Steinberg::Vst::ParameterContainer& second)
{
    ContainerAccess::Swap(first, second);
}

} // namespace Velbrin::WrapperLib
