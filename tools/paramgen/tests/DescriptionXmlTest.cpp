// Walks the parameter description XML as a reader sees it (rapidxml), both the
// copy generated into the build tree and the copy committed under resources/,
// and checks its structure: sections, processor binding, reserved parameters,
// item lists, mappings, and the NRPN table that goes with it.

#include "tools/paramgen/src/Description.h"

#include "paramgen/QuarvelNrpnTable.h"
#include "processor/QuarvelParameterLayout.h"

#include <gtest/gtest.h>
#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{

using Velbrin::ParamGen::IsBuiltInParameterName;
using Velbrin::ParamGen::RequiredParameterNames;
using Node = rapidxml::xml_node<>;

// The attribute vocabulary of a parameter node: a misspelt attribute would be
// ignored by the reader without a word, so the file may use no other.
const std::set<std::string>& ParameterAttributeNames()
{
    static const std::set<std::string> kNames = {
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
        "savedinpreffile", "savedinpresetifuserchangemacro", "transmittedtoprocessor",
        "updatepresetchangefromengine", "historyignorefromUI", "historyignorefromprocessor", "is_file_indexer",
        "indexer_max_paths_count", "is_audio_sample_object", "is_audio_sample_path", "rpnscalefactor",
        "realtimemidi", "mapping", "mapping-min", "mapping-max", "mapping-precision", "mapping-precision-finetune",
        "mapping-flipped", "mapping-table", "param-transfer-target", "preprocessor", "shared_by_pre_and_processor"};
    return kNames;
}

std::string Attribute(const Node* node, const char* name)
{
    const auto* attribute = node->first_attribute(name);
    return attribute != nullptr ? std::string(attribute->value(), attribute->value_size()) : std::string();
}

bool Has(const Node* node, const char* name)
{
    return node->first_attribute(name) != nullptr;
}

double Number(const std::string& text)
{
    std::istringstream in(text);
    double value = 0.0;
    in >> value;
    EXPECT_TRUE(in && in.peek() == EOF) << "not a number: '" << text << "'";
    return value;
}

// One parameter node with where it stands.
struct ParamNode
{
    const Node* mNode;
    bool mHostVisible;
    std::size_t mIndex; // position in its section
    std::string mName;
};

class DescriptionXmlTest : public ::testing::TestWithParam<const char*>
{
protected:
    void SetUp() override
    {
        std::ifstream in(GetParam(), std::ios::binary);
        ASSERT_TRUE(in) << "cannot read " << GetParam();
        mText.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        mText.push_back('\0');
        mDocument.parse<0>(mText.data());
        mRoot = mDocument.first_node("rootnode");
        ASSERT_NE(mRoot, nullptr);
        mVst = mRoot->first_node("vst");
        mInternal = mRoot->first_node("internal");
        ASSERT_NE(mVst, nullptr);
        ASSERT_NE(mInternal, nullptr);
        for (const auto* section : {mVst, mInternal})
        {
            std::size_t index = 0;
            for (const Node* node = section->first_node(); node != nullptr; node = node->next_sibling())
                mParams.push_back({node, section == mVst, index++, Attribute(node, "name")});
        }
        for (const Node* list = mRoot->first_node("item_list"); list != nullptr;
             list = list->next_sibling("item_list"))
        {
            auto& texts = mItemLists[Attribute(list, "name")];
            for (const Node* item = list->first_node(); item != nullptr; item = item->next_sibling())
                texts.push_back(Attribute(item, "text"));
        }
    }

    const ParamNode* Find(const std::string& name) const
    {
        for (const auto& param : mParams)
        {
            if (param.mName == name)
                return &param;
        }
        return nullptr;
    }

    // The item texts of a discrete parameter, empty for a continuous one.
    std::vector<std::string> ItemsOf(const ParamNode& param) const
    {
        const Node* reference = param.mNode->first_node("item_list");
        if (reference == nullptr)
            return {};
        const auto list = mItemLists.find(Attribute(reference, "name"));
        return list != mItemLists.end() ? list->second : std::vector<std::string>{};
    }

