#pragma once

// The binary contract between the plug-in and a processor library that it loads
// at run time: the exported factory, the versioned processor interfaces, their
// information records and the packets and block record that cross between them.
//
// Both deliverables compile this one header, so the order of the virtual
// operations, the order and widths of the data members and the record layouts
// below are the contract itself: append, never reorder. Every operation is
// noexcept: no exception crosses the library boundary, failures are false
// results or absent outputs (a null pointer with a count of 0).

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace Velbrin::Processor
{

//==============================================================================
// Exports of a processor library.

// The interface version that this header describes (IProcessor_V7).
inline constexpr std::uint32_t kProcessorInterfaceVersion = 7;

// Name of the one export every processor library has, and of the optional
// export of a library that also offers a pre-processor.
inline constexpr const char* kGetProcessorFactoryName = "GetProcessorFactory";
inline constexpr const char* kGetPreProcessorFactoryName = "GetPreProcessorFactory";

class IProcessorFactory;

// Signature of both exports: each call returns a new factory that the caller
// owns and deletes through its virtual destructor.
using GetProcessorFactoryFunction = IProcessorFactory* (*)();

// Size of the factory's texts and of a parameter name, terminator included.
inline constexpr std::size_t kProcessorTextSize = 256;

// The parameter index of a packet slot that holds nothing.
inline constexpr std::uint32_t kUnsetParameterIndex = 0xFFFFFFFFu;

//==============================================================================
// Packets and the block record. Little-endian, fixed byte for byte.

// One parameter change: toward the processor its own index and value, from it
// the changed values it reports (12 bytes).
struct ParameterPacket
{
    std::uint32_t mIndex = kUnsetParameterIndex;
    std::uint32_t mSampleOffset = 0;
    float mValue = 0.0f;
};

// One event of a block: a MIDI message at a sample offset (16 bytes).
struct VelbrinMIDIPacket
{
    std::uint8_t mStatus = 0; // message type in the high nibble, channel in the low one
    std::uint8_t mData1 = 0;
    std::uint8_t mData2 = 0;
    std::uint8_t mReserved = 0;
    std::int32_t mSampleOffset = 0;
    std::uint64_t mLength = 0; // 3 for channel messages, the byte count for system exclusive
};

// A parameter's block of data (24 bytes).
struct DataMessagePacket
{
    std::uint32_t mIndex = kUnsetParameterIndex;
    std::uint8_t mInPool = 0; // output only: 1 when the data lies in the lane's block pool
    std::uint8_t mReserved[3] = {};
    std::uint64_t mSize = 0;
    void* mData = nullptr;
};

// The transport state of a block, as the slot mixer fills it.
struct ProcessContext
{
    std::int32_t mOffline = 0;
    float mSampleRate = 0.0f;
    float mTempo = 0.0f;
    std::uint8_t mPlaying = 0;
    std::uint8_t mReserved[3] = {};
};

// The transport state of processors of version 3 and later: with the musical
// position of the block start, in quarter notes.
struct ProcessContextV3
{
    ProcessContext mContext;
    float mPositionInQuarters = 0.0f;
};

// One extra list of output events (version 5 and later).
struct EventOutputList
{
    std::uint32_t mCount = 0;
    std::uint32_t mReserved = 0;
    VelbrinMIDIPacket* mEvents = nullptr;
};

// The record a processor receives for one block (216 bytes): channels, the
// parameter changes, data and MIDI toward the processor, and the lists it
// reports back.
struct VelbrinProcessData
{
    ProcessContext mContext;                      // 0x00
    float** mOutputs = nullptr;                   // 0x10
    float** mInputs = nullptr;                    // 0x18
    std::uint32_t mInputChannelCount = 0;         // 0x20
    std::uint32_t mOutputChannelCount = 0;        // 0x24
    std::uint32_t mSampleCount = 0;               // 0x28
    std::uint32_t mReserved0 = 0;
    std::uint32_t mMidiInputCount = 0;            // 0x30
    std::uint32_t mReserved1 = 0;
    VelbrinMIDIPacket* mMidiInputs = nullptr;     // 0x38
    std::uint32_t mParameterCount = 0;            // 0x40
    std::uint32_t mReserved2 = 0;
    ParameterPacket* mParameters = nullptr;       // 0x48
    std::uint32_t mDataMessageCount = 0;          // 0x50
    std::uint32_t mReserved3 = 0;
    DataMessagePacket* mDataMessages = nullptr;   // 0x58
    std::int32_t mOutputParameterCount = 0;       // 0x60
    std::uint32_t mReserved4 = 0;
    ParameterPacket* mOutputParameters = nullptr; // 0x68
    std::int32_t mOutputMessageCount = 0;         // 0x70
    std::uint32_t mReserved5 = 0;
    DataMessagePacket* mOutputMessages = nullptr; // 0x78
    std::uint32_t mMidiOutputCount = 0;           // 0x80
    std::uint32_t mReserved6 = 0;
    VelbrinMIDIPacket* mMidiOutputs = nullptr;    // 0x88
    float** mFeedbackSources = nullptr;           // 0x90
    std::uint32_t mFeedbackCount = 0;             // 0x98
    std::uint32_t mReserved7 = 0;
    ProcessContextV3 mContextV3;                  // 0xA0
    float** mSideChain = nullptr;                 // 0xB8
    std::uint32_t mSideChainCount = 0;            // 0xC0
    std::uint32_t mReserved8 = 0;
    EventOutputList** mEventOutputLists = nullptr; // 0xC8
    std::uint32_t mEventOutputListCount = 0;       // 0xD0
    std::uint32_t mReserved9 = 0;
};

//==============================================================================
// Information records. Each version appends fields to the one before.

struct Info
{
    std::uint32_t mParameterNumber = 0;
    std::uint32_t mOutputChannelCount = 2;
    std::uint32_t mInputChannelCount = 0;
};

struct Info_V2 : Info
{
    std::uint32_t mAuxBufferCount = 0; // feedback channels
    std::uint32_t mBufferSize = 44;    // processing block size in samples
    std::uint32_t mVersion = 2;        // interface version of the processor
};

struct Info_V3 : Info_V2
{
    std::uint32_t mAuxCount2 = 0; // side-chain inputs
};

struct Info_V4 : Info_V3
{
    std::uint8_t mAuxFlag = 0; // set: the processor sends MIDI itself
    std::uint8_t mReserved[3] = {};
};

// The full record; it lives on the heap and is deleted through its table, so
// its data follow a table pointer. Copying it copies the data only.
struct Info_V5 : Info_V4
{
    Info_V5() = default;
    Info_V5(const Info_V5&) = default;
    Info_V5& operator=(const Info_V5&) = default;
    virtual ~Info_V5() = default;

    std::uint32_t mAuxCount3 = 0; // event-output lists
};

// Sizes of the data part of each record, the table pointer of Info_V5 excluded.
inline constexpr std::size_t kInfoDataSize = 12;
inline constexpr std::size_t kInfoV2DataSize = 24;
inline constexpr std::size_t kInfoV3DataSize = 28;
inline constexpr std::size_t kInfoV4DataSize = 32;
inline constexpr std::size_t kInfoV5DataSize = 36;

// What the processor says of one of its parameters. The host fills every field
// before asking; a processor writes at least the name.
struct ParameterInfo
{
    char mName[kProcessorTextSize] = {};
    float mMinValue = 0.0f;
    float mMaxValue = 1.0f;
    std::uint32_t mValueCount = 0; // 0: continuous, else the number of discrete values
    float mDefaultValue = 0.0f;
    std::uint32_t mFlags = 1;
    std::uint64_t mUserData = 0;
};

//==============================================================================
// The host's side, called by the processor.

// Callbacks that the host hands to a processor in Initialize: the processor can
// log through the host and have it dump raw bytes to a file.
class IProcessorHandler
{
public:
    // type 1 is a warning, 2 an error, anything else a notice.
    virtual void Log(const char* text, std::int32_t type) noexcept = 0;
    virtual void DumpData(const void* data, std::size_t size) noexcept = 0;
    virtual ~IProcessorHandler() = default;
};

//==============================================================================
// The processor interfaces, version 1 to 7.

// Version 1: the processor's information, its parameters and block processing.
// The data members follow the table of virtual operations in this order in
// every processor: the Info_V2 record, the handler, then those the later
// versions add; the host reads and writes some of them directly.
class IProcessor
{
public:
    IProcessor() = default;
    IProcessor(const IProcessor&) = delete;
    IProcessor& operator=(const IProcessor&) = delete;

    virtual Info* GetInfo() noexcept = 0;
    virtual bool Process(VelbrinProcessData* data) noexcept = 0;
    // setup points at the host's set-up record, whose first field is the sample rate.
    virtual bool SetUpProcessing(const float* setup) noexcept = 0;
    virtual bool Initialize(IProcessorHandler* handler, void* hostStage, std::uint32_t idOffset) noexcept = 0;
    virtual bool Terminate() noexcept = 0;
    virtual bool Reserved1() noexcept { return true; }
    virtual bool Reserved2() noexcept { return true; }
    virtual bool GetParameterValue(std::uint32_t index, float* value) noexcept = 0;
    virtual bool SetParameterValue(std::uint32_t index, float value) noexcept = 0;
    // size: in the buffer's capacity, out the data's length.
    virtual bool GetParameterData(std::uint32_t /*index*/, void* /*buffer*/, std::uint32_t* /*size*/) noexcept
    {
        return false;
    }
    virtual bool SetParameterData(std::uint32_t /*index*/, const void* /*data*/, std::uint32_t* /*size*/) noexcept
    {
        return false;
    }
    virtual bool GetParameterInfo(std::uint32_t index, ParameterInfo* info) noexcept = 0;
    // The identifier of a parameter is its index unless a processor says otherwise.
    virtual bool GetParameterInfoAndId(std::uint32_t index, std::uint32_t* id, ParameterInfo* info) noexcept
    {
        if (!GetParameterInfo(index, info))
            return false;
        if (id != nullptr)
            *id = index;
        return true;
    }
    virtual ~IProcessor() = default;

    Info_V2 mInfo{{0, 2, 0}, 0, 44, 3};
    IProcessorHandler* mHandler = nullptr;
};

// Version 2: the version query, events, parameter-change brackets, the output
// lists and the block size.
class IProcessor_V2 : public IProcessor
{
public:
    virtual std::uint32_t GetVersion() noexcept { return mInfo.mVersion; }
    virtual std::uint32_t GetParameterCount() noexcept = 0;
    virtual bool Reserved3() noexcept { return false; }
    // event points at one 16-byte event of the block.
    virtual bool ProcessEvent(const VelbrinMIDIPacket* /*event*/) noexcept { return true; }
    virtual bool OnInitialize() noexcept { return true; }
    virtual bool OnTerminate() noexcept { return true; }
    virtual bool Reserved4() noexcept { return false; }
    virtual bool BeginParameterChanges() noexcept { return true; }
    virtual bool EndParameterChanges() noexcept { return true; }
    virtual bool GetOutputParameterPackets(ParameterPacket** packets, std::uint32_t* count) noexcept
    {
        return NoOutput(packets, count);
    }
    virtual bool GetOutputParameterData(DataMessagePacket** records, std::uint32_t* count) noexcept
    {
        return NoOutput(records, count);
    }
    virtual bool GetOutputEvents(VelbrinMIDIPacket** events, std::uint32_t* count) noexcept
    {
        return NoOutput(events, count);
    }
    virtual std::uint32_t GetBufferSize(float /*sampleRate*/) noexcept { return mInfo.mBufferSize; }

protected:
    template <typename T>
    static bool NoOutput(T** list, std::uint32_t* count) noexcept
    {
        if (list != nullptr)
            *list = nullptr;
        if (count != nullptr)
            *count = 0;
        return true;
    }
};

// Version 3: rebuffered processing with a musical position.
class IProcessor_V3 : public IProcessor_V2
{
public:
    virtual bool ProcessV3(VelbrinProcessData* /*data*/) noexcept { return false; }
};

// Version 4: side-chain inputs and latency.
class IProcessor_V4 : public IProcessor_V3
{
public:
    virtual bool ProcessV4(VelbrinProcessData* /*data*/) noexcept { return false; }
    virtual std::uint32_t GetLatency() noexcept
    {
        return static_cast<Info_V2*>(GetInfo())->mBufferSize + GetExtraLatency();
    }
    virtual std::uint32_t GetExtraLatency() noexcept { return 0; }

    Info_V3 mInfoV3{{{0, 2, 0}, 0, 44, 4}, 0};
};

// Version 5: the MIDI-output flag.
class IProcessor_V5 : public IProcessor_V4
{
public:
    Info_V4 mInfoV4{{{{0, 2, 0}, 0, 44, 5}, 0}, 0, {}};
};

// Version 6: the full information record on the heap, engine-cache notices and
// the processing operation of the current hosts.
class IProcessor_V6 : public IProcessor_V5
{
public:
    IProcessor_V6() : mInfoV5(new Info_V5()) { mInfoV5->mVersion = 6; }
    ~IProcessor_V6() override { delete mInfoV5; }

    Info* GetInfo() noexcept override { return mInfoV5; }
    bool Process(VelbrinProcessData* /*data*/) noexcept override { return false; }
    // Records the parameter count in all four information records and keeps the
    // handler; the two other arguments are the host's business.
    bool Initialize(IProcessorHandler* handler, void* /*hostStage*/, std::uint32_t /*idOffset*/) noexcept override
    {
        const std::uint32_t count = GetParameterCount();
        mInfoV5->mParameterNumber = count;
        mInfo.mParameterNumber = count;
        mInfoV3.mParameterNumber = count;
        mInfoV4.mParameterNumber = count;
        mHandler = handler;
        return OnInitialize();
    }
    bool Terminate() noexcept override { return OnTerminate(); }
    std::uint32_t GetVersion() noexcept override { return mInfoV5->mVersion; }

    virtual bool ProcessV6(VelbrinProcessData* data) noexcept = 0;
    // The host's engine cache calls these when it keeps the processor ready and
    // when it takes it back into use.
    virtual void OnEnterCache() noexcept {}
    virtual void OnLeaveCache() noexcept {}
    virtual Info_V5* GetInfoV5() noexcept { return mInfoV5; }

    Info_V5* mInfoV5;
};

// Version 7: blocks that the host skips but still lets the processor account for.
class IProcessor_V7 : public IProcessor_V6
{
public:
    IProcessor_V7() { mInfoV5->mVersion = kProcessorInterfaceVersion; }

    virtual bool QuerySkippedBlock() noexcept { return false; }
    virtual void RunSkippedBlock() noexcept {}
};

//==============================================================================
// The factory that a processor library hands out.

// Creates the processors of one library; its three texts name the library for
// the host's log. The texts follow the table of virtual operations.
class IProcessorFactory
{
public:
    IProcessorFactory() = default;
    IProcessorFactory(const IProcessorFactory&) = delete;
    IProcessorFactory& operator=(const IProcessorFactory&) = delete;

    virtual std::uint32_t GetInterfaceVersion() noexcept { return kProcessorInterfaceVersion; }
    // A new processor that the caller owns and deletes through its destructor;
    // null when it cannot be made.
    virtual IProcessor* CreateProcessor() noexcept = 0;
    virtual ~IProcessorFactory() = default;

    char mVersionText[kProcessorTextSize] = {};
    char mVendorText[kProcessorTextSize] = {};
    char mNameText[kProcessorTextSize] = {};
};

//==============================================================================
// Layout checks: these sizes and offsets are what the other side was built with.

static_assert(sizeof(ParameterPacket) == 12 && std::is_standard_layout_v<ParameterPacket>);
static_assert(sizeof(VelbrinMIDIPacket) == 16 && std::is_standard_layout_v<VelbrinMIDIPacket>);
static_assert(sizeof(DataMessagePacket) == 24 && offsetof(DataMessagePacket, mSize) == 8 &&
              offsetof(DataMessagePacket, mData) == 16);
static_assert(sizeof(ProcessContext) == 16 && sizeof(ProcessContextV3) == 20 &&
              std::is_standard_layout_v<ProcessContextV3>);
static_assert(sizeof(EventOutputList) == 16);
static_assert(sizeof(VelbrinProcessData) == 216 && std::is_standard_layout_v<VelbrinProcessData>);
static_assert(offsetof(VelbrinProcessData, mOutputs) == 0x10);
static_assert(offsetof(VelbrinProcessData, mSampleCount) == 0x28);
static_assert(offsetof(VelbrinProcessData, mMidiInputCount) == 0x30);
static_assert(offsetof(VelbrinProcessData, mParameters) == 0x48);
static_assert(offsetof(VelbrinProcessData, mOutputParameterCount) == 0x60);
static_assert(offsetof(VelbrinProcessData, mMidiOutputs) == 0x88);
static_assert(offsetof(VelbrinProcessData, mFeedbackCount) == 0x98);
static_assert(offsetof(VelbrinProcessData, mContextV3) == 0xA0);
static_assert(offsetof(VelbrinProcessData, mSideChain) == 0xB8);
static_assert(offsetof(VelbrinProcessData, mEventOutputLists) == 0xC8);
static_assert(offsetof(VelbrinProcessData, mEventOutputListCount) == 0xD0);
static_assert(sizeof(Info) == kInfoDataSize && sizeof(Info_V2) == kInfoV2DataSize);
static_assert(sizeof(Info_V3) == kInfoV3DataSize && sizeof(Info_V4) == kInfoV4DataSize);
static_assert(sizeof(Info_V5) == sizeof(void*) + kInfoV5DataSize + 4, "table pointer, 36 data bytes, tail padding");
static_assert(sizeof(ParameterInfo) == kProcessorTextSize + 5 * 4 + 4 + 8);

} // namespace Velbrin::Processor
