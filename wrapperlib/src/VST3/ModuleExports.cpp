// The names a VST3 or VST 2 host looks up in the module, and the load-time hook
// that remembers where the module lies. Linked into the plug-in module as an object
// (not from the archive) so that these symbols are kept and exported.
#include "wrapperlib/src/VST3/PluginEntry.h"
#include "wrapperlib/src/VST3/Vst2Entry.h"
#include "wrapperlib/src/VST3/VstModule.h"

#include "pluginterfaces/base/fplatform.h"

using Velbrin::WrapperLib::VstModule;

extern "C" {

SMTG_EXPORT_SYMBOL Steinberg::IPluginFactory* PLUGIN_API GetPluginFactory()
{
    return Velbrin::WrapperLib::GetPluginFactoryInstance(&Velbrin::WrapperLib::CreateProductInstance);
}

SMTG_EXPORT_SYMBOL bool InitDll()
{
    return VstModule::InitDll();
}

SMTG_EXPORT_SYMBOL bool ExitDll()
{
    return VstModule::ExitDll();
}

SMTG_EXPORT_SYMBOL bool ModuleEntry(void* sharedLibraryHandle)
{
    VstModule::SetModuleHandle(sharedLibraryHandle);
    return VstModule::InitDll();
}

SMTG_EXPORT_SYMBOL bool ModuleExit()
{
    return VstModule::ExitDll();
}

// The VST 2 entry: the host's callback in, the effect record (or null) out.
SMTG_EXPORT_SYMBOL Velbrin::WrapperLib::Vst2::AEffect* VSTPluginMain(Velbrin::WrapperLib::Vst2::HostCallback host)
{
    return Velbrin::WrapperLib::Vst2PluginMain(host, &GetPluginFactory);
}

// The same function under the name older VST 2 hosts look for.
SMTG_EXPORT_SYMBOL Velbrin::WrapperLib::Vst2::AEffect* MAIN(Velbrin::WrapperLib::Vst2::HostCallback host)
    __attribute__((alias("VSTPluginMain")));

} // extern "C"

namespace {

// Runs when the module is loaded into a process: the module's folder is known
// before any host call.
__attribute__((constructor)) void OnModuleLoaded()
{
    VstModule::StoreModuleFolderOf(reinterpret_cast<const void*>(&OnModuleLoaded));
}

// Runs when the module is unloaded, before its static objects are destroyed: a VST 2
// host never calls ModuleExit, so the shared state is freed here (nothing is left
// when ModuleExit already did it).
__attribute__((destructor)) void OnModuleUnloaded()
{
    VstModule::ReleaseProcessState();
}

} // namespace
