#include "wrapperlib/src/Params/XmlParseContext.h"

#include "wrapperlib/src/Params/InstrumentParamDesc.h"

#include "basictools/StringHelpers.h"

namespace Velbrin::WrapperLib {

ItemList& XmlParseContext::NewItemList()
{
    if (mDescriptors)
        return mDescriptors->AddItemList();
    mOwnedItemLists.push_back(std::make_unique<ItemList>());
    return *mOwnedItemLists.back();
}

const ItemList* XmlParseContext::FindItemList(std::string_view name) const
{
    const auto found = mItemLists.find(name);
    return found == mItemLists.end() ? nullptr : found->second;
}

std::string XmlParseContext::ResolveStringConstants(const std::string& text) const
{
    return ResolveConstants(text, mStringConstants);
}

double XmlParseContext::Evaluate(std::string_view text) const
{
    return ArithmeticExpression::Parse(text, mArithmeticConstants);
}

std::size_t CountElementChildren(const XMLNode* node)
{
    std::size_t count = 0;
    ForEachElementChild(node, [&count](const XMLNode*) { ++count; });
    return count;
}

} // namespace Velbrin::WrapperLib
