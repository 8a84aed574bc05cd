#include "ProcessingTestSupport.h"

#include "pluginterfaces/vst/ivstmidicontrollers.h"

#include <gtest/gtest.h>

namespace Velbrin::WrapperLib::Testing
{
namespace
{

using Steinberg::Vst::Event;

VelbrinMIDIPacket Packet(std::uint8_t status, std::uint8_t data1, std::uint8_t data2)
{
    VelbrinMIDIPacket packet;
    packet.mStatus = status;
    packet.mData1 = data1;
    packet.mData2 = data2;
    packet.mLength = 3;
    return packet;
}

// A lane's record, with its lists set up as before a block.
struct MidiRecord
{
    MidiRecord(ProcessingRig& rig, std::uint32_t lane) { rig.mData->SetUpOutputLists(mData, lane); }
    std::vector<VelbrinMIDIPacket> Inputs() const { return {mData.mMidiInputs, mData.mMidiInputs + mData.mMidiInputCount}; }
    VelbrinProcessData mData{};
};

TEST(MidiConversion, HostEventsBecomePackets)
{
    VelbrinMIDIPacket packet;
    Event on{};
    on.type = Event::kNoteOnEvent;
    on.sampleOffset = 17;
    on.noteOn.channel = 3;
    on.noteOn.pitch = 60;
    on.noteOn.velocity = 0.5f;
    ASSERT_TRUE(ProcessDataManager::SteinbergToVelbrinMIDIPacket(on, packet));
    EXPECT_EQ(packet.mStatus, 0x93);
    EXPECT_EQ(packet.mData1, 60);
    EXPECT_EQ(packet.mData2, 63);
    EXPECT_EQ(packet.mSampleOffset, 17);
    EXPECT_EQ(packet.mLength, 3u);

    Event pressure{};
    pressure.type = Event::kPolyPressureEvent;
    pressure.polyPressure.pitch = 61;
    pressure.polyPressure.pressure = 1.0f;
    ASSERT_TRUE(ProcessDataManager::SteinbergToVelbrinMIDIPacket(pressure, packet));
    EXPECT_EQ(packet.mStatus, 0xA0);
    EXPECT_EQ(packet.mData2, 127);
}

TEST(MidiConversion, DataEventsAreLoggedAndNotPassedOn)
{
    LogCapture log({"midi"});
    const std::vector<std::pair<std::uint8_t, std::string>> cases{
        {0xA2, "Receive Polyphonic aftertouch event : ignored"},
        {0xB0, "Receive CC event : ignored"},
        {0xC5, "Receive Program change event : already processed in processor"},
        {0xD0, "Receive Channel Aftertouch event : ignored"},
        {0xE1, "Receive Pitchbend event : ignored"},
        {0xF0, "Receive Sysex Data : ignored"},
        {0x12, "send data event not implemented"},
    };
    for (const auto& [first, text] : cases)
    {
        std::uint8_t bytes[3] = {first, 1, 2};
        Event event{};
        event.type = Event::kDataEvent;
        event.data.type = Steinberg::Vst::DataEvent::kMidiSysEx + 1;
        event.data.size = 3;
        event.data.bytes = bytes;
        VelbrinMIDIPacket packet;
        EXPECT_FALSE(ProcessDataManager::SteinbergToVelbrinMIDIPacket(event, packet)) << text;
        EXPECT_TRUE(log.Contains(text)) << text;
    }
    Event other{};
    other.type = Event::kNoteExpressionValueEvent;
    VelbrinMIDIPacket packet;
    EXPECT_FALSE(ProcessDataManager::SteinbergToVelbrinMIDIPacket(other, packet));
    EXPECT_TRUE(log.Contains("This case is not handled here, steinberg event type is " +
                            std::to_string(Event::kNoteExpressionValueEvent)));
}

TEST(MidiConversion, PacketsBecomeHostEvents)
{
    Event event{};
    const ProcessDataManager::ChannelOverride none;
    ASSERT_TRUE(ProcessDataManager::VelbrinMIDIPacketToSteinberg(Packet(0x92, 64, 0), event, none));
    EXPECT_EQ(event.type, Event::kNoteOffEvent);
    EXPECT_EQ(event.noteOff.channel, 2);
    ASSERT_TRUE(ProcessDataManager::VelbrinMIDIPacketToSteinberg(Packet(0xE0, 5, 6), event, none));
    EXPECT_EQ(event.type, Event::kLegacyMIDICCOutEvent);
    EXPECT_EQ(event.midiCCOut.controlNumber, Steinberg::Vst::kPitchBend);
    EXPECT_EQ(event.midiCCOut.value, 5);
    EXPECT_EQ(event.midiCCOut.value2, 6);
    ASSERT_TRUE(ProcessDataManager::VelbrinMIDIPacketToSteinberg(Packet(0xD4, 99, 0), event, {9, true}));
    EXPECT_EQ(event.midiCCOut.controlNumber, Steinberg::Vst::kAfterTouch);
    EXPECT_EQ(event.midiCCOut.channel, 9);
    ASSERT_TRUE(ProcessDataManager::VelbrinMIDIPacketToSteinberg(Packet(0xB0, 7, 100), event, none));
    EXPECT_EQ(event.midiCCOut.controlNumber, 7);
    EXPECT_EQ(event.midiCCOut.value, 100);
    EXPECT_FALSE(ProcessDataManager::VelbrinMIDIPacketToSteinberg(Packet(0xC0, 1, 0), event, none));
}

TEST(MidiInput, NoteOnWithVelocityZeroIsANoteOff)
{
    ProcessingRig rig;
    rig.Start();
    MidiRecord record(rig, 0);
    EXPECT_TRUE(rig.mData->ProcessMidiEventInSlots(0, record.mData, Packet(0x90, 60, 100), 0));
    EXPECT_TRUE(rig.mData->IsNoteHeld(0, 60));
    EXPECT_EQ(rig.mData->GetHeldNoteCount(0), 1);
    EXPECT_FALSE(rig.mData->ProcessMidiEventInSlots(0, record.mData, Packet(0x90, 60, 0), 0));
    EXPECT_FALSE(rig.mData->IsNoteHeld(0, 60));
    EXPECT_EQ(rig.mData->GetHeldNoteCount(0), 0);
    EXPECT_EQ(record.mData.mMidiInputCount, 2u);
}

TEST(MidiInput, ChannelFilterLetsOnlyTheSelectedChannelThrough)
{
    ProcessingRig rig;
    const std::uint32_t channel = rig.mTable.AddInternal(FloatDescriptor("MIDI Channel", ""));
    rig.mController.mReserved[{0, "MIDI Channel"}] = MakeSlotParamId(0, channel);
    rig.mController.mValues[MakeSlotParamId(0, channel)] = 0.0625f; // channel 1 of 16
    rig.Start();
    rig.mData->SetChannelFilter(true);
    HostBlock host(64);
    host.AddNoteOn(0, 60, 0.8f, 0);
    host.AddNoteOn(1, 61, 0.8f, 1);
    MidiRecord record(rig, 0);
    std::int32_t gate = 0;
    rig.mData->SetUpMidi(host.Data(), record.mData, 0, gate, {0, 64, true});
    ASSERT_EQ(record.Inputs().size(), 1u);
    EXPECT_EQ(record.Inputs()[0].mData1, 60);
}

TEST(MidiInput, GateOneHoldsTheFirstNoteOnAndEverythingAfter)
{
    ProcessingRig rig;
    rig.Start();
    HostBlock host(64);
    host.AddNoteOff(2, 50);
    host.AddNoteOn(5, 60, 0.8f);
    host.AddNoteOn(20, 62, 0.8f);
    MidiRecord record(rig, 0);
    std::int32_t gate = 1;
    rig.mData->SetUpMidi(host.Data(), record.mData, 0, gate, {0, 64, true});
    EXPECT_EQ(gate, 2);
    ASSERT_EQ(record.Inputs().size(), 1u);
    EXPECT_EQ(record.Inputs()[0].mData1, 50);
    auto& pending = rig.mData->GetStorage().mPendingMidiQueue[0];
    ASSERT_EQ(pending.Size(), 2u);
    VelbrinMIDIPacket packet;
    pending.Pop(packet);
    EXPECT_EQ(packet.mData1, 60);
    pending.Pop(packet);
    EXPECT_EQ(packet.mData1, 62);
    EXPECT_EQ(packet.mSampleOffset, 20);
}

TEST(MidiInput, HeldBackMidiComesFirstOnceTheGateOpens)
{
    ProcessingRig rig;
    rig.Start();
    rig.mData->GetStorage().mPendingMidiQueue[0].Push(Packet(0x90, 70, 90));
    HostBlock host(64);
    host.AddNoteOn(3, 71, 0.5f);
    MidiRecord record(rig, 0);
    std::int32_t gate = 0;
    rig.mData->SetUpMidi(host.Data(), record.mData, 0, gate, {0, 64, true});
    ASSERT_EQ(record.Inputs().size(), 2u);
    EXPECT_EQ(record.Inputs()[0].mData1, 70);
    EXPECT_EQ(record.Inputs()[1].mData1, 71);
}

TEST(MidiInput, ControllersAndBendDriveTheirBoundParameters)
{
    ProcessingRig rig;
    const std::uint32_t bend = rig.AddBound("Bend", 3);
    const std::uint32_t wheel = rig.AddBound("Wheel", 4);
    rig.mTable.mMidiBindings[129] = bend;
    rig.mController.mReservedControllers[{0, 1}] = MakeSlotParamId(0, wheel);
    rig.Start();
    MidiRecord record(rig, 0);
    record.mData.mParameters = rig.mData->GetStorage().mParameterLists[0].data();
    rig.mData->ProcessMidiEventInSlots(0, record.mData, Packet(0xE0, 127, 127), 0);
    rig.mData->ProcessMidiEventInSlots(0, record.mData, Packet(0xB0, 1, 127), 0);
    // A controller nothing is bound to is passed on without a change.
    rig.mData->ProcessMidiEventInSlots(0, record.mData, Packet(0xB0, 20, 5), 0);
    ASSERT_EQ(record.mData.mParameterCount, 2u);
    EXPECT_EQ(record.mData.mParameters[0], (ParameterPacket{3, 0, 1.0f}));
    EXPECT_EQ(record.mData.mParameters[1], (ParameterPacket{4, 0, 1.0f}));
    EXPECT_EQ(record.Inputs().size(), 3u);
    EXPECT_FLOAT_EQ(rig.mData->GetCachedValue(MakeSlotParamId(0, bend)).value_or(-1.0f), 1.0f);
}

TEST(MidiInput, LaneWithoutInstrumentDropsWhileInactive)
{
    LogCapture log({"parameters"});
    ProcessingRig rig(8, 2);
    rig.mController.mInstanceState = 0;
    rig.Start();
    MidiRecord record(rig, 2);
    EXPECT_FALSE(rig.mData->ProcessMidiEventInSlots(2, record.mData, Packet(0x90, 60, 100), 0));
    EXPECT_EQ(record.mData.mMidiInputCount, 0u);
    EXPECT_TRUE(log.Contains("No instrument on slot 2, can't process midi events."));
    rig.mController.mInstanceState = 2;
    EXPECT_TRUE(rig.mData->ProcessMidiEventInSlots(2, record.mData, Packet(0x90, 60, 100), 0));
    EXPECT_EQ(record.mData.mMidiInputCount, 1u);
}

TEST(MidiOutput, EngineMidiGoesToTheHostAndNotesToTheKeyboardDisplay)
{
    ProcessingRig rig;
    ProcessingParamDescriptor note = FloatDescriptor("KeyboardNote1", "");
    note.mRouting = EngineRouting::NotSent;
    const std::uint32_t first = rig.mTable.AddInternal(note);
    rig.mController.mReserved[{0, "KeyboardNote1"}] = MakeSlotParamId(0, first);
    rig.mOutput.mMode = 1;
    rig.Start();
    HostBlock host(64);
    MidiRecord record(rig, 0);
    record.mData.mMidiInputs[record.mData.mMidiInputCount++] = Packet(0x90, 10, 127);
    record.mData.mMidiOutputs[record.mData.mMidiOutputCount++] = Packet(0xB0, 7, 64);
    // Output mode 2: the engine's MIDI output goes to the host.
    ASSERT_TRUE(rig.mData->TearDownVelbrinProcessData(record.mData, host.Data(), 0, true, {0, 64, true}));
    ASSERT_EQ(host.mOutputEvents.getEventCount(), 1);
    Event event{};
    host.mOutputEvents.getEvent(0, event);
    EXPECT_EQ(event.type, Event::kLegacyMIDICCOutEvent);
    // The played note is shown on the keyboard and sent to the output manager.
    ParameterPacket shown;
    ASSERT_TRUE(rig.mData->GetStorage().mParamOutputQueue[0].Pop(shown));
    EXPECT_EQ(shown, (ParameterPacket{MakeSlotParamId(0, first) + 10, 0, 1.0f}));
    ASSERT_EQ(rig.mOutput.mNotes.size(), 1u);
    EXPECT_EQ(rig.mOutput.mNotes[0], (std::array<int, 5>{10, 127, 1, 0, 0}));
    EXPECT_GE(rig.mOutput.mDataReady, 1);
}

TEST(MidiOutput, ModeOneForwardsTheInputOfLaneZeroOnly)
{
    ProcessingRig rig;
    rig.Start();
    rig.mData->SetMidiOutputMode(1);
    HostBlock host(64);
    MidiRecord record(rig, 0);
    record.mData.mMidiInputs[record.mData.mMidiInputCount++] = Packet(0x90, 10, 127);
    record.mData.mMidiOutputs[record.mData.mMidiOutputCount++] = Packet(0xB0, 7, 64);
    rig.mData->TearDownVelbrinProcessData(record.mData, host.Data(), 0, true, {100, 64, false});
    ASSERT_EQ(host.mOutputEvents.getEventCount(), 1);
    Event event{};
    host.mOutputEvents.getEvent(0, event);
    EXPECT_EQ(event.type, Event::kNoteOnEvent);
    EXPECT_EQ(event.sampleOffset, 100) << "offsets are the host block's";
    rig.mData->SetMidiOutputMode(3);
    host.Clear();
    rig.mData->TearDownVelbrinProcessData(record.mData, host.Data(), 0, true, {0, 64, true});
    EXPECT_EQ(host.mOutputEvents.getEventCount(), 0);
}

} // namespace
} // namespace Velbrin::WrapperLib::Testing
