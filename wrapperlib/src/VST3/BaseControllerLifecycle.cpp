// The controller's start-up and shut-down (initialize, terminate), the preset
// database's set-up, the preferences of a slot and the session data.
#include "wrapperlib/src/VST3/BaseController.h"

#include "wrapperlib/src/VST3/AccessibilityState.h"
#include "wrapperlib/src/VST3/BaseControllerMessageListener.h"
#include "wrapperlib/src/VST3/CTiming.h"
#include "wrapperlib/src/VST3/DetachedPresetBrowser.h"
#include "wrapperlib/src/VST3/HostApplicationName.h"
#include "wrapperlib/src/VST3/HostDetection.h"
#include "wrapperlib/src/VST3/IShellParameterAccess.h"
#include "wrapperlib/src/VST3/JuceGuiShare.h"

#include "wrapperlib/src/Macros/IParamMappingMgr.h"
#include "wrapperlib/src/Midi/IOutputHWManager.h"
#include "wrapperlib/src/Midi/IOutputMidiManager.h"
#include "wrapperlib/src/Params/ChangeSource.h"
#include "wrapperlib/src/Params/InstrumentParamDescArray.h"
#include "wrapperlib/src/Params/ParamIds.h"
#include "wrapperlib/src/Params/ParameterNotifier.h"
#include "wrapperlib/src/Params/ItemList.h"
#include "wrapperlib/src/Params/PresetManager.h"
#include "wrapperlib/src/VelbrinProcessor/ContentLoader.h"

#include "jucevelbrinlib/src/Midi/IMidiConfigManager.h"
#include "jucevelbrinlib/src/Preset/IPresetParamWrapper.h"
#include "jucevelbrinlib/src/Preset/InstrumentTables.h"
#include "jucevelbrinlib/src/Preset/PresetFiles.h"
#include "jucevelbrinlib/src/PresetBrowser/IPresetBrowserController.h"

#include "basictools/CException.h"
#include "basictools/CLog.h"
#include "basictools/ModulePath.h"
#include "basictools/Resources.h"
#include "basictools/StringHelpers.h"
#include "basictools/platform/KnownFolders.h"
#include "basictools/xml_tools.h"

#include "pluginterfaces/vst/ivsthostapplication.h"

#include <nlohmann/json.hpp>
#include <utf8.h>

#include <filesystem>

