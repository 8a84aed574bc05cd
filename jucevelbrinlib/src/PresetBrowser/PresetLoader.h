#pragma once
// Turns a load request into a prepared preset and applies it: reads the requested file,
// opens the preset undo record when asked, and hands the preset to the manager's load.
// The base loads on the calling thread; the plug-in's AsyncPresetLoader derives from it.
#include "jucevelbrinlib/src/Preset/PresetData.h"
#include "jucevelbrinlib/src/Preset/PresetLoadRequest.h"

#include <atomic>
#include <mutex>
#include <string>

namespace Velbrin::JuceVelbrinLib {

class IPresetManager;
class IPresetParamWrapper;

class PresetLoader {
public:
    // Results of InitPresetToLoad.
    static constexpr int kReady = 0;
    static constexpr int kUnreadable = 1;
    static constexpr int kNotConvertible = 2;
    static constexpr int kRefused = 3;

    explicit PresetLoader(IPresetManager* manager) : mManager(manager) {}
    virtual ~PresetLoader() = default;

    PresetLoader(const PresetLoader&) = delete;
    PresetLoader& operator=(const PresetLoader&) = delete;

    // Prepares and loads on the calling thread.
    virtual void RequestPresetLoad(const PresetLoadRequest& request);
    // Step 1 of a load: 0 applied, 1 failed (the base: the manager's LoadPresetData).
    virtual int TryLoadPreset(PresetData& data, const PresetLoadRequest& request, IPresetParamWrapper* wrapper);
    virtual void StopWorker() {}
    virtual bool IsLoading() const { return false; }

    // Copies the request, raises the prepared-load flag, opens the preset undo record for
    // the request's slot when asked, and reads the preset. 0 ready; 1, 2 or 3 refused
    // (a refused request closes the undo record it opened).
    int InitPresetToLoad(const PresetLoadRequest& request, PresetData& out, bool beginUndo);
    // Applies the preset to the slot through the wrapper's load filter; false for a
    // preset without name or bank.
    static bool LoadPreset(PresetData& data, int slot, IPresetParamWrapper& wrapper, bool alternateMode, int bank);
    // Runs the manager's load and clears the prepared-load flag; a synchronous request
    // also marks the preset modified when asked and tells the browser controller.
    bool LoadPresetRequest(const PresetLoadRequest& request, PresetData& data);

    bool IsPresetPrepared() const { return mPresetPrepared.load(); }
    void ClearPresetPrepared() { mPresetPrepared.store(false); }
    // The key of the latest request that InitPresetToLoad took.
    std::string GetPreparedPresetKey() const;
    PresetLoadRequest GetPreparedRequest() const;

    // The preset undo record that InitPresetToLoad opened, while nobody has taken it over.
    bool OwnsUndoRecord() const { return mOwnsUndoRecord.load(); }
    // Hands the record over (to the load that will close it); true when it was owned.
    bool TakeUndoRecord() { return mOwnsUndoRecord.exchange(false); }
    // Cancels the record when this loader still owns it.
    void CancelOwnedUndoRecord();

    IPresetManager* GetManager() const { return mManager; }

protected:
    // Reads the preset file that the request names; 0 or a refusal code.
    virtual int ReadPresetToLoad(const PresetLoadRequest& request, PresetData& out);

    IPresetManager* mManager;

private:
    mutable std::mutex mRequestMutex; // guards mPreparedRequest (requesters and the worker)
    PresetLoadRequest mPreparedRequest;
    std::atomic<bool> mPresetPrepared{false};
    std::atomic<bool> mOwnsUndoRecord{false};
};

} // namespace Velbrin::JuceVelbrinLib
