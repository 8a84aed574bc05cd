#pragma once

#include "processor/VelbrinProcessorInterface.h"

#include <memory>
#include <string>

namespace Velbrin
{
class DynamicLibrary;
}

namespace Velbrin::WrapperLib
{

// The two factories a processor library hands out; either may be null.
struct ProcessorFactories
{
    std::unique_ptr<Processor::IProcessorFactory> mPreProcessorFactory;
    std::unique_ptr<Processor::IProcessorFactory> mProcessorFactory;
};

// Loads a processor library file by its full path into the library object
// (freeing what it held), binds "GetProcessorFactory" and, when present,
// "GetPreProcessorFactory", and creates the factories. Every failure is
// logged on "process" and gives two null factories; a missing file is
// reported as "Library not found - Path = " without calling the loader.
ProcessorFactories LoadFactoriesFromLibrary(DynamicLibrary& library, const std::string& path);

// Processor libraries are loaded only from one folder: the plug-in module's
// own folder, unless a folder was set (tests).
void SetProcessorLibraryFolder(std::string folder);
std::string GetProcessorLibraryFolder();
// The file to load for a descriptor's library path: its file name alone, with
// a ".dll" extension replaced by ".so"; empty for an empty path.
std::string ProcessorLibraryFileName(const std::string& descriptorPath);

} // namespace Velbrin::WrapperLib
