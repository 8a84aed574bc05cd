#include "jucevelbrinlib/src/graphics/CaseChecker.h"

#include "basictools/CLog.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace Velbrin::JuceVelbrinLib {

namespace fs = std::filesystem;

namespace {

bool EqualIgnoringCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace

CaseChecker::CaseChecker()
{
    mCheckedPaths.max_load_factor(1.0f);
    mCheckedPaths.reserve(8);
}

std::string CaseChecker::FindPathIgnoringCase(const std::string& path)
{
    std::error_code error;
    const fs::path input(path);
    fs::path found = input.root_path();
    for (const fs::path& part : input.relative_path()) {
        const std::string name = part.string();
        if (name.empty() || name == "." || name == "..") {
            found /= part;
            continue;
        }
        if (fs::exists(found.empty() ? fs::path(".") / part : found / part, error)) {
            found /= part;
            continue;
        }
        bool matched = false;
        const fs::path folder = found.empty() ? fs::path(".") : found;
        for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
            const std::string candidate = it->path().filename().string();
            if (EqualIgnoringCase(candidate, name)) {
                found /= candidate;
                matched = true;
                break;
            }
        }
        if (!matched)
            return {};
    }
    return found.string();
}

bool CaseChecker::CheckPathCase(const std::string& path)
{
    if (!mEnabled || !mCheckedPaths.insert(path).second)
        return true;
    std::error_code error;
    if (fs::exists(path, error))
        return true;
    const std::string actual = FindPathIgnoringCase(path);
    if (actual.empty())
        return true; // missing altogether: the cache reports that itself
    VELBRIN_LOG_WARNING("gui", "Letter case of ", path, " differs from the file on disk: ", actual);
    return false;
}

} // namespace Velbrin::JuceVelbrinLib
