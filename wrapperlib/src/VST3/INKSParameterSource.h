#pragma once
// What the NKS page layout needs of the controller: slot 0's parameters with the
// parts of their descriptions that decide pages, names and pictures, and the
// controller-keyboard assignments of a MIDI configuration.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Velbrin::WrapperLib {

// One slot-0 parameter as the NKS layout sees it.
struct NKSParameterInfo {
    // A parameter of this type is never shown.
    static constexpr std::int32_t kHiddenType = 1024;
    // One of these visibility bits must be set for the parameter to be shown.
    static constexpr std::uint32_t kShownVisibilityMask = 0x3;

    std::int32_t mIndex = 0; // the parameter's index in slot 0
    std::string mName;
    std::string mShortName; // empty when it has none
    std::string mSection;   // empty when it has none
    std::string mGroup;     // empty when it has none
    std::int32_t mType = 0;
    std::uint32_t mVisibilityFlags = 0;
    double mMinimum = 0.0;
    double mMaximum = 1.0;
    std::vector<std::string> mItems; // the item list; empty when it has none

    bool IsShown() const { return mType != kHiddenType && (mVisibilityFlags & kShownVisibilityMask) != 0; }
};

class INKSParameterSource {
public:
    virtual ~INKSParameterSource() = default;
    // Every parameter of slot 0, in index order.
    virtual std::vector<NKSParameterInfo> GetSlot0Parameters() const = 0;
    // The parameter that the named controller's MIDI configuration assigns to the
    // control-change number on the channel (0-based); empty when none, or when
    // there is no configuration of that name.
    virtual std::optional<NKSParameterInfo> FindControllerAssignment(std::string_view controllerName,
                                                                     std::int32_t controlChange,
                                                                     std::int32_t channel) const = 0;
    // The catalogue name of slot 0's instrument (empty for instruments without one).
    virtual std::string GetSlot0CatalogueName() const = 0;
};

} // namespace Velbrin::WrapperLib
