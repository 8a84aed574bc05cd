#pragma once

#include <cstdint>

namespace Velbrin::WrapperLib
{

// A parameter value queued for MIDI output.
struct MidiOutputPacket
{
    std::uint32_t mParamId = 0;
    std::uint32_t mSampleOffset = 0;
    float mValue = 0.0f;
    std::uint8_t mNote = 0; // note number, MIDI channel, or 0
};

// The audio side of the MIDI output manager: its queues that the send thread
// drains, and the flag that tells the thread data is ready.
class IOutputMidiQueues
{
public:
    virtual ~IOutputMidiQueues() = default;

    virtual bool IsEnabled() const = 0;
    // 1 sends the keyboard notes as MIDI notes; 2 is the default.
    virtual std::int32_t GetMode() const = 0;
    virtual bool AddParameterPacketOnAudioMidiOutputQueue(const MidiOutputPacket& packet) = 0;
    virtual bool AddMidiNoteOnAudioMidiOutputQueue(std::uint8_t note, std::uint8_t velocity, bool on,
                                                   std::uint32_t lane, std::uint8_t channel) = 0;
    virtual bool SendAllNotesOffOnAudioMidiOutputQueue(std::uint32_t part) = 0;
    virtual bool AreAudioQueuesEmpty() const = 0;
    virtual void RaiseDataReady() = 0;
    // Wakes the send thread (message thread only).
    virtual void WakeSendThread() = 0;
};

} // namespace Velbrin::WrapperLib
