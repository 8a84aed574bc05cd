#include "tools/qvhost/PluginModule.h"

#include <dlfcn.h>
#include <filesystem>
#include <sys/utsname.h>

namespace Velbrin::QvHost {

namespace fs = std::filesystem;

namespace {

using ModuleEntryFunc = bool (*)(void*);
using ModuleExitFunc = bool (*)();
using GetFactoryFunc = Steinberg::IPluginFactory* (*)();

std::string MachineName()
{
    utsname name{};
    if (uname(&name) == 0)
        return name.machine;
    return "x86_64";
}

} // namespace

PluginModule::~PluginModule()
{
    Unload();
}

std::string PluginModule::SharedObjectPath(const std::string& bundleOrFile)
{
    fs::path path(bundleOrFile);
    // "x.vst3/" and "x.vst3" name the same bundle.
    if (path.filename().empty())
        path = path.parent_path();
    std::error_code error;
    if (!fs::is_directory(path, error) && path.extension() != ".vst3")
        return bundleOrFile;
    return (path / "Contents" / (MachineName() + "-linux") / (path.stem().string() + ".so")).string();
}

bool PluginModule::Load(const std::string& bundleOrFile, std::string& error)
{
    Unload();
    mPath = SharedObjectPath(bundleOrFile);
    std::error_code fsError;
    if (!fs::is_regular_file(mPath, fsError)) {
        error = "no shared object at " + mPath;
        return false;
    }
    // Hosts open modules by their full path: the module finds its folder from it.
    mPath = fs::absolute(fs::path(mPath), fsError).lexically_normal().string();
    mHandle = dlopen(mPath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (mHandle == nullptr) {
        const char* reason = dlerror();
        error = std::string("dlopen failed: ") + (reason != nullptr ? reason : "unknown");
        return false;
    }
    auto entry = reinterpret_cast<ModuleEntryFunc>(dlsym(mHandle, "ModuleEntry"));
    if (entry == nullptr) {
        error = "the module exports no ModuleEntry";
        return false;
    }
    if (!entry(mHandle)) {
        error = "ModuleEntry answered false";
        return false;
    }
    mEntered = true;
    return true;
}

Steinberg::IPluginFactory* PluginModule::GetFactory(std::string& error) const
{
    if (mHandle == nullptr) {
        error = "no module loaded";
        return nullptr;
    }
    auto getFactory = reinterpret_cast<GetFactoryFunc>(dlsym(mHandle, "GetPluginFactory"));
    if (getFactory == nullptr) {
        error = "the module exports no GetPluginFactory";
        return nullptr;
    }
    Steinberg::IPluginFactory* factory = getFactory();
    if (factory == nullptr)
        error = "GetPluginFactory returned null";
    return factory;
}

bool PluginModule::CallBoolExport(const char* name, bool& result) const
{
    if (mHandle == nullptr)
        return false;
    auto function = reinterpret_cast<ModuleExitFunc>(dlsym(mHandle, name));
    if (function == nullptr)
        return false;
    result = function();
    return true;
}

bool PluginModule::Unload()
{
    if (mHandle == nullptr)
        return true;
    bool exitResult = true;
    if (mEntered) {
        auto exitFunc = reinterpret_cast<ModuleExitFunc>(dlsym(mHandle, "ModuleExit"));
        exitResult = exitFunc != nullptr && exitFunc();
        mEntered = false;
    }
    dlclose(mHandle);
    mHandle = nullptr;
    return exitResult;
}

bool PluginModule::IsStillMapped() const
{
    if (mPath.empty())
        return false;
    void* handle = dlopen(mPath.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (handle == nullptr)
        return false;
    dlclose(handle);
    return true;
}

} // namespace Velbrin::QvHost
