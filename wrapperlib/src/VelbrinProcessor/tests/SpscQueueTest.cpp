#include "ProcessingTestSupport.h"

#include "wrapperlib/src/VelbrinProcessor/ProcessDataStorage.h"
#include "wrapperlib/src/VelbrinProcessor/SpscQueue.h"

#include <gtest/gtest.h>

#include <thread>

namespace Velbrin::WrapperLib::Testing
{
namespace
{

TEST(SpscQueue, HoldsExactlyItsUsableCount)
{
    SpscQueue<int, 4> queue;
    EXPECT_EQ((SpscQueue<int, 4>::kEntries), 5u);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(queue.Push(i));
    EXPECT_FALSE(queue.Push(99));
    EXPECT_EQ(queue.Size(), 4u);
    EXPECT_EQ(queue.FreeRoom(), 0u);
    int value = -1;
    for (int i = 0; i < 4; ++i)
    {
        ASSERT_TRUE(queue.Pop(value));
        EXPECT_EQ(value, i);
    }
    EXPECT_FALSE(queue.Pop(value));
    EXPECT_TRUE(queue.IsEmpty());
}

TEST(SpscQueue, IndicesWrapFromLastEntryToZero)
{
    SpscQueue<int, 3> queue;
    int value = 0;
    // Walk the indices around the four entries several times.
    for (int round = 0; round < 10; ++round)
    {
        ASSERT_TRUE(queue.Push(round));
        ASSERT_TRUE(queue.Push(round + 100));
        ASSERT_TRUE(queue.Pop(value));
        EXPECT_EQ(value, round);
        ASSERT_TRUE(queue.Pop(value));
        EXPECT_EQ(value, round + 100);
    }
    EXPECT_TRUE(queue.IsEmpty());
}

TEST(SpscQueue, FrontPeeksAndDiscardEmpties)
{
    SpscQueue<int, 8> queue;
    EXPECT_EQ(queue.Front(), nullptr);
    queue.Push(7);
    queue.Push(8);
    ASSERT_NE(queue.Front(), nullptr);
    EXPECT_EQ(*queue.Front(), 7);
    queue.Discard();
    EXPECT_TRUE(queue.IsEmpty());
    int value = 0;
    EXPECT_FALSE(queue.Pop(value));
    // Discarding after the consumer's last look still leaves nothing to pop.
    queue.Push(1);
    ASSERT_TRUE(queue.Pop(value));
    queue.Push(2);
    queue.Push(3);
    queue.Discard();
    EXPECT_FALSE(queue.Pop(value));
    queue.Push(4);
    ASSERT_TRUE(queue.Pop(value));
    EXPECT_EQ(value, 4);
}

TEST(SpscQueue, ReadIndexSitsOnItsOwnCacheLine)
{
    EXPECT_GE(sizeof(SpscQueue<int, 1>), 3 * 64u);
    EXPECT_EQ(alignof(SpscQueue<int, 1>), 64u);
}

TEST(ProcessDataStorage, LaneQueuesHaveTheirCapacities)
{
    auto storage = std::make_unique<ProcessDataStorage>();
    EXPECT_EQ(decltype(storage->mParamInputQueue)::value_type::kEntries, 16385u);
    EXPECT_EQ(decltype(storage->mMessageInputQueue)::value_type::kEntries, 4097u);
    EXPECT_EQ(decltype(storage->mSlotParamQueue)::value_type::kEntries, 1793u);
    EXPECT_EQ(decltype(storage->mMidiInputQueue)::value_type::kEntries, 1025u);
    EXPECT_EQ(decltype(storage->mPendingMidiQueue)::value_type::kEntries, 1025u);
    EXPECT_EQ(decltype(storage->mParamOutputQueue)::value_type::kEntries, 4097u);
    EXPECT_EQ(decltype(storage->mMessageOutputQueue)::value_type::kEntries, 513u);
    EXPECT_EQ(decltype(storage->mUsedMessageQueue)::value_type::kEntries, 4097u);
    EXPECT_EQ(MessageBlockPool::kSize, 40961u);
    // The per-block lists start unset.
    EXPECT_EQ(storage->mParameterLists[3][16383].mIndex, Processor::kUnsetParameterIndex);
    EXPECT_EQ(storage->mDataMessageLists[2][4095].mIndex, Processor::kUnsetParameterIndex);
    EXPECT_EQ(storage->mDataMessageLists[2][4095].mData, nullptr);
}

// Packets pushed by one thread arrive at another intact and in order, through
// full and empty phases of the ring.
template <class Packet, std::size_t Usable, class Make, class Check>
void CrossThreads(std::uint32_t count, Make make, Check check)
{
    auto queue = std::make_unique<SpscQueue<Packet, Usable>>();
    std::thread producer([&] {
        for (std::uint32_t i = 0; i < count;)
            if (queue->Push(make(i)))
                ++i;
            else
                std::this_thread::yield();
    });
    std::uint32_t received = 0;
    std::uint32_t errors = 0;
    Packet packet{};
    while (received < count)
        if (queue->Pop(packet))
        {
            if (!check(received, packet))
                ++errors;
            ++received;
        }
    producer.join();
    EXPECT_EQ(errors, 0u);
    EXPECT_TRUE(queue->IsEmpty());
}

TEST(SpscQueue, ParameterPacketsCrossThreadsIntact)
{
    CrossThreads<ParameterPacket, 4096>(
        400000,
        [](std::uint32_t i) {
            ParameterPacket packet;
            packet.mIndex = i;
            packet.mSampleOffset = i * 7;
            packet.mValue = static_cast<float>(i) * 0.5f;
            return packet;
        },
        [](std::uint32_t i, const ParameterPacket& packet) {
            return packet.mIndex == i && packet.mSampleOffset == i * 7 && packet.mValue == static_cast<float>(i) * 0.5f;
        });
}

TEST(SpscQueue, MidiAndDataPacketsCrossThreadsIntact)
{
    CrossThreads<VelbrinMIDIPacket, 1024>(
        200000,
        [](std::uint32_t i) {
            VelbrinMIDIPacket packet;
            packet.mStatus = static_cast<std::uint8_t>(0x90 | (i & 0x0F));
            packet.mData1 = static_cast<std::uint8_t>(i & 0x7F);
            packet.mData2 = static_cast<std::uint8_t>((i >> 7) & 0x7F);
            packet.mSampleOffset = static_cast<std::int32_t>(i);
            packet.mLength = i;
            return packet;
        },
        [](std::uint32_t i, const VelbrinMIDIPacket& packet) {
            return packet.mStatus == (0x90 | (i & 0x0F)) && packet.mData1 == (i & 0x7F) &&
                   packet.mData2 == ((i >> 7) & 0x7F) && packet.mSampleOffset == static_cast<std::int32_t>(i) &&
                   packet.mLength == i;
        });
    CrossThreads<Processor::DataMessagePacket, 512>(
        200000,
        [](std::uint32_t i) {
            Processor::DataMessagePacket packet;
            packet.mIndex = i;
            packet.mInPool = static_cast<std::uint8_t>(i & 1);
            packet.mSize = i * 3ull;
            packet.mData = reinterpret_cast<void*>(static_cast<std::uintptr_t>(i) * 16);
            return packet;
        },
        [](std::uint32_t i, const Processor::DataMessagePacket& packet) {
            return packet.mIndex == i && packet.mInPool == (i & 1) && packet.mSize == i * 3ull &&
                   packet.mData == reinterpret_cast<void*>(static_cast<std::uintptr_t>(i) * 16);
        });
}

} // namespace
} // namespace Velbrin::WrapperLib::Testing
