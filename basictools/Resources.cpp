#include "basictools/Resources.h"

#include "basictools/CLog.h"
#include "basictools/ModulePath.h"
#include "basictools/platform/KnownFolders.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace Velbrin {

namespace {

constexpr const char* kChannel = "description";
// The maker's instrument collection, below Shared/images.
constexpr const char* kCollectionFolder = "VelbrinCollection";

bool PathExists(const std::string& path)
{
    std::error_code error;
    return std::filesystem::exists(ToGenericPath(path), error);
}

CLog* Log()
{
    return CSingleton<CLog>::GetInstance();
}

// The folder that holds the module's folder's parent (the working copy's root).
std::string ModuleGrandparent()
{
    return GetParentFolder(GetParentFolder(GetParentFolder(GetDllFullPath())));
}

bool IsModuleNamed(std::initializer_list<const char*> names)
{
    const std::string module = RemoveExtension(GetFileName(GetDllFullPath()));
    return std::any_of(names.begin(), names.end(), [&](const char* n) { return module == n; });
}

} // namespace

Resources::Resources()
{
    mMakerFolder = Velbrin::GetMakerDataFolder();
    Log()->Log(kChannel, LogLevel::Info, "[CONF] ProgramData Path : ", mMakerFolder);
    if (mMakerFolder.empty())
        Log()->Log(kChannel, LogLevel::Error, "[CONF] ProgramData not found - Path : ", mMakerFolder);

    const std::string modulePath = GetDllFullPath();
    Log()->Log(kChannel, LogLevel::Notice, "[CONF] GetDyLibFullPath filename:", modulePath);
    if (!modulePath.empty()) {
        mProductName = RemoveExtension(GetFileName(modulePath));
        Log()->Log(kChannel, LogLevel::Notice, "[CONF] productname:", mProductName);
    } else {
        Log()->Log(kChannel, LogLevel::Notice, "[CONF] DyLibFullPath not found - Path : ");
    }
}

std::vector<std::string> Resources::BuildSearchPaths(const std::string& modulePath, const std::string& makerFolder,
                                                     const std::string& productName)
{
    const std::string module = GetParentFolder(modulePath);
    const std::string parent = GetParentFolder(module);
    const std::string grandparent = GetParentFolder(parent);
    const char s = PathSeparatorFor(modulePath);
    const char m = PathSeparatorFor(makerFolder);

    std::vector<std::string> list;
    const std::string binaryFolder = module + s;
    Log()->Log(kChannel, LogLevel::Notice, "[CONF] Get Current Binary Folder absolute path:", binaryFolder);
    list.push_back(binaryFolder);
    list.push_back(module + s + "resources" + s);
    list.push_back(parent + s + "resources" + s);
    list.push_back(parent + s);
    list.emplace_back();
    const std::string workingCopy = grandparent + s + "data" + s + "resources" + s;
    Log()->Log(kChannel, LogLevel::Notice, "[CONF] Get Working copy resources folder:", workingCopy);
    list.push_back(workingCopy);
    const std::string productFolder = makerFolder + m + productName + m;
    Log()->Log(kChannel, LogLevel::Notice, "[CONF] Get Program Data Product Absolute path:", productFolder);
    list.push_back(productFolder);
    list.push_back(productFolder + "resources" + m);
    return list;
}

void Resources::InitSearchPaths()
{
    if (mSearchPathsBuilt.load(std::memory_order_acquire))
        return;
    std::lock_guard buildLock(mBuildMutex);
    if (mSearchPathsBuilt.load(std::memory_order_acquire))
        return;
    std::vector<std::string> built = BuildSearchPaths(GetDllFullPath(), mMakerFolder, mProductName);
    {
        std::unique_lock lock(mMutex);
        // Folders added before the list was built stay in front.
        for (auto& folder : built) {
            if (std::find(mSearchPaths.begin(), mSearchPaths.end(), folder) == mSearchPaths.end())
                mSearchPaths.push_back(std::move(folder));
        }
    }
    mSearchPathsBuilt.exchange(true, std::memory_order_acq_rel);
}

