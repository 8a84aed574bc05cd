// The controller's construction and destruction, its reference count, its file names
// and the small services that its faces share.
#include "wrapperlib/src/VST3/BaseController.h"

#include "wrapperlib/src/VST3/AccessibilityState.h"
#include "wrapperlib/src/VST3/BaseControllerMessageListener.h"
#include "wrapperlib/src/VST3/BaseControllerProcessingLink.h"
#include "wrapperlib/src/VST3/ProcessingDescriptorTable.h"
#include "wrapperlib/src/VST3/ControllerFileNames.h"
#include "wrapperlib/src/VST3/HostDetection.h"
#include "wrapperlib/src/VST3/IShellParameterAccess.h"
#include "wrapperlib/src/VST3/INKSParameterSource.h"
#include "wrapperlib/src/VST3/MonoModes.h"
#include "wrapperlib/src/VST3/NKSMetadata.h"
#include "wrapperlib/src/VST3/StandaloneHostLink.h"

#include "wrapperlib/src/Macros/IParamMappingMgr.h"
#include "wrapperlib/src/Midi/IOutputHWManager.h"
#include "wrapperlib/src/Midi/IOutputMidiManager.h"
#include "wrapperlib/src/Params/InstrumentParamDescArray.h"
#include "wrapperlib/src/Params/ParamIds.h"
#include "wrapperlib/src/Params/ParameterNotifier.h"
#include "wrapperlib/src/Params/PresetManager.h"
#include "wrapperlib/src/Params/UndoSystem.h"
#include "wrapperlib/src/VelbrinProcessor/ContentLoader.h"
#include "wrapperlib/src/VelbrinProcessor/AudioPreviewPlayer.h"
#include "wrapperlib/src/VelbrinProcessor/PlugInsManager.h"
#include "wrapperlib/src/VelbrinProcessor/PlugInsMixer.h"
#include "wrapperlib/src/VelbrinProcessor/ProcessDataManager.h"

#include "jucevelbrinlib/src/Midi/IMidiAssignmentListener.h"
#include "jucevelbrinlib/src/Midi/IMidiConfigManager.h"
#include "jucevelbrinlib/src/Preset/InstrumentTables.h"

#include "basictools/CLog.h"
#include "basictools/Resources.h"
#include "basictools/platform/KnownFolders.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <chrono>
#include <mutex>

namespace Velbrin::WrapperLib {

using namespace Steinberg;

namespace {

// The time the module was loaded, for the first controller's boot report.
const std::chrono::steady_clock::time_point kModuleLoadTime = std::chrono::steady_clock::now();

// Controllers alive in this process, and the boot report posted for the first one.
std::mutex& ControllerListMutex()
{
    static std::mutex mutex;
    return mutex;
}
std::vector<const BaseController*>& LiveControllers()
{
    static std::vector<const BaseController*> controllers;
    return controllers;
}

} // namespace

// ---- Adapters of the shell's services ---------------------------------------------------

// Slot 0's reserved parameters for the shell's small services (mono modes, the
// standalone link).
class BaseController::ShellParameters : public IShellParameterAccess {
public:
    explicit ShellParameters(BaseController& controller) : mController(controller) {}

