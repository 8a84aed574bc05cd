// Which changes become undo steps: every parameter change of the change road is
// offered here, and a preset load is recorded as one step holding the whole preset
// before and after it.
#include "wrapperlib/src/VST3/BaseController.h"

#include "wrapperlib/src/Macros/IParamMappingMgr.h"
#include "wrapperlib/src/Params/ChangeSource.h"
#include "wrapperlib/src/Params/ParamIds.h"
#include "wrapperlib/src/Params/ParameterUndoableChange.h"
#include "wrapperlib/src/Params/PresetManager.h"
#include "wrapperlib/src/Params/PresetUndoableChange.h"
#include "wrapperlib/src/Params/UndoSystem.h"

#include "jucevelbrinlib/src/PresetBrowser/IPresetBrowserController.h"
#include "jucevelbrinlib/src/UserPresets/IPlaylistController.h"
#include "jucevelbrinlib/src/UserPresets/IPlaylistSelection.h"

#include "basictools/CLog.h"

#include <cstring>

namespace Velbrin::WrapperLib {

namespace {

constexpr std::uint32_t kFlagMask5 = 0x20;
constexpr std::uint32_t kSavedOrSamplePath = 0x82;
constexpr std::uint32_t kHistoryIgnoreFromProcessor = 0x4000;
constexpr std::uint32_t kHistoryIgnoreFromUI = 0x2000;

std::string TextOf(const ParamValue& value)
{
    const void* bytes = nullptr;
    std::uint32_t size = 0;
    value.GetData(bytes, size);
    return std::string(static_cast<const char*>(bytes), size);
}

// The third text of the current playlist entry; the runtime error of a missing
// preset browser controller.
std::string PlaylistEntryText(PresetManager& manager)
{
    JuceVelbrinLib::IPresetBrowserController& browser = manager.GetPresetBrowserController();
    if (auto* playlists = dynamic_cast<JuceVelbrinLib::IPlaylistSelection*>(browser.GetPlaylistController()))
        return playlists->GetCurrentEntryText();
    return {};
}

} // namespace

void BaseController::SetUndoEnabled(bool enabled, bool clear)
{
    mUndoEnabled = enabled;
    if (!enabled && clear)
        mUndoSystem->Clear();
}

bool BaseController::ShouldRecordUndo(std::int32_t source, std::uint32_t id)
{
    if (!mUndoEnabled || mUndoSystem->IsBusy() || !mUndoSystem->IsEnabled() || (mBusy & 0xFF) != 0)
        return false;
    const ParamDescriptor& descriptor = GetParamDescriptor(id);
    const auto flags = static_cast<std::uint32_t>(descriptor.mFlags.to_ulong());
    if ((flags & kFlagMask5) != 0)
        return false;
    if ((flags & kSavedOrSamplePath) == 0)
        return false;
    const auto s = static_cast<std::uint32_t>(source);
    if (source == ChangeSource::kEngine)
        return (flags & kHistoryIgnoreFromProcessor) == 0;
    if (s >= static_cast<std::uint32_t>(ChangeSource::kRpn))
        return (flags & kHistoryIgnoreFromUI) == 0;
    return source == ChangeSource::kMidiController || source == ChangeSource::kHostReportedEdit;
}

bool BaseController::TakeLastValueByName(std::uint32_t id, ParamValue& before, const ParamValue& value)
{
    const std::string& name = GetParamDescriptor(id).mName;
    if (value.IsFloat()) {
        const auto found = mLastFloatByName.find(name);
        if (found != mLastFloatByName.end()) {
            before = ParamValue(found->second);
            found->second = value.GetFloat();
            return true;
        }
        mLastFloatByName[name] = value.GetFloat();
        return false;
    }
    const std::string text = TextOf(value);
    const auto found = mLastTextByName.find(name);
    if (found != mLastTextByName.end()) {
        before = ParamValue(found->second.data(), found->second.size());
        found->second = text;
        return true;
    }
    mLastTextByName[name] = text;
    return false;
}

void BaseController::NameUndoTransaction(std::int32_t, std::uint32_t, const ParamValue&) {}

void BaseController::OnUndoableChangeRecorded(std::int32_t, std::uint32_t, const ParamValue&) {}

void BaseController::RecordUndoableParamChange(std::int32_t source, std::uint32_t id, const ParamValue& value,
                                               bool force)
{
    if (mTerminating || !mUndoEnabled || source == ChangeSource::kTransient)
        return;
    const ParamDescriptor& descriptor = GetParamDescriptor(id);
    if (descriptor.mName.empty())
        return;
    if (source == ChangeSource::kHost && mParamMappingMgr) {
        if (const std::optional<std::uint32_t> mapped = mParamMappingMgr->FindMappedParam(id))
            mPendingMappedIds.insert(*mapped);
    } else if (mPendingMappedIds.erase(id) != 0) {
        return; // the echo of a mapped change
    }
    NameUndoTransaction(source, id, value);
    ParamInterface* param = GetParamInterfaceOrNull(id);
    if (param == nullptr)
        return;
    ParamValue before = param->GetValue();
    if (descriptor.mFlags.test(ParamFlag::kSavedInPreset))
        TakeLastValueByName(id, before, value);
    if ((force || ShouldRecordUndo(source, id)) && !(before == value)) {
        mUndoSystem->AddChange(std::make_unique<ParameterUndoableChange>(id, before, value, this));
        OnUndoableChangeRecorded(source, id, value);
    }
}

void BaseController::BeginPresetUndo(int part)
{
    if (mPresetUndoOpen || mUndoSystem->IsBusy() || (mBusy & 0xFF) != 0 || !mInitialized || !mUndoEnabled ||
        !mPresetManager)
        return;
    mPresetUndoWasEnabled = mUndoSystem->IsEnabled();
    mUndoSystem->SetEnabled(false);
    mPresetUndoKind = part;
    mPresetUndoBefore = mPresetManager->BuildCurrentPresetData();
    mPresetUndoModified = mPresetManager->IsModified();
    mPresetUndoOpen = true;
    mPresetUndoText = PlaylistEntryText(*mPresetManager);
}

void BaseController::EndPresetUndo()
{
    if (!mUndoEnabled)
        return;
    if ((mBusy & 0xFF) != 0 || !mInitialized) {
        mUndoSystem->Clear();
        return;
    }
    if (!mPresetUndoOpen || mUndoSystem->IsBusy() || !mPresetManager)
        return;
    mPresetUndoAfter = mPresetManager->BuildCurrentPresetData();
    const std::string text = PlaylistEntryText(*mPresetManager);
    mUndoSystem->SetEnabled(mPresetUndoWasEnabled);
    mUndoSystem->AddChange(std::make_unique<PresetUndoableChange>(mPresetManager.get(), mPresetUndoModified,
                                                                  mPresetUndoBefore, mPresetUndoAfter, mPresetUndoKind,
                                                                  mPresetUndoText, mPresetManager->IsModified()));
    (void)text;
    mPresetUndoKind = 0;
    mPresetUndoOpen = false;
}

void BaseController::CancelPresetUndo()
{
    if (!mPresetUndoOpen)
        return;
    mUndoSystem->SetEnabled(mPresetUndoWasEnabled);
    mPresetUndoKind = 0;
    mPresetUndoOpen = false;
}

} // namespace Velbrin::WrapperLib
