#pragma once
// Listens to the 128 on-screen keyboard keys of a controller's slot 0 and records
// every change as (key, on, source), in order.
#include "wrapperlib/src/VST3/tests/ControllerHarness.h"

#include "wrapperlib/src/VST3/ReservedParams.h"

#include <cstdint>
#include <vector>

namespace Velbrin::WrapperLib::Testing {

class KeyboardNoteLog : public IParamListener {
public:
    struct Change {
        std::uint32_t mKey;
        bool mOn;
        int mSource;
        bool operator==(const Change& other) const
        {
            return mKey == other.mKey && mOn == other.mOn && mSource == other.mSource;
        }
    };

    void Listen(BaseController& controller)
    {
        mFirst = controller.GetReservedExtraId(ReservedParams::kKeyboardNote1);
        for (std::uint32_t key = 0; key < 128; ++key)
            controller.RegisterController(mFirst + key, this);
    }
    void Stop()
    {
        for (std::uint32_t key = 0; key < 128; ++key)
            StopListening(mFirst + key);
    }
    void ParamChangedNotification(std::uint32_t id, const ParamValue& value, int source) override
    {
        mChanges.push_back({id - mFirst, value.GetFloat() > 0.0f, source});
    }
    std::vector<Change> Take()
    {
        std::vector<Change> changes;
        changes.swap(mChanges);
        return changes;
    }

    std::uint32_t mFirst = kNoParamId;
    std::vector<Change> mChanges;
};

inline KeyboardNoteLog::Change NoteOn(std::uint32_t key)
{
    return {key, true, 2};
}
inline KeyboardNoteLog::Change NoteOff(std::uint32_t key)
{
    return {key, false, 2};
}

} // namespace Velbrin::WrapperLib::Testing
