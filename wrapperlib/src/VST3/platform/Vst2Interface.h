#pragma once
// The binary interface between a VST 2.4 host and a plug-in, as far as this
// plug-in speaks it: the effect record the host drives, the host callback, the
// dispatcher and host opcodes we use, and the MIDI event records. Our own
// declarations of the 2.4 calling convention; field order and widths are what
// hosts expect and must not change.
#include <cstddef>
#include <cstdint>

namespace Velbrin::WrapperLib::Vst2 {

using PtrInt = std::intptr_t;

struct AEffect;

// The host callback: (effect, opcode, index, value, pointer, option) -> answer.
using HostCallback = PtrInt (*)(AEffect* effect, std::int32_t opcode, std::int32_t index, PtrInt value, void* ptr,
                                float opt);
// The plug-in's entry points that the effect record carries.
using DispatcherProc = PtrInt (*)(AEffect* effect, std::int32_t opcode, std::int32_t index, PtrInt value, void* ptr,
                                  float opt);
using ProcessProc = void (*)(AEffect* effect, float** inputs, float** outputs, std::int32_t sampleFrames);
using ProcessDoubleProc = void (*)(AEffect* effect, double** inputs, double** outputs, std::int32_t sampleFrames);
using SetParameterProc = void (*)(AEffect* effect, std::int32_t index, float value);
using GetParameterProc = float (*)(AEffect* effect, std::int32_t index);

// Four characters packed big-endian ('V' in the most significant byte of "VstP").
constexpr std::int32_t FourCC(char a, char b, char c, char d)
{
    return static_cast<std::int32_t>((static_cast<std::uint32_t>(static_cast<unsigned char>(a)) << 24) |
                                     (static_cast<std::uint32_t>(static_cast<unsigned char>(b)) << 16) |
                                     (static_cast<std::uint32_t>(static_cast<unsigned char>(c)) << 8) |
                                     static_cast<std::uint32_t>(static_cast<unsigned char>(d)));
}

inline constexpr std::int32_t kEffectMagic = FourCC('V', 's', 't', 'P');
// The interface version a 2.4 plug-in reports (and a 2.4 host answers).
inline constexpr std::int32_t kInterfaceVersion = 2400;

// The effect record: created by the plug-in, driven by the host.
struct AEffect {
    std::int32_t magic;
    DispatcherProc dispatcher;
    ProcessProc process; // accumulating; old hosts only
    SetParameterProc setParameter;
    GetParameterProc getParameter;
    std::int32_t numPrograms;
    std::int32_t numParams;
    std::int32_t numInputs;
    std::int32_t numOutputs;
    std::int32_t flags;
    PtrInt reserved1;
    PtrInt reserved2;
    std::int32_t initialDelay;
    std::int32_t realQualities;
    std::int32_t offQualities;
    float ioRatio;
    void* object; // the plug-in's own object
    void* user;   // free for the host
    std::int32_t uniqueID;
    std::int32_t version;
    ProcessProc processReplacing;
    ProcessDoubleProc processDoubleReplacing;
    char future[56];
};

// Effect flags.
namespace EffectFlags {
inline constexpr std::int32_t kHasEditor = 1 << 0;
inline constexpr std::int32_t kCanReplacing = 1 << 4;
inline constexpr std::int32_t kProgramChunks = 1 << 5;
inline constexpr std::int32_t kIsSynth = 1 << 8;
inline constexpr std::int32_t kNoSoundInStop = 1 << 9;
inline constexpr std::int32_t kCanDoubleReplacing = 1 << 12;
} // namespace EffectFlags

// Requests of the host to the plug-in (the dispatcher's opcode).
namespace EffectOpcode {
inline constexpr std::int32_t kOpen = 0;
inline constexpr std::int32_t kClose = 1;
inline constexpr std::int32_t kSetProgram = 2;
inline constexpr std::int32_t kGetProgram = 3;
inline constexpr std::int32_t kSetProgramName = 4;
inline constexpr std::int32_t kGetProgramName = 5;
inline constexpr std::int32_t kGetParamLabel = 6;
inline constexpr std::int32_t kGetParamDisplay = 7;
inline constexpr std::int32_t kGetParamName = 8;
inline constexpr std::int32_t kSetSampleRate = 10;
inline constexpr std::int32_t kSetBlockSize = 11;
inline constexpr std::int32_t kMainsChanged = 12;
inline constexpr std::int32_t kEditGetRect = 13;
inline constexpr std::int32_t kEditOpen = 14;
inline constexpr std::int32_t kEditClose = 15;
inline constexpr std::int32_t kEditIdle = 19;
inline constexpr std::int32_t kGetChunk = 23;
inline constexpr std::int32_t kSetChunk = 24;
inline constexpr std::int32_t kProcessEvents = 25;
inline constexpr std::int32_t kCanBeAutomated = 26;
inline constexpr std::int32_t kString2Parameter = 27;
inline constexpr std::int32_t kGetProgramNameIndexed = 29;
inline constexpr std::int32_t kGetPlugCategory = 35;
inline constexpr std::int32_t kSetBypass = 44;
inline constexpr std::int32_t kGetEffectName = 45;
inline constexpr std::int32_t kGetVendorString = 47;
inline constexpr std::int32_t kGetProductString = 48;
inline constexpr std::int32_t kGetVendorVersion = 49;
inline constexpr std::int32_t kVendorSpecific = 50;
inline constexpr std::int32_t kCanDo = 51;
inline constexpr std::int32_t kGetTailSize = 52;
inline constexpr std::int32_t kGetVstVersion = 58;
inline constexpr std::int32_t kStartProcess = 71;
inline constexpr std::int32_t kStopProcess = 72;
inline constexpr std::int32_t kSetProcessPrecision = 77;
inline constexpr std::int32_t kGetNumMidiInputChannels = 78;
inline constexpr std::int32_t kGetNumMidiOutputChannels = 79;
} // namespace EffectOpcode

// Requests of the plug-in to the host (the host callback's opcode).
namespace HostOpcode {
inline constexpr std::int32_t kAutomate = 0;
inline constexpr std::int32_t kVersion = 1;
inline constexpr std::int32_t kIdle = 3;
inline constexpr std::int32_t kIOChanged = 13;
inline constexpr std::int32_t kGetSampleRate = 16;
inline constexpr std::int32_t kGetBlockSize = 17;
inline constexpr std::int32_t kGetVendorString = 32;
inline constexpr std::int32_t kGetProductString = 33;
inline constexpr std::int32_t kGetVendorVersion = 34;
inline constexpr std::int32_t kVendorSpecific = 35;
inline constexpr std::int32_t kCanDo = 37;
inline constexpr std::int32_t kUpdateDisplay = 42;
inline constexpr std::int32_t kBeginEdit = 43;
inline constexpr std::int32_t kEndEdit = 44;
} // namespace HostOpcode

// Plug-in categories (answer to EffectOpcode::kGetPlugCategory).
inline constexpr std::int32_t kPlugCategorySynth = 2;
// Process precisions (value of EffectOpcode::kSetProcessPrecision).
inline constexpr std::int32_t kProcessPrecision32 = 0;

// Text limits of the string requests, terminating zero included.
inline constexpr std::size_t kMaxParamTextLength = 8;   // label, display, name (hosts give more room)
inline constexpr std::size_t kMaxProgramNameLength = 24;
inline constexpr std::size_t kMaxEffectNameLength = 32;
inline constexpr std::size_t kMaxVendorTextLength = 64; // vendor and product texts

// Events handed with EffectOpcode::kProcessEvents.
inline constexpr std::int32_t kMidiEventType = 1;

struct Event {
    std::int32_t type;
    std::int32_t byteSize;
    std::int32_t deltaFrames;
    std::int32_t flags;
    char data[16];
};

struct MidiEvent {
    std::int32_t type; // kMidiEventType
    std::int32_t byteSize;
    std::int32_t deltaFrames;
    std::int32_t flags;
    std::int32_t noteLength;
    std::int32_t noteOffset;
    char midiData[4];
    char detune;
    char noteOffVelocity;
    char reserved1;
    char reserved2;
};

struct Events {
    std::int32_t numEvents;
    PtrInt reserved;
    Event* events[2]; // numEvents entries in fact
};

static_assert(sizeof(void*) != 8 || sizeof(AEffect) == 192, "effect record layout");
static_assert(sizeof(void*) != 8 || offsetof(AEffect, object) == 96, "effect record layout");
static_assert(sizeof(void*) != 8 || offsetof(AEffect, processReplacing) == 120, "effect record layout");
static_assert(sizeof(MidiEvent) == 32 && sizeof(Event) == 32, "event record layout");
static_assert(sizeof(void*) != 8 || offsetof(Events, events) == 16, "event list layout");

} // namespace Velbrin::WrapperLib::Vst2
