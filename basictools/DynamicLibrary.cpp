#include "basictools/DynamicLibrary.h"

#include <dlfcn.h>

#include <utility>

namespace Velbrin {

DynamicLibrary::~DynamicLibrary()
{
    Close();
}

DynamicLibrary::DynamicLibrary(DynamicLibrary&& other) noexcept
    : mHandle(std::exchange(other.mHandle, nullptr))
    , mError(std::move(other.mError))
{
}

DynamicLibrary& DynamicLibrary::operator=(DynamicLibrary&& other) noexcept
{
    if (this != &other) {
        Close();
        mHandle = std::exchange(other.mHandle, nullptr);
        mError = std::move(other.mError);
    }
    return *this;
}

bool DynamicLibrary::Open(const std::string& path)
{
    const bool hasFolder = path.find_first_of("/\\") != std::string::npos;
    if (path.empty() || (hasFolder && path.front() != '/')) {
        Close();
        mError = "refused to load a library by a relative path: '" + path + "'";
        return false;
    }
    dlerror();
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* reason = dlerror();
        mError = reason ? reason : "cannot load '" + path + "'";
    }
    Close();
    mHandle = handle;
    return mHandle != nullptr;
}

void DynamicLibrary::Close()
{
    if (mHandle != nullptr) {
        dlclose(mHandle);
        mHandle = nullptr;
    }
}

void* DynamicLibrary::GetSymbol(const char* name) const
{
    return mHandle ? dlsym(mHandle, name) : nullptr;
}

} // namespace Velbrin
