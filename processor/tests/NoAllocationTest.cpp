#include "processor/tests/AllocationCounter.h"
#include "processor/tests/ProcessorFixture.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <array>

namespace Velbrin::Processor::Testing
{
namespace
{

using namespace QuarvelLayout;

class ProcessingPath : public ProcessorFixture
{
};

// One host block as the plug-in drives it: parameter changes bracketed by
// Begin/EndParameterChanges, events, the block itself, then the output lists
// and the read-back of every value.
float RunHostBlock(IProcessor_V7* processor, float phase)
{
    processor->BeginParameterChanges();
    for (std::uint32_t index = 0; index < kParameterCount; ++index)
    {
        if (index == kInstanceStateIndex || index == kPresetLoadingIndex)
            continue;
        processor->SetParameterValue(index, phase + static_cast<float>(index % 7) * 0.1f);
    }
    processor->SetParameterValue(kMorphIndex, phase);
    processor->EndParameterChanges();
    const VelbrinMIDIPacket event{0x90, 60, 100, 0, 0, 3};
    processor->ProcessEvent(&event);
    VelbrinProcessData block;
    processor->ProcessV6(&block);
    if (processor->QuerySkippedBlock())
        processor->RunSkippedBlock();

    ParameterPacket* packets = nullptr;
    DataMessagePacket* records = nullptr;
    VelbrinMIDIPacket* events = nullptr;
    std::uint32_t count = 0;
    float sum = 0.0f;
    processor->GetOutputParameterPackets(&packets, &count);
    for (std::uint32_t i = 0; i < count; ++i)
        sum += packets[i].mValue;
    processor->GetOutputParameterData(&records, &count);
    processor->GetOutputEvents(&events, &count);
    for (std::uint32_t index = 0; index < kParameterCount; ++index)
    {
        float value = 0.0f;
        processor->GetParameterValue(index, &value);
        sum += value;
    }
    ParameterInfo info;
    processor->GetParameterInfo(kFirstMorphed + 3, &info);
    return sum;
}

TEST_F(ProcessingPath, CounterSeesTheLibrarysAllocations)
{
    // The counting operator new of this program is the one the library binds.
    EXPECT_EQ(dlsym(RTLD_DEFAULT, "_Znwm"), reinterpret_cast<void*>(static_cast<void* (*)(std::size_t)>(&::operator new)));
    ScopedAllocationCount count;
    std::unique_ptr<IProcessor> processor(mFactory->CreateProcessor());
    EXPECT_GE(count.Finish(), 1u) << "creating a processor allocates it and its information record";
}

TEST_F(ProcessingPath, ProcessingAllocatesNothing)
{
    IProcessor_V7* processor = CreateOpen();
    const float setup[1] = {48000.0f};
    ASSERT_TRUE(processor->SetUpProcessing(setup));
    RunHostBlock(processor, 0.1f); // warm-up outside the count

    float sum = 0.0f;
    ScopedAllocationCount count;
    for (int block = 0; block < 200; ++block)
    {
        sum += RunHostBlock(processor, static_cast<float>(block % 10) * 0.05f);
        if (block == 100)
            processor->SetParameterValue(kPresetLoadingIndex, 1.0f);
    }
    EXPECT_EQ(count.Finish(), 0u);
    EXPECT_GT(sum, 0.0f);
}

} // namespace
} // namespace Velbrin::Processor::Testing
