#pragma once

#include "processor/VelbrinProcessorInterface.h"

#include <memory>
#include <string>

namespace Velbrin::Processor::Testing
{

// A processor library opened by path with the system loader and its factory
// export bound, the way the plug-in loads it; closed again on destruction.
class LoadedProcessorLibrary
{
public:
    explicit LoadedProcessorLibrary(std::string path);
    ~LoadedProcessorLibrary();
    LoadedProcessorLibrary(const LoadedProcessorLibrary&) = delete;
    LoadedProcessorLibrary& operator=(const LoadedProcessorLibrary&) = delete;

    bool IsLoaded() const { return mFactoryFunction != nullptr; }
    // The loader's reason when opening or binding failed.
    const std::string& GetError() const { return mError; }
    GetProcessorFactoryFunction GetFactoryFunction() const { return mFactoryFunction; }
    std::unique_ptr<IProcessorFactory> MakeFactory() const;

    // Closes the library; true when the system loader really let it go.
    bool Unload();
    // True while the library at the path is loaded in this process.
    static bool IsResident(const std::string& path);

private:
    std::string mPath;
    void* mHandle = nullptr;
    GetProcessorFactoryFunction mFactoryFunction = nullptr;
    std::string mError;
};

} // namespace Velbrin::Processor::Testing
