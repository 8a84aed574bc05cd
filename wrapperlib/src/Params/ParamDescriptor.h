#pragma once
// Everything the parameter description says about one parameter: names, value mapping
// and range, default value, items, saving and host flags, and its processor binding.
#include "wrapperlib/src/Params/ParamValue.h"

#include "basictools/math/mapping/RangedPotardMapping.h"

#include <bitset>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Velbrin::WrapperLib {

using MappingTools::PotardRange;

class InstrumentParamDesc;
class ItemList;

// Bits of ParamDescriptor::mFlags (19 bits; a bit above 18 is an out-of-range error).
namespace ParamFlag {
inline constexpr std::size_t kCount = 19;
inline constexpr std::size_t kSavedInState = 0;
inline constexpr std::size_t kSavedInPreset = 1;
inline constexpr std::size_t kSavedInPrefFile = 2;
inline constexpr std::size_t kNotSetModified = 3;
inline constexpr std::size_t kIgnoreOnLoad = 4;
inline constexpr std::size_t kAudioSampleObject = 6;
inline constexpr std::size_t kAudioSamplePath = 7;
inline constexpr std::size_t kResetOnLoad = 8;
inline constexpr std::size_t kVariableSize = 9;
inline constexpr std::size_t kOptimizeSave = 10;
inline constexpr std::size_t kOptimizeLoad = 11;
inline constexpr std::size_t kHideOnMono = 12;
inline constexpr std::size_t kHistoryIgnoreFromUI = 13;
inline constexpr std::size_t kHistoryIgnoreFromProcessor = 14;
inline constexpr std::size_t kSavedInPresetIfUserChangeMacro = 15;
inline constexpr std::size_t kMidiAssignable = 16;
inline constexpr std::size_t kRealtimeMidi = 17;
inline constexpr std::size_t kParamTransferTarget = 18;
} // namespace ParamFlag

// Bits of ParamDescriptor::mMappingFlags: the macro-mapping roles.
namespace MappingFlag {
inline constexpr std::size_t kMappable = 0;
inline constexpr std::size_t kMapAssignable = 1;
inline constexpr std::size_t kIsMappingParam = 2;
inline constexpr std::size_t kIsMappingAmountParam = 3;
inline constexpr std::size_t kIsMappingAmountEnvParam = 4;
inline constexpr std::size_t kIsMappingBaseValueParam = 5;
inline constexpr std::size_t kIsMappingTotalValueParam = 6;
inline constexpr std::size_t kIsMappingMinValueParam = 7;
inline constexpr std::size_t kIsMappingMaxValueParam = 8;
inline constexpr std::size_t kIsMacroNameParam = 9;
// The bits that make a parameter a mapping-role parameter (the low byte).
inline constexpr std::uint32_t kRoleMask = 0xFF;
} // namespace MappingFlag

// Values of ParamDescriptor::mVstFlags: the host's ParameterInfo flags and two of our own.
namespace VstFlag {
inline constexpr std::uint32_t kNone = 0;
inline constexpr std::uint32_t kCanAutomate = 0x1;
inline constexpr std::uint32_t kIsReadOnly = 0x2;
inline constexpr std::uint32_t kIsProgramChange = 0x8000;
inline constexpr std::uint32_t kBypass = 0x10001; // can automate | is bypass
inline constexpr std::uint32_t kMidiCCHelper = 0x400;
inline constexpr std::uint32_t kMeterValue = 0x802; // read-only | 0x800
} // namespace VstFlag

// Values of ParamDescriptor::mTransmission: where the value goes.
namespace Transmission {
inline constexpr std::uint32_t kProcessor = 0;
inline constexpr std::uint32_t kPreProcessor = 1;
inline constexpr std::uint32_t kShared = 2;
inline constexpr std::uint32_t kNotTransmitted = 3;
} // namespace Transmission

// A description version: three numbers, compared in order.
struct VersionTriple {
    std::int32_t mMajor = 0;
    std::int32_t mMinor = 0;
    std::int32_t mBugfix = 0;

    auto operator<=>(const VersionTriple&) const = default;
};

// A mapping or item list that applies from a version of the description on.
struct VersionedMapping {
    VersionTriple mVersion;
    const ItemList* mItemList = nullptr; // null for a mapping entry; not owned
    PotardRange mMapping;                // linear over 0 to 1 for an item-list entry
};

class ParamDescriptor {
public:
    ParamDescriptor();
    ParamDescriptor(const ParamDescriptor&) = default;
    ParamDescriptor& operator=(const ParamDescriptor&) = default;
    ParamDescriptor(ParamDescriptor&&) noexcept = default;
    ParamDescriptor& operator=(ParamDescriptor&&) noexcept = default;
    ~ParamDescriptor() = default;

    // Creates an empty item list owned by the container and makes it this descriptor's.
    ItemList& CreateItemList(InstrumentParamDesc& container);
    // Number of items, 0 without an item list.
    std::size_t GetNbItems() const;

    // The default value as a float when it is a number, else 0 (without a log).
    float GetDefaultFloat() const { return mDefaultValue.IsFloat() ? mDefaultValue.GetFloat() : 0.0f; }
    bool CanAutomate() const { return (mVstFlags & VstFlag::kCanAutomate) != 0; }

    std::string mMidiPrefixName;
    std::bitset<32> mMappingFlags;
    std::string mMappingParam;
    std::uint64_t mNbMapping = 1;
    std::int32_t mMappedSlot = -1;
    std::int32_t mMappingIndex = -1;
    std::string mMappableParam;
    bool mIsDiscrete = false;
    bool mIsMidiCCMapped = false;
    float mRpnScaleFactor = 1.0f;
    const ItemList* mItemList = nullptr;
    std::vector<VersionedMapping> mVersionedMappings;
    ParamValue mDefaultValue{0.5f};
    bool mResetable = false;
    float mResetValueNorm = 0.5f;
    std::uint32_t mVstFlags = VstFlag::kCanAutomate;
    std::string mName;
    std::string mDisplayName;
    std::string mShortDisplayName;
    std::string mUnit;
    std::string mTextDesc;
    std::string mParentGroupName;
    std::string mGroupName;
    PotardRange mMapping;
    std::int32_t mSingleId = -1;
    std::bitset<ParamFlag::kCount> mFlags;
    bool mEngineListener = false;
    bool mCanLoseMessageFromProcessor = false;
    bool mIsStream = false;
    std::int32_t mStreamId = -1;
    std::int32_t mProcessorIndex = -1;
    std::string mProcessorParamName;
    std::int32_t mProcessorParamId = -1;
    std::optional<std::int32_t> mSecondProcessorParamId;
    std::uint32_t mTransmission = Transmission::kProcessor;
    bool mUpdatePresetChangeFromEngine = false;
    // A further word that no description attribute sets.
    std::int32_t mReservedNumber = -1;
};

} // namespace Velbrin::WrapperLib
