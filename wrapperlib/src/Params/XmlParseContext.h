#pragma once
// The state of one reading of a parameter description: its item lists, arithmetic and
// text constants, the included documents, the file being read and the descriptors filled.
#include "wrapperlib/src/Params/ItemList.h"

#include "basictools/ArithmeticExpression.h"
#include "basictools/ParsedXMLDocument.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Velbrin::WrapperLib {

class ContentLoader;
class InstrumentParamDesc;

struct XmlParseContext {
    // Item lists by name (owned by the descriptors, or by this context without them).
    std::unordered_map<std::string, const ItemList*, TransparentStringHash, std::equal_to<>> mItemLists;
    ArithmeticConstants mArithmeticConstants;
    std::map<std::string, std::string> mStringConstants;
    // Included files by absolute path, each parsed once per reading.
    std::map<std::string, std::unique_ptr<ParsedXMLDocument>> mIncludedDocuments;
    // The file whose nodes are read; relative include names start from its folder.
    std::filesystem::path mCurrentFilePath;
    InstrumentParamDesc* mDescriptors = nullptr;
    // The loader that reads, or null (a reader of description fragments).
    ContentLoader* mOwner = nullptr;

    // A new empty item list, owned by the descriptors (or by this context without them).
    ItemList& NewItemList();
    // The named list, or null.
    const ItemList* FindItemList(std::string_view name) const;
    // The text with the string constants resolved.
    std::string ResolveStringConstants(const std::string& text) const;
    // An arithmetic expression over the arithmetic constants.
    double Evaluate(std::string_view text) const;

private:
    std::vector<std::unique_ptr<ItemList>> mOwnedItemLists;
};

// Makes a nested file the context's current file for one scope, then restores the previous one.
class CurrentFileScope {
public:
    CurrentFileScope(XmlParseContext& context, std::filesystem::path file)
        : mContext(context), mPrevious(std::exchange(context.mCurrentFilePath, std::move(file)))
    {
    }
    ~CurrentFileScope() { mContext.mCurrentFilePath = std::move(mPrevious); }
    CurrentFileScope(const CurrentFileScope&) = delete;
    CurrentFileScope& operator=(const CurrentFileScope&) = delete;

private:
    XmlParseContext& mContext;
    std::filesystem::path mPrevious;
};

// Small node helpers of the description readers.
inline bool IsElement(const XMLNode* node)
{
    return node->type() == rapidxml::node_element;
}
inline std::string_view NodeName(const XMLNode* node)
{
    return std::string_view(node->name(), node->name_size());
}
inline std::string AttributeText(const XMLAttribute* attribute)
{
    return std::string(attribute->value(), attribute->value_size());
}
// Calls f(child) for each element child, in document order.
template <class Function>
void ForEachElementChild(const XMLNode* node, Function&& f)
{
    for (XMLNode* child = node->first_node(); child; child = child->next_sibling()) {
        if (IsElement(child))
            f(child);
    }
}
std::size_t CountElementChildren(const XMLNode* node);

} // namespace Velbrin::WrapperLib
