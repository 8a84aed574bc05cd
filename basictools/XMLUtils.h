#pragma once
// Numeric and boolean XML attribute readers: the attribute (on the element, else on its
// style element) is evaluated as an arithmetic expression over a constants table,
// converted to the reader's type and checked against the caller's maximum.
#include "basictools/ArithmeticExpression.h"
#include "basictools/NumberText.h"
#include "basictools/StringHelpers.h"
#include "basictools/xml_tools.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace Velbrin::XMLUtils {

namespace Detail {

// Conversion of an evaluated double to a reader's type. Values outside the type's range
// saturate and NaN reads as 0 (the float and double readers keep them as they are).
template <class T>
T FromEvaluated(double value);

template <>
inline double FromEvaluated<double>(double value) { return value; }
template <>
inline float FromEvaluated<float>(double value) { return static_cast<float>(value); }
template <>
inline bool FromEvaluated<bool>(double value) { return value != 0.0; }

inline std::int64_t TruncateToInt64(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= 9223372036854775808.0)
        return std::numeric_limits<std::int64_t>::max();
    if (value < -9223372036854775808.0)
        return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(value);
}

inline std::int32_t TruncateToInt32(double value)
{
    const std::int64_t wide = TruncateToInt64(value);
    if (wide > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    if (wide < std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(wide);
}

template <>
inline std::int32_t FromEvaluated<std::int32_t>(double value) { return TruncateToInt32(value); }
// Through a signed 64-bit integer, low 32 bits kept: -1 reads as 4294967295.
template <>
inline std::uint32_t FromEvaluated<std::uint32_t>(double value)
{
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(TruncateToInt64(value)));
}
// Through a signed 32-bit integer, low 8 bits kept: -1 reads as 255.
template <>
inline std::uint8_t FromEvaluated<std::uint8_t>(double value)
{
    return static_cast<std::uint8_t>(static_cast<std::uint32_t>(TruncateToInt32(value)));
}
// The whole unsigned range; negative values wrap around modulo 2^64.
template <>
inline std::uint64_t FromEvaluated<std::uint64_t>(double value)
{
    constexpr double kTwoPow63 = 9223372036854775808.0;
    if (std::isnan(value))
        return 0;
    if (value >= 2.0 * kTwoPow63)
        return std::numeric_limits<std::uint64_t>::max();
    if (value >= kTwoPow63)
        return static_cast<std::uint64_t>(TruncateToInt64(value - kTwoPow63)) + (std::uint64_t{1} << 63);
    return static_cast<std::uint64_t>(TruncateToInt64(value));
}

// "attribute <name> too big: <value> (max <maximum>)", prefixed by context + ": " for
// the required readers (even when the context is empty).
[[noreturn]] void ThrowTooBig(std::string_view name, const std::string& value, const std::string& maximum,
                              const std::string* context);
[[noreturn]] void ThrowRequiredMissing(std::string_view name, std::string_view context);

template <class T>
std::string NumberText(T value)
{
    if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, std::uint8_t>)
        return std::to_string(static_cast<int>(value));
    else if constexpr (std::is_floating_point_v<T>)
        return FormatFixed(value, 6); // "1.500000", never with the host's decimal comma
    else
        return std::to_string(value);
}

template <class T, class Table>
T Evaluate(const XMLAttribute* attribute, std::string_view name, const Table& constants, T maximum,
           const std::string* context)
{
    const T value = FromEvaluated<T>(
        ArithmeticExpression::Parse(std::string_view(attribute->value(), attribute->value_size()), constants));
    if (value > maximum)
        ThrowTooBig(name, NumberText(value), NumberText(maximum), context);
    return value;
}

// Optional reader: the default (unchecked) when the attribute is absent.
template <class T, class Table>
T GetWithMax(std::string_view name, const XMLNode* node, const XMLNode* style, T defaultValue, const Table& constants,
             T maximum)
{
    const XMLAttribute* attribute = FindAttribute(name, node, style);
    if (!attribute)
        return defaultValue;
    return Evaluate<T>(attribute, name, constants, maximum, nullptr);
}

// Required reader: an absent attribute and a too-big value name the context.
template <class T, class Table>
T GetRequiredWithMax(std::string_view name, const XMLNode* node, const XMLNode* style, const Table& constants,
                     const std::string& context, T maximum)
{
    const XMLAttribute* attribute = FindAttribute(name, node, style);
    if (!attribute)
        ThrowRequiredMissing(name, context);
    return Evaluate<T>(attribute, name, constants, maximum, &context);
}

} // namespace Detail

// ---- Optional readers: (name, node, style node or null, default, constants, maximum) ----

template <class Table>
std::int32_t GetIntAttributeWithMax(std::string_view name, const XMLNode* node, const XMLNode* style,
                                    std::int32_t defaultValue, const Table& constants, std::int32_t maximum)
{
    return Detail::GetWithMax<std::int32_t>(name, node, style, defaultValue, constants, maximum);
}

template <class Table>
std::uint32_t GetUIntAttributeWithMax(std::string_view name, const XMLNode* node, const XMLNode* style,
                                      std::uint32_t defaultValue, const Table& constants,
                                      std::uint32_t maximum = std::numeric_limits<std::uint32_t>::max())
{
    return Detail::GetWithMax<std::uint32_t>(name, node, style, defaultValue, constants, maximum);
}

