#pragma once

#include <cstdint>

namespace Velbrin::Processor::Testing
{

// Counts every call of the global operator new (all forms) made while counting
// is on, in this program and in the libraries it loads at run time.
class AllocationCounter
{
public:
    static void Start();
    // Stops counting and returns the number of allocations since Start.
    static std::uint64_t Stop();
    static void Count();
};

// Counts allocations for as long as it lives.
class ScopedAllocationCount
{
public:
    ScopedAllocationCount() { AllocationCounter::Start(); }
    ~ScopedAllocationCount() { Finish(); }
    std::uint64_t Finish()
    {
        if (!mDone)
            mCount = AllocationCounter::Stop();
        mDone = true;
        return mCount;
    }

private:
    bool mDone = false;
    std::uint64_t mCount = 0;
};

} // namespace Velbrin::Processor::Testing
