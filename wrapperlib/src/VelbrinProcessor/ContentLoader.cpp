#include "wrapperlib/src/VelbrinProcessor/ContentLoader.h"

#include "wrapperlib/src/Params/ParamIds.h"

#include "wrapperlib/src/Params/InstrumentParamDescArray.h"
#include "basictools/NumberText.h"
#include "wrapperlib/src/Params/ParamItemsReader.h"
#include "basictools/PathComponent.h"
#include "wrapperlib/src/VelbrinProcessor/ProcessorDescriptors.h"

#include "basictools/CException.h"
#include "basictools/CLog.h"
#include "basictools/StringHelpers.h"
#include "basictools/math/mapping/PotardMappingUtils.h"
#include "basictools/math/mapping/TablePotardMapping.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <utility>

namespace Velbrin::WrapperLib {

namespace {

// Logs "<name> : <milliseconds> ms" on "timing" when the reading ends.
class ScopedReadTimer {
public:
    explicit ScopedReadTimer(std::string name) : mName(std::move(name)) {}
    ~ScopedReadTimer()
    {
        const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
                                 std::chrono::steady_clock::now() - mStart)
                                 .count();
        VELBRIN_LOG_TEXT("timing", LogLevel::Notice, mName, " : ", static_cast<int>(elapsed), " ms");
    }
    ScopedReadTimer(const ScopedReadTimer&) = delete;
    ScopedReadTimer& operator=(const ScopedReadTimer&) = delete;

private:
    std::string mName;
    std::chrono::steady_clock::time_point mStart = std::chrono::steady_clock::now();
};

[[noreturn]] void ThrowMissingNode(std::string_view name)
{
    VELBRIN_THROW("Node (" + std::string(name) + ") required not defined ");
}

// The only child of that name; none or several throw.
const XMLNode* RequireSingleChild(const XMLNode* root, const char* name, const char* duplicateMessage)
{
    const XMLNode* child = root->first_node(name);
    if (!child)
        ThrowMissingNode(name);
    if (child->next_sibling(name))
        VELBRIN_THROW(duplicateMessage);
    return child;
}

// The text of an "if" node's constant, evaluated: 0 skips the section, 1 takes it.
bool EvaluateIfNode(const XMLNode* node, const XmlParseContext& context)
{
    const std::string constant = ReadRequiredAttribute(node, "constant", "if");
    const double value = context.Evaluate(context.ResolveStringConstants(constant));
    const auto truncated = static_cast<long long>(value);
    if (truncated == 1)
        return true;
    if (truncated == 0)
        return false;
    VELBRIN_THROW("<if>: constant must evaluate to 0 or 1.");
}

// The file's name without its folder.
std::string FileNameOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

// ---- Parsing helper ----

ContentLoader::ParametersParsingHelper::ParametersParsingHelper(InstrumentParamDesc& descriptors, bool inVstSection,
                                                                bool midiCCHelpers,
                                                                bool allowAssignableInternalParam,
                                                                bool midiAssignableByDefault)
    : mDescriptors(&descriptors)
    , mInVstSection(inVstSection)
    , mMidiCCHelpers(midiCCHelpers)
    , mAllowAssignableInternalParam(allowAssignableInternalParam)
    , mMidiAssignableByDefault(midiAssignableByDefault)
{
    mNodeParamCounts.reserve(100);
}

void ContentLoader::ParametersParsingHelper::InsertDescriptor(ParamDescriptor descriptor)
{
    if (descriptor.mDisplayName.empty())
        descriptor.mDisplayName = descriptor.mName;
    InstrumentParamDesc& target = *mDescriptors;
    if (mInVstSection) {
        const bool canAutomate = descriptor.CanAutomate();
        if (!mAllAutomatableSoFar && canAutomate)
            VELBRIN_THROW("Parameter " + descriptor.mName +
                          " can't be automatable because the previous parameter  is non automatable.");
        if (!canAutomate)
            mAllAutomatableSoFar = false;
        const auto index = static_cast<std::int32_t>(target.mVstParamDescriptors.size());
        target.AddDescriptor(target.mVstParamDescriptors, std::move(descriptor), index);
    } else {
        const auto index = static_cast<std::int32_t>(InternalParamIds::MakeInternalId(
            static_cast<std::uint32_t>(target.mInternalParamDescriptors.size())));
        target.AddDescriptor(target.mInternalParamDescriptors, std::move(descriptor), index);
    }
}

void ContentLoader::ParametersParsingHelper::SetFirstMIDIHelperIndex()
{
    mDescriptors->SetFirstMIDICCHelperVstIndex(static_cast<std::uint32_t>(mDescriptors->mVstParamDescriptors.size()));
}

// ---- The loader ----

ContentLoader::ContentLoader(std::int32_t instrumentKey, bool isMainInstrument, std::vector<std::string> controllerNames)
    : mInstrumentKey(instrumentKey), mIsMainInstrument(isMainInstrument), mControllerNames(std::move(controllerNames))
{
    mContext.mDescriptors = InstrumentParamDescArray::GetInstance()->Find(instrumentKey);
    mContext.mOwner = this;
}

ContentLoader::~ContentLoader() = default;

void ContentLoader::ReadSpecificNodes(XmlParseContext&) {}

std::string ContentLoader::CreateEmptyAudioSampleData()
{
    return std::string();
}

std::unique_ptr<ContentLoader::ParametersParsingHelper>
ContentLoader::CreateParsingHelper(InstrumentParamDesc& descriptors, bool inVstSection, bool midiCCHelpers,
                                   bool allowAssignableInternalParam, bool midiAssignableByDefault)
{
    return std::make_unique<ParametersParsingHelper>(descriptors, inVstSection, midiCCHelpers,
                                                     allowAssignableInternalParam, midiAssignableByDefault);
}

MappingTools::PotardRange ContentLoader::CreateMappingFromText(const std::string& text, XmlParseContext&)
{
    return MappingTools::PotardRange(0.0f, 1.0f, MappingTools::ParsePotardMapping(text));
}

int ContentLoader::ReadContent(const std::string& hostName)
{
    mHostName = hostName;
    mContext.mCurrentFilePath = mFileName;
    ScopedReadTimer timer("Read Parameter XML " + FileNameOf(mFileName));
    InstrumentParamDesc& descriptors = InstrumentParamDescArray::GetInstance()->Create(mInstrumentKey);

    if (mFileName.empty()) {
        VELBRIN_LOG_NOTICE("description", "[XML] File not initialized, unlock and exit.");
        return kFailed;
    }
    VELBRIN_LOG_NOTICE("description", "Parsing processor contents file ", mFileName);

    bool read = false;
    try {
        XMLDocument document;
        std::string text;
        if (!LoadXMLDocument(mFileName, &document, text) || !document.first_node("rootnode"))
            ThrowMissingNode("rootnode");
        mRootNode = document.first_node("rootnode");

        int major = 0;
        int minor = 0;
        int bugfix = 0;
        ReadVersionAttribute(mRootNode, major, minor, bugfix);
        if (major > 127)
            VELBRIN_THROW("Version major should be inferior to 127");
        if (minor > 127)
            VELBRIN_THROW("Version minor should be inferior to 127");
        if (bugfix > 127)
            VELBRIN_THROW("Version bugfix should be inferior to 127");
        descriptors.SetVersion(static_cast<std::uint8_t>(major), static_cast<std::uint8_t>(minor),
                               static_cast<std::uint8_t>(bugfix));

        const XMLAttribute* generated = mRootNode->first_attribute("instrument_version_generated");
        descriptors.SetGeneratedVersion(generated ? AttributeText(generated) : std::string());
        if (const XMLAttribute* flag = mRootNode->first_attribute("sonalith_params"))
            mSonalithParams = ReadBoolAttribute(flag, "rootnode");
        if (const XMLAttribute* flag = mRootNode->first_attribute("allow-assignable-internal-param"))
            mAllowAssignableInternalParam = ReadBoolAttribute(flag, "rootnode");
        if (const XMLAttribute* flag = mRootNode->first_attribute("midi-assignable-by-default"))
            mMidiAssignableByDefault = ReadBoolAttribute(flag, "rootnode");

        const XMLNode* firstProcessor = mRootNode->first_node("processor");
        const XMLNode* lastProcessor = mRootNode->last_node("processor");
        const bool single = firstProcessor && firstProcessor == lastProcessor;
        if (mIsMainInstrument) {
            for (const XMLNode* processor = firstProcessor; processor;
                 processor = processor->next_sibling("processor"))
                ReadProcessorNode(processor, single);
        }
        if (single) {
            const XMLAttribute* instance = firstProcessor->first_attribute("instance");
            mDefaultProcessorInstance = instance ? AttributeText(instance) : std::string();
        } else if (const ProcessorDescriptor* main = ProcessorDescriptors::GetInstance()->FindMain()) {
            mDefaultProcessorInstance = main->mName;
        } else {
            VELBRIN_LOG_ERROR("description", "ProcessorDescriptors: main processor not found.");
            mDefaultProcessorInstance.clear();
        }

        mContext.mArithmeticConstants.clear();
        if (!ParseConstants(mRootNode, mContext))
            VELBRIN_THROW("[Param XML] Couldn't parse constants node.");
        mContext.mDescriptors = &descriptors;
        ReadItemLists(mRootNode, mContext, true);
        ReadMappingTables(mRootNode, mContext);
        ReadSpecificNodes(mContext);
        ReadParameters();
        read = true;
    } catch (const std::exception& e) {
        VELBRIN_LOG_ERROR("description", "[XML] Error on parse file ", mFileName, " : ", e.what());
    } catch (...) {
        VELBRIN_LOG_ERROR("description", "[XML] Error on parse file ", mFileName);
    }
    mRootNode = nullptr;

    int result = kFailed;
    if (read) {
        VELBRIN_LOG_INFO("description", "[XML] Check Internal Params Mandatory.");
        if (CheckVelbrinMandatoryParameterDescriptors())
            result = kRead;
        else
            VELBRIN_LOG_NOTICE("description", "[XML] CheckVelbrinMandatoryParameterDescriptors failed, exit.",
                               mFileName);
    }
    mContext.mIncludedDocuments.clear();
    return result;
}

void ContentLoader::ReadProcessorNode(const XMLNode* node, bool single)
{
    const std::string instance = ReadRequiredAttribute(node, "instance");
    const std::string libName = ReadRequiredAttribute(node, "libname");
    ReadRequiredAttribute(node, "libpath");
    const std::string libPath64 = ReadRequiredAttribute(node, "libpath64");
    // The library name becomes a file name: it must stay inside its folder.
    CheckPathComponentName(libName, "processor library");
    std::string path = libPath64;
    if (!path.empty() && path.back() != '/' && path.back() != '\\')
        path += '/';
    path += libName + ".so";

    const XMLAttribute* isMain = node->first_attribute("is_main");
    const bool main = isMain ? ReadBoolAttribute(isMain, "processor") : single;
    ProcessorDescriptors* processors = ProcessorDescriptors::GetInstance();
    if (processors->Contains(instance))
        VELBRIN_THROW("Duplicate processor name " + instance);
    if (!processors->AddDescriptor(path, instance, main)) {
        const std::string& instance_name = instance;
        VELBRIN_LOG_VARS("description", "processor descriptor could not be added", instance_name);
    }
    VELBRIN_LOG_INFO("description", "Processor : id=", instance, ", name=", path);
}

bool ContentLoader::ParseConstants(const XMLNode* element, XmlParseContext& context)
{
    const XMLNode* constants = element->first_node("constants");
    if (!constants)
        return true;
    for (const XMLNode* child = constants->first_node(); child; child = child->next_sibling()) {
        if (!IsElement(child))
            continue;
        const std::string name = ReadRequiredAttribute(child, "name");
        if (name.empty() || name.front() == '-' || (name.front() >= '0' && name.front() <= '9'))
            VELBRIN_THROW("Constants can't begin with a '-' or a number: " + name);
        const std::string_view kind = NodeName(child);
        const bool isString = kind == "string";
        if (!isString && kind != "double") {
            VELBRIN_LOG_ERROR("gui", "[XML] Constants Node not supported in param xml: ", kind, " title = ", name);
            return false;
        }
        const bool exists = isString ? context.mStringConstants.count(name) != 0
                                     : context.mArithmeticConstants.count(name) != 0;
        const XMLAttribute* ignoreIfExists = child->first_attribute("ignore-if-exists");
        if (exists && ignoreIfExists && AttributeText(ignoreIfExists) == "1")
            continue;
        const std::string value = ReadRequiredAttribute(child, "value");
        if (isString) {
            const std::string resolved = ResolveConstants(value, context.mStringConstants);
            for (const auto& [existing, text] : context.mStringConstants) {
                if (existing.find(name) != std::string::npos || name.find(existing) != std::string::npos)
                    VELBRIN_THROW("Conflict in constant names (one is a substring of the other): " + name + " vs " +
                                  existing + " ");
            }
            context.mStringConstants.emplace(name, resolved);
        } else {
            const double number = context.Evaluate(value);
            if (name.find_first_of(ArithmeticExpression::kSeparators) != std::string::npos)
                VELBRIN_THROW("Invalid arithmetic constant name \"" + name + "\": contains reserved characters (" +
                              std::string(ArithmeticExpression::kSeparators) + ")");
            if (exists)
                VELBRIN_THROW("Arithmetic constant \"" + name + "\" already exists !");
            context.mArithmeticConstants.emplace(name, number);
        }
    }
    return true;
}

void ContentLoader::ReadItemLists(const XMLNode* element, XmlParseContext& context, bool clear)
{
    if (clear)
        context.mItemLists.clear();
    for (const XMLNode* node = element->first_node("item_list"); node; node = node->next_sibling("item_list")) {
        const std::string name = ReadRequiredAttribute(node, "name");
        if (context.FindItemList(name))
            VELBRIN_THROW("Duplicated Item List name " + name);
        const ItemList& list = ReadUnversionnedItemList(node, context, name, false);
        context.mItemLists[name] = &list;
    }
}

void ContentLoader::ReadMappingTables(const XMLNode* element, XmlParseContext& context)
{
    for (const XMLNode* node = element->first_node("mapping-table"); node;
         node = node->next_sibling("mapping-table")) {
        const std::string name = ReadRequiredAttribute(node, "name");
        const std::string values = ReadRequiredAttribute(node, "values");
        std::vector<float> numbers;
        const char* p = values.c_str();
        while (*p) {
            if (*p == 'f' || *p == ',' || *p == ' ' || *p == '\t') {
                ++p;
                continue;
            }
            const char* end = nullptr;
            const float number = ParseFloatPrefix(p, &end);
            if (end == p)
                VELBRIN_THROW("mapping-table '" + name + "': Can't convert value to float: " + std::string(p));
            numbers.push_back(number);
            p = end;
        }
        if (!context.mDescriptors)
            continue;
        auto table = std::make_unique<MappingTools::TablePotardMapping>(std::move(numbers));
        if (!context.mDescriptors->AddMappingTable(name, std::move(table)))
            VELBRIN_THROW("Custom mapping '" + name + "' already defined");
    }
}

void ContentLoader::ReadParameters()
{
    const XMLNode* vst = RequireSingleChild(mRootNode, "vst", "Only one vst node is allowed");
    const XMLNode* internal = RequireSingleChild(mRootNode, "internal", "Only one internal node is allowed");
    InstrumentParamDesc& descriptors = *mContext.mDescriptors;

    std::unique_ptr<ParametersParsingHelper> helper = CreateParsingHelper(
        descriptors, true, mIsMainInstrument, mAllowAssignableInternalParam, mMidiAssignableByDefault);
    helper->mDefaultProcessorInstance = mDefaultProcessorInstance;

    const std::size_t vstCount = CountParams(vst, mContext);
    const std::size_t internalCount = CountParams(internal, mContext);
    helper->mNodeParamCounts[vst] = vstCount;
    helper->mNodeParamCounts[internal] = internalCount;
    descriptors.ReserveNames(vstCount + internalCount + kNbBuiltInInternalParams +
                             (mIsMainInstrument ? kNbReservedVstParamsWithMidiHelpers : kNbReservedVstParams));

    ReadAndInsertParamsTags(vst, mContext, *helper, BlockContext{});

    if (mIsMainInstrument && VELBRIN_LOGGER()->IsEnabled("parameters", LogLevel::Info)) {
        std::string list = "VST Parameters:\n";
        for (std::size_t i = 0; i < descriptors.mVstParamDescriptors.size(); ++i) {
            const ParamDescriptor& descriptor = descriptors.mVstParamDescriptors[i];
            if (!descriptor.CanAutomate())
                break;
            list += std::to_string(i) + ": " + descriptor.mDisplayName + "\n";
        }
        VELBRIN_LOG_INFO("parameters", list);
    }

    static const std::pair<const char*, std::int32_t> kStandardControllers[] = {
        {"VST3_PitchBend", 129},          {"VST3_AfterTouch", 128},      {"VST3_CtrlSustainOnOff", 64},
        {"VST3_CtrlSustenutoOnOff", 66},  {"VST3_CtrlSoftPedalOnOff", 67}, {"VST3_CtrlExpression", 11},
        {"VST3_CtrlModWheel", 1},         {"VST3_CtrlBreath", 2},        {"VST3_CtrlAllNotesOff", 123},
        {"VST3_CtrlAllSoundsOff", 120},   {"VST3_CtrlOmniModeOff", 124}, {"VST3_CtrlOmniModeOn", 125},
        {"VST3_CtrlPolyModeOnOff", 126},  {"VST3_CtrlPolyModeOn", 127}};
    for (const auto& [name, controller] : kStandardControllers)
        descriptors.AssignMidiCC(name, controller);

    VELBRIN_LOG_INFO("description", "[XML] Init Vst Reserved parameters.");
    AddReservedVstParams(*helper, mIsMainInstrument);
    VELBRIN_LOG_INFO("description", "[XML] Init Vst Reserved parameters done.");

    helper->mInVstSection = false;
    helper->mAllAutomatableSoFar = true;
    ReadAndInsertParamsTags(internal, mContext, *helper, BlockContext{});
    AddBuiltInInternalParams(*helper);
}

std::size_t ContentLoader::CountParams(const XMLNode* element, XmlParseContext& context)
{
    std::size_t total = 0;
    ForEachElementChild(element, [&](const XMLNode* child) {
        const std::string_view name = NodeName(child);
        if (name == "xmlfile_parameters") {
            const ParsedXMLDocument& included = LoadIncludedFile(child, context);
            const CurrentFileScope scope(context, included.GetName());
            if (!ParseConstants(included.GetRootNode(), context))
                VELBRIN_THROW("[Param XML] Couldn't parse constants node.");
            total += CountParams(included.GetRootNode(), context);
        } else if (name == "block") {
            double count = 1.0;
            if (const XMLAttribute* nb = child->first_attribute("nbblock"))
                count = context.Evaluate(AttributeText(nb));
            const auto nb = static_cast<long long>(count);
            if (nb < 0) {
                const XMLAttribute* blockName = child->first_attribute("name");
                VELBRIN_THROW("Bad nbblock in block " + (blockName ? AttributeText(blockName) : std::string()) +
                              ": " + std::to_string(nb));
            }
            total += static_cast<std::size_t>(nb) * CountParams(child, context);
        } else if (name == "param") {
            ++total;
        } else if (name == "if") {
            total += CountIfNode(child, context);
        }
    });
    return total;
}

std::size_t ContentLoader::CountIfNode(const XMLNode* node, XmlParseContext& context)
{
    return EvaluateIfNode(node, context) ? CountParams(node, context) : 0;
}

void ContentLoader::ReadIfNode(const XMLNode* node, XmlParseContext& context, ParametersParsingHelper& helper,
                               const BlockContext& block)
{
    if (EvaluateIfNode(node, context))
        ReadAndInsertParamsTags(node, context, helper, block);
}

const ParsedXMLDocument& ContentLoader::LoadIncludedFile(const XMLNode* node, XmlParseContext& context)
{
    const std::string fileName = ReadRequiredAttribute(node, "filename");
    const std::filesystem::path path = context.mCurrentFilePath.parent_path() / fileName;
    std::error_code error;
    if (!std::filesystem::exists(path, error))
        VELBRIN_THROW("xml file '" + path.string() + "' not found.");
    const std::string key = std::filesystem::absolute(path, error).lexically_normal().string();
    auto& slot = context.mIncludedDocuments[key];
    if (!slot) {
        std::unique_ptr<ParsedXMLDocument> parsed;
        bool loaded = false;
        try {
            loaded = LoadXMLDocument(key, parsed);
        } catch (const std::exception& e) {
            VELBRIN_LOG_ERROR("description", e.what());
        }
        if (!loaded) {
            context.mIncludedDocuments.erase(key);
            VELBRIN_THROW("Failed to parse xml file '" + path.string() + "'");
        }
        if (!parsed->GetRootNode()) {
            context.mIncludedDocuments.erase(key);
            VELBRIN_THROW("xml file '" + path.string() + "' has no root node.");
        }
        slot = std::move(parsed);
    }
    return *slot;
}

} // namespace Velbrin::WrapperLib
