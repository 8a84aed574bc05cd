// The recursive reading of parameter containers: parameters, blocks repeated with their
// prefixes and groups, conditional sections and included files.
#include "wrapperlib/src/VelbrinProcessor/ContentLoader.h"

#include "wrapperlib/src/Params/BlockIndexes.h"

#include "basictools/CException.h"
#include "basictools/CLog.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <stdexcept>

namespace Velbrin::WrapperLib {

namespace {

// The unsigned 32-bit number at the start of the text, as the standard string-to-unsigned
// conversion reads it (blanks and a sign accepted, the rest after the digits ignored).
std::uint32_t ParseLeadingUnsigned(const std::string& text)
{
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    const unsigned long long value = std::strtoull(begin, &end, 10);
    if (end == begin)
        throw std::invalid_argument("invalid stoul argument");
    // A negative text wraps around as the conversion does on a 32-bit unsigned long.
    const bool negative = text.find('-') < static_cast<std::size_t>(end - begin);
    const unsigned long long magnitude = negative ? 0ULL - value : value;
    if (errno == ERANGE || magnitude > UINT32_MAX)
        throw std::out_of_range("stoul argument out of range");
    return static_cast<std::uint32_t>(negative ? (0x100000000ULL - magnitude) & 0xFFFFFFFFULL : value);
}

const ItemList* BlockNameList(const XMLNode* block, const char* attribute, const std::string& blockName,
                              long long count, const XmlParseContext& context)
{
    const XMLAttribute* listName = block->first_attribute(attribute);
    if (!listName)
        return nullptr;
    const std::string name = AttributeText(listName);
    const ItemList* list = context.FindItemList(name);
    if (!list)
        VELBRIN_THROW("can't find item_list " + name + " for block " + blockName);
    if (static_cast<long long>(list->GetNbItems()) != count)
        VELBRIN_THROW("item_list " + name + " has " + std::to_string(list->GetNbItems()) + " values but block " +
                      blockName + " expects " + std::to_string(count));
    return list;
}

} // namespace

void ContentLoader::ReadAndInsertParamsTags(const XMLNode* container, XmlParseContext& context,
                                            ParametersParsingHelper& helper, const BlockContext& block)
{
    VELBRIN_LOG_INFO("description", "ReadAndInsertParamsTags ", NodeName(container),
                     ", inBlockNodeName:", block.mNamePrefix);
    ForEachElementChild(container, [&](const XMLNode* child) {
        const std::string_view name = NodeName(child);
        if (name == "if") {
            ReadIfNode(child, context, helper, block);
        } else if (name == "param") {
            ParamDescriptor descriptor;
            ReadParamNode(descriptor, child, context, helper, block);
            if (descriptor.mName == "PluginEnabled")
                VELBRIN_LOG_WARNING("description", "Deprecated mandatory parameter PluginEnabled found in xml "
                                                   "parameters file, consider removing it.");
            helper.OnParamParsed(descriptor, child);
            helper.InsertDescriptor(std::move(descriptor));
        } else if (name == "block") {
            ReadBlockNode(child, context, helper, block);
        } else if (name == "xmlfile_parameters") {
            ReadIncludedParameters(child, context, helper, block);
        } else if (name != "constants" && name != "item_list" && name != "mapping-table") {
            VELBRIN_THROW("Node not enabled " + std::string(name) + " under parent " +
                          std::string(NodeName(container)));
        }
    });
}

void ContentLoader::ReadBlockNode(const XMLNode* node, XmlParseContext& context, ParametersParsingHelper& helper,
                                  const BlockContext& enclosing)
{
    const std::string name = ReadRequiredAttribute(node, "name");
    long long nb = 1;
    if (const XMLAttribute* count = node->first_attribute("nbblock"))
        nb = static_cast<long long>(context.Evaluate(AttributeText(count)));
    if (nb < 0)
        VELBRIN_THROW("Bad nbblock in block " + name + ": " + std::to_string(nb));
    std::uint32_t first = 1;
    if (const XMLAttribute* firstBlock = node->first_attribute("firstblock"))
        first = ParseLeadingUnsigned(AttributeText(firstBlock));

    const XMLAttribute* groupAttribute = node->first_attribute("group_name");
    const XMLAttribute* parentGroupAttribute = node->first_attribute("parent_group_name");
    bool underscore = true;
    if (const XMLAttribute* flag = node->first_attribute("underscore"))
        underscore = ReadBoolAttribute(flag, "block");
    // A block without a name that sets groups once only groups its parameters.
    if (name.empty() && (groupAttribute || parentGroupAttribute) && nb == 1)
        underscore = false;
    bool noPrefix = false;
    if (const XMLAttribute* flag = node->first_attribute("block_procname_no_prefix"))
        noPrefix = ReadBoolAttribute(flag, "block");
    const XMLAttribute* procNameAttribute = node->first_attribute("block_procname");
    const std::string procName = procNameAttribute ? AttributeText(procNameAttribute) : std::string();
    const XMLAttribute* displayAttribute = node->first_attribute("display_name");

    const ItemList* names = BlockNameList(node, "name_list", name, nb, context);
    const ItemList* displayNames = BlockNameList(node, "display_name_list", name, nb, context);

    for (long long i = 0; i < nb; ++i) {
        const std::string k = std::to_string(i + 1);
        const std::string suffix = nb == 1 ? std::string() : std::to_string(first + static_cast<std::uint64_t>(i));

        std::string instanceName;
        if (const XMLAttribute* own = node->first_attribute(("block" + k + "_name").c_str()))
            instanceName = AttributeText(own);
        else if (names)
            instanceName = names->mTexts[static_cast<std::size_t>(i)];
        else
            instanceName = name + suffix;

        BlockContext inner;
        inner.mNamePrefix = JoinPrefix(enclosing.mNamePrefix, enclosing.mUnderscore, '_', instanceName);

        std::string instanceDisplay;
        if (const XMLAttribute* own = node->first_attribute(("block" + k + "_displayname").c_str())) {
            instanceDisplay = ReplaceBlockIndexes(AttributeText(own), inner.mNamePrefix, 0);
        } else if (displayNames) {
            instanceDisplay = displayNames->mTexts[static_cast<std::size_t>(i)];
        } else if (displayAttribute) {
            instanceDisplay = ReplaceBlockIndexes(AttributeText(displayAttribute), inner.mNamePrefix, 0);
            if (!instanceDisplay.empty())
                instanceDisplay += suffix;
        } else {
            instanceDisplay = instanceName;
        }
        inner.mDisplayNamePrefix =
            JoinPrefix(enclosing.mDisplayNamePrefix, enclosing.mUnderscore, ' ', instanceDisplay);
        inner.mProcessorNamePrefix = JoinPrefix(enclosing.mProcessorNamePrefix, enclosing.mUnderscore, '_',
                                                procName.empty() ? std::string() : procName + suffix);
        inner.mUnderscore = underscore;
        inner.mProcessorNameNoPrefix = noPrefix;

        const std::string label = instanceDisplay.empty() ? instanceName : instanceDisplay;
        const std::string& inheritedParent = enclosing.mParentGroupName;
        if (parentGroupAttribute) {
            inner.mParentGroupName = AttributeText(parentGroupAttribute);
            inner.mGroupName = groupAttribute ? AttributeText(groupAttribute) : label;
            if (inner.mParentGroupName.empty()) {
                inner.mParentGroupName = JoinPrefix(inheritedParent, true, ' ', inner.mGroupName);
                inner.mGroupName.clear();
            }
        } else if (!inheritedParent.empty()) {
            inner.mParentGroupName = inheritedParent;
            inner.mGroupName = groupAttribute ? AttributeText(groupAttribute)
                               : enclosing.mGroupName.empty() ? label
                                                              : enclosing.mGroupName;
        } else {
            inner.mParentGroupName = groupAttribute ? AttributeText(groupAttribute) : label;
            inner.mGroupName = enclosing.mGroupName;
        }
        ReadAndInsertParamsTags(node, context, helper, inner);
    }
}

void ContentLoader::ReadIncludedParameters(const XMLNode* node, XmlParseContext& context,
                                           ParametersParsingHelper& helper, const BlockContext& block)
{
    const ParsedXMLDocument& included = LoadIncludedFile(node, context);
    const XMLNode* root = included.GetRootNode();
    const CurrentFileScope scope(context, included.GetName());
    ReadItemLists(root, context, false);
    ReadMappingTables(root, context);
    ReadAndInsertParamsTags(root, context, helper, block);
}

} // namespace Velbrin::WrapperLib
