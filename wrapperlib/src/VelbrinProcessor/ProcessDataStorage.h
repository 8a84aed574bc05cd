#pragma once

#include "processor/VelbrinProcessorInterface.h"
#include "wrapperlib/src/VelbrinProcessor/MessageBlockPool.h"
#include "wrapperlib/src/VelbrinProcessor/SpscQueue.h"
#include "wrapperlib/src/VelbrinProcessor/StreamBuffer.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

namespace Velbrin::WrapperLib
{

using Processor::DataMessagePacket;
using Processor::EventOutputList;
using Processor::ParameterPacket;
using Processor::VelbrinMIDIPacket;
using Processor::VelbrinProcessData;

// Lanes 0 to 2 serve the processor slots; the row of a switching slot's
// secondary processor borrows a lane that no other row uses in that block.
inline constexpr std::size_t kLaneCount = 4;
inline constexpr std::size_t kMaxSlots = 3;

// Room of the per-block lists of a lane.
inline constexpr std::size_t kParameterListSize = 16384;
inline constexpr std::size_t kDataMessageListSize = 4096;
inline constexpr std::size_t kMidiInputListSize = 1024;
inline constexpr std::size_t kMidiOutputListSize = 256;
inline constexpr std::size_t kEventOutputListCount = 4;
// Display streams a lane can carry.
inline constexpr std::size_t kMaxFeedbackOutputs = 16;

// The largest host block that runs in one go; larger ones run in pieces.
inline constexpr std::uint32_t kMaxBlockSamples = 4096;

// The queues of one kind, one per lane.
template <class T, std::size_t Usable>
using LaneQueues = std::array<SpscQueue<T, Usable>, kLaneCount>;

// Everything that crosses between the controller, the processor slots and the
// outputs, in one zero-filled allocation made once: the per-block lists that a
// processing record points at, the queues of every lane and their block pools,
// and the display streams of each lane.
struct ProcessDataStorage
{
    ProcessDataStorage();

    std::array<std::array<ParameterPacket, kParameterListSize>, kLaneCount> mParameterLists{};
    std::array<std::array<DataMessagePacket, kDataMessageListSize>, kLaneCount> mDataMessageLists{};
    std::array<std::array<VelbrinMIDIPacket, kMidiInputListSize>, kLaneCount> mMidiInputLists{};
    std::array<std::array<VelbrinMIDIPacket, kMidiOutputListSize>, kLaneCount> mMidiOutputLists{};
    std::array<std::array<std::array<VelbrinMIDIPacket, kMidiOutputListSize>, kEventOutputListCount>, kLaneCount>
        mEventOutputLists{};

    // Toward the engine, from the controller's thread.
    LaneQueues<DataMessagePacket, 4096> mMessageInputQueue;
    LaneQueues<ParameterPacket, 16384> mParamInputQueue;
    // Toward the engine, from another slot's audio thread.
    LaneQueues<ParameterPacket, 1792> mSlotParamQueue;
    // Notes of the editor's keyboard, and MIDI held back by a slot's note gate.
    LaneQueues<VelbrinMIDIPacket, 1024> mMidiInputQueue;
    LaneQueues<VelbrinMIDIPacket, 1024> mPendingMidiQueue;
    // From the engine back to the controller.
    LaneQueues<DataMessagePacket, 512> mMessageOutputQueue;
    std::array<MessageBlockPool, kLaneCount> mMessagePools;
    LaneQueues<ParameterPacket, 4096> mParamOutputQueue;
    // Consumed input data whose heap blocks the message thread frees.
    LaneQueues<DataMessagePacket, 4096> mUsedMessageQueue;

    // Display streams of each lane: fixed elements, of which the first
    // mFeedbackOutputCount are in use; an element's ring is replaced or dropped
    // under its own lock, so the audio side never sees one disappear.
    std::array<std::array<FeedbackOutput, kMaxFeedbackOutputs>, kLaneCount> mFeedbackOutputs;
    std::array<std::atomic<std::uint32_t>, kLaneCount> mFeedbackOutputCount{};
};

} // namespace Velbrin::WrapperLib
