#include "jucevelbrinlib/src/PresetBrowser/PresetLoader.h"

#include "jucevelbrinlib/src/Preset/IPresetManager.h"
#include "jucevelbrinlib/src/Preset/IPresetParamWrapper.h"
#include "jucevelbrinlib/src/PresetBrowser/IPresetBrowserController.h"

#include "basictools/CLog.h"

#include <chrono>

namespace Velbrin::JuceVelbrinLib {

void PresetLoader::RequestPresetLoad(const PresetLoadRequest& request)
{
    PresetData data;
    if (InitPresetToLoad(request, data, true) == kReady)
        LoadPresetRequest(request, data);
}

int PresetLoader::TryLoadPreset(PresetData& data, const PresetLoadRequest& request, IPresetParamWrapper* /*wrapper*/)
{
    return mManager->LoadPresetData(data, request) ? 0 : 1;
}

int PresetLoader::InitPresetToLoad(const PresetLoadRequest& request, PresetData& out, bool beginUndo)
{
    mPresetPrepared.store(false);
    {
        std::lock_guard lock(mRequestMutex);
        mPreparedRequest = request;
    }
    mPresetPrepared.store(true);
    if (beginUndo) {
        const bool wasOpen = mManager->IsPresetUndoRecordOpen();
        mManager->BeginPresetUndoRecord(request.mSlot);
        if (!wasOpen && mManager->IsPresetUndoRecordOpen())
            mOwnsUndoRecord.store(true);
    }
    const int code = ReadPresetToLoad(request, out);
    if (code != kReady) {
        // A refused request leaves no undo record open behind it.
        CancelOwnedUndoRecord();
        mPresetPrepared.store(false);
    }
    return code;
}

int PresetLoader::ReadPresetToLoad(const PresetLoadRequest& request, PresetData& out)
{
    if (request.mPresetKey.empty())
        return kUnreadable;
    return PresetData::ReadPresetFile(request.mPresetKey, out, kReadCheckFileSystem | kReadUpdateToCurrentVersion)
               ? kReady
               : kUnreadable;
}

bool PresetLoader::LoadPreset(PresetData& data, int slot, IPresetParamWrapper& wrapper, bool /*alternateMode*/,
                              int bank)
{
    wrapper.UsePresetLoadFilter();
    if (data.mId.mName.empty() || data.mId.mPack.empty()) {
        VELBRIN_LOG_ERROR("preset", "can not load a preset that has no bank nor preset name : ", data.mId.ToString());
        return false;
    }
    // Timed like the controller's scoped timings: "<name> : <ms> ms" on "timing".
    const auto start = std::chrono::steady_clock::now();
    const bool applied = wrapper.ApplyPresetData(data, slot, bank);
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    VELBRIN_LOG_TEXT("timing", LogLevel::Notice, "PresetLoader::LoadPreset ", data.mId.ToString(), " : ",
                     static_cast<int32_t>(elapsed.count()), " ms");
    return applied;
}

bool PresetLoader::LoadPresetRequest(const PresetLoadRequest& request, PresetData& data)
{
    if (data.mId.mName.empty() || data.mId.mPack.empty())
        return false;
    const bool loaded = mManager->LoadPresetData(data, request);
    mPresetPrepared.store(false);
    if (loaded && request.mBackground == 0) {
        if (request.mMarkModified) {
            mManager->SetModified(true);
            mManager->NotifyCurrentPresetChanged();
        }
        mManager->GetPresetBrowserController().OnBackgroundLoadFinished(request.mSlot != 0);
    }
    return loaded;
}

std::string PresetLoader::GetPreparedPresetKey() const
{
    std::lock_guard lock(mRequestMutex);
    return mPreparedRequest.mPresetKey;
}

PresetLoadRequest PresetLoader::GetPreparedRequest() const
{
    std::lock_guard lock(mRequestMutex);
    return mPreparedRequest;
}

void PresetLoader::CancelOwnedUndoRecord()
{
    if (mOwnsUndoRecord.exchange(false))
        mManager->CancelPresetUndoRecord();
}

} // namespace Velbrin::JuceVelbrinLib
