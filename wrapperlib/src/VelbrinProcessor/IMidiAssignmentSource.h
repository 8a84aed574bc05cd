#pragma once

#include <cstdint>

namespace Velbrin::WrapperLib
{

// What processing needs of the MIDI assignment manager: the assignment of a
// controller on a channel, its take-over, and the transport mark that resets
// the take-over positions.
class IMidiAssignmentSource
{
public:
    struct CCAssignment
    {
        std::int32_t mParamId = -1; // -1: none
        float mMin = 0.0f;
        float mMax = 1.0f;
        bool mRelative = false;
        std::int32_t mTakeOverMode = 0;
    };

    virtual ~IMidiAssignmentSource() = default;

    virtual CCAssignment GetCCAssignment(std::uint32_t controller, std::uint32_t channel) = 0;
    // False when the take-over refuses the change; otherwise current holds the
    // value to set.
    virtual bool ApplyTakeOver(std::uint32_t controller, std::uint32_t channel, std::int32_t mode, float incoming,
                               float& current) = 0;
    virtual bool IsTransportRunning() const = 0;
    virtual void SetTransportRunning(bool running) = 0;
    // Every entry of both take-over tables back to "no value known".
    virtual void ResetTakeOverTables() = 0;
};

} // namespace Velbrin::WrapperLib
