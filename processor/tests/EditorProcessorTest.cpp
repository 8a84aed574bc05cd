#include "processor/tests/ProcessorFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace Velbrin::Processor::Testing
{
namespace
{

using namespace QuarvelLayout;
using Packets = std::vector<ParameterPacket>;

constexpr std::uint32_t kEntry = 24; // "Steiner_Cutoff"
constexpr std::uint32_t A(std::uint32_t entry = kEntry) { return kFirstA + entry; }
constexpr std::uint32_t B(std::uint32_t entry = kEntry) { return kFirstB + entry; }
constexpr std::uint32_t M(std::uint32_t entry = kEntry) { return kFirstMorphed + entry; }
constexpr std::uint32_t Plain(std::uint32_t entry = kEntry) { return kFirstPlain + entry; }
constexpr std::uint32_t First(std::uint32_t p) { return kFirstPerformance + p; }
constexpr std::uint32_t Second(std::uint32_t p) { return kFirstPerformanceSecond + p; }

class EditorProcessor : public ProcessorFixture
{
protected:
    // Layers set, then enough blocks that the write-back is no longer held.
    IProcessor_V7* CreateWithLayers(float a, float b, float morph)
    {
        IProcessor_V7* processor = CreateOpen();
        Set(processor, A(), a);
        Set(processor, B(), b);
        Set(processor, kMorphIndex, morph);
        RunBlocks(processor, 55);
        Take(processor);
        return processor;
    }
};

//------------------------------------------------------------------------------
// Morph

TEST_F(EditorProcessor, MorphedValueOfTheLayers)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct
    {
        float mA, mB, mMorph, mExpected;
    } cases[] = {
        {0.25f, 0.75f, 0.5f, 0.5f},  // the example midway
        {0.25f, 0.75f, 0.0f, 0.0f},  // a = 0
        {0.25f, 0.75f, 1.0f, 1.0f},  // b = 1
        {0.0f, 0.0f, 0.3f, 0.0f},    // a = b = -0.5, clamped
        {0.0f, 0.0f, 1.0f, 0.0f},
        {1.0f, 1.0f, 0.0f, 1.0f},    // a = b = 1.5, clamped
        {1.0f, 1.0f, 0.7f, 1.0f},
        {0.3f, 0.6f, 0.25f, 0.25f},  // a = 0.1, b = 0.7
        {0.5f, 0.5f, 0.9f, 0.5f},
        {0.6f, 0.4f, 0.5f, 0.5f},    // B below A
        {nan, 0.5f, 0.5f, 0.0f},     // not a number gives 0
    };
    for (const auto& c : cases)
    {
        IProcessor_V7* processor = CreateOpen();
        Set(processor, kMorphIndex, c.mMorph);
        Set(processor, A(), c.mA);
        Set(processor, B(), c.mB);
        EXPECT_FLOAT_EQ(Get(processor, M()), c.mExpected) << c.mA << " " << c.mB << " " << c.mMorph;
        EXPECT_FLOAT_EQ(Get(processor, Plain()), c.mExpected);
        // Reset the shared layers for the next case.
        Set(processor, A(), 0.0f);
        Set(processor, B(), 0.0f);
    }
}

TEST_F(EditorProcessor, LayerSetQueuesTheChangedResultUnderBothNames)
{
    IProcessor_V7* processor = CreateOpen();
    Set(processor, kMorphIndex, 0.5f);
    EXPECT_EQ(Take(processor), (Packets{Packet(kMorphIndex, 0.5f)})) << "A = B = 0 gives 0: nothing changed";

    Set(processor, A(), 0.25f); // a = 0, b = -0.5: r = -0.25, clamped to 0, unchanged
    EXPECT_TRUE(Take(processor).empty());
    Set(processor, B(), 0.75f); // r = 0.5
    EXPECT_EQ(Take(processor), (Packets{Packet(M(), 0.5f), Packet(Plain(), 0.5f)}));
    EXPECT_EQ(Get(processor, A()), 0.25f);
    EXPECT_EQ(Get(processor, B()), 0.75f);

    // The same value again changes nothing.
    Set(processor, B(), 0.75f);
    EXPECT_TRUE(Take(processor).empty());
}

TEST_F(EditorProcessor, MorphSetToItsValueStillRecomputesEveryEntry)
{
    IProcessor_V7* processor = CreateOpen();
    Set(processor, kMorphIndex, 0.5f);
    Set(processor, A(3), 0.25f);
    Set(processor, B(3), 0.75f);
    Set(processor, A(140), 0.25f);
    Set(processor, B(140), 0.75f);
    Take(processor);

    // Writing the "_M" name changes the morphed value only: no recompute, no packet.
    Set(processor, M(140), 0.9f);
    EXPECT_TRUE(Take(processor).empty());
    EXPECT_EQ(Get(processor, M(140)), 0.9f);
    EXPECT_EQ(Get(processor, Plain(140)), 0.5f);

    // Same morph: no morph packet, and only the entry whose result changed reports.
    Set(processor, kMorphIndex, 0.5f);
    EXPECT_EQ(Take(processor), (Packets{Packet(M(140), 0.5f), Packet(Plain(140), 0.5f)}));

    // A new morph reports itself first, then the entries in table order.
    Set(processor, kMorphIndex, 0.25f);
    EXPECT_EQ(Take(processor), (Packets{Packet(kMorphIndex, 0.25f), Packet(M(3), 0.25f), Packet(Plain(3), 0.25f),
                                        Packet(M(140), 0.25f), Packet(Plain(140), 0.25f)}));
    EXPECT_EQ(Get(processor, kMorphIndex), 0.25f);
}

//------------------------------------------------------------------------------
// Write-back of a plain-name set onto the layers

TEST_F(EditorProcessor, PlainSetSpreadsTheChangeOntoTheLayers)
{
    const struct
    {
        float mMorph;
        float mPlain;
        float mDeltaA, mDeltaB;
        bool mQueuesA, mQueuesB;
    } cases[] = {
        {0.0f, 0.2f, 0.1f, 0.0f, true, false},   // r = 0, d = 0.2: A moves by d / 2
        {1.0f, 0.6f, 0.0f, -0.2f, false, true},  // r = 1, d = -0.4: B moves by d / 2
        {0.5f, 0.7f, 0.1f, 0.1f, true, true},    // r = 0.5, d = 0.2: both move by d / 2
    };
    for (const auto& c : cases)
    {
        IProcessor_V7* processor = CreateWithLayers(0.25f, 0.75f, c.mMorph);
        Set(processor, Plain(), c.mPlain);
        const float newA = Get(processor, A());
        const float newB = Get(processor, B());
        EXPECT_NEAR(newA, 0.25f + c.mDeltaA, 1e-6f) << c.mMorph;
        EXPECT_NEAR(newB, 0.75f + c.mDeltaB, 1e-6f) << c.mMorph;
        EXPECT_EQ(Get(processor, Plain()), c.mPlain);
        EXPECT_EQ(Get(processor, M()), c.mPlain);

        Packets expected{Packet(M(), c.mPlain)};
        if (c.mQueuesA)
            expected.push_back(Packet(A(), newA));
        if (c.mQueuesB)
            expected.push_back(Packet(B(), newB));
        EXPECT_EQ(Take(processor), expected) << c.mMorph;

        // No recompute follows, and the new layers morph back to the set value.
        Set(processor, kMorphIndex, c.mMorph);
        EXPECT_NEAR(Get(processor, M()), c.mPlain, 1e-6f);

        // Back to the start for the next case (the tables are shared).
        Set(processor, A(), 0.0f);
        Set(processor, B(), 0.0f);
        Set(processor, kMorphIndex, 0.0f);
        Take(processor);
    }
}

TEST_F(EditorProcessor, WriteBackFormulaAtAnUnevenMorph)
{
    IProcessor_V7* processor = CreateWithLayers(0.3f, 0.6f, 0.25f);
    const float before = Get(processor, Plain());
    EXPECT_FLOAT_EQ(before, 0.25f);
    Set(processor, Plain(), 0.45f);
    // (a, b) moves by d (1 - l, l) / ((1 - l)^2 + l^2) = 0.2 (0.75, 0.25) / 0.625.
    EXPECT_NEAR(Get(processor, A()), 0.3f + 0.5f * 0.24f, 1e-6f);
    EXPECT_NEAR(Get(processor, B()), 0.6f + 0.5f * 0.08f, 1e-6f);
    Set(processor, kMorphIndex, 0.25f);
    EXPECT_NEAR(Get(processor, M()), 0.45f, 1e-6f);
}

TEST_F(EditorProcessor, PlainSetOfTheSameValueDoesNothing)
{
    IProcessor_V7* processor = CreateWithLayers(0.25f, 0.75f, 0.5f);
    Set(processor, Plain(), 0.5f);
    EXPECT_TRUE(Take(processor).empty());
    EXPECT_EQ(Get(processor, A()), 0.25f);
}

TEST_F(EditorProcessor, FreshLibraryHoldsTheWriteBackUntilTheHoldOffHasPassed)
{
    IProcessor_V7* processor = CreateOpen();
    // Block counter 0, every last-set counter 0: held.
    Set(processor, Plain(), 0.4f);
    EXPECT_EQ(Take(processor), (Packets{Packet(M(), 0.4f)}));
    EXPECT_EQ(Get(processor, A()), 0.0f);
    EXPECT_EQ(Get(processor, B()), 0.0f);

    RunBlocks(processor, 54); // 54 - 0 is not greater than 54
    Set(processor, Plain(), 0.5f);
    EXPECT_EQ(Take(processor), (Packets{Packet(M(), 0.5f)}));
    EXPECT_EQ(Get(processor, A()), 0.0f);

    RunBlocks(processor, 1); // 55
    Set(processor, Plain(), 0.6f); // morph 0: A moves by 0.05
    const Packets packets = Take(processor);
    ASSERT_EQ(packets.size(), 2u);
    EXPECT_EQ(packets[0], Packet(M(), 0.6f));
    EXPECT_EQ(packets[1].mIndex, A());
    EXPECT_NEAR(packets[1].mValue, 0.05f, 1e-6f);
    EXPECT_EQ(Get(processor, B()), 0.0f);
}

TEST_F(EditorProcessor, LayerSetToItsOwnValueRestartsTheHoldOff)
{
    IProcessor_V7* processor = CreateWithLayers(0.25f, 0.75f, 0.5f);
    Set(processor, A(), 0.25f);
    EXPECT_TRUE(Take(processor).empty());
    Set(processor, Plain(), 0.7f);
    EXPECT_EQ(Take(processor), (Packets{Packet(M(), 0.7f)}));
    EXPECT_EQ(Get(processor, A()), 0.25f);
    EXPECT_EQ(Get(processor, B()), 0.75f);

    RunBlocks(processor, 55);
    Set(processor, Plain(), 0.6f);
    EXPECT_EQ(Take(processor).size(), 3u);
}

TEST_F(EditorProcessor, ProcessorCreatedLaterIsNotHeldByAnotherOnesCounters)
{
    IProcessor_V7* first = CreateOpen();
    RunBlocks(first, 100);
    Set(first, A(), 0.25f);
    Set(first, B(), 0.75f);
    Set(first, kMorphIndex, 0.5f);
    Take(first);

    // A new processor starts at block 0; 0 - 100 wraps to a huge difference.
    IProcessor_V7* second = CreateOpen();
    Set(second, kMorphIndex, 0.5f);
    Take(second);
    Set(second, Plain(), 0.7f);
    EXPECT_EQ(Take(second).size(), 3u) << "_M, _A and _B";
    EXPECT_NEAR(Get(first, A()), 0.35f, 1e-6f) << "the tables are shared";
}

//------------------------------------------------------------------------------
// Performance controls

TEST_F(EditorProcessor, FirstNameSetMirrorsToTheSecondName)
{
    IProcessor_V7* processor = CreateOpen();
    for (std::uint32_t p = 0; p < kPerformanceCount; ++p)
    {
        Set(processor, First(p), 0.3f);
        EXPECT_EQ(Take(processor), (Packets{Packet(Second(p), 0.3f)})) << p;
        EXPECT_EQ(Get(processor, First(p)), 0.3f);
        EXPECT_EQ(Get(processor, Second(p)), 0.3f);
        Set(processor, First(p), 0.3f);
        EXPECT_TRUE(Take(processor).empty());
    }
}

TEST_F(EditorProcessor, SecondNameSetEchoesOnlyAfterTheHoldOff)
{
    IProcessor_V7* processor = CreateOpen();
    const std::uint32_t p = 5; // "PitchBend" / "VST3_PitchBend"
    Set(processor, Second(p), 0.4f);
    EXPECT_TRUE(Take(processor).empty()) << "fresh library: held";
    EXPECT_EQ(Get(processor, First(p)), 0.4f);

    RunBlocks(processor, 55);
    Set(processor, Second(p), 0.5f);
    EXPECT_EQ(Take(processor), (Packets{Packet(First(p), 0.5f)}));

    Set(processor, First(p), 0.6f); // restarts the hold-off
    Take(processor);
    RunBlocks(processor, 54);
    Set(processor, Second(p), 0.7f);
    EXPECT_TRUE(Take(processor).empty());
    RunBlocks(processor, 1);
    Set(processor, Second(p), 0.8f);
    EXPECT_EQ(Take(processor), (Packets{Packet(First(p), 0.8f)}));
    Set(processor, Second(p), 0.8f);
    EXPECT_TRUE(Take(processor).empty());
}

TEST_F(EditorProcessor, SetUpProcessingDerivesTheHoldOffFromTheSampleRate)
{
    const struct
    {
        float mRate;
        std::uint64_t mHoldOff;
    } cases[] = {{44100.0f, 50}, {48000.0f, 54}, {96000.0f, 109}, {192000.0f, 218}, {0.0f, 0}, {-48000.0f, 0}};
    std::uint32_t p = 0;
    for (const auto& c : cases)
    {
        IProcessor_V7* processor = CreateOpen();
        const float setup[4] = {c.mRate, 0.0f, 0.0f, 0.0f};
        ASSERT_TRUE(processor->SetUpProcessing(setup));
        // A first-name set at this processor's block 0 holds the echo for mHoldOff blocks.
        Set(processor, First(p), 0.1f);
        Take(processor);
        RunBlocks(processor, c.mHoldOff);
        Set(processor, Second(p), 0.2f);
        EXPECT_TRUE(Take(processor).empty()) << c.mRate;
        RunBlocks(processor, 1);
        Set(processor, Second(p), 0.3f);
        EXPECT_EQ(Take(processor), (Packets{Packet(First(p), 0.3f)})) << c.mRate;
        ++p;
    }
    IProcessor_V7* processor = CreateOpen();
    EXPECT_FALSE(processor->SetUpProcessing(nullptr));
}

//------------------------------------------------------------------------------
// Preset loading

TEST_F(EditorProcessor, LoadingChangesValuesButQueuesOnlyFirstNamesAndMorph)
{
    IProcessor_V7* processor = CreateOpen();
    RunBlocks(processor, 100);
    Set(processor, kPresetLoadingIndex, 1.0f);
    EXPECT_EQ(Get(processor, kPresetLoadingIndex), 1.0f);

    Set(processor, A(), 0.25f);
    Set(processor, B(), 0.75f);
    Set(processor, kMorphIndex, 0.5f);
    EXPECT_EQ(Take(processor), (Packets{Packet(kMorphIndex, 0.5f)}));
    EXPECT_EQ(Get(processor, M()), 0.5f);

    RunBlocks(processor, 100);
    Set(processor, Plain(), 0.7f);
    EXPECT_TRUE(Take(processor).empty());
    EXPECT_NEAR(Get(processor, A()), 0.35f, 1e-6f);
    EXPECT_NEAR(Get(processor, B()), 0.85f, 1e-6f);

    Set(processor, Second(2), 0.4f);
    EXPECT_TRUE(Take(processor).empty());
    Set(processor, First(3), 0.4f);
    EXPECT_EQ(Take(processor), (Packets{Packet(Second(3), 0.4f)}));

    Set(processor, kPresetLoadingIndex, 0.0f);
    Set(processor, A(), 0.3f);
    EXPECT_EQ(Take(processor).size(), 2u);
}

//------------------------------------------------------------------------------
// The gate and the control parameters

TEST_F(EditorProcessor, ClosedGateIgnoresEverySet)
{
    IProcessor_V7* processor = Create();
    for (const std::uint32_t index : {A(), B(), M(), Plain(), First(0), Second(0), kMorphIndex, kPresetLoadingIndex,
                                      kPanicIndex, 640u, 9999u})
    {
        EXPECT_TRUE(processor->SetParameterValue(index, 0.5f)) << index;
        if (index < kParameterCount)
        {
            EXPECT_EQ(Get(processor, index), 0.0f) << index;
        }
    }
    EXPECT_TRUE(Take(processor).empty());

    // 1.0 exactly opens it; then an index past the space is refused.
    Set(processor, kInstanceStateIndex, 0.99f);
    EXPECT_EQ(Get(processor, kInstanceStateIndex), 0.0f);
    Set(processor, kInstanceStateIndex, 1.0f);
    EXPECT_EQ(Get(processor, kInstanceStateIndex), 1.0f);
    EXPECT_FALSE(processor->SetParameterValue(640, 0.5f));
    Set(processor, kPanicIndex, 1.0f);
    EXPECT_EQ(Get(processor, kPanicIndex), 1.0f);
    EXPECT_TRUE(Take(processor).empty()) << "control values queue nothing";

    // Any other value closes it and is not stored.
    Set(processor, kInstanceStateIndex, 0.5f);
    EXPECT_EQ(Get(processor, kInstanceStateIndex), 1.0f);
    Set(processor, A(), 0.9f);
    EXPECT_EQ(Get(processor, A()), 0.0f);
    EXPECT_TRUE(processor->SetParameterValue(640, 0.5f));
}

TEST_F(EditorProcessor, TablesAreSharedButControlsAndGateAreNot)
{
    IProcessor_V7* open = CreateOpen();
    IProcessor_V7* closed = Create();
    Set(open, A(), 0.6f);
    Set(open, First(1), 0.2f);
    Set(open, kMorphIndex, 0.7f);
    EXPECT_EQ(Get(closed, A()), 0.6f);
    EXPECT_EQ(Get(closed, Second(1)), 0.2f);
    EXPECT_EQ(Get(closed, kMorphIndex), 0.0f);
    EXPECT_EQ(Get(closed, kInstanceStateIndex), 0.0f);
    Set(closed, A(), 0.1f);
    EXPECT_EQ(Get(open, A()), 0.6f);
}

TEST_F(EditorProcessor, QueueKeepsAtMost256PacketsAndTheValuesStillChange)
{
    IProcessor_V7* processor = CreateOpen();
    Set(processor, kPresetLoadingIndex, 1.0f);
    for (std::uint32_t entry = 0; entry < kMorphableCount; ++entry)
    {
        Set(processor, A(entry), 0.25f);
        Set(processor, B(entry), 0.75f);
    }
    Set(processor, kPresetLoadingIndex, 0.0f);
    Take(processor);

    // One morph packet and two per entry: 305, of which 256 are kept.
    Set(processor, kMorphIndex, 0.5f);
    const Packets packets = Take(processor);
    ASSERT_EQ(packets.size(), 256u);
    EXPECT_EQ(packets.front(), Packet(kMorphIndex, 0.5f));
    EXPECT_EQ(packets.back(), Packet(M(127), 0.5f));
    EXPECT_EQ(Get(processor, M(151)), 0.5f) << "dropped packets, changed values";

    // Taking the queue empties it; it fills again from the start.
    EXPECT_TRUE(Take(processor).empty());
    Set(processor, A(151), 0.5f);
    EXPECT_EQ(Take(processor).size(), 2u);
}

} // namespace
} // namespace Velbrin::Processor::Testing
