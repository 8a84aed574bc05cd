#include "wrapperlib/src/VelbrinProcessor/Rebufferizer.h"

#include <algorithm>
#include <cstring>
#include <iostream>

namespace Velbrin::WrapperLib
{

using Processor::ParameterPacket;
using Processor::VelbrinMIDIPacket;
using Processor::VelbrinProcessData;

namespace
{
std::int32_t OffsetOf(const ParameterPacket& packet) noexcept
{
    return static_cast<std::int32_t>(packet.mSampleOffset);
}

ParameterPacket MakePacket(std::uint32_t index, std::int32_t offset, float value) noexcept
{
    ParameterPacket packet;
    packet.mIndex = index;
    packet.mSampleOffset = static_cast<std::uint32_t>(offset);
    packet.mValue = value;
    return packet;
}
} // namespace

bool Rebufferizer::Init(const Processor::Info_V5& info, std::int32_t paramIndexOffset)
{
    mOutputs = static_cast<std::int32_t>(info.mOutputChannelCount);
    mInputs = static_cast<std::int32_t>(info.mInputChannelCount);
    mFeedbacks = static_cast<std::int32_t>(info.mAuxBufferCount);
    mBlockSize = std::min<std::uint32_t>(info.mBufferSize, kChannelSamples - 1);
    mVersion = static_cast<std::int32_t>(info.mVersion);
    mExtraInputs = static_cast<std::int32_t>(info.mAuxCount2);
    mEventOutputs = static_cast<std::int32_t>(info.mAuxCount3);

    const std::size_t channels =
        static_cast<std::size_t>(mOutputs) + mInputs + static_cast<std::size_t>(mExtraInputs) + mFeedbacks;
    mSamples.assign(channels * kChannelSamples, 0.0f);
    float* next = mSamples.data();
    const auto carve = [&next](std::vector<float*>& pointers, std::int32_t count) {
        pointers.assign(static_cast<std::size_t>(count), nullptr);
        for (auto& pointer : pointers)
        {
            pointer = next;
            next += kChannelSamples;
        }
    };
    carve(mOutputBuffers, mOutputs);
    carve(mInputBuffers, mInputs);
    carve(mExtraInputBuffers, mExtraInputs);
    carve(mFeedbackBuffers, mFeedbacks);

    mBlockParameters.assign(kListSize, ParameterPacket{});
    mBlockEvents.assign(kListSize, VelbrinMIDIPacket{});
    mBlockDataMessages.assign(kListSize, Processor::DataMessagePacket{});
    mBlockEventLists.assign(static_cast<std::size_t>(mEventOutputs), Processor::EventOutputList{});
    mBlockEventListPointers.assign(static_cast<std::size_t>(mEventOutputs), nullptr);
    for (std::size_t i = 0; i < mBlockEventLists.size(); ++i)
        mBlockEventListPointers[i] = &mBlockEventLists[i];
    mCarry.assign(kListSize, ParameterPacket{});
    mCarryCount = 0;

    mBlock = VelbrinProcessData{};
    mBlock.mOutputs = mOutputBuffers.empty() ? nullptr : mOutputBuffers.data();
    mBlock.mInputs = mInputBuffers.empty() ? nullptr : mInputBuffers.data();
    mBlock.mSideChain = mExtraInputBuffers.empty() ? nullptr : mExtraInputBuffers.data();
    mBlock.mFeedbackSources = mFeedbackBuffers.empty() ? nullptr : mFeedbackBuffers.data();
    mBlock.mParameters = mBlockParameters.data();
    mBlock.mMidiInputs = mBlockEvents.data();
    mBlock.mDataMessages = mBlockDataMessages.data();
    mBlock.mEventOutputLists = mBlockEventListPointers.empty() ? nullptr : mBlockEventListPointers.data();

    mParamIndexOffset = paramIndexOffset;
    Reset();
    return true;
}

void Rebufferizer::Reset() noexcept
{
    for (float* buffer : mOutputBuffers)
        std::fill(buffer, buffer + kChannelSamples, 0.0f);
    for (float* buffer : mFeedbackBuffers)
        std::fill(buffer, buffer + kChannelSamples, 0.0f);
    mFill = 0;
    mBlockTempo = 0.0f;
    mBlockPosition = 0.0f;
    mBlockPlaying = false;
    mResetMarker = true;
}

void Rebufferizer::SetBlockSize(std::uint32_t size) noexcept
{
    mBlockSize = std::min<std::uint32_t>(size, kChannelSamples - 1);
    mFill = 0;
}

void Rebufferizer::ReleaseBuffers()
{
    std::vector<float>().swap(mSamples);
    mOutputBuffers.clear();
    mInputBuffers.clear();
    mExtraInputBuffers.clear();
    mFeedbackBuffers.clear();
    std::vector<ParameterPacket>().swap(mBlockParameters);
    std::vector<VelbrinMIDIPacket>().swap(mBlockEvents);
    std::vector<Processor::DataMessagePacket>().swap(mBlockDataMessages);
    std::vector<ParameterPacket>().swap(mCarry);
    mBlockEventLists.clear();
    mBlockEventListPointers.clear();
    mCarryCount = 0;
    mBlock = VelbrinProcessData{};
}

void Rebufferizer::CopyInputs(const VelbrinProcessData& data, std::uint32_t t, std::uint32_t count) noexcept
{
    if (data.mInputs != nullptr)
        for (std::uint32_t c = 0; c < data.mInputChannelCount; ++c)
            if (data.mInputs[c] != nullptr)
                std::memcpy(mInputBuffers[c] + mFill, data.mInputs[c] + t, count * sizeof(float));
    if (data.mSideChain != nullptr)
        for (std::uint32_t c = 0; c < mBlock.mSideChainCount; ++c)
            if (data.mSideChain[c] != nullptr)
                std::memcpy(mExtraInputBuffers[c] + mFill, data.mSideChain[c] + t, count * sizeof(float));
}

void Rebufferizer::CopyOutputs(VelbrinProcessData& data, std::uint32_t t, std::uint32_t count) noexcept
{
    if (data.mOutputs != nullptr)
        for (std::uint32_t c = 0; c < data.mOutputChannelCount; ++c)
            if (data.mOutputs[c] != nullptr)
                std::memcpy(data.mOutputs[c] + t, mOutputBuffers[c] + mFill, count * sizeof(float));
    if (data.mFeedbackSources != nullptr)
        for (std::uint32_t c = 0; c < data.mFeedbackCount; ++c)
            if (data.mFeedbackSources[c] != nullptr)
                std::memcpy(data.mFeedbackSources[c] + t, mFeedbackBuffers[c] + mFill, count * sizeof(float));
}

void Rebufferizer::ForwardEvents(VelbrinProcessData& data, std::uint32_t t) noexcept
{
    if (data.mMidiOutputs != nullptr && mBlock.mMidiOutputs != nullptr)
        for (std::uint32_t i = 0; i < mBlock.mMidiOutputCount && data.mMidiOutputCount < kEventOutputRoom; ++i)
        {
            VelbrinMIDIPacket event = mBlock.mMidiOutputs[i];
            event.mSampleOffset += static_cast<std::int32_t>(t);
            data.mMidiOutputs[data.mMidiOutputCount++] = event;
        }
    if (data.mEventOutputLists == nullptr)
        return;
    for (std::uint32_t list = 0; list < mBlock.mEventOutputListCount; ++list)
    {
        Processor::EventOutputList* target = data.mEventOutputLists[list];
        const Processor::EventOutputList& source = mBlockEventLists[list];
        if (target == nullptr || target->mEvents == nullptr || source.mEvents == nullptr)
            continue;
        for (std::uint32_t i = 0; i < source.mCount && target->mCount < kEventOutputRoom; ++i)
        {
            VelbrinMIDIPacket event = source.mEvents[i];
            event.mSampleOffset += static_cast<std::int32_t>(t);
            target->mEvents[target->mCount++] = event;
        }
    }
}

void Rebufferizer::ParameterStep(const VelbrinProcessData& data, std::int32_t at, std::int32_t span,
                                 std::int32_t offset, PacketList out, ValueQuery valueOf, void* context) noexcept
{
    const ParameterPacket* packets = data.mParameters;
    const std::uint32_t count = packets != nullptr ? data.mParameterCount : 0;
    const bool outIsCarry = out.mPackets == mCarry.data();
    std::uint32_t i = 0;
    while (i < count)
    {
        // Packets of one parameter are consecutive and in offset order.
        std::uint32_t j = i;
        while (j + 1 < count && packets[j + 1].mIndex == packets[i].mIndex)
            ++j;
        const ParameterPacket& first = packets[i];
        const ParameterPacket& last = packets[j];
        const std::uint32_t index = first.mIndex;

        if (j > i && at < span && OffsetOf(first) == 0 && OffsetOf(last) == 0)
        {
            for (std::uint32_t k = i; k <= j; ++k)
                out.Add(MakePacket(index, offset, packets[k].mValue));
            i = j + 1;
            continue;
        }

        // The reference: the last packet at or before the position, else the
        // carried value, else the processor's current value.
        std::int32_t previous = -1;
        for (std::uint32_t k = i; k <= j && OffsetOf(packets[k]) <= at; ++k)
            previous = static_cast<std::int32_t>(k);
        ParameterPacket reference;
        const ParameterPacket* next = &first;
        if (previous >= 0)
        {
            reference = packets[previous];
            next = static_cast<std::uint32_t>(previous) < j ? &packets[previous + 1] : nullptr;
        }
        else
        {
            const ParameterPacket* carried = nullptr;
            for (std::uint32_t k = 0; k < mCarryCount; ++k)
                if (mCarry[k].mIndex == index)
                {
                    carried = &mCarry[k];
                    break;
                }
            if (carried != nullptr)
                reference = *carried;
            else
            {
                reference = MakePacket(index, 0, valueOf != nullptr ? valueOf(context, index) : 0.0f);
                if (!outIsCarry && mCarryCount < kListSize)
                    mCarry[mCarryCount++] = reference;
            }
        }

        float value = 0.0f;
        if (OffsetOf(last) == at)
            value = last.mValue;
        else if (OffsetOf(reference) == at)
            value = reference.mValue;
        else if (OffsetOf(last) < at)
        {
            if (OffsetOf(last) <= at - span)
            {
                i = j + 1;
                continue;
            }
            value = last.mValue;
        }
        else if (next != nullptr && OffsetOf(*next) != OffsetOf(reference))
        {
            value = reference.mValue + (next->mValue - reference.mValue) *
                                           static_cast<float>(at - OffsetOf(reference)) /
                                           static_cast<float>(OffsetOf(*next) - OffsetOf(reference));
        }
        else
            value = next != nullptr ? next->mValue : reference.mValue;
        out.Add(MakePacket(index, offset, value));
        i = j + 1;
    }
}

void Rebufferizer::EventStep(const VelbrinProcessData& data, std::uint32_t t, std::uint32_t n) noexcept
{
    if (data.mMidiInputs == nullptr)
        return;
    const std::int32_t start = static_cast<std::int32_t>(t);
    const std::int32_t end = static_cast<std::int32_t>(t + n);
    const std::int32_t sampleCount = static_cast<std::int32_t>(data.mSampleCount);
    for (std::uint32_t i = 0; i < data.mMidiInputCount && mBlock.mMidiInputCount < kListSize; ++i)
    {
        VelbrinMIDIPacket event = data.mMidiInputs[i];
        const std::int32_t e = event.mSampleOffset;
        if (e >= start && e < end)
            event.mSampleOffset = e - start + static_cast<std::int32_t>(mFill);
        else if (e >= sampleCount && end >= sampleCount)
            event.mSampleOffset = static_cast<std::int32_t>(mFill) + sampleCount - start - 1;
        else
            continue;
        mBlockEvents[mBlock.mMidiInputCount++] = event;
    }
}

bool Rebufferizer::Process(VelbrinProcessData& data, ValueQuery valueOf, BlockRunner runBlock, void* context)
{
    if (static_cast<std::int64_t>(data.mInputChannelCount) > mInputs)
    {
        std::cout << "Data input (" << data.mInputChannelCount << ") bigger than rebufferizer init (" << mInputs
                  << ")" << std::endl;
        return false;
    }
    if (static_cast<std::int64_t>(data.mOutputChannelCount) > mOutputs)
    {
        std::cout << "Data output (" << data.mOutputChannelCount << ") bigger than rebufferizer init (" << mOutputs
                  << ")" << std::endl;
        return false;
    }
    if (static_cast<std::int64_t>(data.mFeedbackCount) != mFeedbacks)
    {
        std::cout << "Data feedback (" << data.mFeedbackCount << ") not equal to rebufferizer init (" << mFeedbacks
                  << ")" << std::endl;
        return false;
    }
    if (mBlockParameters.empty())
        return false; // not initialised, or its buffers were released
    if (mBlockSize == 0)
        return false;

    const std::uint32_t sampleCount = data.mSampleCount;
    const bool direct = mFixedBlockSize.has_value() && *mFixedBlockSize == sampleCount && sampleCount % mBlockSize == 0;

    mBlock.mSideChainCount =
        mVersion >= 4 ? std::min<std::uint32_t>(data.mSideChainCount, static_cast<std::uint32_t>(mExtraInputs)) : 0;
    mBlock.mEventOutputListCount =
        mVersion >= 6 ? std::min<std::uint32_t>(data.mEventOutputListCount, static_cast<std::uint32_t>(mEventOutputs))
                      : 0;
    mBlock.mContext = data.mContext;
    if (mVersion >= 3)
        mBlock.mContextV3 = data.mContextV3;
    mBlock.mInputChannelCount = data.mInputChannelCount;
    mBlock.mOutputChannelCount = data.mOutputChannelCount;
    mBlock.mFeedbackCount = data.mFeedbackCount;
    mBlock.mSampleCount = mBlockSize;

    float tempo = 0.0f;
    float startPosition = 0.0f;
    bool playing = false;
    float sampleRate = 0.0f;
    if (mVersion >= 3)
    {
        tempo = data.mContextV3.mContext.mTempo;
        playing = data.mContextV3.mContext.mPlaying != 0;
        startPosition = data.mContextV3.mPositionInQuarters;
        sampleRate = data.mContextV3.mContext.mSampleRate;
    }
    else
    {
        tempo = data.mContext.mTempo;
        playing = data.mContext.mPlaying != 0;
        sampleRate = data.mContext.mSampleRate;
    }
    const float quartersPerSample = sampleRate > 0.0f ? tempo / 60.0f / sampleRate : 0.0f;

    // Values carried from the previous host block for parameters without a
    // change in this one.
    for (std::uint32_t k = 0; k < mCarryCount; ++k)
    {
        const ParameterPacket& carried = mCarry[k];
        bool present = false;
        for (std::uint32_t p = 0; data.mParameters != nullptr && p < data.mParameterCount && !present; ++p)
            present = data.mParameters[p].mIndex == carried.mIndex;
        if (!present && mBlock.mParameterCount < kListSize)
        {
            ParameterPacket packet = carried;
            if (OffsetOf(packet) == -1)
                packet.mSampleOffset = 0;
            mBlockParameters[mBlock.mParameterCount++] = packet;
        }
    }

    const PacketList blockList{mBlockParameters.data(), &mBlock.mParameterCount, kListSize};
    mBlocksRun = 0;
    std::uint32_t t = 0;
    std::uint32_t remaining = sampleCount;
    while (remaining > 0)
    {
        if (mFill == 0)
        {
            mBlockTempo = tempo;
            mBlockPosition = playing ? static_cast<float>(t) * quartersPerSample + startPosition : 0.0f;
            mBlockPlaying = playing;
        }
        const std::uint32_t space = mBlockSize - mFill;
        if (remaining < space)
        {
            CopyInputs(data, t, remaining);
            if (mBlock.mParameterCount == 0)
                ParameterStep(data, static_cast<std::int32_t>(t), static_cast<std::int32_t>(space),
                              static_cast<std::int32_t>(mFill), blockList, valueOf, context);
            EventStep(data, t, remaining);
            CopyOutputs(data, t, remaining);
            mFill += remaining;
            t += remaining;
            break;
        }

        CopyInputs(data, t, space);
        if (mFill == 0 || sampleCount < mBlockSize)
            ParameterStep(data, static_cast<std::int32_t>(t), static_cast<std::int32_t>(space),
                          static_cast<std::int32_t>(mFill), blockList, valueOf, context);
        EventStep(data, t, space);
        if (!direct)
            CopyOutputs(data, t, space);
        mBlock.mOutputs = mOutputBuffers.empty() ? nullptr : mOutputBuffers.data();
        mBlock.mFeedbackSources = mFeedbackBuffers.empty() ? nullptr : mFeedbackBuffers.data();
        if (mVersion >= 3)
        {
            mBlock.mContextV3.mContext.mTempo = mBlockTempo;
            mBlock.mContextV3.mPositionInQuarters = mBlockPosition;
            mBlock.mContextV3.mContext.mPlaying = mBlockPlaying ? 1 : 0;
        }
        mBlock.mContext.mTempo = mBlockTempo;
        mBlock.mContext.mPlaying = mBlockPlaying ? 1 : 0;
        runBlock(context, mBlock);
        ++mBlocksRun;
        mBlock.mParameterCount = 0;
        mBlock.mMidiInputCount = 0;
        if (direct)
            CopyOutputs(data, t, space);
        ForwardEvents(data, t);
        remaining -= space;
        t += space;
        mFill = 0;
    }

    mCarryCount = 0;
    ParameterStep(data, static_cast<std::int32_t>(t) - 1, static_cast<std::int32_t>(mBlockSize) - 1, -1,
                  PacketList{mCarry.data(), &mCarryCount, kListSize}, valueOf, context);
    return true;
}

} // namespace Velbrin::WrapperLib