    std::optional<ParamId> FindReservedParameter(std::string_view name) const override
    {
        const SlotContext context = mController.GetSlotContext(0);
        if (context.mSlot == nullptr || context.mSlot->mInstrumentKey == kNoInstrumentKey)
            return std::nullopt;
        const std::optional<std::uint32_t> id = FindSlotParamIdByName(context.mSlot->mInstrumentKey, 0, name);
        if (!id || mController.FindParam(*id, context) == nullptr)
            return std::nullopt;
        return *id;
    }
    double GetParamFloat(ParamId id) const override { return mController.GetParamFloat(id); }
    std::vector<std::string> GetItemNames(ParamId id) const override
    {
        const ParamDescriptor& descriptor = mController.GetParamDescriptor(id);
        return descriptor.mItemList ? descriptor.mItemList->mTexts : std::vector<std::string>();
    }
    std::optional<double> DisplayToNormalized(ParamId id, double displayValue) const override
    {
        const ParamDescriptor& descriptor = mController.GetParamDescriptor(id);
        if (descriptor.mName.empty())
            return std::nullopt;
        return descriptor.mMapping.ValueToNormalized(static_cast<float>(displayValue));
    }
    void SetParamValue(std::int32_t changeSource, ParamId id, double value) override
    {
        mController.SetParamValue(changeSource, id, ParamValue(static_cast<float>(value)));
    }

private:
    BaseController& mController;
};

// Slot 0's parameters as the NKS page layout sees them.
class BaseController::NKSSource : public INKSParameterSource {
public:
    explicit NKSSource(BaseController& controller) : mController(controller) {}

    std::vector<NKSParameterInfo> GetSlot0Parameters() const override
    {
        std::vector<NKSParameterInfo> list;
        const InstrumentParamDesc* descriptors = TryFindInstrumentParamDesc(mController.GetSlotInstrumentKey(0));
        if (!descriptors)
            return list;
        std::int32_t index = 0;
        for (const ParamDescriptor& descriptor : descriptors->mVstParamDescriptors) {
            NKSParameterInfo info;
            info.mIndex = index++;
            info.mName = descriptor.mName;
            info.mShortName = descriptor.mShortDisplayName;
            info.mSection = descriptor.mParentGroupName;
            info.mGroup = descriptor.mGroupName;
            info.mType = static_cast<std::int32_t>(descriptor.mVstFlags);
            info.mVisibilityFlags = static_cast<std::uint32_t>(descriptor.mFlags.to_ulong() & 0x3);
            info.mMinimum = descriptor.mMapping.GetMin();
            info.mMaximum = descriptor.mMapping.GetMax();
            if (descriptor.mItemList)
                info.mItems = descriptor.mItemList->mTexts;
            list.push_back(std::move(info));
        }
        return list;
    }

    std::optional<NKSParameterInfo> FindControllerAssignment(std::string_view controllerName,
                                                             std::int32_t controlChange,
                                                             std::int32_t channel) const override
    {
        JuceVelbrinLib::IMidiConfigManager* config = mController.GetMidiConfigManager();
        if (!config)
            return std::nullopt;
        const std::uint32_t id = config->GetParamOfControllerConfig(std::string(controllerName), controlChange, channel);
        if (id == kNoParamId || InternalParamIds::IsInternalParam(id) || GetSlotOfParamId(id) != 0)
            return std::nullopt;
        const std::vector<NKSParameterInfo> all = GetSlot0Parameters();
        const std::uint32_t index = GetIndexInSlot(id);
        if (index >= all.size())
            return std::nullopt;
        return all[index];
    }

    std::string GetSlot0CatalogueName() const override
    {
        return JuceVelbrinLib::GetInstrumentName(static_cast<std::uint32_t>(mController.GetSlotInstrumentKey(0)));
    }

private:
    BaseController& mController;
};

// What the standalone link reaches of the controller's collaborators.
class BaseController::StandaloneServices : public IStandaloneLinkServices {
public:
    explicit StandaloneServices(BaseController& controller) : mController(controller) {}