namespace Velbrin::WrapperLib {

using namespace Steinberg;
namespace fs = std::filesystem;

namespace {

// The MIDI configurations that the controller may pick without controller keyboards.
bool IsGenericControllerName(const std::string& name)
{
    return name == "Generic MIDI Controller" || name == "Generic 9 Knobs" || name == "Generic 9 Knobs + 9 Faders";
}

void LogCaughtFailure(const char* text)
{
    VELBRIN_LOGGER()->LogAssertFailure(text, __LINE__, VELBRIN_SOURCE_FILE);
}

// The instrument key of a name or full name; 0 for neither.
std::uint32_t InstrumentKeyOfName(const std::string& name)
{
    const std::uint32_t id = JuceVelbrinLib::GetInstrumentIdFromName(name);
    return id != 0 ? id : JuceVelbrinLib::GetInstrumentIdFromFullName(name);
}

// Takes the processor manager's spin lock around default values (kept here as the
// controller's own lock while processing is not built).
class ScopedPresetLoading {
public:
    explicit ScopedPresetLoading(std::atomic<bool>& flag) : mFlag(flag) { mFlag.store(true); }
    ~ScopedPresetLoading() { mFlag.store(false); }
    ScopedPresetLoading(const ScopedPresetLoading&) = delete;
    ScopedPresetLoading& operator=(const ScopedPresetLoading&) = delete;

private:
    std::atomic<bool>& mFlag;
};

} // namespace

// ---- initialize --------------------------------------------------------------------------

tresult PLUGIN_API BaseController::initialize(FUnknown* context)
{
    if (mInitialized && IsNotWrapped())
        return kResultOk;
    VELBRIN_LOG_DEBUG("init", "In : ", static_cast<const void*>(this));
    VELBRIN_LOG_NOTICE("description", "VST3 64 bits");
    tresult result = kResultFalse;
    try {
        InitializeSteps(context, result);
    } catch (const std::exception& error) {
        LogCaughtFailure(error.what());
        return kResultFalse;
    } catch (...) {
        LogCaughtFailure("false");
        return kResultFalse;
    }
    if (result == kResultOk)
        VELBRIN_LOG_DEBUG("init", "Out : ", static_cast<const void*>(this));
    return result;
}

void BaseController::InitializeSteps(FUnknown* context, tresult& result)
{
    result = kResultFalse;
    JuceGuiShare::InitJuceGui(this);
    mMessageListener = std::make_unique<BaseControllerMessageListener>(this);
    CreateOutputMidiManager();
    mDefaultInstrumentKey = kMainInstrumentKey;

    // A wrapped host starts the whole sequence again with its context.
    if (!IsNotWrapped() && hostContext)
        hostContext = nullptr;
    if (SingleComponentEffect::initialize(context) != kResultOk)
        return;

    if (IsNotWrapped()) {
        nks::INKSHost* host = nullptr;
        if (context != nullptr &&
            context->queryInterface(nks::INKSHost::iid, reinterpret_cast<void**>(&host)) != kResultOk)
            host = nullptr;
        if (mNKSHost)
            mNKSHost->release();
        mNKSHost = host;
        mNKSHostNotifier.SetHostNKS(host);
    }

    // The description's folder becomes the resources folder, ahead of the search list.
    const std::string resourcesFolder = GetParentFolder(mParamXML);
    VELBRIN_LOG_NOTICE("description", "Set Resources Folder to : ", resourcesFolder);
    Resources* resources = CSingleton<Resources>::GetInstance();
    resources->AddNewResourcesPath(resourcesFolder);
    mSlots[0].mPreferences.SetFilePath(resourcesFolder);
    mAltSlots[0].mPreferences.SetFilePath(resourcesFolder);

    // The scratch folder lives with the user's data, never in the shared resources.
    const std::string tmpFolder = GetUserDataFolder(resources->GetProductName()) + "/tmp";
    if (!tmpFolder.empty() && tmpFolder.front() == '/') {
        std::error_code error;
        fs::create_directories(fs::path(tmpFolder), error);
        if (error && !fs::is_directory(fs::path(tmpFolder)))
            throw fs::filesystem_error("cannot create the scratch folder", fs::path(tmpFolder), error);
    }

    mPresetManager.reset();
    mPresetManager = std::make_unique<PresetManager>(this);
    mPresetManager->AddListener(this);
    mPresetManager->SetPresetsRootFolder(JuceVelbrinLib::GetPresetsFolder());

    mSlots[0].mPreferences.Load();

    std::vector<std::int32_t> keys;
    InitPresetDatabase(keys);

    CreateOutputHWManager();

    // The controller keyboards' names come with their maps (MIDI output).
    std::vector<std::string> controllerNames;
    if (!mControllerMapXML.empty() && mOutputMidiManager) {
        mOutputMidiManager->LoadControllerMaps(mControllerMapXML);
        controllerNames = mOutputMidiManager->GetControllerNames();
    }
    if (mParamMappingMgr)
        mParamMappingMgr->SetControllerNames(controllerNames);

    if (mSlots[0].mInstrumentKey == kNoInstrumentKey)
        mSlots[0].mInstrumentKey = kMainInstrumentKey;
    mAltSlots[0].mInstrumentKey = mSlots[0].mInstrumentKey;
    const std::int32_t key = mSlots[0].mInstrumentKey;

    mContentLoader = CreateContentLoader(key, true, controllerNames);

    mHostApplicationName = WrapperLib::ReadHostApplicationName(context);
    mHostType = DetectHostType();
    mContentLoader->SetHostType(mHostType);

    {
        CTiming timing("Read Parameter XML " + GetFileName(mParamXML), LogLevel::Notice, "timing");
        if (mParamXML.empty() || mContentLoader->Load(mParamXML, mHostApplicationName) == ContentLoader::kFailed) {
            VELBRIN_LOG_ERROR("description", "[XML] The parameter description could not be read: ", mParamXML);
            return;
        }
    }
    if (const InstrumentParamDesc* descriptors = TryFindInstrumentParamDesc(key))
        mResourcesVersion = descriptors->GetGeneratedVersion();

    // A default preset that cannot be read is never applied.
    if (!LoadDefaultPresetForConfiguration(""))
        mDefaultPresetData = JuceVelbrinLib::PresetData();

    if (!CreateSlotParameters(GetSlotContext(0, kLiveBank), GetInternalParamIds(kLiveBank), key))
        return;

    if (mPresetManager && mParamMappingMgr) {
        if (!mParamMappingMgr->InitializeFromPresetManager())
            return;
        mParamMappingMgr->InitializeSlot(0, key, GetSlotContext(0, kLiveBank));
        mParamMappingMgr->LoadSlotMacros(0);
    }

    BuildUnits();
    LoadSlotActions(GetSlotContext(0, kLiveBank), JuceVelbrinLib::GetInstrumentFullName(static_cast<std::uint32_t>(key), true));

    if (!InitProcessing())
        return;

    if (!mDefaultPresetData.mSlots.empty()) {
        mInitialStateApplied = setStateFromPresetData(mDefaultPresetData, true);
    } else {
        ScopedPresetLoading loading(mPresetLoading);
        LockProcessorSlot(true, 0);
        SetUpSlotProcessors(GetSlotContext(0, kLiveBank), {});
        LockProcessorSlot(false, 0);
    }
    LockProcessorSlot(true, 0);
    ApplyPreferenceValues(0);
    LockProcessorSlot(false, 0);

    RegisterBuiltInListeners();
    if (const std::optional<std::uint32_t> panic = FindSlotParamIdByName(key, 0, "Panic"))
        mPanicParam = *panic;

    if (mMidiConfig)
        mMidiConfig->LoadStoredMIDIConfigs(true);
    ChooseControllerConfiguration();
    if (mPresetManager) {
        if (JuceVelbrinLib::IPresetBrowserController* browser = mPresetManager->FindPresetBrowserController())
            browser->Refresh(true);
        mPresetManager->SelectBrowsingParamItem(0.0f);
    }

    OnInitialized();
    mInitialized = true;
    mTerminating = false;
    if (mPresetManager)
        mPresetManager->NotifyCurrentPresetChanged();

    if (mParamMappingMgr) {
        mParamMappingMgr->SetInitialized(true);
        if (mLoadingDefaultMacros && !mNoDefaultMacros)
            mParamMappingMgr->LoadDefaultMacroSlot();
    }
    mLoadingDefaultMacros = false;

    if (mPresetManager) {
        for (int slot = 1; slot < kNbSlots; ++slot)
            SetSlotActive(slot, mSlots[static_cast<std::size_t>(slot)].mInstrumentKey);
    }

    mHostFamily = HostFamilyOf(mHostType);
    if (mPresetManager)
        mPresetManager->MergeSessionData(nlohmann::json::parse(BuildSessionData()));

    RestoreAccessibilityState();
    result = kResultOk;
}

std::string BaseController::BuildSessionData() const
{
    std::string controller;
    if (mMidiConfig)
        controller = mMidiConfig->GetCurrentMIDIConfigName();
    nlohmann::json session = nlohmann::json::object();
    session["AppName"] = kProductName;
    session["Version_Id"] = kProductVersion;
    session["wrapper"] = mHostApplicationName;
    session["host"] = GetHostTypeName(mHostType);
    session["Controller"] = controller;
    session["is_64"] = true;
    nlohmann::json root = nlohmann::json::object();
    root["session_data"] = std::move(session);
    return root.dump();
}

void BaseController::InitPresetDatabase(std::vector<std::int32_t>& keys)
{
    keys.clear();
    XMLDocument document;
    std::string text;
    XMLNode* root = nullptr;
    if (!mGUIXML.empty())
        root = LoadXMLRootNode(mGUIXML, &document, text);
    if (root == nullptr) {
        VELBRIN_LOG_ERROR("init", "GUI XML file not found for database initialization ", mGUIXML);
        // Without a GUI description there is no preset database; the browser's
        // controller still keeps the view that states restore.
        CreatePresetBrowserController("", {}, HasSoundStore());
        return;
    }
    std::string databasePath = ReplaceAll(JuceVelbrinLib::GetPresetsFolder() + "/db.db3", "\\", "/");
    std::vector<std::string> names;
    const XMLNode* database = root->first_node("database");
    if (database == nullptr) {
        const std::string name = JuceVelbrinLib::GetInstrumentFullName(kMainInstrumentKey, true);
        if (name.empty())
            databasePath.clear();
        names.push_back(name);
        keys.push_back(kMainInstrumentKey);
    } else {
        if (const auto* attribute = database->first_attribute("instruments")) {
            for (const std::string& name : SplitString(std::string_view(attribute->value(), attribute->value_size()), ",")) {
                const std::uint32_t id = InstrumentKeyOfName(name);
                if (id == 0)
                    VELBRIN_THROW("Error: Unknown instrument name '" + name + "' in gui xml. ");
                names.push_back(name);
                keys.push_back(static_cast<std::int32_t>(id));
            }
        } else {
            const std::string name = kProductName;
            const std::uint32_t id = InstrumentKeyOfName(name);
            if (id == 0)
                VELBRIN_THROW("Error: Unknown default instrument name '" + name + "' for browser config. ");
            names.push_back(name);
            keys.push_back(static_cast<std::int32_t>(id));
        }
    }
    std::error_code error;
    const bool existed = !databasePath.empty() && fs::exists(fs::path(databasePath), error);
    CreatePresetBrowserController(databasePath, names, HasSoundStore());
    if (mPresetManager) {
        JuceVelbrinLib::IPresetBrowserController& browser = mPresetManager->GetPresetBrowserController();
        (void)browser;
        VELBRIN_LOG_INFO("init", "Preset database ", databasePath, existed ? " exists" : " is new");
    }
}

void BaseController::CreatePresetBrowserController(const std::string& databasePath,
                                                   const std::vector<std::string>& instrumentNames, bool soundStore)
{
    (void)instrumentNames;
    (void)soundStore;
    if (!mPresetManager)
        return;
    // The preset browser itself comes with the browser's model: until then the
    // manager holds a browser without presets that keeps the restored view.
    mPresetManager->SetPresetBrowserController(std::make_unique<DetachedPresetBrowser>(databasePath));
}

void BaseController::ChooseControllerConfiguration()
{
    if (mControllerMapXML.empty())
        return;
    if (mMidiConfig) {
        mMidiConfig->LoadFallbackMIDIConfigs(mControllerMapXML, false);
        const std::string userFile = mMidiConfig->GetUserAssignmentFile();
        std::error_code error;
        if (!userFile.empty() && fs::exists(fs::path(userFile), error))
            mMidiConfig->LoadFallbackMIDIConfigs(userFile, true);
    }
    if (mOutputMidiManager) {
        mOutputMidiManager->LoadControllerMaps(mControllerMapXML);
        if (mMidiConfig) {
            const auto [inputs, outputs] = mMidiConfig->GetCurrentPortSettings();
            mOutputMidiManager->SetPortSettings(mMidiConfig->GetCurrentMIDIConfigName(), inputs, outputs);
        }
        if (mOutputMidiManager->IsLinkedToHardware()) {
            if (IParamListener* listener = mOutputMidiManager->GetParamListener()) {
                for (const std::uint32_t id : mOutputMidiManager->GetMappedParamIds()) {
                    if (FindParam(id, GetSlotContext(static_cast<int>(GetSlotOfParamId(id)), kLiveBank)))
                        RegisterController(id, listener);
                }
            }
        }
    }
    ParamInterface* controllerParam = FindReservedInternal(ReservedParams::kMidiController);
    if (controllerParam == nullptr)
        return;
    std::string constant;
    GetSlotConstant("MidiController", constant, 0);
    const std::vector<std::string> offered =
        mOutputMidiManager ? mOutputMidiManager->GetControllerNames() : std::vector<std::string>();
    std::string chosen;
    if (offered.empty())
        chosen = IsGenericControllerName(constant) ? constant : "Generic MIDI Controller";
    else if (offered.size() < 2 || constant.empty())
        chosen = offered.front();
    else
        chosen = mOutputMidiManager->GetCurrentControllerName();
    SetItemParamByName(controllerParam->GetId(), chosen);
    if (mMidiConfig)
        mMidiConfig->SelectMIDIConfig(chosen);
}

void BaseController::RegisterBuiltInListeners()
{
    const InternalParamIndexTable::Slot& row = GetInternalParamIds(GetActiveBank()).mSlots[0];
    ParameterNotifier& notifier = *mParameterNotifier;
    const auto enter = [&](std::uint32_t id) {
        if (id == kNoParamId)
            return;
        if (FindParam(id, GetSlotContext(0, kLiveBank)) == nullptr)
            return;
        notifier.AddListener(id, this, ParameterNotifier::kLiveGroup);
    };
    const auto enterRun = [&](std::uint32_t first, std::uint32_t count) {
        if (first == kNoParamId)
            return;
        for (std::uint32_t n = 0; n < count; ++n)
            enter(first + n);
    };
    enterRun(row.mFirst[0], 128);
    enterRun(row.mFirst[1], 128);
    enterRun(row.mFirst[2], 2);
    enterRun(row.mFirst[3], 3);
    for (std::size_t kind = 4; kind < row.mFirst.size(); ++kind)
        enter(row.mFirst[kind]);
    for (std::size_t kind = 0; kind < 4; ++kind)
        enterRun(row.mSecond[kind], 16);
    for (std::size_t kind = 4; kind < row.mSecond.size(); ++kind)
        enter(row.mSecond[kind]);
    enterRun(row.mThird[0], 20);
    enterRun(row.mThird[1], 20);
    for (std::size_t kind = 2; kind < row.mThird.size(); ++kind)
        enter(row.mThird[kind]);
}

void BaseController::RestoreAccessibilityState()
{
    ParamInterface* param = FindReservedInternal(ReservedParams::kEnableAccessibility);
    if (param == nullptr)
        return;
    // The user's configuration folder is created at start-up, so that the setting keeps.
    if (!mAccessibilityStateFile.empty()) {
        std::error_code error;
        fs::create_directories(fs::path(mAccessibilityStateFile).parent_path(), error);
    }
    std::optional<double> current;
    if (param->GetValue().IsFloat())
        current = param->GetValue().GetFloat();
    const std::optional<bool> restored = WrapperLib::RestoreAccessibilityState(mAccessibilityStateFile, current);
    if (restored)
        SetParamValue(ChangeSource::kProgrammatic, param->GetId(), ParamValue(*restored ? 1.0f : 0.0f));
}

// ---- terminate ---------------------------------------------------------------------------

tresult PLUGIN_API BaseController::terminate()
{
    VELBRIN_LOG_DEBUG("exit", "In : ", static_cast<const void*>(this));
    mTerminating = true;
    try {
        if (mOutputHWManager && mOutputMidiManager && mOutputMidiManager->GetCurrentControllerName() == "Pellix 3")
            mOutputHWManager->SendScreenCommand("_Q", false);
        if (mPresetManager) {
            if (JuceVelbrinLib::IPresetParamWrapper* wrapper = mPresetManager->GetPresetParamWrapper())
                wrapper->UseStateFilter();
        }
        TerminateProcessing();
        if (mOutputMidiManager && mOutputMidiManager->IsLinkedToHardware()) {
            mOutputMidiManager->UnloadControllerMaps();
            if (IParamListener* listener = mOutputMidiManager->GetParamListener()) {
                for (const std::uint32_t id : mOutputMidiManager->GetMappedParamIds())
                    UnregisterController(id, listener);
            }
        }
        if (mParamMappingMgr)
            mParamMappingMgr->TearDown();
        if (mPresetManager)
            mPresetManager->CloseSession();
        mParameterNotifier->DetachAll();
        mParameterNotifier = std::make_unique<ParameterNotifier>();
        if (mMidiConfig)
            mMidiConfig->SaveAllMIDIConfigs();
        for (int slot = 0; slot < kNbSlots; ++slot)
            SaveParamsToPreferences(slot);
        for (SlotData& slot : mSlots)
            slot.ReleaseOwnedObjects();
        if (mPresetManager)
            mPresetManager->RemoveListener(this);
        mPresetManager.reset();
        for (SlotData& slot : mSlots)
            ResetSlotRecord(slot);
        for (SlotData& slot : mAltSlots) {
            slot.ReleaseOwnedObjects();
            ResetSlotRecord(slot);
        }
        VELBRIN_LOG_DEBUG("exit", "Out : ", static_cast<const void*>(this));
        if (mNKSHost) {
            mNKSHost->release();
            mNKSHost = nullptr;
        }
        mNKSHostNotifier.SetHostNKS(nullptr);
        mAltParameters.removeAll();
        tresult result = SingleComponentEffect::terminate();
        mDefaultPresetData = JuceVelbrinLib::PresetData();
        mInitialized = false;
        if (result != kResultOk)
            result = SingleComponentEffect::terminate();
        JuceGuiShare::ShutdownJuceGui(this);
        return result;
    } catch (const std::exception& error) {
        VELBRIN_LOG_ERROR("internal", "could not terminate with exception : ", error.what());
    } catch (...) {
        VELBRIN_LOG_ERROR("internal", "could not terminate");
    }
    JuceGuiShare::ShutdownJuceGui(this);
    return kResultFalse;
}

void BaseController::ResetSlotRecord(SlotData& record)
{
    record.ResetParameters();
    record.mViewFlag = false;
    record.mNameTable.clear();
    record.mAwaitingNotification = false;
    record.mEngineReload = false;
    record.mMappingReload = false;
    record.mBusy = false;
}

// ---- Preferences and named ids -----------------------------------------------------------

bool BaseController::ApplyPreferenceValues(int slot)
{
    if (slot < 0 || slot >= kNbSlots)
        return true;
    const SlotContext context = GetSlotContext(slot);
    SlotData& record = *context.mSlot;
    const std::int32_t key = record.mInstrumentKey;
    const InstrumentParamDesc* descriptors = TryFindInstrumentParamDesc(key);
    if (!descriptors)
        return true;
    const auto apply = [&](const std::string& name, ParamValue value) {
        const std::optional<std::uint32_t> id = FindSlotParamIdByName(key, static_cast<std::uint32_t>(slot), name);
        if (!id)
            return;
        const ParamDescriptor& descriptor = descriptors->GetDescriptor(GetInstrumentLocalId(*id));
        if (!descriptor.mFlags.test(ParamFlag::kSavedInPrefFile))
            return;
        if (value.IsFloat() != descriptor.mDefaultValue.IsFloat())
            return;
        BaseParameter* param = FindBaseParam(*id, context);
        if (param == nullptr)
            return;
        param->SetValue(ParamValue(value), ChangeSource::kPresetLoad, NotifyMode::kAlways);
        if (slot == 0 && !mInitialized && descriptor.mProcessorIndex >= 0)
            PushParamToEngine(*id, value);
    };
    for (const Preferences::ValueEntry& entry : record.mPreferences.GetValueEntries())
        apply(entry.mName, ParamValue(entry.mValue));
    for (const Preferences::DataEntry& entry : record.mPreferences.GetDataEntries())
        apply(entry.mName, ParamValue(entry.mData.data(), entry.mData.size()));
    return true;
}

bool BaseController::SaveParamsToPreferences(int slot, std::optional<std::uint32_t> id)
{
    if (slot < 0 || slot >= kNbSlots)
        return false;
    SlotData& record = mSlots[static_cast<std::size_t>(slot)];
    if (slot != 0 && record.mInstrumentKey == kNoInstrumentKey)
        return true;
    const InstrumentParamDesc* descriptors = TryFindInstrumentParamDesc(record.mInstrumentKey);
    const SlotContext context = GetSlotContext(slot, kLiveBank);
    const auto store = [&](std::uint32_t paramId, bool optimize) {
        const ParamInterface* param = FindParam(paramId, context);
        if (param == nullptr)
            return;
        const ParamDescriptor& descriptor = GetParamDescriptor(paramId);
        const ParamValue& value = param->GetValue();
        if (value.IsFloat()) {
            if (optimize && descriptor.mFlags.test(ParamFlag::kOptimizeSave) &&
                value.GetFloat() == descriptor.GetDefaultFloat())
                return;
            record.mPreferences.SetParam(descriptor.mName, value.GetFloat());
        } else {
            const void* bytes = nullptr;
            std::uint32_t size = 0;
            value.GetData(bytes, size);
            record.mPreferences.SetDataParam(descriptor.mName, bytes, size);
        }
    };
    if (id) {
        store(*id, false);
    } else if (descriptors) {
        for (const auto& [localId, descriptor] : descriptors->mPrefFileParams)
            store(MakeSlotParamId(static_cast<std::uint32_t>(slot), localId), true);
    }
    return record.mPreferences.Save();
}

bool BaseController::GetSlotNamedId(const std::string& name, int slot, std::uint32_t& id)
{
    if (slot < 0 || slot >= kNbSlots)
        return false;
    const SlotData& record = *GetSlotContext(slot).mSlot;
    const auto found = record.mNameTable.find(name);
    if (found == record.mNameTable.end())
        return false;
    id = found->second;
    return true;
}

bool BaseController::GetSlotConstant(const std::string& key, std::string& out, int slot)
{
    if (slot < 0 || slot >= kNbSlots)
        return false;
    return GetSlotContext(slot).mSlot->mPreferences.GetTextSetting(key, out);
}

bool BaseController::GetSlotNumber(const std::string& key, float& out, int slot)
{
    if (slot < 0 || slot >= kNbSlots)
        return false;
    return GetSlotContext(slot).mSlot->mPreferences.GetNumberSetting(key, out);
}

void BaseController::SetSlotSetting(const std::string& key, const std::string& text, int slot, bool save)
{
    if (slot < 0 || slot >= kNbSlots)
        return;
    Preferences& preferences = GetSlotContext(slot).mSlot->mPreferences;
    preferences.SetTextSetting(key, text);
    if (save)
        preferences.Save();
}

void BaseController::SetSlotSetting(const std::string& key, float value, int slot, bool save)
{
    if (slot < 0 || slot >= kNbSlots)
        return;
    Preferences& preferences = GetSlotContext(slot).mSlot->mPreferences;
    preferences.SetNumberSetting(key, value);
    if (save)
        preferences.Save();
}

void BaseController::SetViewAttached(bool attached)
{
    mSlots[0].mViewFlag = attached;
    if (mParamMappingMgr)
        mParamMappingMgr->SetViewAttached(attached);
}

void BaseController::SetSlotActive(int slot, std::int32_t instrumentKey)
{
    if (slot < 1 || slot >= kNbSlots)
        return;
    const std::uint32_t first = GetReservedExtraId(ReservedParams::kSlotActive1);
    if (first == kNoParamId)
        return;
    SetParamValue(ChangeSource::kProgrammatic, first + static_cast<std::uint32_t>(slot - 1),
                  ParamValue(instrumentKey != kNoInstrumentKey ? 1.0f : 0.0f));
}

} // namespace Velbrin::WrapperLib
