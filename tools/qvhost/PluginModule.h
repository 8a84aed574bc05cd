#pragma once
// A VST3 plug-in module loaded the way a host loads it: the bundle's shared
// object opened with dlopen, ModuleEntry called, the factory fetched; and undone
// in reverse (ModuleExit, dlclose).
#include "pluginterfaces/base/ipluginbase.h"

#include <string>

namespace Velbrin::QvHost {

class PluginModule {
public:
    PluginModule() = default;
    PluginModule(const PluginModule&) = delete;
    PluginModule& operator=(const PluginModule&) = delete;
    ~PluginModule();

    // The shared object of a bundle (<name>.vst3/Contents/<arch>-linux/<name>.so: a
    // folder, or a path ending in .vst3), else the path itself.
    static std::string SharedObjectPath(const std::string& bundleOrFile);

    // dlopen + ModuleEntry. False with a reason in error.
    bool Load(const std::string& bundleOrFile, std::string& error);
    // The module's factory with one reference for the caller (null on failure).
    Steinberg::IPluginFactory* GetFactory(std::string& error) const;
    // Calls a bool() export (InitDll, ExitDll, ...) when the module has it; false otherwise.
    bool CallBoolExport(const char* name, bool& result) const;
    // ModuleExit + dlclose. Returns ModuleExit's answer (true when there is nothing to unload).
    bool Unload();
    // Whether the shared object is still mapped after Unload.
    bool IsStillMapped() const;

    const std::string& GetSharedObjectPath() const { return mPath; }
    bool IsLoaded() const { return mHandle != nullptr; }

private:
    void* mHandle = nullptr;
    bool mEntered = false;
    std::string mPath;
};

} // namespace Velbrin::QvHost
