#include "processor/tests/LoadedProcessorLibrary.h"

#include <dlfcn.h>

#include <utility>

namespace Velbrin::Processor::Testing
{

LoadedProcessorLibrary::LoadedProcessorLibrary(std::string path) : mPath(std::move(path))
{
    mHandle = dlopen(mPath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (mHandle == nullptr)
    {
        const char* error = dlerror();
        mError = error != nullptr ? error : "unknown loader error";
        return;
    }
    dlerror();
    void* symbol = dlsym(mHandle, kGetProcessorFactoryName);
    if (symbol == nullptr)
    {
        const char* error = dlerror();
        mError = error != nullptr ? error : "no factory export";
        dlclose(mHandle);
        mHandle = nullptr;
        return;
    }
    mFactoryFunction = reinterpret_cast<GetProcessorFactoryFunction>(symbol);
}

LoadedProcessorLibrary::~LoadedProcessorLibrary()
{
    Unload();
}

std::unique_ptr<IProcessorFactory> LoadedProcessorLibrary::MakeFactory() const
{
    return std::unique_ptr<IProcessorFactory>(mFactoryFunction != nullptr ? mFactoryFunction() : nullptr);
}

bool LoadedProcessorLibrary::Unload()
{
    if (mHandle == nullptr)
        return true;
    dlclose(mHandle);
    mHandle = nullptr;
    mFactoryFunction = nullptr;
    return !IsResident(mPath);
}

bool LoadedProcessorLibrary::IsResident(const std::string& path)
{
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (handle == nullptr)
        return false;
    dlclose(handle);
    return true;
}

} // namespace Velbrin::Processor::Testing