    std::vector<char> mText;
    rapidxml::xml_document<> mDocument;
    const Node* mRoot = nullptr;
    const Node* mVst = nullptr;
    const Node* mInternal = nullptr;
    std::vector<ParamNode> mParams;
    std::map<std::string, std::vector<std::string>> mItemLists;
};

TEST_P(DescriptionXmlTest, RootCarriesAVersionTheReaderAccepts)
{
    const std::string version = Attribute(mRoot, "version");
    int major = -1;
    int minor = -1;
    int bugfix = -1;
    ASSERT_EQ(std::sscanf(version.c_str(), "%d.%d.%d", &major, &minor, &bugfix), 3) << version;
    for (const int part : {major, minor, bugfix})
    {
        EXPECT_GE(part, 0);
        EXPECT_LE(part, 127);
    }
    EXPECT_EQ(Attribute(mRoot, "instrument_version_generated").rfind(version + "-", 0), 0u);
}

TEST_P(DescriptionXmlTest, HasOneMainProcessorAndOneOfEachSection)
{
    std::map<std::string, int> children;
    for (const Node* node = mRoot->first_node(); node != nullptr; node = node->next_sibling())
        ++children[node->name()];
    EXPECT_EQ(children["processor"], 1);
    EXPECT_EQ(children["vst"], 1);
    EXPECT_EQ(children["internal"], 1);
    for (const auto& [name, count] : children)
        EXPECT_TRUE(name == "processor" || name == "vst" || name == "internal" || name == "item_list") << name;

    const Node* processor = mRoot->first_node("processor");
    for (const char* attribute : {"instance", "libname", "libpath", "libpath64"})
        EXPECT_FALSE(Attribute(processor, attribute).empty()) << attribute;
    EXPECT_EQ(Attribute(processor, "libname"), "quarveleditorProcessor");
    EXPECT_EQ(Attribute(processor, "is_main"), "1");
}

TEST_P(DescriptionXmlTest, SectionsHoldOnlyParametersWithKnownAttributes)
{
    for (const auto& param : mParams)
    {
        EXPECT_STREQ(param.mNode->name(), "param") << "in section, after " << param.mIndex;
        for (const auto* attribute = param.mNode->first_attribute(); attribute != nullptr;
             attribute = attribute->next_attribute())
            EXPECT_EQ(ParameterAttributeNames().count(attribute->name()), 1u)
                << param.mName << ": " << attribute->name();
    }
}

TEST_P(DescriptionXmlTest, NamesAreUniqueAndLeaveTheBuiltInOnesFree)
{
    std::set<std::string> names;
    for (const auto& param : mParams)
    {
        EXPECT_FALSE(param.mName.empty());
        EXPECT_TRUE(names.insert(param.mName).second) << "twice: " << param.mName;
        EXPECT_FALSE(IsBuiltInParameterName(param.mName)) << param.mName;
        // The parameter-name export writes these without escaping.
        for (const auto& text : {param.mName, Attribute(param.mNode, "display_name")})
            EXPECT_EQ(text.find_first_of("\"<>&"), std::string::npos) << text;
    }
    // The reader adds these itself; defining them would be a duplicate name.
    for (const char* name : {"MPE_Aftertouch_0", "MPE_PitchBend_0", "MPE_Brightness_0", "MIDI Assign", "CPU"})
        EXPECT_EQ(Find(name), nullptr) << name;
}

