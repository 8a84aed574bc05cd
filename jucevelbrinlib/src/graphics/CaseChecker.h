#pragma once
// Letter-case checking of resource paths for the UI's resource caches: while it
// is on, a path that exists only under another letter case (as it would on a
// case-insensitive file system) is reported once.
#include <string>
#include <unordered_set>

namespace Velbrin::JuceVelbrinLib {

class CaseChecker {
public:
    CaseChecker();
    virtual ~CaseChecker() = default;

    void SetCaseCheckEnabled(bool enabled) { mEnabled = enabled; }
    bool IsCaseCheckEnabled() const { return mEnabled; }

    // False when checking is on and the path does not exist as written but does
    // under another letter case (logged on "gui" at warning). Each path is
    // looked at once; later calls, and calls while checking is off, answer true.
    bool CheckPathCase(const std::string& path);

    // The path under the letter case the file system has, or empty when no
    // such entry exists (several matches: the first in directory order).
    static std::string FindPathIgnoringCase(const std::string& path);

private:
    bool mEnabled = false;
    std::unordered_set<std::string> mCheckedPaths;
};

} // namespace Velbrin::JuceVelbrinLib
