#pragma once
// Holder of a shared library loaded at run time: it owns the handle, frees the
// library when destroyed and keeps the system's text of the last failed load.
#include <string>

namespace Velbrin {

class DynamicLibrary {
public:
    DynamicLibrary() = default;
    ~DynamicLibrary();
    DynamicLibrary(DynamicLibrary&& other) noexcept;
    DynamicLibrary& operator=(DynamicLibrary&& other) noexcept;
    DynamicLibrary(const DynamicLibrary&) = delete;
    DynamicLibrary& operator=(const DynamicLibrary&) = delete;

    // Loads a library by absolute path (e.g. beside the module, in the bundle)
    // or by soname ("libsqlite3.so.0", searched by the system's loader). A
    // relative path with a folder ("./x.so", "lib/x.so") is refused: it would
    // load from the working folder. A library held before is freed once the new
    // one is loaded. True when a library is held; on failure the handle is null
    // and GetError holds the reason.
    bool Open(const std::string& path);
    // Frees the library, if any.
    void Close();

    bool IsLoaded() const { return mHandle != nullptr; }
    void* GetHandle() const { return mHandle; }
    // Address of an exported symbol, null when absent or nothing is loaded.
    void* GetSymbol(const char* name) const;
    template <class Function>
    Function GetFunction(const char* name) const
    {
        return reinterpret_cast<Function>(GetSymbol(name));
    }
    // The system's text of the last failed Open, empty until one fails.
    const std::string& GetError() const { return mError; }

private:
    void* mHandle = nullptr;
    std::string mError;
};

} // namespace Velbrin