TEST_P(DescriptionXmlTest, EveryProcessorParameterIsDrivenByExactlyOneParameter)
{
    namespace Layout = Velbrin::Processor::QuarvelLayout;
    std::map<std::string, std::vector<const ParamNode*>> drivers;
    for (const auto& param : mParams)
    {
        if (Attribute(param.mNode, "transmittedtoprocessor") == "0")
            continue;
        EXPECT_FALSE(Has(param.mNode, "processor_instance")) << "goes to the main processor: " << param.mName;
        const std::string processorName =
            Has(param.mNode, "processor_paramname") ? Attribute(param.mNode, "processor_paramname") : param.mName;
        drivers[processorName].push_back(&param);
    }
    EXPECT_EQ(drivers.size(), std::size_t{Layout::kParameterCount});
    for (std::uint32_t index = 0; index < Layout::kParameterCount; ++index)
    {
        const auto parts = Layout::GetNameParts(index);
        const std::string name = std::string(parts.mBase) + std::string(parts.mSuffix);
        ASSERT_EQ(drivers[name].size(), 1u) << name;
        const ParamNode& param = *drivers[name].front();
        // The host automates the plain names and the second performance names;
        // the layers, the morphed values and the controls stay internal.
        const bool hostVisible = (index >= Layout::kFirstPlain && index < Layout::kFirstPerformance) ||
                                 (index >= Layout::kFirstPerformanceSecond && index < Layout::kFirstControl) ||
                                 index == Layout::kPanicIndex;
        EXPECT_EQ(param.mHostVisible, hostVisible) << name;
    }
    EXPECT_EQ(drivers["Panic"].front()->mName, "VST3_CtrlAllSoundsOff");
}

TEST_P(DescriptionXmlTest, ParametersThatTheControllersLookUpExist)
{
    for (const auto& name : RequiredParameterNames())
        EXPECT_NE(Find(name), nullptr) << name;
    for (const char* name : {"VST3_CtrlAllNotesOff", "VST3_CtrlAllSoundsOff", "VST3_PitchBend", "VST3_AfterTouch",
                             "VST3_CtrlModWheel", "VST3_CtrlExpression"})
    {
        ASSERT_NE(Find(name), nullptr) << name;
        EXPECT_TRUE(Find(name)->mHostVisible) << name;
    }

    // Written as state / (value count - 1): connected (2) must come out as 1.0,
    // the one value at which the processor takes parameter values.
    const auto instanceState = ItemsOf(*Find("Instance State"));
    EXPECT_EQ(instanceState.size(), 3u);
    // 0.0 six voices, 0.5 twelve voices.
    EXPECT_EQ(ItemsOf(*Find("Hardware_Type")).size(), 3u);
    // The split point scales are 36 notes apart.
    EXPECT_EQ(ItemsOf(*Find("Split_Point")).front(), "C-2");
    EXPECT_EQ(ItemsOf(*Find("Split_Point_Internal")).front(), "C1");
    for (const char* name : {"Deactivate Instance", "Activate Instance"})
        EXPECT_EQ(ItemsOf(*Find(name)).size(), 2u) << name;
    EXPECT_EQ(ItemsOf(*Find("MPE_SlideCC")).size(), 120u);
    EXPECT_EQ(ItemsOf(*Find("MPE_NoteChannelsNb")).size(), 15u);

    for (const char* name : {"Sequence Data", "Motion Rec Data", "MatrixAssign"})
    {
        ASSERT_NE(Find(name), nullptr) << name;
        EXPECT_FALSE(Find(name)->mHostVisible) << name;
        EXPECT_EQ(Attribute(Find(name)->mNode, "transmittedtoprocessor"), "0") << name;
    }
    EXPECT_EQ(Attribute(Find("Sequence Data")->mNode, "datasize"), "4096");
    EXPECT_EQ(Attribute(Find("Motion Rec Data")->mNode, "datasize"), "2048");
}

TEST_P(DescriptionXmlTest, KeyboardNotesAreOneRunOf128)
{
    const ParamNode* first = Find("KeyboardNote1");
    ASSERT_NE(first, nullptr);
    for (std::size_t n = 1; n <= 128; ++n)
    {
        const ParamNode* note = Find("KeyboardNote" + std::to_string(n));
        ASSERT_NE(note, nullptr) << n;
        EXPECT_FALSE(note->mHostVisible);
        EXPECT_EQ(note->mIndex, first->mIndex + n - 1);
    }
}

