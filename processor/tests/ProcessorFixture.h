#pragma once

#include "processor/QuarvelParameterLayout.h"
#include "processor/VelbrinProcessorInterface.h"
#include "processor/tests/LoadedProcessorLibrary.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace Velbrin::Processor
{
inline bool operator==(const ParameterPacket& a, const ParameterPacket& b)
{
    return a.mIndex == b.mIndex && a.mSampleOffset == b.mSampleOffset && a.mValue == b.mValue;
}
inline void PrintTo(const ParameterPacket& packet, std::ostream* out)
{
    *out << "{" << packet.mIndex << ", " << packet.mSampleOffset << ", " << packet.mValue << "}";
}
} // namespace Velbrin::Processor

namespace Velbrin::Processor::Testing
{

inline const std::string kLibraryPath = QV_PROCESSOR_LIBRARY;

// Loads the processor library afresh for every test, so that its process-wide
// tables start at zero, and checks that it is really unloaded afterwards.
class ProcessorFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_FALSE(LoadedProcessorLibrary::IsResident(kLibraryPath)) << "a previous test left the library loaded";
        mLibrary = std::make_unique<LoadedProcessorLibrary>(kLibraryPath);
        ASSERT_TRUE(mLibrary->IsLoaded()) << mLibrary->GetError();
        mFactory = mLibrary->MakeFactory();
        ASSERT_NE(mFactory, nullptr);
    }

    void TearDown() override
    {
        mProcessors.clear();
        mFactory.reset();
        if (mLibrary != nullptr)
        {
            EXPECT_TRUE(mLibrary->Unload()) << "the library stayed resident after dlclose";
        }
        mLibrary.reset();
    }

    // A new processor, owned by the fixture, initialised like the host does.
    IProcessor_V7* Create(bool initialise = true)
    {
        std::unique_ptr<IProcessor> processor(mFactory->CreateProcessor());
        auto* v7 = dynamic_cast<IProcessor_V7*>(processor.get());
        EXPECT_NE(v7, nullptr);
        if (v7 != nullptr && initialise)
        {
            EXPECT_TRUE(v7->Initialize(nullptr, nullptr, 0));
        }
        mProcessors.push_back(std::move(processor));
        return v7;
    }

    // A processor whose gate is open, as the instance in charge of the instrument.
    IProcessor_V7* CreateOpen()
    {
        IProcessor_V7* processor = Create();
        if (processor != nullptr)
        {
            EXPECT_TRUE(processor->SetParameterValue(QuarvelLayout::kInstanceStateIndex, 1.0f));
            EXPECT_TRUE(Take(processor).empty());
        }
        return processor;
    }

    static std::vector<ParameterPacket> Take(IProcessor_V7* processor)
    {
        ParameterPacket* packets = nullptr;
        std::uint32_t count = 12345;
        EXPECT_TRUE(processor->GetOutputParameterPackets(&packets, &count));
        if (count == 0)
        {
            EXPECT_EQ(packets, nullptr);
            return {};
        }
        EXPECT_NE(packets, nullptr);
        return {packets, packets + count};
    }

    static float Get(IProcessor_V7* processor, std::uint32_t index)
    {
        float value = -123.0f;
        EXPECT_TRUE(processor->GetParameterValue(index, &value)) << index;
        return value;
    }

    static void Set(IProcessor_V7* processor, std::uint32_t index, float value)
    {
        EXPECT_TRUE(processor->SetParameterValue(index, value)) << index;
    }

    static void RunBlocks(IProcessor_V7* processor, std::uint64_t count)
    {
        for (std::uint64_t i = 0; i < count; ++i)
            ASSERT_TRUE(processor->ProcessV6(nullptr));
    }

    std::unique_ptr<LoadedProcessorLibrary> mLibrary;
    std::unique_ptr<IProcessorFactory> mFactory;
    std::vector<std::unique_ptr<IProcessor>> mProcessors;
};

// Shorthand for an expected packet.
inline ParameterPacket Packet(std::uint32_t index, float value)
{
    return ParameterPacket{index, 0, value};
}

} // namespace Velbrin::Processor::Testing
