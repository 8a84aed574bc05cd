#include "wrapperlib/src/Params/ParamItemsReader.h"

#include "wrapperlib/src/Params/InstrumentParamDescArray.h"
#include "basictools/NumberText.h"
#include "wrapperlib/src/Params/ParamDescriptor.h"
#include "wrapperlib/src/Params/XmlParseContext.h"

#include "basictools/CException.h"
#include "basictools/StringHelpers.h"
#include "basictools/CLog.h"

#include <cmath>

namespace Velbrin::WrapperLib {

namespace {

// The qualified name this reader's value errors carry in place of a source file.
constexpr const char* kItemListReaderName = "Velbrin::WrapperLib::ContentLoader::ReadUnversionnedItemList";

const XMLNode* FirstElementChild(const XMLNode* node)
{
    for (const XMLNode* child = node->first_node(); child; child = child->next_sibling()) {
        if (IsElement(child))
            return child;
    }
    return nullptr;
}

const ItemList& FindNamedList(const XmlParseContext& context, const std::string& name)
{
    const ItemList* list = context.FindItemList(name);
    if (!list)
        VELBRIN_THROW("Item List " + name + " not existing");
    return *list;
}

std::int32_t NextAfterLast(const ItemList& list)
{
    return list.mProcessorValues.empty() ? 0 : list.mProcessorValues.back() + 1;
}

bool IsWhole(double value)
{
    return std::isfinite(value) && std::floor(value) == value;
}

// Decimal text of a whole number held in a double.
std::string WholeText(double value)
{
    return std::to_string(static_cast<long long>(value));
}

} // namespace

const ItemList& GetPrecomputedFromToList(ItemList* listToFill, const XMLNode* itemNode, const std::string& owner,
                                         XmlParseContext& context, std::int32_t& nextValue)
{
    const XMLAttribute* from = itemNode->first_attribute("from");
    if (!from)
        VELBRIN_THROW("Internal error in GetPrecomputedFromToList.");
    const XMLAttribute* to = itemNode->first_attribute("to");
    const XMLAttribute* nb = itemNode->first_attribute("nb");
    const XMLAttribute* step = itemNode->first_attribute("step");
    const XMLAttribute* text = itemNode->first_attribute("text");
    const std::string itemText = text ? AttributeText(text) : std::string();

    std::string key;
    long long fromInt = 0;
    long long toInt = 0;
    double fromNumber = 0.0;
    double stepNumber = 1.0;
    std::uint64_t count = 0;
    bool integerList = false;
    if (to) {
        if (nb)
            VELBRIN_THROW(owner + ": 'to' and 'nb' are mutually exclusive.");
        if (step)
            VELBRIN_THROW(owner + ": 'to' and 'step' can't be used together. Use 'step' and 'nb' instead.");
        fromInt = static_cast<long long>(context.Evaluate(AttributeText(from)));
        toInt = static_cast<long long>(context.Evaluate(AttributeText(to)));
        key = "__From" + std::to_string(fromInt) + "_To" + std::to_string(toInt);
    } else if (nb) {
        fromNumber = static_cast<float>(context.Evaluate(AttributeText(from)));
        if (step)
            stepNumber = context.Evaluate(AttributeText(step));
        const double counted = context.Evaluate(AttributeText(nb));
        count = counted > 0.0 ? static_cast<std::uint64_t>(counted) : 0;
        integerList = IsWhole(fromNumber) && IsWhole(stepNumber);
        if (integerList)
            key = "__From" + WholeText(fromNumber) + "_Step" + WholeText(stepNumber) + "_Nb" + std::to_string(count);
        else
            key = "__From" + FormatFixed(fromNumber, 6) + "_Step" + FormatFixed(stepNumber, 6) + "_Nb" +
                  std::to_string(count);
    } else {
        VELBRIN_THROW(owner + ": 'from' requires 'to' or 'nb'.");
    }
    if (!itemText.empty())
        key += "_" + itemText;

    if (const ItemList* registered = context.FindItemList(key)) {
        if (!listToFill) {
            nextValue = NextAfterLast(*registered);
            return *registered;
        }
        listToFill->Append(*registered);
        nextValue = NextAfterLast(*listToFill);
        return *listToFill;
    }

    ItemList* list = listToFill;
    if (!list) {
        list = &context.NewItemList();
        context.mItemLists[key] = list;
    }
    std::int32_t value = nextValue;
    if (const XMLAttribute* first = itemNode->first_attribute("first-processor-value"))
        value = ParseDecimalInt(AttributeText(first));
    if (to) {
        const long long direction = fromInt <= toInt ? 1 : -1;
        for (long long j = fromInt;; j += direction) {
            list->mTexts.push_back(itemText + std::to_string(j));
            list->mProcessorValues.push_back(value++);
            if (j == toInt)
                break;
        }
    } else {
        double number = fromNumber;
        for (std::uint64_t i = 0; i < count; ++i) {
            const double shown = integerList ? std::trunc(number) : number;
            list->mTexts.push_back(itemText + FormatGeneral6(shown));
            list->mProcessorValues.push_back(value++);
            number += stepNumber;
        }
    }
    nextValue = value;
    return *list;
}

const ItemList& ReadUnversionnedItemList(const XMLNode* container, XmlParseContext& context,
                                         const std::string& owner, bool valuesRequired)
{
    if (CountElementChildren(container) == 1) {
        const XMLNode* only = FirstElementChild(container);
        if (NodeName(only) == "item_list")
            return FindNamedList(context, ReadRequiredAttribute(only, "name", owner));
        if (only->first_attribute("from")) {
            std::int32_t next = 0;
            return GetPrecomputedFromToList(nullptr, only, owner, context, next);
        }
    }

    ItemList& list = context.NewItemList();
    list.mTexts.reserve(CountElementChildren(container));
    std::int32_t next = 0;
    ForEachElementChild(container, [&](const XMLNode* child) {
        const std::string_view childName = NodeName(child);
        if (childName == "item_list") {
            if (child->first_attribute("version"))
                VELBRIN_THROW(owner + ": can't have versionned item_list inside another item_list.");
            const ItemList& named = FindNamedList(context, ReadRequiredAttribute(child, "name"));
            list.Append(named);
            next = NextAfterLast(list);
        } else if (childName == "item" && child->first_attribute("from")) {
            GetPrecomputedFromToList(&list, child, owner, context, next);
        } else if (childName == "item") {
            const std::string text = ReadRequiredAttribute(child, "text");
            if (text.size() > ItemList::kMaxItemTextLength)
                VELBRIN_THROW("Item too long " + text);
            list.mTexts.push_back(text);
            std::int32_t value = next;
            if (const XMLAttribute* processorValue = child->first_attribute("processorvalue")) {
                list.mImplicitValues = false;
                const double number = ParseLeadingDouble(AttributeText(processorValue));
                if (!IsWhole(number) || number < INT32_MIN || number > INT32_MAX) {
                    const std::string message =
                        owner + " uses a non int discrete value, the items should be mapped to int values for the processor";
                    VELBRIN_LOG_ERROR("description", "Node ", childName, " in ", message);
                    throw CException(message, kItemListReaderName, __LINE__);
                }
                value = static_cast<std::int32_t>(number);
            } else {
                if (!list.mImplicitValues) {
                    VELBRIN_LOG_ERROR("description", "Node ", childName, " in ", owner,
                                      " uses item without specifying the value for the processor\nIf you prefer to "
                                      "have automatic values use just never set the processor value for any of the "
                                      "items and values will be starting at zero like an enumeration ");
                }
            }
            list.mProcessorValues.push_back(value);
            if (valuesRequired && !list.mImplicitValues && !child->first_attribute("processorvalue"))
                VELBRIN_THROW(RequiredAttributeMessage("processorvalue", ""));
            ++next;
        }
    });
    return list;
}

void ReadParamItems(const XMLNode* paramNode, XmlParseContext& context, ParamDescriptor& descriptor)
{
    descriptor.mIsDiscrete = true;
    descriptor.mItemList = nullptr;
    descriptor.mVersionedMappings.clear();

    bool versioned = false;
    bool plain = false;
    ForEachElementChild(paramNode, [&](const XMLNode* child) {
        if (NodeName(child) == "item_list" && child->first_attribute("version"))
            versioned = true;
        else
            plain = true;
    });
    if (versioned && plain)
        VELBRIN_THROW(descriptor.mName + ": can't have versionned item_list and normal items in the same param.");

    if (versioned) {
        for (const XMLNode* child = paramNode->first_node("item_list"); child;
             child = child->next_sibling("item_list")) {
            const ItemList& list = FindNamedList(context, ReadRequiredAttribute(child, "name"));
            const VersionTriple version =
                ParseVersionTriple(context.ResolveStringConstants(ReadRequiredAttribute(child, "version")));
            if (!descriptor.mVersionedMappings.empty() && version < descriptor.mVersionedMappings.back().mVersion)
                VELBRIN_THROW("Versionned item lists must be ordered by version number");
            descriptor.mVersionedMappings.push_back(VersionedMapping{version, &list, PotardRange()});
            descriptor.mItemList = &list;
        }
    } else {
        const bool valuesRequired = descriptor.mTransmission != Transmission::kNotTransmitted;
        descriptor.mItemList = &ReadUnversionnedItemList(paramNode, context, descriptor.mName, valuesRequired);
    }

    const std::size_t n = descriptor.GetNbItems();
    const XMLAttribute* defaultItem = paramNode->first_attribute("default_item");
    // Of two attributes of one name the later counts, as for every attribute of a parameter.
    for (const XMLAttribute* later = defaultItem; later; later = later->next_attribute("default_item"))
        defaultItem = later;
    if (defaultItem && n > 0) {
        const auto d = static_cast<long long>(context.Evaluate(AttributeText(defaultItem)));
        if (d < 0 || static_cast<std::size_t>(d) >= n)
            VELBRIN_THROW(descriptor.mName + ": default_item " + std::to_string(d) + " invalid. Parameter has " +
                          std::to_string(n) + " discrete values.");
        const float normalized = n == 1 ? 0.0f : static_cast<float>(d) / static_cast<float>(n - 1);
        descriptor.mDefaultValue.SetFloat(normalized);
        descriptor.mResetValueNorm = normalized;
    } else {
        descriptor.mDefaultValue.SetFloat(0.0f);
    }
}

} // namespace Velbrin::WrapperLib