void Resources::AddNewResourcesPath(const std::string& folder)
{
    Log()->Log(kChannel, LogLevel::Info, "AddNewResourcesPath : ", folder);
    InitSearchPaths();
    if (folder.empty())
        return;
    const std::string entry = WithTrailingSeparator(folder);
    std::unique_lock lock(mMutex);
    const auto found = std::find(mSearchPaths.begin(), mSearchPaths.end(), entry);
    if (found != mSearchPaths.end())
        mSearchPaths.erase(found);
    mSearchPaths.insert(mSearchPaths.begin(), entry);
    mResourcesFolder = entry;
}

void Resources::SetResourcesFolder(const std::string& folder)
{
    std::unique_lock lock(mMutex);
    mResourcesFolder = folder.empty() ? folder : WithTrailingSeparator(folder);
}

std::string Resources::GetResourcesFolder() const
{
    std::string folder = PeekResourcesFolder();
    if (folder.empty())
        Log()->Log(kChannel, LogLevel::Error, "Resources Folder not yet defined");
    return folder;
}

std::string Resources::PeekResourcesFolder() const
{
    std::shared_lock lock(mMutex);
    return mResourcesFolder;
}

std::vector<std::string> Resources::GetSearchPaths() const
{
    std::shared_lock lock(mMutex);
    return mSearchPaths;
}

bool FindResourceFile(const std::string& name, std::string& outFolder, bool warn, const std::string& resourcesFolder,
                      const std::vector<std::string>& searchPaths, bool quiet)
{
    const int missingLevel = warn ? LogLevel::Warning : LogLevel::Info;
    if (IsAbsolutePath(name)) {
        outFolder.clear();
        if (PathExists(name))
            return true;
        if (!quiet)
            Log()->Log(kChannel, missingLevel, "[CONF] File not found: ", name);
        return false;
    }
    // Without a resources folder this would be a lookup in the working
    // folder ahead of the module's own folders: the list decides instead.
    if (!resourcesFolder.empty() && PathExists(resourcesFolder + name)) {
        outFolder = resourcesFolder;
        if (!quiet)
            Log()->Log(kChannel, LogLevel::Info, "[CONF] File found on ", resourcesFolder + name);
        return true;
    }
    std::string tried;
    for (const auto& folder : searchPaths) {
        const std::string candidate = folder + name;
        if (PathExists(candidate)) {
            outFolder = folder;
            if (!quiet)
                Log()->Log(kChannel, LogLevel::Info, "[CONF] File found on ", candidate);
            return true;
        }
        tried += candidate;
        tried += '\n';
    }
    if (!quiet)
        Log()->Log(kChannel, missingLevel, "[CONF] File not found on ", tried);
    return false;
}

bool FindResourceFile(const std::string& name, std::string& outFolder, bool warn, bool quiet)
{
    Resources* resources = CSingleton<Resources>::GetInstance();
    resources->InitSearchPaths();
    return FindResourceFile(name, outFolder, warn, resources->PeekResourcesFolder(), resources->GetSearchPaths(),
                            quiet);
}

std::string GetSharedFolder()
{
    Resources* resources = CSingleton<Resources>::GetInstance();
    const std::string candidates[] = {
        GetParentFolder(resources->GetResourcesFolder()) + "/Shared/",
        ModuleGrandparent() + "/data/Shared/",
        resources->GetMakerDataFolder() + "/Shared/",
    };
    for (const auto& candidate : candidates) {
        if (PathExists(candidate))
            return candidate;
    }
    throw std::runtime_error("ERROR : unable to find Shared folder");
}

const char* SharedLibraryArchFolder()
{
#if defined(__x86_64__)
    return "x86_64-linux";
#elif defined(__aarch64__)
    return "aarch64-linux";
#else
    return "unknown-linux";
#endif
}

