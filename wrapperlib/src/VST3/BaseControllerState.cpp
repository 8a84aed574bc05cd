// The plug-in state: what getState writes (the text archive of one preset record with
// the reserved state keys), how setState finds and reads a state (also inside a VST 2
// chunk) and has the message thread apply it, and the default presets of a
// configuration.
#include "wrapperlib/src/VST3/BaseController.h"

#include "wrapperlib/src/VST3/BaseControllerMessageListener.h"
#include "wrapperlib/src/VST3/DefaultPresets.h"
#include "wrapperlib/src/VST3/HostDetection.h"
#include "wrapperlib/src/VST3/ReservedStateKeys.h"
#include "wrapperlib/src/VST3/StateStream.h"
#include "wrapperlib/src/VST3/Vst2StateChunk.h"

#include "wrapperlib/src/Macros/IParamMappingMgr.h"
#include "wrapperlib/src/Midi/IOutputHWManager.h"
#include "wrapperlib/src/Midi/IOutputMidiManager.h"
#include "wrapperlib/src/Params/ChangeSource.h"
#include "wrapperlib/src/Params/ItemList.h"
#include "wrapperlib/src/Params/PresetManager.h"

#include "jucevelbrinlib/src/Midi/IMidiConfigManager.h"
#include "jucevelbrinlib/src/Preset/IPresetParamWrapper.h"
#include "jucevelbrinlib/src/Preset/PresetFiles.h"
#include "jucevelbrinlib/src/PresetBrowser/IPresetBrowserController.h"
#include "jucevelbrinlib/src/PresetBrowser/IPresetBrowserSelection.h"
#include "jucevelbrinlib/src/PresetBrowser/PresetLoader.h"
#include "jucevelbrinlib/src/UserPresets/IPlaylistController.h"
#include "jucevelbrinlib/src/UserPresets/IPlaylistSelection.h"

#include "basictools/CException.h"
#include "basictools/CLog.h"

#include <cstring>

