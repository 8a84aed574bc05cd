#include "wrapperlib/src/VST3/VstModule.h"

#include "wrapperlib/src/Params/InstrumentParamDescArray.h"
#include "wrapperlib/src/VelbrinProcessor/ProcessorDescriptors.h"

#include "basictools/MultiThreadLoader.h"
#include "basictools/Resources.h"

#include <atomic>
#include <dlfcn.h>
#include <filesystem>
#include <mutex>
#include <system_error>

namespace Velbrin::WrapperLib {

namespace {

std::atomic<int> gUserCount{0};
std::atomic<void*> gModuleHandle{nullptr};

// The folder is stored while the module's static objects are still being set up:
// built on first use, not in an order the linker chooses.
struct FolderStore {
    std::mutex mutex;
    std::string folder;
};

FolderStore& Folder()
{
    static FolderStore store;
    return store;
}

// The module's own start-up hook: nothing to do in this system.
void InitModule()
{
}

// The last user is gone: no instance of the plug-in remains.
void DeinitModule()
{
    VstModule::ReleaseProcessState();
}

} // namespace

bool VstModule::InitDll()
{
    if (++gUserCount == 1)
        InitModule();
    return true;
}

bool VstModule::ExitDll()
{
    const int count = --gUserCount;
    if (count == 0)
        DeinitModule();
    return count >= 0;
}

void VstModule::ReleaseProcessState()
{
    InstrumentParamDescArray::DestroyInstance();
    ProcessorDescriptors::DestroyInstance();
    // The description was read into the objects just released: the next instance reads it again.
    MultiThreadLoader::ForgetReadFiles();
    CSingleton<Resources>::DestroyInstance();
}

int VstModule::GetUserCount()
{
    return gUserCount.load();
}

void VstModule::SetModuleHandle(void* handle)
{
    gModuleHandle.store(handle);
}

void* VstModule::GetModuleHandle()
{
    return gModuleHandle.load();
}

void VstModule::StoreModuleFolderOf(const void* addressInModule)
{
    Dl_info info{};
    if (dladdr(addressInModule, &info) == 0 || info.dli_fname == nullptr)
        return;
    std::string path = info.dli_fname;
    if (!path.empty() && path.front() != '/') {
        // A relative path is relative to the folder the loader resolved it from: now.
        std::error_code error;
        const std::filesystem::path absolute = std::filesystem::absolute(path, error);
        if (!error)
            path = absolute.lexically_normal().string();
    }
    SetModuleFolder(FolderOfPath(path));
}

std::string VstModule::GetModuleFolder()
{
    FolderStore& store = Folder();
    std::lock_guard lock(store.mutex);
    return store.folder;
}

void VstModule::SetModuleFolder(std::string folder)
{
    FolderStore& store = Folder();
    std::lock_guard lock(store.mutex);
    store.folder = std::move(folder);
}

std::string VstModule::FolderOfPath(std::string_view path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string_view::npos)
        return {};
    return std::string(path.substr(0, slash + 1));
}

} // namespace Velbrin::WrapperLib
