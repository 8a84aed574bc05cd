#include "basictools/math/mapping/PotardMappingUtils.h"
#include "basictools/NumberText.h"

#include "basictools/CException.h"
#include "basictools/StringHelpers.h"

#include <array>
#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string_view>

namespace Velbrin::MappingTools {

namespace {

// Type numbers by text name; the index of an entry is not meaningful.
struct NamedType {
    std::string_view name;
    unsigned type;
};

constexpr std::array<NamedType, 16> kNamedTypes = {{
    {"linear", kPotardMappingLinear},
    {"reverse", kPotardMappingReverse},
    {"X", kPotardMappingX},
    {"InvX", kPotardMappingInvX},
    {"Exp", kPotardMappingExp},
    {"BipolarExp", kPotardMappingBipolarExp},
    {"BipolarX", kPotardMappingBipolarX},
    {"BipolarVariableCenterInvPow", kPotardMappingBipolarVariableCenterInvPow},
    {"Harmonic", kPotardMappingHarmonic},
    {"PiecewiseLinear", kPotardMappingPiecewiseLinear},
    {"Inverse", kPotardMappingInverse},
    {"StToFreq", kPotardMappingStToFreq},
    // Recognised without reading any parameter.
    {"PotA", kPotardMappingPotA},
    {"EnveloppeTime", kPotardMappingEnveloppeTime},
    {"MixerTime", kPotardMappingMixerTime},
    {"VuMeter", kPotardMappingVuMeter},
}};

// The fixed curve of type PotA.
constexpr float kPotASteepness = 4.429489f;
constexpr float kPotAScale = 0.012064393f;

std::optional<unsigned> FindType(std::string_view name)
{
    for (const NamedType& entry : kNamedTypes) {
        if (entry.name == name)
            return entry.type;
    }
    return std::nullopt;
}

bool TakesNoParameter(unsigned type)
{
    return type == kPotardMappingPotA || type == kPotardMappingEnveloppeTime || type == kPotardMappingMixerTime ||
           type == kPotardMappingVuMeter;
}

// Reads a float the way the standard string-to-float conversion does: leading
// blanks skipped, reading stops at the first character that cannot continue
// the number; nothing readable or a value beyond the float range fails. The
// decimal point is always ".", whatever numeric locale the host has set.
std::optional<float> ReadFloat(const std::string& text)
{
    const char* begin = text.c_str();
    const char* end = nullptr;
    errno = 0;
    const float value = ParseFloatPrefix(begin, &end);
    if (end == begin || errno == ERANGE)
        return std::nullopt;
    return value;
}

[[noreturn]] void ThrowNotWellFormed(const std::string& text)
{
    VELBRIN_THROW("Not well formed mapping tag " + text +
                  " - Expected: Type(Order,Center), where order is a float and type can be "
                  "X,InvX,Exp,BipolarExp,BipolarX");
}

} // namespace

PotardMappingVariant CreatePotardMapping(unsigned type, float p1, float p2)
{
    switch (type) {
    case kPotardMappingNone:
    case kPotardMappingLinear:
        return LinearPotardMapping();
    case kPotardMappingX:
        return PolynomialPotardMapping(p1);
    case kPotardMappingInvX:
        return InvPolynomialPotardMapping(p1);
    case kPotardMappingExp:
        return ExponentialPotardMapping(p1, ExponentialPotardMapping::ScaleForSteepness(p1));
    case kPotardMappingBipolarExp:
        return BipolarExpPotardMapping(p1, ExponentialPotardMapping::ScaleForSteepness(p1));
    case kPotardMappingBipolarX:
        return BipolarPolynomialPotardMapping(p1);
    case kPotardMappingBipolarVariableCenterInvPow:
        return BipolarVariableCenterInvPowPotardMapping(p1, p2);
    case kPotardMappingPotA:
        return ExponentialPotardMapping(kPotASteepness, kPotAScale);
    case kPotardMappingEnveloppeTime:
        return EnveloppeTimeMapping();
    case kPotardMappingMixerTime:
        return MixerTimeMapping();
    case kPotardMappingVuMeter:
        return VuMeterMapping();
    case kPotardMappingHarmonic:
        return HarmonicMapping(p1);
    case kPotardMappingReverse:
        return ReversePotardMapping();
    case kPotardMappingPiecewiseLinear:
        return PiecewiseLinearPotardMapping(p1);
    case kPotardMappingInverse:
        return InversePotardMapping(p1, p2);
    case kPotardMappingStToFreq:
        return SemiToneToFreqMapping(p1, p2 - 1.0f);
    default:
        VELBRIN_THROW("Potard Mapping not found.");
    }
}

PotardMappingVariant ParsePotardMapping(const std::string& text)
{
    const std::size_t open = text.rfind('(');
    const std::string name = open == std::string::npos ? text : text.substr(0, open);

    const std::optional<unsigned> knownType = FindType(name);
    if (knownType && TakesNoParameter(*knownType))
        return CreatePotardMapping(*knownType, 0.0f, 0.0f);

    float p1 = 1.0f;
    float p2 = 0.5f;
    if (open != std::string::npos) {
        // What follows the last "(" less the text's last character, the
        // closing parenthesis.
        const std::size_t innerLength = text.size() - 1 > open ? text.size() - 1 - (open + 1) : 0;
        const std::string inner = text.substr(open + 1, innerLength);
        const std::size_t comma = inner.rfind(',');
        const std::optional<float> first = ReadFloat(comma == std::string::npos ? inner : inner.substr(0, comma));
        if (!first)
            ThrowNotWellFormed(text);
        p1 = *first;
        if (comma != std::string::npos) {
            const std::optional<float> second = ReadFloat(inner.substr(comma + 1));
            if (!second)
                ThrowNotWellFormed(text);
            p2 = *second;
        }
    }

    if (!knownType)
        VELBRIN_THROW("Potard Mapping not found " + text);
    return CreatePotardMapping(*knownType, p1, p2);
}

std::string GetPotardMappingName(unsigned type)
{
    for (const NamedType& entry : kNamedTypes) {
        if (entry.type == type)
            return std::string(entry.name);
    }
    return {};
}

} // namespace Velbrin::MappingTools
