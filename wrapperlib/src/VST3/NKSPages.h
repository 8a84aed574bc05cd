#pragma once
// The NKS page layout of the plug-in: the knob list of the maker's Pellix 3
// keyboard, and the sections and groups of every shown parameter with the short
// names NKS hosts put on their knobs.
#include "wrapperlib/src/VST3/INKSParameterSource.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Velbrin::WrapperLib {

struct NKSKnobEntry {
    std::int32_t mIndex = 0;
    std::string mName;
    bool operator==(const NKSKnobEntry&) const = default;
};

struct NKSGroup {
    std::string mName;
    std::vector<NKSKnobEntry> mEntries;
    bool operator==(const NKSGroup&) const = default;
};

struct NKSSection {
    std::string mName;
    std::vector<NKSGroup> mGroups;
    bool operator==(const NKSSection&) const = default;
};

using NKSPageLayout = std::vector<NKSSection>;

// The controller whose knob assignments make the performance page, and its knobs'
// control-change numbers in order.
inline constexpr char kNKSKnobController[] = "Pellix 3";
inline constexpr std::int32_t kNKSKnobControlChanges[8] = {74, 71, 76, 77, 93, 18, 19, 16};

// The parameters the Pellix 3 configuration assigns to its eight knobs (channel 0),
// by their short names (else their names).
std::vector<NKSKnobEntry> BuildKnobList(const INKSParameterSource& source);

// Sections ("Master" first when present) and groups ("Main" first when present)
// of every shown parameter in index order, with the prefixes stripped from the names.
NKSPageLayout BuildSectionPages(const INKSParameterSource& source);

// Removes the prefix from the name when the name starts with it and what remains,
// trimmed, is neither empty nor starts with a digit; the name is kept otherwise.
void StripPrefix(std::string& name, const std::string& prefix);

// Trims spaces from both ends, then each of the characters 9 to 13 in turn.
std::string TrimNKSName(std::string_view text);

} // namespace Velbrin::WrapperLib
