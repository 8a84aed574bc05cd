#pragma once

// The index space of the Quarvel's editor processor, built at compile time from
// the parameter list (QuarvelParameters.def): where each group of parameters
// starts, the names of each group, and the name of any index.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace Velbrin::Processor::QuarvelLayout
{

// A performance control mirrored under two names.
struct PerformanceNames
{
    std::string_view mFirst;
    std::string_view mSecond;
};

// Base names of the morphable sound parameters, in table order.
inline constexpr std::array kMorphableNames = {
#define QV_MORPHABLE(name) std::string_view(name),
#include "processor/QuarvelParameters.def"
};

// The performance controls, in table order.
inline constexpr std::array kPerformanceNames = {
#define QV_PERFORMANCE(first, second) PerformanceNames{first, second},
#include "processor/QuarvelParameters.def"
};

// The processor's own control parameters, in index order.
inline constexpr std::array kControlNames = {
#define QV_CONTROL(name) std::string_view(name),
#include "processor/QuarvelParameters.def"
};

inline constexpr std::uint32_t kMorphableCount = static_cast<std::uint32_t>(kMorphableNames.size());
inline constexpr std::uint32_t kPerformanceCount = static_cast<std::uint32_t>(kPerformanceNames.size());
inline constexpr std::uint32_t kControlCount = static_cast<std::uint32_t>(kControlNames.size());

// First index of each group.
inline constexpr std::uint32_t kFirstA = 0;
inline constexpr std::uint32_t kFirstB = kFirstA + kMorphableCount;
inline constexpr std::uint32_t kFirstMorphed = kFirstB + kMorphableCount;
inline constexpr std::uint32_t kFirstPlain = kFirstMorphed + kMorphableCount;
inline constexpr std::uint32_t kFirstPerformance = kFirstPlain + kMorphableCount;
inline constexpr std::uint32_t kFirstPerformanceSecond = kFirstPerformance + kPerformanceCount;
inline constexpr std::uint32_t kFirstControl = kFirstPerformanceSecond + kPerformanceCount;
inline constexpr std::uint32_t kParameterCount = kFirstControl + kControlCount;

// The control parameters.
inline constexpr std::uint32_t kMorphIndex = kFirstControl + 0;
inline constexpr std::uint32_t kPresetLoadingIndex = kFirstControl + 1;
inline constexpr std::uint32_t kInstanceStateIndex = kFirstControl + 2;
inline constexpr std::uint32_t kPanicIndex = kFirstControl + 3;

// Suffixes of the three layer forms; the plain name has none.
inline constexpr std::string_view kSuffixA = "_A";
inline constexpr std::string_view kSuffixB = "_B";
inline constexpr std::string_view kSuffixMorphed = "_M";

static_assert(kMorphableCount == 152 && kPerformanceCount == 14 && kControlCount == 4);
static_assert(kParameterCount == 640);
static_assert(kControlNames[0] == "Morph" && kControlNames[1] == "PresetLoading" &&
              kControlNames[2] == "Instance State" && kControlNames[3] == "Panic");

// A parameter's name as a base and a suffix, so that it can be written without
// building a string. Empty for an index outside the space.
struct NameParts
{
    std::string_view mBase;
    std::string_view mSuffix;
};

constexpr NameParts GetNameParts(std::uint32_t index) noexcept
{
    if (index < kFirstB)
        return {kMorphableNames[index - kFirstA], kSuffixA};
    if (index < kFirstMorphed)
        return {kMorphableNames[index - kFirstB], kSuffixB};
    if (index < kFirstPlain)
        return {kMorphableNames[index - kFirstMorphed], kSuffixMorphed};
    if (index < kFirstPerformance)
        return {kMorphableNames[index - kFirstPlain], {}};
    if (index < kFirstPerformanceSecond)
        return {kPerformanceNames[index - kFirstPerformance].mFirst, {}};
    if (index < kFirstControl)
        return {kPerformanceNames[index - kFirstPerformanceSecond].mSecond, {}};
    if (index < kParameterCount)
        return {kControlNames[index - kFirstControl], {}};
    return {};
}

// Length of the longest parameter name, so that name buffers can be checked.
constexpr std::size_t LongestNameLength() noexcept
{
    std::size_t longest = 0;
    for (std::uint32_t i = 0; i < kParameterCount; ++i)
    {
        const NameParts parts = GetNameParts(i);
        const std::size_t length = parts.mBase.size() + parts.mSuffix.size();
        longest = length > longest ? length : longest;
    }
    return longest;
}

static_assert(LongestNameLength() == 25);

} // namespace Velbrin::Processor::QuarvelLayout
