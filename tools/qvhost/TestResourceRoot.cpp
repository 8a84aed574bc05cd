#include "tools/qvhost/TestResourceRoot.h"

#include <cstdlib>
#include <stdexcept>
#include <unistd.h>

namespace Velbrin::QvHost {

namespace fs = std::filesystem;

namespace {

// The description's name among the resource files: the one named after the folder's product.
constexpr const char* kDescriptionName = "quarveleditor_vst3.xml";

} // namespace

std::string TestResourceRoot::ProgramName()
{
    std::error_code error;
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    return error ? std::string("test") : program.stem().string();
}

TestResourceRoot::TestResourceRoot(const fs::path& resourceFolder, const std::vector<std::string>& products)
{
    char pattern[] = "/tmp/qv-resources-XXXXXX";
    if (mkdtemp(pattern) == nullptr)
        throw std::runtime_error("cannot create a temporary folder");
    mRoot = pattern;
    for (const char* folder : {"data", "config", "share", "cache", "home", "runtime"})
        fs::create_directories(mRoot / folder);
    fs::permissions(mRoot / "runtime", fs::perms::owner_all, fs::perm_options::replace);
    for (const std::string& product : products) {
        const fs::path target = DataFolder() / product / "resources";
        fs::create_directories(target);
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(resourceFolder)) {
            const fs::path relative = fs::relative(entry.path(), resourceFolder);
            fs::path destination = target / relative;
            if (entry.is_directory()) {
                fs::create_directories(destination);
                continue;
            }
            if (relative == kDescriptionName)
                destination = target / (product + ".xml");
            fs::copy_file(entry.path(), destination, fs::copy_options::overwrite_existing);
        }
    }
    setenv("VELBRIN_DATA_DIR", DataFolder().c_str(), 1);
    setenv("XDG_DATA_HOME", UserDataFolder().c_str(), 1);
    setenv("XDG_DATA_DIRS", UserDataFolder().c_str(), 1);
    setenv("XDG_CONFIG_HOME", ConfigFolder().c_str(), 1);
    setenv("XDG_CACHE_HOME", (mRoot / "cache").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (mRoot / "runtime").c_str(), 1);
    setenv("HOME", (mRoot / "home").c_str(), 1);
}

TestResourceRoot::~TestResourceRoot()
{
    std::error_code error;
    fs::remove_all(mRoot, error);
}

} // namespace Velbrin::QvHost
