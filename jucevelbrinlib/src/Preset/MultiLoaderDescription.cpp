#include "jucevelbrinlib/src/Preset/MultiLoaderDescription.h"

#include "basictools/StringHelpers.h"
#include "basictools/XMLUtils.h"

#include <limits>

namespace Velbrin::JuceVelbrinLib {

MultiLoaderDescription ReadMultiLoaderDescription(const XMLNode* node, const ArithmeticConstants& arithmeticConstants,
                                                  const std::map<std::string, std::string>& textConstants,
                                                  const std::string& context)
{
    MultiLoaderDescription description;
    description.mNbChild = XMLUtils::GetRequiredIntAttributeWithMax("nb-child", node, nullptr, arithmeticConstants,
                                                                    context, std::numeric_limits<int32_t>::max());
    auto text = [&](const char* name, std::string& value) {
        if (const XMLAttribute* attribute = FindAttribute(name, node))
            value = ResolveConstants(std::string(attribute->value(), attribute->value_size()), textConstants);
    };
    text("single-type", description.mSingleType);
    text("reset-preset-name", description.mResetPresetName);
    return description;
}

} // namespace Velbrin::JuceVelbrinLib
