#pragma once
// One processing slot of the controller in one parameter bank: the instrument it
// holds, its parameter objects, the actions and helpers its actions file made, its
// preferences, its tables, and the flags and processor keys the preset hand-off and
// the audio side share. A slot context names a slot of a bank for every lookup.
#include "wrapperlib/src/Params/InternalParam.h"
#include "wrapperlib/src/Params/Preferences.h"
#include "wrapperlib/src/Params/VstParam.h"
#include "wrapperlib/src/actions/IParamAction.h"

#include "pluginterfaces/base/smartpointer.h"
#include "public.sdk/source/vst/vstparameters.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Velbrin::WrapperLib {

class ParameterNotifier;

struct SlotData {
    SlotData() = default;
    SlotData(const SlotData&) = delete;
    SlotData& operator=(const SlotData&) = delete;

    // Releases the parameter objects, the limiter reference, the key and the name.
    void ResetParameters();
    // Destroys the actions, locks, samples manager and engine cache.
    void ReleaseOwnedObjects();

    std::int32_t mInstrumentKey = 0; // 0: no instrument
    std::string mName;
    // Host-visible parameters of slots 1 and 2 (slot 0's live in the bank's container).
    std::vector<Steinberg::IPtr<VstParam>> mVstParameters;
    std::vector<std::unique_ptr<InternalParam>> mInternalParameters;
    // What the actions file made.
    std::vector<std::unique_ptr<IParamAction>> mActions;
    std::vector<std::unique_ptr<IParamAction>> mLocks;
    std::unique_ptr<ISamplesManager> mSamplesManager;
    std::unique_ptr<IParamAction> mEngineCache;
    // Kept in the bank-0 record of the slot it names.
    std::unique_ptr<IPolyLimiter> mLimiter;
    Preferences mPreferences;
    bool mViewFlag = false;
    std::map<std::string, std::uint32_t> mNameTable;

    // Preset hand-off (Part of the bank-0 record).
    bool mAwaitingNotification = false;
    bool mEngineReload = false;
    bool mMappingReload = false;
    bool mBusy = false;

    // The processor the audio side runs and the switch towards the next one.
    std::atomic<std::int32_t> mFadeRequest{0};
    std::atomic<std::int32_t> mSwitchState{0};
    std::int32_t mPreviousKey = 0;
    std::int32_t mCurrentKey = 0;
    std::int32_t mNextKey = 0;
};

// A slot of one bank, as every parameter lookup receives it.
struct SlotContext {
    SlotData* mSlot = nullptr;
    Steinberg::Vst::ParameterContainer* mVstParameters = nullptr;
    ParameterNotifier* mNotifier = nullptr;
    std::int32_t mSlotIndex = 0;
    bool mBank = false; // true: bank 1
};

// Exchanges the contents of two parameter containers (the host keeps addressing
// parameters by id and sees the other bank's objects from then on).
void SwapParameterContainers(Steinberg::Vst::ParameterContainer& first, Steinberg::Vst::ParameterContainer& second);

} // namespace Velbrin::WrapperLib