TEST_P(DescriptionXmlTest, ItemListsExistAndDefaultItemsFitThem)
{
    std::set<std::string> listNames;
    for (const Node* list = mRoot->first_node("item_list"); list != nullptr; list = list->next_sibling("item_list"))
        EXPECT_TRUE(listNames.insert(Attribute(list, "name")).second) << "twice: " << Attribute(list, "name");
    for (const auto& [name, texts] : mItemLists)
    {
        EXPECT_FALSE(texts.empty()) << name;
        for (const auto& text : texts)
            EXPECT_TRUE(!text.empty() && text.size() <= 256) << name;
    }

    for (const auto& param : mParams)
    {
        const Node* reference = param.mNode->first_node("item_list");
        if (reference == nullptr)
        {
            EXPECT_FALSE(Has(param.mNode, "default_item")) << param.mName;
            continue;
        }
        EXPECT_EQ(reference->next_sibling(), nullptr) << param.mName << ": one shared list, nothing beside it";
        EXPECT_FALSE(Has(reference, "version")) << param.mName;
        const std::string listName = Attribute(reference, "name");
        ASSERT_EQ(mItemLists.count(listName), 1u) << param.mName << " names a missing list " << listName;
        ASSERT_TRUE(Has(param.mNode, "default_item")) << param.mName;
        const double item = Number(Attribute(param.mNode, "default_item"));
        EXPECT_GE(item, 0.0) << param.mName;
        EXPECT_LT(item, static_cast<double>(mItemLists[listName].size())) << param.mName;
        EXPECT_FALSE(Has(param.mNode, "mapping")) << param.mName;
    }
}

TEST_P(DescriptionXmlTest, MappingsHaveTheirRangeAndDefaultsLieInIt)
{
    for (const auto& param : mParams)
    {
        const Node* node = param.mNode;
        if (!Has(node, "mapping") && !Has(node, "mapping-min") && !Has(node, "mapping-max"))
        {
            if (Has(node, "defaultvalnorm"))
            {
                const double value = Number(Attribute(node, "defaultvalnorm"));
                EXPECT_TRUE(value >= 0.0 && value <= 1.0) << param.mName;
            }
            continue;
        }
        ASSERT_TRUE(Has(node, "mapping-min") && Has(node, "mapping-max")) << param.mName;
        const double low = Number(Attribute(node, "mapping-min"));
        const double high = Number(Attribute(node, "mapping-max"));
        EXPECT_LT(low, high) << param.mName;
        ASSERT_TRUE(Has(node, "defaultvalmapped")) << param.mName;
        EXPECT_FALSE(Has(node, "defaultvalnorm") || Has(node, "defaultvalnormeval")) << param.mName;
        const double value = Number(Attribute(node, "defaultvalmapped"));
        EXPECT_TRUE(value >= low && value <= high) << param.mName << " default " << value;
    }
}

TEST_P(DescriptionXmlTest, HostFlagsFollowTheReadersRules)
{
    bool automatableSoFar = true;
    for (const auto& param : mParams)
    {
        const Node* node = param.mNode;
        int hostFlags = 0;
        for (const char* attribute : {"vstnoflag", "bypass", "midicc", "ismetervalue", "isprogramchange"})
            hostFlags += Has(node, attribute) ? 1 : 0;
        if (!param.mHostVisible)
        {
            EXPECT_EQ(hostFlags, 0) << param.mName;
            EXPECT_FALSE(Has(node, "automatable")) << param.mName;
            EXPECT_FALSE(Has(node, "midiassignable")) << param.mName;
            continue;
        }
        EXPECT_FALSE(Has(node, "datasize") || Has(node, "datainittype")) << param.mName;
        const bool automatable = hostFlags == 0 && Attribute(node, "automatable") != "0";
        // Automatable parameters come first, then the others.
        EXPECT_FALSE(automatable && !automatableSoFar) << param.mName;
        automatableSoFar = automatableSoFar && automatable;
    }
}

