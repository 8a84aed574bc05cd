// The actions file of a slot: "<instrument>_actions.xml" holds one element per
// parameter action; each element becomes the action that its registered creator
// makes, kept in the slot's lists, and included files join the same lists.
#include "wrapperlib/src/VST3/BaseController.h"

#include "wrapperlib/src/VST3/ControllerFileNames.h"

#include "wrapperlib/src/actions/ParamActionRegistry.h"

#include "basictools/CException.h"
#include "basictools/CLog.h"
#include "basictools/ParsedXMLDocument.h"
#include "basictools/Resources.h"
#include "basictools/xml_tools.h"

#include <memory>

namespace Velbrin::WrapperLib {

namespace {

// The element names whose actions arrive with the macros and actions: known to the
// reader, made by the creators registered for them.
const char* const kKnownActionElements[] = {
    "param_info_modifier", "param_reseter",      "local_preset_reseter",  "param_linked",
    "preset_parameters_lock", "samplesmanager",  "modmatrixmanager",      "xml_data_loader",
    "param_forcer",        "proxy_param",        "discrete_param_swapper", "poly_limiter",
    "engine_cache",        "param_splitter",     "customablepresetparam",
};

bool IsKnownActionElement(const std::string& name)
{
    for (const char* known : kKnownActionElements) {
        if (name == known)
            return true;
    }
    return false;
}

// Reads the named constants of the file's "constants" elements into the context.
void ParseActionConstants(const XMLNode& root, ActionParsingContext& parsing)
{
    for (const XMLNode* constants = root.first_node("constants"); constants;
         constants = constants->next_sibling("constants")) {
        for (const XMLNode* entry = constants->first_node(); entry; entry = entry->next_sibling()) {
            const auto* name = entry->first_attribute("name");
            const auto* value = entry->first_attribute("value");
            if (name && value)
                parsing.mConstants[std::string(name->value(), name->value_size())] =
                    std::string(value->value(), value->value_size());
        }
    }
}

XMLNode* RequireRootNode(ParsedXMLDocument& document)
{
    XMLNode* root = document.GetDocument().first_node("rootnode");
    if (root == nullptr)
        VELBRIN_THROW("Node (rootnode) required not defined ");
    return root;
}

} // namespace

void BaseController::LoadSlotActions(const SlotContext& context, const std::string& instrumentName)
{
    if (context.mSlot == nullptr)
        return;
    std::string path;
    if (context.mSlotIndex == 0) {
        path = mActionsXML;
    } else {
        context.mSlot->mActions.clear();
        context.mSlot->mLocks.clear();
        context.mSlot->mSamplesManager.reset();
        FindResourceFileAnyCase(instrumentName + "_actions.xml", path, false);
    }
    if (path.empty())
        return;
    ActionParsingContext parsing;
    parsing.mSlot = context.mSlotIndex;
    parsing.mResourcesFolder = CSingleton<Resources>::GetInstance()->PeekResourcesFolder();
    SlotData* record = context.mSlot;
    parsing.mInstrumentKey = [record] { return record->mInstrumentKey; };
    try {
        ReadActionFile(context, path, parsing);
    } catch (const std::exception& error) {
        VELBRIN_LOG_ERROR("description", "[XML] Error on parse file ", path, " : ", error.what());
        throw;
    } catch (...) {
        VELBRIN_LOG_ERROR("description", "[XML] Error on parse file ", path);
        throw;
    }
}

void BaseController::ReadActionFile(const SlotContext& context, const std::string& path, ActionParsingContext& parsing)
{
    std::unique_ptr<ParsedXMLDocument> document;
    if (!LoadXMLDocument(path, document) || !document)
        VELBRIN_THROW("Node (rootnode) required not defined ");
    XMLNode* root = RequireRootNode(*document);
    ParseActionConstants(*root, parsing);
    ReadActionNodes(context, *root, parsing);
}

void BaseController::ReadActionNodes(const SlotContext& context, const XMLNode& element, ActionParsingContext& parsing)
{
    for (const XMLNode* child = element.first_node(); child; child = child->next_sibling()) {
        if (child->type() == rapidxml::node_element)
            ReadActionNode(context, *child, parsing);
    }
}

std::unique_ptr<IParamAction> BaseController::CreateAction(const XMLNode&, ActionParsingContext&)
{
    return nullptr;
}

void BaseController::ReadActionNode(const SlotContext& context, const XMLNode& element, ActionParsingContext& parsing)
{
    const std::string name(element.name(), element.name_size());
    SlotData& record = *context.mSlot;
    if (name == "constants")
        return;
    if (name == "xmlfile_actions") {
        const auto* attribute = element.first_attribute("filename");
        if (attribute == nullptr)
            VELBRIN_THROW("Attribute (filename) required not defined");
        const std::string fileName(attribute->value(), attribute->value_size());
        std::string path;
        if (!FindResourceFileAnyCase(fileName, path, true)) {
            VELBRIN_LOG_ERROR("description", "[XML] Could not get file: ", fileName);
            return;
        }
        ReadActionFile(context, path, parsing);
        return;
    }

    const std::optional<ParamActionRegistry::Entry> entry = ParamActionRegistry::Instance().Find(name);
    if (!entry) {
        if (IsKnownActionElement(name)) {
            // Its kind of action is not part of this plug-in: the element is passed by.
            VELBRIN_LOG_WARNING("description", "[XML] No action of kind ", name, " in this plug-in");
            return;
        }
        std::unique_ptr<IParamAction> action = CreateAction(element, parsing);
        if (!action)
            VELBRIN_THROW("Unknown action: " + name);
        record.mActions.push_back(std::move(action));
        return;
    }
    std::unique_ptr<IParamAction> action = entry->mCreator(element, *this, parsing);
    if (!action)
        return;
    switch (entry->mPlace) {
    case ParamActionPlace::kActionList:
        record.mActions.push_back(std::move(action));
        break;
    case ParamActionPlace::kLockList:
        record.mLocks.push_back(std::move(action));
        break;
    case ParamActionPlace::kSamplesManager: {
        std::unique_ptr<ISamplesManager> samples(dynamic_cast<ISamplesManager*>(action.get()));
        if (samples) {
            action.release();
            record.mSamplesManager = std::move(samples);
        }
        break;
    }
    case ParamActionPlace::kPolyLimiter: {
        auto* limiter = dynamic_cast<IPolyLimiter*>(action.get());
        if (limiter == nullptr)
            break;
        const int target = limiter->GetSlot();
        if (target < 0 || target >= kNbSlots)
            break;
        SlotData& owner = mSlots[static_cast<std::size_t>(target)];
        if (!owner.mLimiter) {
            action.release();
            owner.mLimiter.reset(limiter);
        }
        break;
    }
    case ParamActionPlace::kEngineCache:
        record.mEngineCache = std::move(action);
        break;
    }
}

} // namespace Velbrin::WrapperLib