namespace Velbrin::WrapperLib {

using namespace Steinberg;
using JuceVelbrinLib::PresetData;
namespace Keys = ReservedStateKeys;

namespace {

void LogStateFailure(const char* text, int line)
{
    VELBRIN_LOGGER()->Log("state", LogLevel::Error, "assert fail  => ", text, "\nat file : ", VELBRIN_SOURCE_FILE,
                          ":", line, "\n");
}

JuceVelbrinLib::IPresetBrowserSelection* SelectionOf(JuceVelbrinLib::IPresetBrowserController& browser)
{
    return dynamic_cast<JuceVelbrinLib::IPresetBrowserSelection*>(&browser);
}

JuceVelbrinLib::IPlaylistSelection* PlaylistsOf(JuceVelbrinLib::IPresetBrowserController& browser)
{
    return dynamic_cast<JuceVelbrinLib::IPlaylistSelection*>(browser.GetPlaylistController());
}

// The text a data parameter holds, up to its first zero byte.
std::string TextOf(const ParamValue& value)
{
    if (value.IsFloat())
        return {};
    const void* bytes = nullptr;
    std::uint32_t size = 0;
    value.GetData(bytes, size);
    const char* text = static_cast<const char*>(bytes);
    return std::string(text, strnlen(text, size));
}

} // namespace

// ---- getState ----------------------------------------------------------------------------

tresult PLUGIN_API BaseController::getState(IBStream* state)
{
    VELBRIN_LOG_INFO("state", "In : getState");
    try {
        if (state == nullptr)
            return kResultFalse;
        PresetData record;
        if (!BuildStateRecord(record))
            return kResultFalse;
        StateStream::WritePresetData(*state, record);
        StateStream::DumpPresetDataToFile(record, "debug_getStateController.bin");
        return kResultOk;
    } catch (const std::exception& error) {
        LogStateFailure("false", __LINE__);
        VELBRIN_LOG_ERROR("state", "getState failed: ", error.what());
    } catch (...) {
        LogStateFailure("false", __LINE__);
    }
    return kResultFalse;
}

bool BaseController::BuildStateRecord(PresetData& record)
{
    if (!mPresetManager)
        VELBRIN_THROW("You need to define a mPresetParamWrapper to use this function ");
    JuceVelbrinLib::IPresetParamWrapper& wrapper = mPresetManager->RequirePresetParamWrapper();
    wrapper.UseStateFilter();
    record = wrapper.BuildPresetData(0, kLiveBank);
    const PresetData& current = mPresetManager->GetCurrentPreset();
    record.mId = current.mId;
    if (record.mId.mName.empty() || record.mId.mPack.empty()) {
        record.mId.mName = "STATE";
        record.mId.mPack = "STATE";
    }
    record.mSlots = current.mSlots;
    record.mSlotParts = current.mSlotParts;
    // The identity as a restored state will have it: current version and version
    // stamps, so that saving, restoring and saving again gives the same bytes.
    record.mId.UpdateToCurrentVersion();
    wrapper.StampVersions(record);
    AddReservedStateKeys(record);
    return true;
}

void BaseController::AddReservedStateKeys(PresetData& data)
{
    if (!mPresetManager)
        return;
    data.mStringParameters[Keys::kModified] = mPresetManager->IsModified() ? "1" : "0";
    JuceVelbrinLib::IPresetBrowserController& browser = mPresetManager->GetPresetBrowserController();
    if (JuceVelbrinLib::IPresetBrowserSelection* selection = SelectionOf(browser)) {
        if (selection->GetViewMode() == JuceVelbrinLib::IPresetBrowserSelection::kLikedSounds && data.mId.mIsFavorite)
            data.mStringParameters[Keys::kLiked] = "1";
        if (selection->IsStageViewShown())
            data.mStringParameters[Keys::kStageView] = "1";
    }
    if (JuceVelbrinLib::IPlaylistSelection* playlists = PlaylistsOf(browser)) {
        if (playlists->IsPlaylistOpen()) {
            data.mStringParameters[Keys::kPlaylist] = playlists->GetOpenPlaylistName();
            const std::string song = playlists->GetCurrentSongUuid();
            if (!song.empty())
                data.mStringParameters[Keys::kPlaylistSong] = song;
        }
    }
    const bool keepUnsaved = IsStandaloneHost() && mMidiConfig && !mMidiConfig->HasUnsavedChanges(false);
    if (keepUnsaved || !mMidiConfig)
        data.mStringParameters.erase(Keys::kMidiConfig);
    else
        data.mStringParameters[Keys::kMidiConfig] = mMidiConfig->GetCurrentMIDIConfigAsString();
}

// ---- setState ----------------------------------------------------------------------------

tresult PLUGIN_API BaseController::setState(IBStream* state)
{
    VELBRIN_LOG_INFO("state", "In : setState");
    if (state == nullptr) {
        VELBRIN_LOG_NOTICE("state", "Empty state");
        return kResultOk;
    }
    try {
        ++mSetStateCount;
        StateStream::DumpStreamToFile(*state, "debug_setStateControllerIBStream" + std::to_string(mSetStateCount) + ".bin");
        PresetData read;
        const tresult result = readState(state, read);
        if (result != kResultOk)
            return result == kInvalidArgument ? kResultOk : result;
        mStateReceived.store(true);
        StateStream::DumpPresetDataToFile(read, "debug_setStateController" + std::to_string(mSetStateCount) + ".bin");
        {
            std::lock_guard lock(mStateMutex);
            if (mComponentState.mId.mFromState) {
                for (const auto& [name, value] : mComponentState.mParameters)
                    read.mParameters[name] = value;
                mComponentState = PresetData();
            }
            mControllerState = std::move(read);
        }
        PostControllerMessage(BaseControllerMessageListener::kApplyReceivedState, ChangeSource::kProgrammatic, 0.0f);
        OnStateReceived();
        return kResultOk;
    } catch (const std::exception& error) {
        LogStateFailure("false", __LINE__);
        VELBRIN_LOG_ERROR("state", "setState failed: ", error.what());
    } catch (...) {
        LogStateFailure("false", __LINE__);
    }
    return kResultFalse;
}

tresult PLUGIN_API BaseController::setComponentState(IBStream* state)
{
    if (!IsVST3AUWrapper() || mHostType != HostType::kFruityLoops)
        return kResultOk;
    PresetData read;
    const tresult result = readState(state, read);
    if (result == kResultOk) {
        std::lock_guard lock(mStateMutex);
        mComponentState = std::move(read);
    }
    return result;
}

tresult BaseController::readState(IBStream* state, PresetData& out)
{
    VELBRIN_LOG_INFO("state", "In : readState");
    if (state == nullptr) {
        VELBRIN_LOG_NOTICE("state", "Empty component state");
        return kInvalidArgument;
    }
    try {
        int64 start = 0;
        state->tell(&start);
        char probe = 0;
        int32 read = 0;
        state->read(&probe, 1, &read);
        if (read <= 0) {
            VELBRIN_LOG_NOTICE("state", "Size null");
            return kInvalidArgument;
        }
        state->seek(start, IBStream::kIBSeekSet, nullptr);

        // Parsed into a record of its own: a state that fails leaves `out` as it was.
        PresetData parsed;
        if (const std::optional<std::string> chunk = ReadVst2ChunkPayload(*state)) {
            if (chunk->empty())
                return kResultFalse;
            StateStream::ParseArchiveText(*chunk, parsed);
        } else {
            state->seek(start, IBStream::kIBSeekSet, nullptr);
            try {
                StateStream::ReadPresetData(parsed, *state);
            } catch (const std::exception&) {
                state->seek(start, IBStream::kIBSeekSet, nullptr);
                if (StateStream::StartsWithArchiveSignature(*state))
                    throw;
                StateStream::SeekToArchiveSignature(*state);
                parsed = PresetData();
                StateStream::ReadPresetData(parsed, *state);
            }
        }
        parsed.mId.mFromState = true;
        {
            std::lock_guard lock(mStateMutex);
            parsed.mId.mRuntimeText = mControllerState.mId.mRuntimeText;
        }
        parsed.mId.mRuntimeFlag1 = false;
        parsed.mId.mRuntimeFlag2 = false;
        parsed.UpdateToCurrentVersion();
        out = std::move(parsed);
        return kResultOk;
    } catch (const std::exception& error) {
        LogStateFailure("false", __LINE__);
        VELBRIN_LOG_ERROR("state", "readState failed: ", error.what());
    } catch (...) {
        LogStateFailure("false", __LINE__);
    }
    return kResultFalse;
}

// ---- Applying a state --------------------------------------------------------------------

bool BaseController::ApplyReceivedState()
{
    PresetData state = GetControllerState();
    const bool result = setStateFromPresetData(state, true);
    const auto midiConfig = state.mStringParameters.find(Keys::kMidiConfig);
    if (midiConfig != state.mStringParameters.end()) {
        if (mMidiConfig)
            mMidiConfig->RestoreMIDIConfigFromString(midiConfig->second);
    } else if (!IsStandaloneHost()) {
        if (mMidiConfig && !mMidiConfig->GetCurrentMIDIConfigName().empty())
            mMidiConfig->SelectMIDIConfig(mMidiConfig->GetCurrentMIDIConfigName());
        std::string name;
        if (const ParamInterface* controllerName = FindReservedInternal(ReservedParams::kMidiControllerName))
            name = TextOf(controllerName->GetValue());
        VELBRIN_LOG_NOTICE("state", "Midi controller saved in state ", name);
        name = Keys::ControllerConfigurationName(name);
        if (mMidiConfig)
            mMidiConfig->SelectControllerConfig(name);
        if (mOutputMidiManager)
            mOutputMidiManager->SelectControllerByName(name);
        VELBRIN_LOG_NOTICE("state", "Reset the midi controller config to ", name, " for state except for standalone");
        if (const ParamInterface* controller = FindReservedInternal(ReservedParams::kMidiController))
            SetItemParamByName(controller->GetId(), name);
    }
    if (mParamMappingMgr)
        mParamMappingMgr->RefreshSlots(0, {});
    return result;
}

bool BaseController::SetStateFromPresetData(const PresetData& state, bool flag, bool)
{
    PresetData copy = state;
    return setStateFromPresetData(copy, flag);
}

bool BaseController::setStateFromPresetData(PresetData& data, bool honourModified)
{
    VELBRIN_LOG_INFO("state", "In : setStateFromPresetData");
    if (!mPresetManager)
        return false;
    JuceVelbrinLib::IPresetBrowserController& browser = mPresetManager->GetPresetBrowserController();
    JuceVelbrinLib::IPresetBrowserSelection* selection = SelectionOf(browser);
    bool applied = false;
    auto& texts = data.mStringParameters;
    if (texts.count(Keys::kLiked) != 0) {
        if (selection)
            selection->SetViewMode(JuceVelbrinLib::IPresetBrowserSelection::kLikedSounds, true);
        texts.erase(Keys::kLiked);
        applied = true;
    }
    if (const auto playlist = texts.find(Keys::kPlaylist); playlist != texts.end()) {
        JuceVelbrinLib::IPlaylistSelection* playlists = PlaylistsOf(browser);
        if (playlists && playlists->HasPlaylist(playlist->second)) {
            playlists->SelectPlaylist(playlist->second);
            if (const auto song = texts.find(Keys::kPlaylistSong); song != texts.end()) {
                if (!playlists->SelectSongByUuid(song->second))
                    playlists->SelectPresetInSong(0, 0, true);
            }
            applied = true;
        }
        texts.erase(Keys::kPlaylistSong);
        texts.erase(Keys::kPlaylist);
    }
    if (const auto stage = texts.find(Keys::kStageView); stage != texts.end()) {
        if (selection)
            selection->SetStageViewShown(stage->second == "1");
        texts.erase(stage);
        applied = true;
    }
    if (selection)
        selection->SetRestoredView(applied);

    bool markModified = false;
    if (const auto modified = texts.find(Keys::kModified);
        honourModified && modified != texts.end() && modified->second == "1" && mInitialized) {
        markModified = true;
        texts.erase(modified);
    }

    // The loader's prepared request goes back to what it is made with: a state load has
    // no preset key, and a load that looks superseded would be dropped.
    if (JuceVelbrinLib::PresetLoader* loader = mPresetManager->GetPresetLoader()) {
        loader->ClearPresetPrepared();
        PresetData scratch;
        loader->InitPresetToLoad(JuceVelbrinLib::PresetLoadRequest{}, scratch, false);
    }
    if (data.mId.mName.empty() || data.mId.mPack.empty()) {
        data.mId.mName = data.mId.mName.empty() ? "STATE" : data.mId.mName;
        data.mId.mPack = data.mId.mPack.empty() ? "STATE" : data.mId.mPack;
    }
    const bool result = mPresetManager->LoadPresetData(data, JuceVelbrinLib::PresetLoadRequest{});
    // The manager's load may have finished on this thread: copy the slot identities.
    if (&data != &mPresetManager->GetCurrentPreset()) {
        mPresetManager->GetCurrentPreset().mSlots = data.mSlots;
        mPresetManager->GetCurrentPreset().mSlotParts = data.mSlotParts;
    }
    if (mOutputHWManager)
        mOutputHWManager->OnPresetChanged(data, false);
    if (markModified)
        mPresetManager->MarkModified(0, -1);
    VELBRIN_LOG_INFO("state", "Out : setStateFromPresetData");
    return result;
}

// ---- Default presets ---------------------------------------------------------------------

bool BaseController::LoadDefaultPresetForConfiguration(const std::string& configuration)
{
    const std::string folder = JuceVelbrinLib::GetPresetsFolder();
    const std::string path = FindDefaultPresetPath(kProductName, folder, kFeaturedPresetsFile, configuration);
    return LoadDefaultPresetFile(path, folder, mDefaultPresetData);
}

void BaseController::LoadMonoStereoDefaultPreset(const ParamValue& value)
{
    const float v = value.IsFloat() ? value.GetFloat() : -1.0f;
    const bool valid = value.IsFloat() && (v == 1.0f || v == 0.5f || (mHostFamily == 10 && v == 0.0f));
    if (!valid) {
        VELBRIN_LOG_WARNING("preset", "Unknown value sent to message eLoadMonoStereoDefaultPreset in BaseController, "
                                      "will not load a default preset.");
        return;
    }
    if (mStateReceived.load())
        return;
    std::vector<const char*> names;
    if (v == 1.0f)
        names = {"Mono"};
    else if (v == 0.5f)
        names = {"MonoToStereo", "Stereo"};
    else
        names = {"Stereo"};
    names.push_back("Factory");
    bool found = false;
    for (const char* name : names) {
        if (LoadDefaultPresetForConfiguration(name)) {
            found = true;
            break;
        }
    }
    // A default preset that was not found (or not read) is never applied.
    if (!found)
        return;
    SetVariation(v);
    setStateFromPresetData(mDefaultPresetData, false);
}

} // namespace Velbrin::WrapperLib
