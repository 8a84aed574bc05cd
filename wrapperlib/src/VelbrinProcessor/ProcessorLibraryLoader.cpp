#include "wrapperlib/src/VelbrinProcessor/ProcessorLibraryLoader.h"

#include "basictools/CLog.h"
#include "basictools/DynamicLibrary.h"
#include "basictools/ModulePath.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <mutex>

namespace Velbrin::WrapperLib
{

namespace
{
std::mutex gFolderMutex;
std::string gFolderOverride;

std::string FactoryText(const char (&text)[Processor::kProcessorTextSize])
{
    return std::string(text, std::find(text, text + Processor::kProcessorTextSize, '\0'));
}
} // namespace

void SetProcessorLibraryFolder(std::string folder)
{
    std::lock_guard lock(gFolderMutex);
    gFolderOverride = std::move(folder);
}

std::string GetProcessorLibraryFolder()
{
    {
        std::lock_guard lock(gFolderMutex);
        if (!gFolderOverride.empty())
            return gFolderOverride;
    }
    return GetParentFolder(GetDllFullPath());
}

std::string ProcessorLibraryFileName(const std::string& descriptorPath)
{
    std::string name = GetFileName(descriptorPath);
    std::string extension = GetExtension(name);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension == ".dll")
        name = RemoveExtension(name) + ".so";
    return name;
}

ProcessorFactories LoadFactoriesFromLibrary(DynamicLibrary& library, const std::string& path)
{
    library.Close();
    try
    {
        VELBRIN_LOG("process", LogLevel::Notice, "Loading PlugIn ", path, "...");
        if (!std::ifstream(path, std::ios::binary).is_open())
        {
            VELBRIN_LOG("process", LogLevel::Error, "Library not found - Path = ", path);
            return {};
        }
        if (!library.Open(path))
        {
            VELBRIN_LOG("process", LogLevel::Error, "Library not loaded - Path = ", path, " Error : ",
                        library.GetError());
            return {};
        }
        VELBRIN_LOG("process", LogLevel::Info, "Loaded.");
        auto* createProcessorFactory =
            library.GetFunction<Processor::GetProcessorFactoryFunction>(Processor::kGetProcessorFactoryName);
        auto* createPreProcessorFactory =
            library.GetFunction<Processor::GetProcessorFactoryFunction>(Processor::kGetPreProcessorFactoryName);
        if (createProcessorFactory == nullptr)
        {
            VELBRIN_LOG("process", LogLevel::Error, "Factory Create Error : ", "no export ",
                        Processor::kGetProcessorFactoryName, " in ", path);
            return {};
        }
        VELBRIN_LOG("process", LogLevel::Info, "Factory Create Ptr found.");
        ProcessorFactories factories;
        if (createPreProcessorFactory != nullptr)
            factories.mPreProcessorFactory.reset(createPreProcessorFactory());
        factories.mProcessorFactory.reset(createProcessorFactory());
        if (factories.mProcessorFactory == nullptr)
        {
            VELBRIN_LOG("process", LogLevel::Error, "ERROR : Factory could not be created");
            return {};
        }
        const Processor::IProcessorFactory& factory = *factories.mProcessorFactory;
        VELBRIN_LOG("process", LogLevel::Info, "Factory loaded");
        VELBRIN_LOG("process", LogLevel::Info, " -- Version : ", FactoryText(factory.mVersionText));
        VELBRIN_LOG("process", LogLevel::Info, " -- Vendor  : ", FactoryText(factory.mVendorText));
        VELBRIN_LOG("process", LogLevel::Info, " -- Name    : ", FactoryText(factory.mNameText));
        return factories;
    }
    catch (...)
    {
        VELBRIN_LOG("process", LogLevel::Error, "ERROR : exception caught");
        return {};
    }
}

} // namespace Velbrin::WrapperLib
