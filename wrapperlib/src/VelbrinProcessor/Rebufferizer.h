#pragma once

#include "processor/VelbrinProcessorInterface.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace Velbrin::WrapperLib
{

// Turns host blocks of any size into the fixed internal blocks of a processor:
// it collects input until an internal block is full, runs the processor on it
// through a callback and hands the output back, B samples late (in place, when
// the host's block size is fixed and a multiple of B). Parameter changes are
// reduced to one value per parameter and internal block, MIDI events move to
// the internal block they fall in. Everything is allocated by Init.
class Rebufferizer
{
public:
    static constexpr std::uint32_t kChannelSamples = 4096;
    static constexpr std::uint32_t kListSize = 16384;
    static constexpr std::uint32_t kEventOutputRoom = 256;

    // The current value of a parameter index.
    using ValueQuery = float (*)(void* context, std::uint32_t index) noexcept;
    // Runs the processor on one internal block.
    using BlockRunner = bool (*)(void* context, Processor::VelbrinProcessData& block);

    Rebufferizer() = default;
    Rebufferizer(const Rebufferizer&) = delete;
    Rebufferizer& operator=(const Rebufferizer&) = delete;

    // Copies the counts and sizes of the processor's information record,
    // allocates and zeroes the buffers and lists, then Reset. Always true.
    bool Init(const Processor::Info_V5& info, std::int32_t paramIndexOffset);
    // Zeroes the output and feedback buffers and starts a new internal block.
    void Reset() noexcept;
    // False, with a line on standard output, when the host block does not fit.
    bool Process(Processor::VelbrinProcessData& data, ValueQuery valueOf, BlockRunner runBlock, void* context);

    // A new internal block size (below kChannelSamples); accumulation restarts.
    void SetBlockSize(std::uint32_t size) noexcept;
    std::uint32_t GetBlockSize() const noexcept { return mBlockSize; }
    // The host's fixed block size, absent unless a host fixes it.
    void SetFixedBlockSize(std::optional<std::uint32_t> size) noexcept { mFixedBlockSize = size; }
    std::optional<std::uint32_t> GetFixedBlockSize() const noexcept { return mFixedBlockSize; }
    // Forgets the samples collected for the current internal block.
    void RestartAccumulation() noexcept { mFill = 0; }
    // Frees the buffers and lists; Init allocates them again.
    void ReleaseBuffers();
    bool HasBuffers() const noexcept { return !mSamples.empty(); }

    std::uint32_t GetBlocksRun() const noexcept { return mBlocksRun; }
    std::uint32_t GetFill() const noexcept { return mFill; }
    std::int32_t GetParamIndexOffset() const noexcept { return mParamIndexOffset; }
    // True once after Reset.
    bool TakeResetMarker() noexcept
    {
        const bool marker = mResetMarker;
        mResetMarker = false;
        return marker;
    }

private:
    // A list of packets with fixed room.
    struct PacketList
    {
        Processor::ParameterPacket* mPackets;
        std::uint32_t* mCount;
        std::uint32_t mCapacity;
        void Add(const Processor::ParameterPacket& packet) noexcept
        {
            if (*mCount < mCapacity)
                mPackets[(*mCount)++] = packet;
        }
    };

    void ParameterStep(const Processor::VelbrinProcessData& data, std::int32_t at, std::int32_t span,
                       std::int32_t offset, PacketList out, ValueQuery valueOf, void* context) noexcept;
    void EventStep(const Processor::VelbrinProcessData& data, std::uint32_t t, std::uint32_t n) noexcept;
    void CopyInputs(const Processor::VelbrinProcessData& data, std::uint32_t t, std::uint32_t count) noexcept;
    void CopyOutputs(Processor::VelbrinProcessData& data, std::uint32_t t, std::uint32_t count) noexcept;
    void ForwardEvents(Processor::VelbrinProcessData& data, std::uint32_t t) noexcept;

    std::int32_t mOutputs = 0;
    std::int32_t mInputs = 0;
    std::int32_t mFeedbacks = 0;
    std::uint32_t mBlockSize = 0;
    std::int32_t mVersion = 0;
    std::int32_t mExtraInputs = 0;
    std::int32_t mEventOutputs = 0;

    std::vector<float> mSamples;
    std::vector<float*> mOutputBuffers;
    std::vector<float*> mInputBuffers;
    std::vector<float*> mExtraInputBuffers;
    std::vector<float*> mFeedbackBuffers;

    Processor::VelbrinProcessData mBlock{};
    std::vector<Processor::ParameterPacket> mBlockParameters;
    std::vector<Processor::VelbrinMIDIPacket> mBlockEvents;
    std::vector<Processor::DataMessagePacket> mBlockDataMessages;
    std::vector<Processor::EventOutputList> mBlockEventLists;
    std::vector<Processor::EventOutputList*> mBlockEventListPointers;

    std::vector<Processor::ParameterPacket> mCarry;
    std::uint32_t mCarryCount = 0;

    std::uint32_t mFill = 0;
    std::uint32_t mBlocksRun = 0;
    float mBlockTempo = 0.0f;
    float mBlockPosition = 0.0f;
    bool mBlockPlaying = false;
    std::optional<std::uint32_t> mFixedBlockSize;
    std::int32_t mParamIndexOffset = 0;
    bool mResetMarker = false;
};

} // namespace Velbrin::WrapperLib