std::string GetSharedLibraryFolder(const std::string& name)
{
    Resources* resources = CSingleton<Resources>::GetInstance();
    const std::string file = std::string(SharedLibraryArchFolder()) + "/" + name + ".so";
    const std::string resourcesFolder = resources->PeekResourcesFolder();
    const std::string grandparent = ModuleGrandparent();
    const std::string candidates[] = {
        !resourcesFolder.empty() ? resourcesFolder + "../Shared/" + file : grandparent + "/data/Shared/" + file,
        grandparent + "/Shared/" + file,
        grandparent + "/../../Shared/" + file,
        !resourcesFolder.empty() ? resourcesFolder + "../../Shared/" + file : std::string(),
        resources->GetMakerDataFolder() + "/Shared/" + file,
    };
    for (const auto& candidate : candidates) {
        // Only absolute candidates: a library is never taken from the working folder.
        if (IsAbsolutePath(candidate) && PathExists(candidate))
            return GetParentFolder(candidate);
    }
    throw std::runtime_error("ERROR : unable to find " + name + " folder");
}

std::string GetSharedLibraryPath(const std::string& name)
{
    return GetSharedLibraryFolder(name) + "/" + name + ".so";
}

std::string GetPackImagesFolder()
{
    Resources* resources = CSingleton<Resources>::GetInstance();
    const std::string tail = std::string("Shared/images/") + kCollectionFolder + "/packs";
    const std::string candidates[] = {
        ModuleGrandparent() + "/data/" + tail,
        resources->GetMakerDataFolder() + "/" + tail,
    };
    for (const auto& candidate : candidates) {
        if (PathExists(candidate))
            return candidate;
    }
    throw std::runtime_error("ERROR : unable to find pack image folder");
}

bool GetParentFolderAboveData(const std::string& path, std::string& out)
{
    const std::string parent = GetParentFolder(path);
    if (GetFileName(parent) == "data") {
        out = GetParentFolder(parent);
        return true;
    }
    out = parent;
    return false;
}

bool IsRunningInJuceLibTests()
{
    return IsModuleNamed({"jucevelbrinlibtests", "libjucevelbrinlibtests", "jucevelbrinlib_tests"});
}

bool IsRunningInWrapperLibTests()
{
    return IsModuleNamed({"wrapperlibtests", "libwrapperlibtests", "wrapperlib_tests"});
}

bool FindLogConfigurationFile(std::string& outPath)
{
    if (const char* fromEnvironment = std::getenv("VELBRIN_LOG_CONF"); fromEnvironment && *fromEnvironment) {
        outPath = fromEnvironment;
        return true;
    }
    Resources* resources = CSingleton<Resources>::GetInstance();
    resources->InitSearchPaths();
    std::string resourcesFolder = resources->PeekResourcesFolder();
    if (!IsAbsolutePath(resourcesFolder))
        resourcesFolder.clear();
    std::vector<std::string> installed;
    for (const auto& folder : resources->GetSearchPaths()) {
        if (IsAbsolutePath(folder))
            installed.push_back(folder);
    }
    std::string folder;
    if (!FindResourceFile("log.conf", folder, true, resourcesFolder, installed, false))
        return false;
    outPath = folder + "log.conf";
    return true;
}

namespace {

std::mutex& ControllerCountMutex()
{
    static std::mutex mutex;
    return mutex;
}

int gLiveControllers = 0;

} // namespace

void InitLogOnce()
{
    std::lock_guard lock(ControllerCountMutex());
    if (gLiveControllers == 0) {
        std::string configuration;
        if (FindLogConfigurationFile(configuration)) {
            CLog* log = CSingleton<CLog>::GetInstance();
            std::lock_guard configLock(log->GetConfigMutex());
            log->InitLog(configuration, "", true);
        }
    }
    ++gLiveControllers;
}

void ExitLogOnce()
{
    std::lock_guard lock(ControllerCountMutex());
    if (--gLiveControllers <= 0) {
        gLiveControllers = 0;
        CSingleton<CLog>::DestroyInstance();
    }
}

} // namespace Velbrin
