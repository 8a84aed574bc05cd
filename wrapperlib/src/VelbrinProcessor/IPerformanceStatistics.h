#pragma once

#include <cstdint>

namespace Velbrin::WrapperLib
{

// Per-block statistics of the slot mixer (28 bytes).
struct AudioStatisticsSample
{
    float mProcessMilliseconds = 0.0f;
    float mMicrosecondsPerSample[4] = {};
    std::int16_t mSampleCount = 0;
    std::int16_t mInputBusCount = 0;
    float mSampleRate = 0.0f;
};
static_assert(sizeof(AudioStatisticsSample) == 28);

// The performance manager as the slot mixer uses it.
class IPerformanceManager
{
public:
    virtual ~IPerformanceManager() = default;
    virtual bool IsRecording() const = 0;
    // False when its ring is full.
    virtual bool PushAudioStatistics(const AudioStatisticsSample& sample) = 0;
};

} // namespace Velbrin::WrapperLib
