#include "jucevelbrinlib/src/Preset/IPresetManager.h"

#include "jucevelbrinlib/src/Preset/IPresetManagerMessageListener.h"
#include "jucevelbrinlib/src/Preset/IPresetParamWrapper.h"
#include "jucevelbrinlib/src/Preset/InstrumentTables.h"
#include "jucevelbrinlib/src/PresetBrowser/IPresetBrowserController.h"
#include "jucevelbrinlib/src/PresetBrowser/PresetLoader.h"

#include "jucevelbrinlib/src/Utils/IUndoSystem.h"

#include "basictools/CException.h"
#include "basictools/Resources.h"

#include <stdexcept>
#include <vector>

namespace Velbrin::JuceVelbrinLib {

bool IsMultiCapableInstrument(std::int32_t instrumentId)
{
    return instrumentId >= 0 && IsContainerInstrument(static_cast<uint32_t>(instrumentId));
}

IPresetManager::IPresetManager(std::unique_ptr<PresetLoader> loader)
    : mMessageListener(std::make_unique<IPresetManagerMessageListener>(*this))
    , mAsyncPresetLoader(std::move(loader))
    , mResourcesFolder(CSingleton<Resources>::GetInstance()->GetResourcesFolder())
{
}

IPresetManager::~IPresetManager()
{
    // The loader's worker uses the wrapper and the current preset: it stops before
    // either goes.
    if (mAsyncPresetLoader)
        mAsyncPresetLoader->StopWorker();
}

IPresetBrowserController& IPresetManager::GetPresetBrowserController()
{
    if (!mPresetBrowserController)
        throw std::runtime_error("The preset Browser Controller hasn't been created yet");
    return *mPresetBrowserController;
}

void IPresetManager::SetPresetBrowserController(std::unique_ptr<IPresetBrowserController> controller)
{
    if (controller.get() == mPresetBrowserController.get())
        controller.release(); // already ours: never owned twice
    else
        mPresetBrowserController = std::move(controller);
    if (mPresetBrowserController)
        mPresetBrowserController->Initialise(true, true);
}

void IPresetManager::AddListener(IListener* listener)
{
    if (listener)
        mListeners.insert(listener);
}

void IPresetManager::RemoveListener(IListener* listener)
{
    mListeners.erase(listener);
}

namespace {

// Visits the listeners in set order; a listener removed by an earlier one is skipped.
template <class Call>
void ForEachListener(const std::set<IPresetManager::IListener*>& listeners, Call call)
{
    const std::vector<IPresetManager::IListener*> snapshot(listeners.begin(), listeners.end());
    for (IPresetManager::IListener* listener : snapshot) {
        if (listeners.count(listener) != 0)
            call(*listener);
    }
}

} // namespace

void IPresetManager::NotifyPresetManagerChanged()
{
    ForEachListener(mListeners, [](IListener& listener) { listener.OnPresetManagerChanged(); });
}

void IPresetManager::NotifyCurrentPresetChanged()
{
    ForEachListener(mListeners, [](IListener& listener) { listener.OnCurrentPresetChanged(); });
}

void IPresetManager::NotifyPresetLoadingFinished()
{
    ForEachListener(mListeners, [](IListener& listener) { listener.OnPresetLoadingFinished(); });
}

void IPresetManager::PostPresetMessage(int code)
{
    if (juce::MessageManager::existsAndIsCurrentThread()) {
        DeliverPresetMessage(code);
        return;
    }
    mMessageListener->postMessage(new IPresetManagerMessageListener::Message(code));
}

void IPresetManager::DeliverPresetMessage(int code)
{
    switch (code) {
    case kMessageSelectionChanged:
        // The selection as it is now: several messages in a row report the latest one.
        ForEachListener(mListeners, [this](IListener& listener) {
            listener.OnSelectedPresetChanged(mSelectedPresetId, mSelectedSlot, mSelectedPart);
        });
        break;
    case kMessageCurrentPresetChanged:
        NotifyCurrentPresetChanged();
        break;
    case kMessageManagerChanged:
        NotifyPresetManagerChanged();
        break;
    default:
        break;
    }
}

IPresetParamWrapper& IPresetManager::RequirePresetParamWrapper()
{
    if (!mPresetParamWrapper)
        VELBRIN_THROW("You need to define a mPresetParamWrapper to use this function ");
    return *mPresetParamWrapper;
}

void IPresetManager::SetPresetParamWrapper(std::unique_ptr<IPresetParamWrapper> wrapper)
{
    mPresetParamWrapper = std::move(wrapper);
}

bool IPresetManager::CanSaveCurrentPreset()
{
    return CanOverwritePreset(mState.mCurrentPreset.mId) && (mState.mModified || IsSoundDesignModeOn());
}

void IPresetManager::MarkModified(int slot, int part)
{
    mState.mModified = true;
    if (mListeners.empty())
        return;
    mSelectedPresetId = mState.mCurrentPreset.mId;
    mSelectedSlot = slot;
    mSelectedPart = part;
    PostPresetMessage(kMessageSelectionChanged);
}

bool IPresetManager::CanOverwritePreset(const PresetDataId& id)
{
    return IsSoundDesignModeOn() || !id.mIsFactory;
}

void IPresetManager::RequestPresetLoad(const PresetLoadRequest& request)
{
    if (mAsyncPresetLoader)
        mAsyncPresetLoader->RequestPresetLoad(request);
}

PresetData IPresetManager::BuildPresetDataForSlot(int slot)
{
    IPresetParamWrapper& wrapper = RequirePresetParamWrapper();
    wrapper.UsePresetSaveFilter();
    return wrapper.BuildPresetData(slot, 0);
}

std::string IPresetManager::GetParamDisplayName(std::uint32_t paramId)
{
    return mPresetParamWrapper ? mPresetParamWrapper->GetParamDisplayName(paramId) : std::string();
}

std::string IPresetManager::GetParamName(std::uint32_t paramId)
{
    return mPresetParamWrapper ? mPresetParamWrapper->GetParamName(paramId) : std::string();
}

std::vector<std::uint32_t> IPresetManager::GetParamIndices(int slot)
{
    return RequirePresetParamWrapper().GetParamIndices(slot, 0);
}

std::vector<std::uint32_t> IPresetManager::GetFilteredParamIndices(int slot)
{
    IPresetParamWrapper& wrapper = RequirePresetParamWrapper();
    wrapper.UseMidiAssignableFilter();
    return wrapper.GetParamIndices(slot, 0);
}

JuceVelbrinLib::IUndoSystem* IPresetManager::GetUndoSystemWithoutTransaction()
{
    JuceVelbrinLib::IUndoSystem* undo = GetUndoSystem();
    return undo != nullptr && !undo->IsTransactionOpen() ? undo : nullptr;
}

} // namespace Velbrin::JuceVelbrinLib
