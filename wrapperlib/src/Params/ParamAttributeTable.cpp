#include "wrapperlib/src/Params/ParamAttributeTable.h"

#include <cstdint>
#include <string>
#include <unordered_map>

namespace Velbrin::WrapperLib {

namespace {

constexpr std::array<std::string_view, kParamAttrCount> kNames = {
    "name", "display_name", "short_display_name", "group_name", "parent_group_name", "text_desc",
    "processor_instance", "processor_paramname", "unit", "resetable", "resetvalnorm", "defaultvalnorm",
    "defaultvalnormeval", "defaultvalmapped", "default_item", "midiassignable", "midiprefixname", "mappable",
    "mapping_param", "nb_mapping", "mapped_slot", "map_assignable", "is_mapping_param", "is_mapping_amount_param",
    "is_mapping_amount_env_param", "is_mapping_basevalue_param", "is_mapping_totalvalue_param",
    "is_mapping_minvalue_param", "is_mapping_maxvalue_param", "mappable_param", "mapping_index",
    "is_macro_name_param", "ignoreonload", "resetonload", "notsetmodified", "sendatendloading", "singleid",
    "enginelistener", "can-lose-message-from-processor", "stream", "optimizesave", "optimizeload",
    "optimizesaveload", "hide-on-mono", "datasize", "variablesize", "datainitval", "datainittype", "vstnoflag",
    "bypass", "automatable", "midicc", "ismetervalue", "isprogramchange", "savedinstate", "savedinpreset",
    "savedinpreffile", "savedinpresetifuserchangemacro", "transmittedtoprocessor", "updatepresetchangefromengine",
    "historyignorefromUI", "historyignorefromprocessor", "is_file_indexer", "indexer_max_paths_count",
    "is_audio_sample_object", "is_audio_sample_path", "rpnscalefactor", "realtimemidi", "mapping", "mapping-min",
    "mapping-max", "mapping-precision", "mapping-precision-finetune", "mapping-flipped", "mapping-table",
    "param-transfer-target", "preprocessor", "shared_by_pre_and_processor"};

// 64-bit FNV-1a over the name's bytes.
struct Fnv1aHash {
    std::size_t operator()(std::string_view text) const noexcept
    {
        std::uint64_t hash = 0xcbf29ce484222325ull;
        for (const char c : text) {
            hash ^= static_cast<unsigned char>(c);
            hash *= 0x100000001b3ull;
        }
        return static_cast<std::size_t>(hash);
    }
};

using IndexTable = std::unordered_map<std::string_view, ParamAttr, Fnv1aHash>;

// Built once, on first use (thread-safe static initialisation), read-only afterwards.
const IndexTable& Table()
{
    static const IndexTable table = [] {
        IndexTable built;
        built.reserve(kNames.size());
        for (std::size_t i = 0; i < kNames.size(); ++i)
            built.emplace(kNames[i], static_cast<ParamAttr>(i));
        return built;
    }();
    return table;
}

} // namespace

std::optional<ParamAttr> AttributeIndex(std::string_view name)
{
    const IndexTable& table = Table();
    const auto found = table.find(name);
    if (found == table.end())
        return std::nullopt;
    return found->second;
}

std::string_view AttributeName(ParamAttr index)
{
    return kNames[static_cast<std::size_t>(index)];
}

ParamAttributeSlots::ParamAttributeSlots(const XMLNode* node)
{
    for (const XMLAttribute* attribute = node->first_attribute(); attribute;
         attribute = attribute->next_attribute()) {
        if (const auto index = AttributeIndex(std::string_view(attribute->name(), attribute->name_size())))
            mSlots[*index] = attribute;
    }
}

std::string ParamAttributeSlots::Text(ParamAttr index) const
{
    const XMLAttribute* attribute = mSlots[index];
    return attribute ? std::string(attribute->value(), attribute->value_size()) : std::string();
}

} // namespace Velbrin::WrapperLib
