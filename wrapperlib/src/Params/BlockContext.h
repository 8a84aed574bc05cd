#pragma once
// What a container of parameter nodes hands to the parameters and blocks inside it:
// the prefixes of names, display names and processor names, and the inherited groups.
#include <string>

namespace Velbrin::WrapperLib {

struct BlockContext {
    std::string mNamePrefix;
    std::string mDisplayNamePrefix;
    std::string mProcessorNamePrefix;
    // Prefixes and names of this container are joined with "_" (" " in display names).
    bool mUnderscore = true;
    // Without a processor-name prefix, the processor name does not take the name prefix.
    bool mProcessorNameNoPrefix = false;
    std::string mParentGroupName;
    std::string mGroupName;
};

// Joins a prefix and a text the way block prefixes are joined: prefix, the separator
// when asked, then the text; the prefix alone when the text is empty, the text alone
// when the prefix is.
std::string JoinPrefix(const std::string& prefix, bool separate, char separator, const std::string& text);

} // namespace Velbrin::WrapperLib
