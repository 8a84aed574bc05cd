#pragma once
// The resource-path singleton and the searches built on it: the ordered list of
// folders where resource files are looked up, the product's resources folder,
// the maker's shared folder and libraries, and the log's start from log.conf.
#include <atomic>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <vector>

#include "basictools/CSingleton.h"

namespace Velbrin {

class Resources : public CSingleton<Resources> {
public:
    ~Resources() override = default;

    // Builds the search list, once per process (any thread).
    void InitSearchPaths();
    // Puts the folder first in the search list (moving it if already there)
    // and makes it the resources folder. An empty folder changes nothing.
    void AddNewResourcesPath(const std::string& folder);
    // Sets the resources folder (a separator is appended when missing).
    void SetResourcesFolder(const std::string& folder);
    // The resources folder; while unset, logs "Resources Folder not yet
    // defined" and returns an empty text.
    std::string GetResourcesFolder() const;
    // The same without the report, for searches that only try it when set.
    std::string PeekResourcesFolder() const;
    // A copy of the search list (built by InitSearchPaths).
    std::vector<std::string> GetSearchPaths() const;

    // The maker's shared program-data folder (see GetMakerDataFolder in
    // platform/KnownFolders.h), found when the instance was created. This is
    // what Windows paths write as <ProgramData>\Velbrin.
    const std::string& GetMakerDataFolder() const { return mMakerFolder; }
    // The module's file name without folder and extension.
    const std::string& GetProductName() const { return mProductName; }

    // The list InitSearchPaths builds for a module at `modulePath`: its folder,
    // its resources folder, the parent's resources folder, the parent, the
    // working folder (empty text), the working copy's data/resources, then the
    // product's folder and its resources below the maker's folder.
    static std::vector<std::string> BuildSearchPaths(const std::string& modulePath, const std::string& makerFolder,
                                                     const std::string& productName);

private:
    friend class CSingleton<Resources>;
    Resources();

    std::string mMakerFolder;
    std::string mProductName;
    mutable std::shared_mutex mMutex; // guards the list and the resources folder
    std::vector<std::string> mSearchPaths;
    std::string mResourcesFolder;
    std::mutex mBuildMutex;
    std::atomic<bool> mSearchPathsBuilt{false};
};

// Finds a resource file. An absolute name is tested as it is (out folder
// empty). A relative name is tried under the resources folder (when one is
// set), then under each folder of the list; the folder where it was found is
// returned, and the full path is that folder followed by the name. Logs on
// "description" unless quiet (warning for a missing file when warn is set).
bool FindResourceFile(const std::string& name, std::string& outFolder, bool warn, const std::string& resourcesFolder,
                      const std::vector<std::string>& searchPaths, bool quiet);
// The same with the singleton's resources folder and search list.
bool FindResourceFile(const std::string& name, std::string& outFolder, bool warn = true, bool quiet = false);

// The maker's shared folder, with a trailing separator: beside the resources
// folder's parent, in the working copy's data folder, or in the maker's
// folder. Throws std::runtime_error("ERROR : unable to find Shared folder").
std::string GetSharedFolder();
// The folder of the shared library <arch>/<name>.so in the maker's Shared
// folders (absolute candidates only, never the working folder). Throws
// std::runtime_error("ERROR : unable to find " + name + " folder").
std::string GetSharedLibraryFolder(const std::string& name);
// GetSharedLibraryFolder(name) + "/" + name + ".so". System libraries are
// better opened by soname (DynamicLibrary::Open("libsqlite3.so.0")).
std::string GetSharedLibraryPath(const std::string& name);
// Sub-folder of Shared that holds the libraries of this architecture.
const char* SharedLibraryArchFolder();
// The folder of sound-pack images. Throws std::runtime_error("ERROR : unable
// to find pack image folder").
std::string GetPackImagesFolder();
// The parent folder of a path, skipping one folder named exactly "data":
// true with the folder above it, false with the plain parent.
bool GetParentFolderAboveData(const std::string& path, std::string& out);

// Whether this code runs inside the programs that test the UI and wrapper
// libraries on their own.
bool IsRunningInJuceLibTests();
bool IsRunningInWrapperLibTests();

// The log configuration to read: $VELBRIN_LOG_CONF when set, else "log.conf"
// in the resources folder or an absolute folder of the search list (never the
// working folder). False when there is none.
bool FindLogConfigurationFile(std::string& outPath);
// Called by every controller's constructor: the first one configures the log
// from FindLogConfigurationFile.
void InitLogOnce();
// Called by every controller's destructor: the last one destroys the log, so
// that the next first controller configures it again.
void ExitLogOnce();

} // namespace Velbrin
