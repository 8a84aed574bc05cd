#pragma once
// What the UI description says about a multi-preset loader widget: how many child
// loaders it has, the kind of preset each takes and the name a reset child shows.
#include "basictools/ArithmeticExpression.h"
#include "basictools/xml_tools.h"

#include <cstdint>
#include <map>
#include <string>

namespace Velbrin::JuceVelbrinLib {

struct MultiLoaderDescription {
    int32_t mNbChild = 0;
    std::string mSingleType = "single";
    std::string mResetPresetName;
};
// The name the multi-preset loader's own code knows the record by.
using PresetMultiLoaderAttributes = MultiLoaderDescription;

// "nb-child" (required; evaluated with the arithmetic constants, at most 2147483647),
// "single-type" (default "single") and "reset-preset-name" (default empty), both texts
// with the text constants resolved. A missing or too large "nb-child" throws
// CException with the XML readers' texts, headed by `context`.
MultiLoaderDescription ReadMultiLoaderDescription(const XMLNode* node, const ArithmeticConstants& arithmeticConstants,
                                                  const std::map<std::string, std::string>& textConstants,
                                                  const std::string& context);

} // namespace Velbrin::JuceVelbrinLib