    std::optional<StandaloneMidiSetup> GetMidiSetup() const override
    {
        // The ports and their settings come with the MIDI output manager's maps.
        return std::nullopt;
    }
    bool AcceptControllerDevice(const std::string& deviceName) override
    {
        IOutputMidiManager* output = mController.GetOutputMidiManager();
        if (output == nullptr)
            return false;
        const std::vector<std::string> names = output->GetControllerNames();
        if (std::find(names.begin(), names.end(), deviceName) == names.end())
            return false;
        output->SelectControllerByName(deviceName);
        return true;
    }
    std::string GetCurrentControllerName() const override
    {
        IOutputMidiManager* output = mController.GetOutputMidiManager();
        return output ? output->GetCurrentControllerName() : std::string();
    }
    // The remote console and the first-start popup come with the console and the editor.
    void ReplaceRemoteConsole() override {}
    void CloseFirstStartPopupIfShown() override {}

private:
    BaseController& mController;
};

// ---- Construction and destruction ---------------------------------------------------------

BaseController::BaseController()
{
    // The descriptor array always knows the default instrument.
    InstrumentParamDescArray::GetInstance()->Create(kMainInstrumentKey);
    mParameterNotifier = std::make_unique<ParameterNotifier>();
    mUndoSystem = std::make_unique<UndoSystem>();
    mShellParameters = std::make_unique<ShellParameters>(*this);
    mNKSSource = std::make_unique<NKSSource>(*this);
    mStandaloneServices = std::make_unique<StandaloneServices>(*this);
    mStandaloneLink = std::make_unique<StandaloneHostLink>(*this, *mStandaloneServices, *mShellParameters);

    VELBRIN_LOG_DEBUG("init", "In : ", static_cast<const void*>(this));
    InitLogOnce();
    bool first = false;
    {
        std::lock_guard lock(ControllerListMutex());
        first = LiveControllers().empty();
        LiveControllers().push_back(this);
    }
    if (first) {
        // Reported when the message thread first runs, if a controller is still there.
        juce::MessageManager::callAsync([] {
            std::lock_guard lock(ControllerListMutex());
            if (LiveControllers().empty())
                return;
            const auto elapsed = std::chrono::steady_clock::now() - kModuleLoadTime;
            VELBRIN_LOG_INFO("init", "Boot first message ",
                             std::chrono::duration<double>(elapsed).count(), " s");
        });
    }
    ComposeFileNames(GetProductBaseName());
    mAccessibilityStateFile = AccessibilityStateFilePath();
}

BaseController::~BaseController()
{
    {
        std::lock_guard lock(ControllerListMutex());
        VELBRIN_LOG_DEBUG("exit", "In : ", static_cast<const void*>(this), " FirstCtorLastDtor::Id ",
                          LiveControllers().size());
    }
    // No message may reach a dying controller.
    mMessageListener.reset();
    // Processing's timer and worker call into the controller: they stop first.
    TerminateProcessing();
    {
        std::lock_guard lock(ControllerListMutex());
        auto& controllers = LiveControllers();
        controllers.erase(std::remove(controllers.begin(), controllers.end(), this), controllers.end());
    }
    // The preset manager's loader thread uses the parameters: it ends first.
    mPresetManager.reset();
    mParamMappingMgr.reset();
    mOutputHWManager.reset();
    mOutputMidiManager.reset();
    mContentLoader.reset();
    mMidiConfig.reset();
    for (SlotData& slot : mSlots) {
        slot.ReleaseOwnedObjects();
        slot.ResetParameters();
    }
    for (SlotData& slot : mAltSlots) {
        slot.ReleaseOwnedObjects();
        slot.ResetParameters();
    }
    mParameterNotifier->DetachAll();
    ExitLogOnce();
}

uint32 PLUGIN_API BaseController::release()
{
    if (FUnknownPrivate::atomicAdd(refCount, -1) == 0) {
        refCount = -1000;
        delete this;
        return 0;
    }
    return static_cast<uint32>(refCount);
}

void BaseController::ComposeFileNames(const std::string& baseName)
{
    const ControllerFileNames names = ControllerFileNames::Compose(baseName);
    mParamXML = names.mParamXML;
    mActionsXML = names.mActionsXML;
    mControllerMapXML = names.mControllerMapXML;
    mGUIXML = names.mGUIXML;
}

std::int32_t BaseController::HostFamilyOf(std::int32_t hostType)
{
    if (hostType >= 1 && hostType <= 4)
        return 1;
    switch (hostType) {
    case 7: return 2;
    case 15: return 3;
    case 11:
    case 12: return 5;
    case 38: return 6;
    case 13: return 7;
    case 18: return 8;
    case 16: return 9;
    case 21: return 10;
    default: break;
    }
    if (hostType >= 22 && hostType <= 27)
        return 4;
    return 0;
}

JuceVelbrinLib::PresetData BaseController::GetControllerState() const
{
    std::lock_guard lock(mStateMutex);
    return mControllerState;
}

// ---- Collaborators ------------------------------------------------------------------------

void BaseController::SetMidiConfigManager(std::unique_ptr<JuceVelbrinLib::IMidiConfigManager> manager)
{
    mMidiConfig = std::move(manager);
}

void BaseController::SetParamMappingMgr(std::unique_ptr<IParamMappingMgr> manager)
{
    mParamMappingMgr = std::move(manager);
}

void BaseController::SetOutputMidiManager(std::unique_ptr<IOutputMidiManager> manager)
{
    mOutputMidiManager = std::move(manager);
}

void BaseController::SetOutputHWManager(std::unique_ptr<IOutputHWManager> manager)
{
    mOutputHWManager = std::move(manager);
}

std::unique_ptr<ContentLoader> BaseController::CreateContentLoader(std::int32_t key, bool mainSlot,
                                                                   const std::vector<std::string>& extraNames)
{
    return std::make_unique<ContentLoader>(key, mainSlot, extraNames);
}

// ---- VST 2 layer and NKS ------------------------------------------------------------------

void PLUGIN_API BaseController::SetVst2Host(IVst2HostObject* hostObject, Vst2::HostCallback hostCallback)
{
    mNKSHostNotifier.SetVst2Host(hostObject, hostCallback);
}

int32 PLUGIN_API BaseController::VendorCall(int32 index, TPtrInt value, void* data)
{
    return mNKSHostNotifier.HandleVendorCall(index, value, data);
}

int32 PLUGIN_API BaseController::RequestMetadata(IBStream* stream)
{
    return WriteNKSMetadata(stream, *mNKSSource);
}

const INKSParameterSource& BaseController::GetNKSParameterSource() const
{
    return *mNKSSource;
}

bool BaseController::SetMonoModes(bool monoInput, bool monoOutput)
{
    return WrapperLib::SetMonoModes(*mShellParameters, monoInput, monoOutput);
}

// ---- Standalone host ----------------------------------------------------------------------

void BaseController::SetListener(IStandalonePluginListener* listener)
{
    mStandaloneLink->SetListener(listener);
}

void BaseController::OnStandaloneHostNotice(std::int32_t kind, const void* data, std::int64_t size)
{
    mStandaloneLink->OnStandaloneHostNotice(kind, data, size);
}

// ---- Preset manager listener --------------------------------------------------------------

void BaseController::OnCurrentPresetChanged()
{
    RefreshHardwarePresetDisplay();
}

void BaseController::OnSelectedPresetChanged(const JuceVelbrinLib::PresetDataId&, int, int)
{
    if (mOutputHWManager && mOutputHWManager->TakeFirstModification())
        mOutputHWManager->RefreshPresetDisplay(false);
}

void BaseController::RefreshHardwarePresetDisplay()
{
    if (!mOutputHWManager)
        return;
    mOutputHWManager->ClearFirstScreenDisplayFlag();
    mOutputHWManager->RefreshPresetDisplay(false);
}

// ---- Undo listeners -----------------------------------------------------------------------

void BaseController::AddUndoSystemListener(IUndoSystem::Listener* listener)
{
    mUndoSystem->AddListener(listener);
}

void BaseController::RemoveUndoSystemListener(IUndoSystem::Listener* listener)
{
    mUndoSystem->RemoveListener(listener);
}

IUndoSystem* BaseController::GetUndoSystem()
{
    return mUndoSystem.get();
}

JuceVelbrinLib::IPresetManager* BaseController::GetPresetManager()
{
    return mPresetManager.get();
}

} // namespace Velbrin::WrapperLib