TEST_P(DescriptionXmlTest, LayerParametersComeInThreeFormsWithTheSameValue)
{
    for (const auto& param : mParams)
    {
        const std::string& name = param.mName;
        if (name.size() < 3 || name.compare(name.size() - 2, 2, "_A") != 0)
            continue;
        const std::string base = name.substr(0, name.size() - 2);
        const ParamNode* b = Find(base + "_B");
        const ParamNode* morphed = Find(base + "_M");
        ASSERT_NE(b, nullptr) << base;
        ASSERT_NE(morphed, nullptr) << base;
        for (const ParamNode* form : {&param, b, morphed})
        {
            EXPECT_FALSE(form->mHostVisible) << form->mName;
            for (const char* attribute : {"mapping", "mapping-min", "mapping-max", "default_item", "defaultvalmapped",
                                          "transmittedtoprocessor"})
                EXPECT_EQ(Attribute(form->mNode, attribute), Attribute(param.mNode, attribute))
                    << form->mName << " " << attribute;
            EXPECT_EQ(ItemsOf(*form), ItemsOf(param)) << form->mName;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(GeneratedAndCommitted, DescriptionXmlTest,
                         ::testing::Values(QV_GENERATED_DESCRIPTION, QV_COMMITTED_DESCRIPTION));

//------------------------------------------------------------------------------
// The NRPN table that goes with the description.

class NrpnTableTest : public DescriptionXmlTest
{
};

namespace NrpnTable = Velbrin::QuarvelEditor::NrpnTable;

TEST_P(NrpnTableTest, NumbersAreUniqueFourteenBitAndInTheirBlock)
{
    ASSERT_FALSE(NrpnTable::kEntries.empty());
    std::uint32_t previous = 0;
    bool first = true;
    for (const auto& entry : NrpnTable::kEntries)
    {
        EXPECT_LT(entry.mNumber, 1u << 14);
        EXPECT_TRUE(first || entry.mNumber > previous) << entry.mNumber;
        EXPECT_EQ(entry.mNumber / NrpnTable::kBlockStride, entry.mBlock) << entry.mNumber;
        previous = entry.mNumber;
        first = false;
    }
}

TEST_P(NrpnTableTest, PresetBlocksAreCompleteAndOtherNumbersLieInKnownBlocks)
{
    std::set<std::uint32_t> numbers;
    for (const auto& entry : NrpnTable::kEntries)
        numbers.insert(entry.mNumber);
    std::size_t inBlocks = 0;
    for (const auto& block : NrpnTable::kBlocks)
    {
        std::size_t present = 0;
        for (std::uint32_t n = block.mFirst; n < block.mFirst + block.mCount; ++n)
            present += numbers.count(n);
        if (block.mInPresetImage)
        {
            EXPECT_EQ(present, block.mCount) << "block " << int{block.mBlock};
        }
        inBlocks += present;
    }
    EXPECT_EQ(inBlocks, numbers.size());
    // The preset image: 1733 16-bit values, the motion recording at 235 to 1258.
    std::uint32_t imageEnd = 0;
    for (const auto& block : NrpnTable::kBlocks)
    {
        if (block.mInPresetImage)
            imageEnd = std::max<std::uint32_t>(imageEnd, block.mImagePosition + block.mCount);
    }
    EXPECT_EQ(imageEnd, 1733u);
}

TEST_P(NrpnTableTest, EveryNumberCarriesADescribedParameterWithinItsScale)
{
    for (const auto& entry : NrpnTable::kEntries)
    {
        const ParamNode* param = Find(std::string(entry.mParameter));
        ASSERT_NE(param, nullptr) << entry.mParameter;
        const Node* node = param->mNode;
        EXPECT_FALSE(Has(node, "datasize")) << entry.mParameter;
        const bool savedInPreset = Attribute(node, "savedinpreset") != "0";
        EXPECT_EQ(entry.mSavedInPreset, savedInPreset) << entry.mParameter;

        // The 16-bit value holds plain value x scale; the plain values must stay in -1..1.
        const double scale = Has(node, "rpnscalefactor") ? Number(Attribute(node, "rpnscalefactor")) : 1.0;
        double low = 0.0;
        double high = 1.0;
        if (Has(node, "mapping-min"))
        {
            low = Number(Attribute(node, "mapping-min"));
            high = Number(Attribute(node, "mapping-max"));
        }
        EXPECT_LE(std::max(std::fabs(low), std::fabs(high)) * scale, 1.0 + 1e-6) << entry.mParameter;
        // A normalised value 0..1 lies inside the mapping range too.
        EXPECT_TRUE(low <= 0.0 && high >= 1.0) << entry.mParameter;
    }
    // Layer A and layer B carry the same parameters at the same offsets.
    for (std::uint32_t offset = 0; offset < 235; ++offset)
    {
        const auto& a = NrpnTable::kEntries[offset];
        const auto& b = NrpnTable::kEntries[235 + offset];
        ASSERT_EQ(b.mNumber, 1024 + a.mNumber);
        EXPECT_EQ(std::string(a.mParameter).substr(0, a.mParameter.size() - 2),
                  std::string(b.mParameter).substr(0, b.mParameter.size() - 2));
        EXPECT_TRUE(a.mParameter.ends_with("_A") && b.mParameter.ends_with("_B")) << a.mParameter;
    }
}

TEST_P(NrpnTableTest, GlobalSettingsFitTheirMessages)
{
    ASSERT_FALSE(NrpnTable::kGlobalSettings.empty());
    std::set<int> numbers;
    for (const auto& setting : NrpnTable::kGlobalSettings)
    {
        EXPECT_TRUE(numbers.insert(setting.mSetting).second) << setting.mParameter;
        EXPECT_LE(setting.mSetting, 0x7F);
        const ParamNode* param = Find(std::string(setting.mParameter));
        ASSERT_NE(param, nullptr) << setting.mParameter;
        const auto items = ItemsOf(*param);
        EXPECT_EQ(items.size(), setting.mValueCount) << setting.mParameter;
        EXPECT_LE(items.size(), 128u) << setting.mParameter;
        EXPECT_EQ(Attribute(param->mNode, "savedinpreset"), "0") << setting.mParameter;
    }
}

TEST_P(NrpnTableTest, CsvListsTheSameNumbers)
{
    std::ifstream in(QV_GENERATED_NRPN_CSV);
    ASSERT_TRUE(in);
    std::string line;
    ASSERT_TRUE(std::getline(in, line));
    EXPECT_EQ(line.rfind("nrpn,block,parameter,", 0), 0u);
    std::size_t row = 0;
    while (std::getline(in, line))
    {
        ASSERT_LT(row, NrpnTable::kEntries.size());
        const auto& entry = NrpnTable::kEntries[row++];
        std::istringstream fields(line);
        std::string number;
        std::string block;
        std::string parameter;
        std::getline(fields, number, ',');
        std::getline(fields, block, ',');
        std::getline(fields, parameter, ',');
        EXPECT_EQ(number, std::to_string(entry.mNumber));
        EXPECT_EQ(block, std::to_string(entry.mBlock));
        EXPECT_EQ(parameter, entry.mParameter);
    }
    EXPECT_EQ(row, NrpnTable::kEntries.size());
}

INSTANTIATE_TEST_SUITE_P(GeneratedAndCommitted, NrpnTableTest,
                         ::testing::Values(QV_GENERATED_DESCRIPTION, QV_COMMITTED_DESCRIPTION));

} // namespace
