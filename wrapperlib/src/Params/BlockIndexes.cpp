#include "wrapperlib/src/Params/BlockIndexes.h"

#include "basictools/CException.h"
#include "basictools/StringHelpers.h"

#include <algorithm>
#include <cctype>

namespace Velbrin::WrapperLib {

namespace {

constexpr std::string_view kMarker = "IDX_";

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

std::string ReplaceBlockIndexes(const std::string& text, const std::string& paramName, int offset)
{
    std::string result = text;
    std::size_t marker = result.find(kMarker);
    while (marker != std::string::npos) {
        const std::size_t nameStart = marker + kMarker.size();
        std::size_t nameEnd = std::min({result.find('_', nameStart), result.find(' ', nameStart),
                                        result.find(kMarker, nameStart)});
        if (nameEnd == std::string::npos)
            nameEnd = result.size();
        const std::string blockName = result.substr(nameStart, nameEnd - nameStart);
        if (blockName.empty())
            VELBRIN_THROW("Empty block name in '" + text + "' for parameter " + paramName);

        // The block name followed by at least one digit in the parameter's name.
        std::size_t found = paramName.find(blockName);
        while (found != std::string::npos &&
               !(found + blockName.size() < paramName.size() && IsDigit(paramName[found + blockName.size()])))
            found = paramName.find(blockName, found + 1);
        if (found == std::string::npos)
            VELBRIN_THROW("Couldn't find idx in block " + blockName + " for parameter " + paramName);
        const std::size_t digitsStart = found + blockName.size();
        std::size_t digitsEnd = digitsStart;
        while (digitsEnd < paramName.size() && IsDigit(paramName[digitsEnd]))
            ++digitsEnd;
        const std::string digits = paramName.substr(digitsStart, digitsEnd - digitsStart);
        int index = 0;
        try {
            index = ParseDecimalInt(digits);
        } catch (const std::exception&) {
            VELBRIN_THROW("Bad block index for parameter " + paramName + ": " + digits);
        }
        const std::string replacement = std::to_string(static_cast<long long>(index) + offset);
        result.replace(marker, nameEnd - marker, replacement);
        marker = result.find(kMarker, marker + replacement.size());
    }
    return result;
}

} // namespace Velbrin::WrapperLib
