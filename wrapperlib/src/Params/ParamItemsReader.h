#pragma once
// Reading the items of discrete parameters and of named item lists: literal items,
// references to named lists, generated ranges, versioned lists and default items.
#include "wrapperlib/src/Params/ItemList.h"

#include "basictools/xml_tools.h"

#include <cstdint>
#include <string>

namespace Velbrin::WrapperLib {

class ParamDescriptor;
struct XmlParseContext;

// Gives the descriptor its item list (or versioned item lists) and its default value
// from the parameter node's item children and "default_item".
void ReadParamItems(const XMLNode* paramNode, XmlParseContext& context, ParamDescriptor& descriptor);

// The items of a container node: a single named list or range is shared, anything else
// makes a new list. With valuesRequired, every item of a list with explicit processor
// values must have one.
const ItemList& ReadUnversionnedItemList(const XMLNode* container, XmlParseContext& context,
                                         const std::string& owner, bool valuesRequired);

// A generated range of items ("from" with "to", or with "nb" and "step"), registered
// under a key made of its arguments so that equal ranges share one list. With a list to
// fill, the items go into it; nextValue is the processor value of the next item.
const ItemList& GetPrecomputedFromToList(ItemList* listToFill, const XMLNode* itemNode, const std::string& owner,
                                         XmlParseContext& context, std::int32_t& nextValue);

} // namespace Velbrin::WrapperLib
