#pragma once
// A private folder tree for one test process, set up through the environment before
// anything reads it: the maker's data folder holding the Quarvel's resources under
// each product name that will look for them, and the user's data, configuration,
// cache, runtime and home folders. Removed again when the object goes.
#include <filesystem>
#include <string>
#include <vector>

namespace Velbrin::QvHost {

class TestResourceRoot {
public:
    // Copies the resource folder's files into <data>/<product>/resources/ for every
    // product name, the description renamed "<product>.xml" after the product.
    TestResourceRoot(const std::filesystem::path& resourceFolder, const std::vector<std::string>& products);
    ~TestResourceRoot();
    TestResourceRoot(const TestResourceRoot&) = delete;
    TestResourceRoot& operator=(const TestResourceRoot&) = delete;

    const std::filesystem::path& Root() const { return mRoot; }
    // The maker's data folder ($VELBRIN_DATA_DIR).
    std::filesystem::path DataFolder() const { return mRoot / "data"; }
    std::filesystem::path ConfigFolder() const { return mRoot / "config"; }
    std::filesystem::path UserDataFolder() const { return mRoot / "share"; }

    // The file name of the running program without folder and extension.
    static std::string ProgramName();

private:
    std::filesystem::path mRoot;
};

} // namespace Velbrin::QvHost