template <class Table>
std::uint64_t GetUInt64AttributeWithMax(std::string_view name, const XMLNode* node, const XMLNode* style,
                                        std::uint64_t defaultValue, const Table& constants,
                                        std::uint64_t maximum = std::numeric_limits<std::uint64_t>::max())
{
    return Detail::GetWithMax<std::uint64_t>(name, node, style, defaultValue, constants, maximum);
}

template <class Table>
std::uint8_t GetBoundedIntAttributeEvaluated(std::string_view name, const XMLNode* node, const XMLNode* style,
                                             std::uint8_t defaultValue, const Table& constants, std::uint8_t maximum)
{
    return Detail::GetWithMax<std::uint8_t>(name, node, style, defaultValue, constants, maximum);
}

template <class Table>
float GetFloatAttributeWithMax(std::string_view name, const XMLNode* node, const XMLNode* style, float defaultValue,
                               const Table& constants, float maximum)
{
    return Detail::GetWithMax<float>(name, node, style, defaultValue, constants, maximum);
}

template <class Table>
double GetNumberAttribute(std::string_view name, const XMLNode* node, const XMLNode* style, double defaultValue,
                          const Table& constants, double maximum)
{
    return Detail::GetWithMax<double>(name, node, style, defaultValue, constants, maximum);
}

// A number read as a truth value: 0 is false, anything else true; with allowTrue off a
// true value is "too big" (max 0).
template <class Table>
bool GetBoolAttributeWithMax(std::string_view name, const XMLNode* node, const XMLNode* style, bool defaultValue,
                             const Table& constants, bool allowTrue)
{
    return Detail::GetWithMax<bool>(name, node, style, defaultValue, constants, allowTrue);
}

// ---- Required readers: (name, node, style node or null, constants, context, maximum) ----

template <class Table>
std::int32_t GetRequiredIntAttributeWithMax(std::string_view name, const XMLNode* node, const XMLNode* style,
                                            const Table& constants, const std::string& context, std::int32_t maximum)
{
    return Detail::GetRequiredWithMax<std::int32_t>(name, node, style, constants, context, maximum);
}

template <class Table>
std::uint32_t GetRequiredUIntAttributeWithMax(std::string_view name, const XMLNode* node, const XMLNode* style,
                                              const Table& constants, const std::string& context,
                                              std::uint32_t maximum = std::numeric_limits<std::uint32_t>::max())
{
    return Detail::GetRequiredWithMax<std::uint32_t>(name, node, style, constants, context, maximum);
}

template <class Table>
std::uint8_t GetRequiredBoundedIntAttributeEvaluated(std::string_view name, const XMLNode* node, const XMLNode* style,
                                                     const Table& constants, const std::string& context,
                                                     std::uint8_t maximum)
{
    return Detail::GetRequiredWithMax<std::uint8_t>(name, node, style, constants, context, maximum);
}

template <class Table>
float GetRequiredFloatAttributeWithMax(std::string_view name, const XMLNode* node, const XMLNode* style,
                                       const Table& constants, const std::string& context, float maximum)
{
    return Detail::GetRequiredWithMax<float>(name, node, style, constants, context, maximum);
}

template <class Table>
double GetRequiredNumberAttribute(std::string_view name, const XMLNode* node, const XMLNode* style,
                                  const Table& constants, const std::string& context, double maximum)
{
    return Detail::GetRequiredWithMax<double>(name, node, style, constants, context, maximum);
}

// ---- Readers without constants ----------------------------------------------------------

// The attribute of the node evaluated with no constants; empty when absent.
std::optional<double> GetExpressionAttribute(std::string_view name, const XMLNode* node);

// A signed 32-bit attribute of the node evaluated with no constants; the default when
// absent; above the maximum it throws the too-big text.
std::int32_t GetBoundedIntAttribute(std::string_view name, const XMLNode* node, std::int32_t defaultValue,
                                    std::int32_t maximum);

// The same with an arithmetic constants table.
template <class Table>
std::int32_t GetBoundedIntAttribute(std::string_view name, const XMLNode* node, std::int32_t defaultValue,
                                    const Table& constants, std::int32_t maximum)
{
    return Detail::GetWithMax<std::int32_t>(name, node, nullptr, defaultValue, constants, maximum);
}

// ---- Booleans ---------------------------------------------------------------------------

// "0", "1", "false", "true"; a text that names an arithmetic constant reads as that
// constant rounded to an integer (so only 0 or 1 are accepted). A null attribute throws
// "Attribute empty for node " + nodeName.
template <class Table>
bool GetBoolAttribute(const XMLAttribute* attribute, std::string_view nodeName, const Table& constants)
{
    if (!attribute)
        return ReadBoolAttribute(attribute, nodeName);
    const std::string_view text(attribute->value(), attribute->value_size());
    const std::string_view attributeName(attribute->name(), attribute->name_size());
    const std::optional<double> constant = FindArithmeticConstant(constants, text);
    if (!constant)
        return StringToBool(text, nodeName, attributeName);
    const std::string rounded =
        std::isnan(*constant) ? std::string("nan") : std::to_string(Detail::TruncateToInt64(std::round(*constant)));
    return StringToBool(rounded, nodeName, attributeName);
}

} // namespace Velbrin::XMLUtils

namespace Velbrin {

// The double readers are also reached without the XMLUtils prefix.
using XMLUtils::GetExpressionAttribute;
using XMLUtils::GetNumberAttribute;
using XMLUtils::GetRequiredNumberAttribute;

} // namespace Velbrin
