#include "basictools/CLog.h"
#include "wrapperlib/src/VelbrinProcessor/IOutputMidiQueues.h"
#include "wrapperlib/src/VelbrinProcessor/IProcessingController.h"
#include "wrapperlib/src/VelbrinProcessor/ProcessDataManager.h"

#include "pluginterfaces/vst/ivstmidicontrollers.h"

#include <algorithm>

namespace Velbrin::WrapperLib
{

namespace
{
constexpr std::uint8_t kNoteOff = 0x80;
constexpr std::uint8_t kNoteOn = 0x90;
constexpr std::uint8_t kPolyPressure = 0xA0;
constexpr std::uint8_t kControlChange = 0xB0;
constexpr std::uint8_t kChannelPressure = 0xD0;
constexpr std::uint8_t kPitchBendStatus = 0xE0;
constexpr std::uint32_t kChannelPressureKey = 128;
constexpr std::uint32_t kPitchBendKey = 129;
constexpr std::uint32_t kPerNotePressureKey = 131;

std::uint8_t TypeOf(const VelbrinMIDIPacket& packet)
{
    return packet.mStatus & 0xF0;
}
bool IsNoteOn(const VelbrinMIDIPacket& packet)
{
    return TypeOf(packet) == kNoteOn && packet.mData2 > 0;
}
bool IsNoteOff(const VelbrinMIDIPacket& packet)
{
    return TypeOf(packet) == kNoteOff || (TypeOf(packet) == kNoteOn && packet.mData2 == 0);
}
bool IsNote(const VelbrinMIDIPacket& packet)
{
    return TypeOf(packet) == kNoteOn || TypeOf(packet) == kNoteOff;
}
std::uint8_t ToByte(float value)
{
    return static_cast<std::uint8_t>(std::clamp(static_cast<int>(value * 127.0f), 0, 127));
}
} // namespace

bool ProcessDataManager::SteinbergToVelbrinMIDIPacket(const Steinberg::Vst::Event& event, VelbrinMIDIPacket& packet)
{
    using Steinberg::Vst::Event;
    packet.mSampleOffset = event.sampleOffset;
    switch (event.type)
    {
    case Event::kNoteOnEvent:
        packet.mStatus = static_cast<std::uint8_t>(kNoteOn | (event.noteOn.channel & 0x0F));
        packet.mData1 = static_cast<std::uint8_t>(event.noteOn.pitch & 0x7F);
        packet.mData2 = ToByte(event.noteOn.velocity);
        packet.mLength = 3;
        VELBRIN_LOG("midi", LogLevel::Notice, " send note ON ", int(packet.mData1), " vel ", int(packet.mData2));
        return true;
    case Event::kNoteOffEvent:
        packet.mStatus = static_cast<std::uint8_t>(kNoteOff | (event.noteOff.channel & 0x0F));
        packet.mData1 = static_cast<std::uint8_t>(event.noteOff.pitch & 0x7F);
        packet.mData2 = ToByte(event.noteOff.velocity);
        packet.mLength = 3;
        VELBRIN_LOG("midi", LogLevel::Notice, " send note OFF");
        return true;
    case Event::kPolyPressureEvent:
        packet.mStatus = static_cast<std::uint8_t>(kPolyPressure | (event.polyPressure.channel & 0x0F));
        packet.mData1 = static_cast<std::uint8_t>(event.polyPressure.pitch & 0x7F);
        packet.mData2 = ToByte(event.polyPressure.pressure);
        packet.mLength = 3;
        VELBRIN_LOG("midi", LogLevel::Notice, " send PolyPressure ", int(packet.mData1), " vel ", int(packet.mData2));
        return true;
    case Event::kDataEvent:
    {
        const std::uint8_t first = event.data.size > 0 && event.data.bytes != nullptr ? event.data.bytes[0] : 0;
        if (event.data.type == Steinberg::Vst::DataEvent::kMidiSysEx || first == 0xF0)
        {
            packet.mStatus = 0xF0;
            packet.mLength = event.data.size;
            VELBRIN_LOG_TEXT("midi", LogLevel::Notice, "Receive Sysex Data : ignored");
            return false;
        }
        switch (first & 0xF0)
        {
        case 0xA0:
            VELBRIN_LOG_TEXT("midi", LogLevel::Notice, "Receive Polyphonic aftertouch event : ignored");
            return false;
        case 0xB0:
            VELBRIN_LOG_TEXT("midi", LogLevel::Notice, "Receive CC event : ignored");
            return false;
        case 0xC0:
            VELBRIN_LOG_TEXT("midi", LogLevel::Notice, "Receive Program change event : already processed in processor");
            return false;
        case 0xD0:
            VELBRIN_LOG_TEXT("midi", LogLevel::Notice, "Receive Channel Aftertouch event : ignored");
            return false;
        case 0xE0:
            VELBRIN_LOG_TEXT("midi", LogLevel::Notice, "Receive Pitchbend event : ignored");
            return false;
        default:
            // An event without a status byte must not reach the engine: dropped.
            VELBRIN_LOG("midi", LogLevel::Notice, "send data event not implemented");
            return false;
        }
    }
    default:
        VELBRIN_LOG("midi", LogLevel::Info, "This case is not handled here, steinberg event type is ", event.type);
        return false;
    }
}

bool ProcessDataManager::VelbrinMIDIPacketToSteinberg(const VelbrinMIDIPacket& packet, Steinberg::Vst::Event& event,
                                                      const ChannelOverride& channelOverride)
{
    using Steinberg::Vst::Event;
    event = Event{};
    event.busIndex = 0;
    event.sampleOffset = packet.mSampleOffset;
    const auto channel =
        static_cast<Steinberg::int16>(channelOverride.mEnabled ? channelOverride.mChannel : (packet.mStatus & 0x0F));
    auto legacy = [&](std::int16_t controller, std::int8_t value, std::int8_t value2) {
        event.type = Event::kLegacyMIDICCOutEvent;
        event.midiCCOut.channel = static_cast<Steinberg::int8>(channel);
        event.midiCCOut.controlNumber = static_cast<Steinberg::uint8>(controller);
        event.midiCCOut.value = value;
        event.midiCCOut.value2 = value2;
    };
    const auto data1 = static_cast<std::int8_t>(packet.mData1);
    const auto data2 = static_cast<std::int8_t>(packet.mData2);
    switch (TypeOf(packet))
    {
    case kNoteOn:
    case kNoteOff:
        if (IsNoteOn(packet))
        {
            event.type = Event::kNoteOnEvent;
            event.noteOn.channel = channel;
            event.noteOn.pitch = packet.mData1;
            event.noteOn.velocity = static_cast<float>(packet.mData2) / 127.0f;
            event.noteOn.noteId = -1;
        }
        else
        {
            event.type = Event::kNoteOffEvent;
            event.noteOff.channel = channel;
            event.noteOff.pitch = packet.mData1;
            event.noteOff.velocity = static_cast<float>(packet.mData2) / 127.0f;
            event.noteOff.noteId = -1;
        }
        return true;
    case kChannelPressure:
        legacy(Steinberg::Vst::kAfterTouch, data1, 0);
        return true;
    case kPolyPressure:
        legacy(Steinberg::Vst::kCtrlPolyPressure, data1, data2);
        return true;
    case kControlChange:
        legacy(packet.mData1, data2, 0);
        return true;
    case kPitchBendStatus:
        legacy(Steinberg::Vst::kPitchBend, data1, data2);
        return true;
    default:
        return false;
    }
}

std::int32_t ProcessDataManager::GetHeldNoteCount(std::uint32_t lane) const noexcept
{
    return lane < kLaneCount ? mHeldNoteCount[lane] : 0;
}

bool ProcessDataManager::IsNoteHeld(std::uint32_t lane, std::uint8_t note) const noexcept
{
    return lane < kLaneCount && mHeldNotes[lane].test(note & 0x7F);
}

bool ProcessDataManager::ProcessMidiEventInSlots(std::uint32_t lane, VelbrinProcessData& record,
                                                 const VelbrinMIDIPacket& packet, std::int32_t gate)
{
    if (lane >= kLaneCount)
        return false;
    bool result = false;
    IProcessingController* controller = mController.load();
    if (IsNoteOn(packet))
    {
        result = true;
        if (!mHeldNotes[lane].test(packet.mData1 & 0x7F))
        {
            mHeldNotes[lane].set(packet.mData1 & 0x7F);
            ++mHeldNoteCount[lane];
        }
    }
    else if (IsNoteOff(packet))
    {
        if (mHeldNotes[lane].test(packet.mData1 & 0x7F))
        {
            mHeldNotes[lane].reset(packet.mData1 & 0x7F);
            --mHeldNoteCount[lane];
        }
    }
    else
    {
        IInstrumentDescriptors* table =
            controller != nullptr && lane < kMaxSlots
                ? controller->FindInstrumentDescriptors(controller->GetSlotInstrumentKey(lane))
                : nullptr;
        if (table == nullptr)
            return false;
        std::optional<std::uint32_t> paramId;
        float value = 0.0f;
        switch (TypeOf(packet))
        {
        case kControlChange:
            if (const auto index = table->FindMidiBinding(packet.mData1))
                paramId = MakeSlotParamId(lane, *index);
            else
                paramId = controller->GetReservedControllerParamId(lane, packet.mData1);
            value = static_cast<float>(packet.mData2) / 127.0f;
            break;
        case kPitchBendStatus:
            if (const auto index = table->FindMidiBinding(kPitchBendKey))
                paramId = MakeSlotParamId(lane, *index);
            value = static_cast<float>(packet.mData2 * 128 + packet.mData1) / 16383.0f;
            break;
        case kChannelPressure:
            if (const auto index = table->FindMidiBinding(kChannelPressureKey))
                paramId = MakeSlotParamId(lane, *index);
            value = static_cast<float>(packet.mData1) / 127.0f;
            break;
        default:
            break;
        }
        if (paramId.has_value())
        {
            AddParameterPacketOnAudioEngineQueue(record, *paramId, value, 0, lane);
            UpdateValueCache(*paramId, value);
        }
    }

    const bool hasInstrument =
        controller != nullptr && lane < kMaxSlots && controller->GetSlotInstrumentKey(lane) != 0;
    const bool connected = controller != nullptr && controller->GetInstanceState() != 0;
    if (lane == 0 || hasInstrument || connected)
    {
        const bool passes = (IsNote(packet) || gate != 4) && (!IsNoteOn(packet) || (gate != 1 && gate != 4)) &&
                            record.mMidiInputCount < kMidiInputListSize && record.mMidiInputs != nullptr;
        if (passes)
            record.mMidiInputs[record.mMidiInputCount++] = packet;
        return result;
    }
    VELBRIN_LOG("parameters", LogLevel::Debug, "No instrument on slot ", lane, ", can't process midi events.");
    return false;
}

void ProcessDataManager::SetUpMidi(Steinberg::Vst::ProcessData& host, VelbrinProcessData& record, std::uint32_t lane,
                                   std::int32_t& gate, const HostBlockWindow& window)
{
    if (lane >= kLaneCount)
        return;
    ProcessDataStorage& storage = *mStorage;
    if (record.mMidiInputs == nullptr)
        record.mMidiInputs = storage.mMidiInputLists[lane].data();
    if (gate != 2)
    {
        PreSetUpMidi(lane, host, record);
        VelbrinMIDIPacket packet;
        while (gate != 2 && storage.mMidiInputQueue[lane].Pop(packet))
            if (ProcessMidiEventInSlots(lane, record, packet, gate) && gate == 1)
            {
                storage.mPendingMidiQueue[lane].Push(packet);
                gate = 2;
            }
        // What was held back before, in order; a held-back note-on goes back to the end.
        std::size_t pending = storage.mPendingMidiQueue[lane].Size();
        while (gate != 2 && pending-- > 0 && storage.mPendingMidiQueue[lane].Pop(packet))
            if (ProcessMidiEventInSlots(lane, record, packet, gate) && gate == 1)
            {
                storage.mPendingMidiQueue[lane].Push(packet);
                gate = 2;
            }
    }

    Steinberg::Vst::IEventList* events = host.inputEvents;
    if (events == nullptr)
        return;
    const Steinberg::int32 total = events->getEventCount();
    std::uint32_t inWindow = 0;
    for (Steinberg::int32 i = 0; i < total; ++i)
    {
        Steinberg::Vst::Event event{};
        if (events->getEvent(i, event) == Steinberg::kResultOk && window.Contains(event.sampleOffset))
            ++inWindow;
    }
    std::uint32_t room = kMidiInputListSize - std::min<std::uint32_t>(record.mMidiInputCount, kMidiInputListSize);
    if (inWindow > room)
        VELBRIN_LOG("process", LogLevel::Error, "too many midi messages in input, overflow, some message are ignored");
    std::uint32_t taken = 0;
    IProcessingController* controller = mController.load();
    for (Steinberg::int32 i = 0; i < total && taken < room; ++i)
    {
        Steinberg::Vst::Event event{};
        if (events->getEvent(i, event) != Steinberg::kResultOk)
        {
            VELBRIN_LOG("process", LogLevel::Error, "error when reading event");
            continue;
        }
        if (!window.Contains(event.sampleOffset))
            continue;
        ++taken;
        event.sampleOffset -= window.mStart;
        VelbrinMIDIPacket packet;
        if (!SteinbergToVelbrinMIDIPacket(event, packet))
            continue;
        if (mChannelFilter.load())
        {
            int selected = 0;
            if (const auto midiChannel = mMidiChannelId.Get(); midiChannel.has_value() && controller != nullptr)
                selected = static_cast<int>(controller->GetParamFloatValue(*midiChannel).value_or(0.0f) * 16.0f);
            const int packetChannel = packet.mStatus & 0x0F;
            VELBRIN_LOG("midi", LogLevel::Info, "Note on channel ", packetChannel, " - selected channel = ", selected);
            if (selected != 0 && selected != packetChannel + 1)
                continue;
        }
        if (gate == 2)
        {
            storage.mPendingMidiQueue[lane].Push(packet);
            continue;
        }
        if (ProcessMidiEventInSlots(lane, record, packet, gate) && gate == 1)
        {
            storage.mPendingMidiQueue[lane].Push(packet);
            gate = 2;
        }
    }
}

void ProcessDataManager::ForwardMidiToHost(VelbrinProcessData& record, Steinberg::Vst::ProcessData& host,
                                           std::uint32_t lane, const HostBlockWindow& window)
{
    const std::int32_t mode = mMidiOutputMode.load();
    if (host.outputEvents == nullptr || !mForwardToHost.load() || mode == 0)
        return;
    PreForwardMidiOutput(lane, record, host);
    const std::int32_t state = mLaneRouting[lane].mState.load();
    if (mode == 3 || (mode == 1 && lane != 0) || state == 2)
        return;
    const bool forwardInput = mode == 1 || state == 0;
    const VelbrinMIDIPacket* list = forwardInput ? record.mMidiInputs : record.mMidiOutputs;
    const std::uint32_t count = forwardInput ? record.mMidiInputCount : record.mMidiOutputCount;
    if (list == nullptr)
        return;
    ChannelOverride channelOverride{mOutputChannel.load(), mOutputChannelOverride.load()};
    if (lane != 0 && mLaneRouting[lane].mOverride.load())
        channelOverride = ChannelOverride{mLaneRouting[lane].mChannel.load(), true};
    for (std::uint32_t i = 0; i < count; ++i)
    {
        Steinberg::Vst::Event event{};
        if (!VelbrinMIDIPacketToSteinberg(list[i], event, channelOverride))
            continue;
        event.sampleOffset += window.mStart;
        host.outputEvents->addEvent(event);
    }
}

void ProcessDataManager::UpdateKeyboardNoteDisplay(VelbrinProcessData& record, std::uint32_t lane)
{
    const auto firstOfSlot0 = mFirstKeyboardNoteOfSlot0.Get();
    const auto firstOfLane = mFirstKeyboardNote[lane].Get();
    if (!firstOfSlot0.has_value() || !firstOfLane.has_value())
        return;
    IProcessingController* controller = mController.load();
    IOutputMidiQueues* output = controller != nullptr ? controller->GetOutputMidiQueues() : nullptr;
    const bool outputEnabled = output != nullptr && output->IsEnabled();
    if (!mPerNotePressureId.Get().has_value() && controller != nullptr && lane < kMaxSlots)
        if (IInstrumentDescriptors* table =
                controller->FindInstrumentDescriptors(controller->GetSlotInstrumentKey(lane)))
            if (const auto index = table->FindMidiBinding(kPerNotePressureKey))
                mPerNotePressureId.Set(MakeSlotParamId(lane, *index));

    for (auto& entry : mKeyboardNotes)
        entry.mParamId = -1;
    auto scan = [&](const VelbrinMIDIPacket* list, std::uint32_t count) {
        if (list == nullptr)
            return;
        for (std::uint32_t i = 0; i < count; ++i)
        {
            const VelbrinMIDIPacket& packet = list[i];
            const std::uint8_t channel = packet.mStatus & 0x0F;
            if (IsNote(packet))
            {
                const std::uint8_t note = packet.mData1 & 0x7F;
                KeyboardNoteEntry& entry = mKeyboardNotes[note];
                entry.mParamId = static_cast<std::int32_t>(*firstOfLane + note);
                entry.mValue = IsNoteOff(packet) ? 0.0f : static_cast<float>(packet.mData2) / 127.0f;
                entry.mChannel = channel;
                if (outputEnabled)
                {
                    output->AddParameterPacketOnAudioMidiOutputQueue(
                        {static_cast<std::uint32_t>(entry.mParamId), 0, entry.mValue, channel});
                    if (output->GetMode() == 1)
                        output->AddMidiNoteOnAudioMidiOutputQueue(note, ToByte(entry.mValue), entry.mValue > 0.0f,
                                                                  lane, channel);
                }
            }
            else if (TypeOf(packet) == kPolyPressure && outputEnabled)
                if (const auto pressure = mPerNotePressureId.Get())
                    output->AddParameterPacketOnAudioMidiOutputQueue(
                        {*pressure, 0, static_cast<float>(packet.mData2) / 127.0f, packet.mData1});
        }
    };
    scan(record.mMidiOutputs, record.mMidiOutputCount);
    scan(record.mMidiInputs, record.mMidiInputCount);
    for (std::uint32_t note = 0; note < 128; ++note)
    {
        const KeyboardNoteEntry& entry = mKeyboardNotes[note];
        if (entry.mParamId == -1)
            continue;
        ParameterPacket packet;
        packet.mIndex = static_cast<std::uint32_t>(entry.mParamId);
        packet.mSampleOffset = 0;
        packet.mValue = entry.mValue;
        AddParameterPacketOnOutputQueue(packet, lane);
        if (lane != 0)
        {
            packet.mIndex = *firstOfSlot0 + note;
            AddParameterPacketOnOutputQueue(packet, lane);
        }
    }
}

} // namespace Velbrin::WrapperLib
