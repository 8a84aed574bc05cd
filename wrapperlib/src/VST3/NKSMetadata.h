#pragma once
// The answer to an NKS host's metadata request: the sections with their pages
// of eight knobs, and the display properties of the shown parameters (bipolar,
// on/off toggles, wave pictures), serialised with MessagePack.
//
// Layout (a map):
//   "version":    1
//   "sections":   [ {"name": text, "groups": [ {"name": text, "pages": [ [ {"id": index, "name": text} ...8 ] ] } ] } ]
//   "properties": [ {"id": index, "bipolar": true}
//                 | {"id": index, "toggle": true, "count": 2, "values": ["Off", "On"]}
//                 | {"id": index, "count": n, "pictures": [text ...n]} ]
// A group without entries has one empty page.
#include "wrapperlib/src/VST3/NKSPages.h"

#include "pluginterfaces/base/ibstream.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Velbrin::WrapperLib {

struct NKSParameterProperties {
    std::int32_t mIndex = 0;
    bool mBipolar = false;
    bool mToggle = false;
    std::int32_t mValueCount = 0;
    std::vector<std::string> mValueNames;
    std::vector<std::string> mPictures;
    bool operator==(const NKSParameterProperties&) const = default;
};

// Knobs per page on the host's keyboards.
inline constexpr std::size_t kNKSKnobsPerPage = 8;

// A section "Main" with one group holding the knob list, then the section pages;
// entries whose name holds "on/off" keep what stands before it.
NKSPageLayout BuildNKSMetadataSections(const INKSParameterSource& source);

// The properties of the shown parameters that have one, in index order.
std::vector<NKSParameterProperties> BuildNKSParameterProperties(const INKSParameterSource& source);

// The picture of a wave or shape item (lower-case text); none for "off" and "on".
std::optional<std::string> NKSPictureForItem(std::string_view lowerCaseItem);

// The MessagePack bytes of the layout above.
std::string SerializeNKSMetadata(const NKSPageLayout& sections, const std::vector<NKSParameterProperties>& properties);

// The metadata request: builds, serialises and writes into the host's stream.
// 0 written; 1 not written (no stream, or a failure).
std::int32_t WriteNKSMetadata(Steinberg::IBStream* stream, const INKSParameterSource& source);

} // namespace Velbrin::WrapperLib
