#include "wrapperlib/src/VST3/CTiming.h"

#include "basictools/CLog.h"

#include <atomic>
#include <chrono>

namespace Velbrin::WrapperLib {

namespace {

std::atomic<CTiming::Clock> gClock{&CTiming::SteadyNanoseconds};

std::int64_t Now()
{
    return gClock.load()();
}

} // namespace

std::int64_t CTiming::SteadyNanoseconds()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void CTiming::SetClock(Clock clock)
{
    gClock = clock != nullptr ? clock : &CTiming::SteadyNanoseconds;
}

CTiming::CTiming(std::string name, std::int32_t level, std::string channel)
    : mName(std::move(name))
    , mChannel(std::move(channel))
    , mLevel(level)
    , mStart(Now())
{
}

CTiming::~CTiming()
{
    const auto elapsed = static_cast<std::int32_t>(GetElapsed());
    CLog* log = VELBRIN_LOGGER();
    if (log->IsEnabled(mChannel, mLevel))
        log->Log(mChannel, mLevel, mName, " : ", elapsed, " ", GetUnit());
}

std::string CTiming::GetUnit() const
{
    return "ms";
}

std::int64_t CTiming::GetElapsed()
{
    if (mEnd == 0)
        mEnd = Now();
    return (mEnd - mStart) / 1000000;
}

namespace Performance {

ScopedTimer::ScopedTimer(std::string name, IPerformanceManager* manager, std::int32_t level)
    : CTiming(std::move(name), level, "timing")
    , mManager(manager)
{
}

ScopedTimer::~ScopedTimer()
{
    const std::int64_t elapsed = GetElapsed();
    if (mManager != nullptr)
        mManager->AddNamedDataPoint(GetName(), "ms", static_cast<float>(elapsed));
}

} // namespace Performance

} // namespace Velbrin::WrapperLib
