#include "basictools/XMLUtils.h"

#include "basictools/CException.h"

namespace Velbrin::XMLUtils {

namespace Detail {

void ThrowTooBig(std::string_view name, const std::string& value, const std::string& maximum,
                 const std::string* context)
{
    std::string message;
    if (context) {
        message += *context;
        message += ": ";
    }
    message += "attribute ";
    message += name;
    message += " too big: " + value + " (max " + maximum + ")";
    VELBRIN_THROW(message);
}

void ThrowRequiredMissing(std::string_view name, std::string_view context)
{
    VELBRIN_THROW(RequiredAttributeMessage(name, context));
}

} // namespace Detail

std::optional<double> GetExpressionAttribute(std::string_view name, const XMLNode* node)
{
    const XMLAttribute* attribute = FindAttribute(name, node);
    if (!attribute)
        return std::nullopt;
    return ArithmeticExpression::Parse(std::string_view(attribute->value(), attribute->value_size()));
}

std::int32_t GetBoundedIntAttribute(std::string_view name, const XMLNode* node, std::int32_t defaultValue,
                                    std::int32_t maximum)
{
    static const ArithmeticConstants kNoConstants;
    return GetBoundedIntAttribute(name, node, defaultValue, kNoConstants, maximum);
}

} // namespace Velbrin::XMLUtils
