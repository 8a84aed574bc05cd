#pragma once
// Scoped timing: construction marks the start, destruction logs the elapsed
// whole milliseconds ("<name> : <ms> ms") on the given channel and level.
#include "wrapperlib/src/VST3/IPerformanceManager.h"

#include <cstdint>
#include <string>

namespace Velbrin::WrapperLib {

class CTiming {
public:
    // The clock, in nanoseconds (the steady clock; tests may replace it).
    using Clock = std::int64_t (*)();
    static std::int64_t SteadyNanoseconds();
    static void SetClock(Clock clock);

    CTiming(std::string name, std::int32_t level, std::string channel);
    CTiming(const CTiming&) = delete;
    CTiming& operator=(const CTiming&) = delete;
    // Logs "<name> : <elapsed> <unit>" when the log admits the level on the channel.
    virtual ~CTiming();

    virtual std::string GetUnit() const;

    // Whole milliseconds since construction, truncated; the end time is taken at
    // the first call, so later calls give the same value.
    std::int64_t GetElapsed();

    const std::string& GetName() const { return mName; }

private:
    std::string mName;
    std::string mChannel;
    std::int32_t mLevel;
    std::int64_t mStart;
    std::int64_t mEnd = 0;
};

namespace Performance {

// A CTiming on channel "timing" that also reports its result to a performance
// manager as a named data point in "ms".
class ScopedTimer : public CTiming {
public:
    ScopedTimer(std::string name, IPerformanceManager* manager, std::int32_t level);
    ~ScopedTimer() override;

private:
    IPerformanceManager* mManager;
};

} // namespace Performance

} // namespace Velbrin::WrapperLib
