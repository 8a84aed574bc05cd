#pragma once

#include <array>
#include <bitset>
#include <cstdint>

namespace Velbrin::WrapperLib
{

// The controller's per-block word to the slot mixer: which processors of each
// slot run (primary, secondary or both while a slot switches processors), the
// fades, and the notes still held on slot 0's outgoing processor. The mixer
// reads and updates it during the block.
struct MixerSlotState
{
    // 0 no switching; 1 and 2 are the two ways of switching processors.
    std::uint32_t mSwitchMode = 0;
    // Per slot: 0 the primary runs, 1 only the secondary runs (the primary is
    // probed), 2 both run.
    std::array<std::int32_t, 3> mSlotMode{};
    std::array<float, 3> mFadeGain{};
    // Per slot: 0 none, 1 fading at the first rate, 2 at the second.
    std::array<std::int32_t, 3> mFadeState{};
    // Gain decrement per sample.
    std::array<float, 2> mFadeRate{};
    bool mParallelAllowed = false;
    bool mPromotePending = false;
    bool mHoldOnFlag = false;
    std::array<bool, 3> mSlotRun{};
    std::array<bool, 3> mSlotFlag{};
    std::bitset<128> mHeldNotes;
    std::int32_t mHeldNoteCount = 0;
};

} // namespace Velbrin::WrapperLib
