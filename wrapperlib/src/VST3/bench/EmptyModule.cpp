// A VST3 module with nothing of the plug-in behind its entry points: one component class
// whose instances do nothing. It carries the plug-in module's code as ballast, never run,
// so that it loads like a module of the same size: the yardstick for what loading the
// real plug-in module and starting an instance cost beyond any module of its size.
#include "wrapperlib/src/VST3/BaseController.h"
#include "wrapperlib/src/VST3/PluginEntry.h"
#include "wrapperlib/src/VST3/PluginFactory.h"
#include "wrapperlib/src/VST3/Vst2Entry.h"
#include "wrapperlib/src/VST3/VstModule.h"

#include "pluginterfaces/base/fplatform.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "public.sdk/source/vst/vstcomponent.h"

namespace {

using namespace Steinberg;

constexpr char kEmptyComponentClassId[17] = "QvBenchEmptyComp";

// A component with no buses, no parameters and no state of its own.
class EmptyComponent : public Vst::Component {
public:
    static FUnknown* Create(void*) { return static_cast<Vst::IComponent*>(new EmptyComponent()); }
};

// The module's factory: made on each request, gone with its last reference.
class EmptyFactory : public Velbrin::WrapperLib::PluginFactory {
public:
    EmptyFactory()
        : PluginFactory(PFactoryInfo("Velbrin", "", "", PFactoryInfo::kUnicode))
    {
        RegisterClass(PClassInfo2(kEmptyComponentClassId, PClassInfo::kManyInstances, kVstAudioEffectClass,
                                  "Empty Module", 0, "Instrument", "", "1.0.0", "VST 3.7.5"),
                      &EmptyComponent::Create);
    }
};

// The ballast: what the plug-in module's entry points reach, so that the linker keeps
// the same code from the same archives (and its static constructors run at load).
[[gnu::used]] const void* const kBallast[] = {
    reinterpret_cast<const void*>(&Velbrin::WrapperLib::CreateControllerInstance<Velbrin::WrapperLib::BaseController>),
    reinterpret_cast<const void*>(&Velbrin::WrapperLib::GetPluginFactoryInstance),
    reinterpret_cast<const void*>(&Velbrin::WrapperLib::Vst2PluginMain),
    reinterpret_cast<const void*>(&Velbrin::WrapperLib::VstModule::InitDll),
    reinterpret_cast<const void*>(&Velbrin::WrapperLib::VstModule::ExitDll),
};

} // namespace

extern "C" {

SMTG_EXPORT_SYMBOL IPluginFactory* PLUGIN_API GetPluginFactory()
{
    return new EmptyFactory();
}

SMTG_EXPORT_SYMBOL bool ModuleEntry(void*)
{
    return true;
}

SMTG_EXPORT_SYMBOL bool ModuleExit()
{
    return true;
}

} // extern "C"
