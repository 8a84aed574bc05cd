// Value mappings of parameters: mapping attributes, named mapping tables, mappings that
// apply from a version of the description on, and the macro-mapping role attributes.
#include "wrapperlib/src/VelbrinProcessor/ContentLoader.h"

#include "wrapperlib/src/Params/BlockIndexes.h"
#include "wrapperlib/src/Params/InstrumentParamDescArray.h"
#include "basictools/NumberText.h"

#include "basictools/CException.h"
#include "basictools/math/mapping/PotardMappingUtils.h"

namespace Velbrin::WrapperLib {

namespace {

std::string AttributeOrEmpty(const XMLAttribute* attribute)
{
    return attribute ? AttributeText(attribute) : std::string();
}

} // namespace

std::optional<MappingTools::PotardRange> ReadMappingAttributes(const XMLNode* node, const std::string& ownerName,
                                                               XmlParseContext& context)
{
    const XMLAttribute* mapping = node->first_attribute("mapping");
    const XMLAttribute* minimum = node->first_attribute("mapping-min");
    const XMLAttribute* maximum = node->first_attribute("mapping-max");
    const XMLAttribute* precision = node->first_attribute("mapping-precision");
    const XMLAttribute* fineTune = node->first_attribute("mapping-precision-finetune");
    const XMLAttribute* flipped = node->first_attribute("mapping-flipped");
    const XMLAttribute* table = node->first_attribute("mapping-table");

    std::optional<MappingTools::PotardRange> range;
    if (mapping || minimum || maximum) {
        if (table)
            VELBRIN_THROW("mapping-table is not compatible with mapping, mapping-min, and mapping-max.");
        const std::string text = mapping ? AttributeText(mapping) : std::string("linear");
        range = context.mOwner ? context.mOwner->CreateMappingFromText(text, context)
                               : MappingTools::PotardRange(0.0f, 1.0f, MappingTools::ParsePotardMapping(text));
        if (!range->IsRawValue()) {
            if (!minimum)
                VELBRIN_THROW(RequiredAttributeMessage("mapping-min", ownerName));
            if (!maximum)
                VELBRIN_THROW(RequiredAttributeMessage("mapping-max", ownerName));
            range->SetRange(static_cast<float>(context.Evaluate(AttributeText(minimum))),
                            static_cast<float>(context.Evaluate(AttributeText(maximum))));
        }
    } else if (table) {
        const std::string tableName = AttributeText(table);
        const MappingTools::IPotardMappingCustom* custom =
            context.mDescriptors ? context.mDescriptors->FindMappingTable(tableName) : nullptr;
        if (!custom)
            VELBRIN_THROW("mapping-table '" + tableName + "' not found.");
        range = MappingTools::PotardRange(*custom);
    } else {
        return std::nullopt;
    }

    if (precision) {
        const int coarse = ParseLeadingInt(AttributeText(precision));
        range->SetPrecision(coarse);
        const int fine = fineTune ? ParseLeadingInt(AttributeText(fineTune)) : -1;
        range->SetPrecisionFineTune(fine == -1 ? coarse : fine);
    }
    if (flipped)
        range->SetFlipped(ReadBoolAttribute(flipped, ownerName));
    return range;
}

void ReadParamMapping(const XMLNode* paramNode, ParamDescriptor& descriptor, XmlParseContext& context)
{
    const std::string& name = descriptor.mName;
    if (std::optional<MappingTools::PotardRange> own = ReadMappingAttributes(paramNode, name, context)) {
        descriptor.mMapping = *own;
        if (paramNode->first_node("mapping"))
            VELBRIN_THROW(name + ": can't have <mapping> child node if the param already has mapping attributes");
        return;
    }
    bool any = false;
    for (const XMLNode* child = paramNode->first_node("mapping"); child; child = child->next_sibling("mapping")) {
        const XMLAttribute* versionAttribute = child->first_attribute("version");
        if (!versionAttribute)
            VELBRIN_THROW(RequiredAttributeMessage("version", name));
        const VersionTriple version =
            ParseVersionTriple(context.ResolveStringConstants(AttributeOrEmpty(versionAttribute)));
        std::optional<MappingTools::PotardRange> range = ReadMappingAttributes(child, name, context);
        if (!range)
            VELBRIN_THROW(name + ": missing mapping info in <mapping> child node.");
        if (!descriptor.mVersionedMappings.empty() && version < descriptor.mVersionedMappings.back().mVersion)
            VELBRIN_THROW("Versionned mappings must be ordered by version number");
        descriptor.mVersionedMappings.push_back(VersionedMapping{version, nullptr, std::move(*range)});
        any = true;
    }
    if (any)
        descriptor.mMapping = descriptor.mVersionedMappings.back().mMapping;
}

void ReadMappingRoles(const ParamAttributeSlots& slots, ParamDescriptor& descriptor, XmlParseContext& context)
{
    static constexpr std::pair<ParamAttr, std::size_t> kRoles[] = {
        {kAttrIsMappingAmountParam, MappingFlag::kIsMappingAmountParam},
        {kAttrIsMappingAmountEnvParam, MappingFlag::kIsMappingAmountEnvParam},
        {kAttrIsMappingBaseValueParam, MappingFlag::kIsMappingBaseValueParam},
        {kAttrIsMappingTotalValueParam, MappingFlag::kIsMappingTotalValueParam},
        {kAttrIsMappingMinValueParam, MappingFlag::kIsMappingMinValueParam},
        {kAttrIsMappingMaxValueParam, MappingFlag::kIsMappingMaxValueParam}};
    const std::string& name = descriptor.mName;
    for (const auto& [attribute, bit] : kRoles) {
        if (!slots.Has(attribute))
            continue;
        const bool value = ReadBoolAttribute(slots.Get(attribute), name);
        descriptor.mMappingFlags.set(bit, value);
        if (value && descriptor.mMappingFlags.test(MappingFlag::kIsMappingParam))
            VELBRIN_THROW("Param " + name + " can't have " + std::string(AttributeName(attribute)) +
                          " and is_mapping_param at the same time.");
        if (!slots.Has(kAttrMappableParam))
            VELBRIN_THROW(RequiredAttributeMessage("mappable_param", name));
        descriptor.mMappableParam = ReplaceBlockIndexes(slots.Text(kAttrMappableParam), name, 0);
        if (!slots.Has(kAttrMappingIndex))
            VELBRIN_THROW(RequiredAttributeMessage("mapping_index", name));
        descriptor.mMappingIndex = static_cast<std::int32_t>(context.Evaluate(slots.Text(kAttrMappingIndex)));
    }
}

} // namespace Velbrin::WrapperLib
