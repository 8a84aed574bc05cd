// The names a VST3 host looks up in the module, and the load-time hook that
// remembers where the module lies. Linked into the plug-in module as an object
// (not from the archive) so that these symbols are kept and exported.
#include "wrapperlib/src/VST3/PluginEntry.h"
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

} // extern "C"

namespace {

// Runs when the module is loaded into a process: the module's folder is known
// before any host call.
__attribute__((constructor)) void OnModuleLoaded()
{
    VstModule::StoreModuleFolderOf(reinterpret_cast<const void*>(&OnModuleLoaded));
}

} // namespace
