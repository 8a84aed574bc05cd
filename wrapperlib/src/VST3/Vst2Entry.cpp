#include "wrapperlib/src/VST3/Vst2Entry.h"

#include "wrapperlib/src/VST3/PluginIds.h"
#include "wrapperlib/src/VST3/Vst2Wrapper.h"

namespace Velbrin::WrapperLib {

Vst2::AEffect* Vst2PluginMain(Vst2::HostCallback hostCallback, FactoryGetter getFactory)
{
    if (hostCallback == nullptr || getFactory == nullptr)
        return nullptr;
    if (hostCallback(nullptr, Vst2::HostOpcode::kVersion, 0, 0, nullptr, 0.0f) == 0)
        return nullptr; // a host too old for this interface
    Steinberg::IPluginFactory* factory = getFactory();
    if (factory == nullptr)
        return nullptr;
    Vst2Wrapper* wrapper =
        Vst2Wrapper::Create(factory, PluginIds::kProcessorClassId, static_cast<std::int32_t>(PluginIds::kVst2UniqueId),
                            hostCallback);
    factory->release();
    return wrapper != nullptr ? wrapper->GetEffect() : nullptr;
}

} // namespace Velbrin::WrapperLib
