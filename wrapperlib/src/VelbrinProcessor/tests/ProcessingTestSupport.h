#pragma once

// Test doubles of the processing code's collaborators: processors of every
// interface version, a descriptor table, a controller driver that plays the
// base controller's role, a host block, and a log capture.

#include "basictools/CLog.h"
#include "processor/VelbrinProcessorInterface.h"
#include "processor/tests/ProcessorFixture.h"
#include "tools/qvhost/HostEventList.h"
#include "tools/qvhost/HostParameterChanges.h"
#include "wrapperlib/src/VelbrinProcessor/IMidiAssignmentSource.h"
#include "wrapperlib/src/VelbrinProcessor/IOutputMidiQueues.h"
#include "wrapperlib/src/VelbrinProcessor/IParamMappingSource.h"
#include "wrapperlib/src/VelbrinProcessor/IProcessingController.h"
#include "wrapperlib/src/VelbrinProcessor/ISlotParameterSource.h"
#include "wrapperlib/src/VelbrinProcessor/PlugInsManager.h"
#include "wrapperlib/src/VelbrinProcessor/ProcessDataManager.h"
#include "wrapperlib/src/VelbrinProcessor/ProcessorDescriptors.h"
#include "wrapperlib/src/VelbrinProcessor/ProcessingParamDescriptor.h"

#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstprocesscontext.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <tuple>
#include <type_traits>
#include <string>
#include <thread>
#include <vector>


namespace Velbrin::WrapperLib::Testing
{

using Processor::ParameterPacket;
using Processor::VelbrinMIDIPacket;
using Processor::VelbrinProcessData;

inline const std::string kProcessorLibraryPath = QV_PROCESSOR_LIBRARY;
inline const std::string kNoFactoryLibraryPath = QV_NOFACTORY_LIBRARY;
inline const std::string kPreFactoryLibraryPath = QV_PREFACTORY_LIBRARY;

// ---------------------------------------------------------------------------
// Processors

// What a test processor is and answers.
struct TestProcessorConfig
{
    std::uint32_t mVersion = 7;
    std::uint32_t mBufferSize = 44;
    std::uint32_t mBufferSizeAnswer = 44; // GetBufferSize
    std::uint32_t mOutputs = 2;
    std::uint32_t mInputs = 0;
    std::uint32_t mFeedbacks = 0;
    std::uint32_t mExtraInputs = 0;
    std::uint8_t mAuxFlag = 0;
    std::vector<std::string> mNames{"Alpha", "Beta", "Gamma"};
    std::vector<std::uint32_t> mIds;         // empty: ids are the indexes
    std::vector<std::uint32_t> mValueCounts; // empty: all continuous
    bool mInitializeResult = true;
    bool mTerminateResult = true;
    bool mQueryFlag = false;
    // Packets reported after each block (their ids as the processor's own).
    std::vector<ParameterPacket> mOutputPackets;
};

// Calls a test processor received, shared by every processor of a factory.
struct ProcessorJournal
{
    std::vector<std::string> mCalls;
    std::vector<std::pair<std::uint32_t, float>> mSetValues;
    std::vector<std::uint32_t> mBlockSizes;
    std::vector<std::uint32_t> mDataIds;
    std::vector<float> mFirstInputs;
    std::set<std::thread::id> mThreads;
    unsigned mLastCsr = 0;
    int mEnterCache = 0;
    int mLeaveCache = 0;
    int mDestroyed = 0;
    void Clear() { *this = ProcessorJournal{}; }
    std::size_t Count(const std::string& call) const;
};

// A processor of interface version 3 to 7 (its record says which).
class TestProcessor : public Processor::IProcessor_V7
{
public:
    TestProcessor(TestProcessorConfig config, ProcessorJournal& journal);
    ~TestProcessor() override;

    bool SetUpProcessing(const float* setup) noexcept override;
    bool GetParameterValue(std::uint32_t index, float* value) noexcept override;
    bool SetParameterValue(std::uint32_t index, float value) noexcept override;
    bool GetParameterData(std::uint32_t index, void* buffer, std::uint32_t* size) noexcept override;
    bool SetParameterData(std::uint32_t index, const void* data, std::uint32_t* size) noexcept override;
    bool GetParameterInfo(std::uint32_t index, Processor::ParameterInfo* info) noexcept override;
    bool GetParameterInfoAndId(std::uint32_t index, std::uint32_t* id, Processor::ParameterInfo* info) noexcept override;
    std::uint32_t GetParameterCount() noexcept override;
    bool OnInitialize() noexcept override;
    bool OnTerminate() noexcept override;
    bool BeginParameterChanges() noexcept override;
    bool EndParameterChanges() noexcept override;
    bool ProcessEvent(const VelbrinMIDIPacket* event) noexcept override;
    bool GetOutputParameterPackets(ParameterPacket** packets, std::uint32_t* count) noexcept override;
    bool GetOutputEvents(VelbrinMIDIPacket** events, std::uint32_t* count) noexcept override;
    std::uint32_t GetBufferSize(float sampleRate) noexcept override;
    bool Process(VelbrinProcessData* data) noexcept override;
    bool ProcessV3(VelbrinProcessData* data) noexcept override;
    bool ProcessV4(VelbrinProcessData* data) noexcept override;
    bool ProcessV6(VelbrinProcessData* data) noexcept override;
    void OnEnterCache() noexcept override;
    void OnLeaveCache() noexcept override;
    bool QuerySkippedBlock() noexcept override;
    void RunSkippedBlock() noexcept override;

    std::map<std::uint32_t, float> mValues;
    std::map<std::uint32_t, std::vector<std::uint8_t>> mData;

private:
    void Record(const char* call) noexcept;
    void Block(const char* call, VelbrinProcessData* data) noexcept;

    TestProcessorConfig mConfig;
    ProcessorJournal& mJournal;
    std::vector<ParameterPacket> mOutputs;
};

// A processor of interface version 1 (Base IProcessor) or 2 (Base
// IProcessor_V2, processed once per host block) with two parameters.
template <class Base>
class MinimalProcessor : public Base
{
public:
    explicit MinimalProcessor(ProcessorJournal& journal) : mJournal(journal)
    {
        this->mInfo.mParameterNumber = 2;
        this->mInfo.mVersion = kVersion;
    }
    Processor::Info* GetInfo() noexcept override { return &this->mInfo; }
    bool Process(VelbrinProcessData* data) noexcept override
    {
        mJournal.mCalls.emplace_back("Process");
        mJournal.mBlockSizes.push_back(data != nullptr ? data->mSampleCount : 0);
        return true;
    }
    bool SetUpProcessing(const float*) noexcept override { return true; }
    bool Initialize(Processor::IProcessorHandler* handler, void*, std::uint32_t) noexcept override
    {
        this->mHandler = handler;
        return true;
    }
    bool Terminate() noexcept override { return true; }
    bool GetParameterValue(std::uint32_t, float* value) noexcept override
    {
        *value = 0.0f;
        return true;
    }
    bool SetParameterValue(std::uint32_t, float) noexcept override { return true; }
    bool GetParameterInfo(std::uint32_t index, Processor::ParameterInfo* info) noexcept override
    {
        std::snprintf(info->mName, Processor::kProcessorTextSize, "V%uParam%u", kVersion, index);
        return index < 2;
    }

protected:
    static constexpr std::uint32_t kVersion = std::is_same_v<Base, Processor::IProcessor> ? 1 : 2;
    ProcessorJournal& mJournal;
};

using TestProcessorV1 = MinimalProcessor<Processor::IProcessor>;

class TestProcessorV2 : public MinimalProcessor<Processor::IProcessor_V2>
{
public:
    using MinimalProcessor::MinimalProcessor;
    std::uint32_t GetParameterCount() noexcept override { return 2; }
    bool BeginParameterChanges() noexcept override
    {
        mJournal.mCalls.emplace_back("Begin");
        return true;
    }
};

// A factory whose processors a function makes.
class TestFactory : public Processor::IProcessorFactory
{
public:
    explicit TestFactory(std::function<Processor::IProcessor*()> create, const std::string& name = "TestEngine");
    Processor::IProcessor* CreateProcessor() noexcept override { return mCreate(); }

private:
    std::function<Processor::IProcessor*()> mCreate;
};

// A factory of TestProcessor with one configuration and one journal.
class ConfiguredFactory : public TestFactory
{
public:
    explicit ConfiguredFactory(TestProcessorConfig config = {}, const std::string& name = "TestEngine");
    TestProcessorConfig mConfig;
    ProcessorJournal mJournal;
};

// ---------------------------------------------------------------------------
// Descriptors and the controller's role

// An instrument's descriptors, kept in order; pointers stay valid.
class TestDescriptors : public IInstrumentDescriptors
{
public:
    std::uint32_t AddHost(ProcessingParamDescriptor descriptor);
    std::uint32_t AddInternal(ProcessingParamDescriptor descriptor);
    // Makes the send and read-back lists of every descriptor (layer 0 and 1).
    void BuildLists();
    ProcessingParamDescriptor& At(std::uint32_t descriptorIndex);

    std::uint32_t GetHostCount() const override { return static_cast<std::uint32_t>(mHost.size()); }
    std::uint32_t GetInternalCount() const override { return static_cast<std::uint32_t>(mInternal.size()); }
    const ProcessingParamDescriptor* GetDescriptor(std::uint32_t descriptorIndex) const override;
    std::optional<std::uint32_t> FindDescriptorIndex(std::string_view name) const override;
    bool SetDescriptorPlugInsBinding(std::uint32_t descriptorIndex, std::optional<std::uint32_t> preProcessorId,
                                     std::uint32_t engineId) override;
    bool SetShouldBeSentToEngine(std::uint32_t descriptorIndex) override;
    std::int32_t GetFirstMIDICCHelperIndex() const override { return mFirstHelper; }
    std::optional<std::uint32_t> FindMidiBinding(std::uint32_t bindingKey) const override;
    bool EngineIndexToParamId(std::uint32_t slot, std::uint32_t engineIndex, std::uint32_t& paramId) const override;
    const std::vector<Entry>& GetSendList(std::uint32_t layer, SendList list) const override;
    const std::vector<Entry>& GetReadBackList() const override { return mReadBack; }

    std::int32_t mFirstHelper = -1;
    std::map<std::uint32_t, std::uint32_t> mMidiBindings;
    std::vector<Entry> mReadBack;
    std::array<std::array<std::vector<Entry>, 3>, 2> mSendLists;
    int mBindingCalls = 0;

private:
    std::deque<ProcessingParamDescriptor> mHost;
    std::deque<ProcessingParamDescriptor> mInternal;
};

// Records what the output manager's audio side receives.
class TestOutputMidiQueues : public IOutputMidiQueues
{
public:
    TestOutputMidiQueues();
    bool IsEnabled() const override { return mEnabled; }
    std::int32_t GetMode() const override { return mMode; }
    bool AddParameterPacketOnAudioMidiOutputQueue(const MidiOutputPacket& packet) override;
    bool AddMidiNoteOnAudioMidiOutputQueue(std::uint8_t note, std::uint8_t velocity, bool on, std::uint32_t lane,
                                           std::uint8_t channel) override;
    bool SendAllNotesOffOnAudioMidiOutputQueue(std::uint32_t part) override;
    bool AreAudioQueuesEmpty() const override { return mPackets.empty() && mNotes.empty(); }
    void RaiseDataReady() override { ++mDataReady; }
    void WakeSendThread() override { ++mWakes; }

    bool mEnabled = true;
    std::int32_t mMode = 2;
    std::vector<MidiOutputPacket> mPackets;
    std::vector<std::array<int, 5>> mNotes;
    std::vector<std::uint32_t> mAllNotesOff;
    int mDataReady = 0;
    int mWakes = 0;
};

// MIDI assignments: one table of (controller, channel) to an assignment.
class TestMidiAssignments : public IMidiAssignmentSource
{
public:
    CCAssignment GetCCAssignment(std::uint32_t controller, std::uint32_t channel) override;
    bool ApplyTakeOver(std::uint32_t controller, std::uint32_t channel, std::int32_t mode, float incoming,
                       float& current) override;
    bool IsTransportRunning() const override { return mTransportRunning; }
    void SetTransportRunning(bool running) override { mTransportRunning = running; }
    void ResetTakeOverTables() override { ++mResets; }

    std::map<std::pair<std::uint32_t, std::uint32_t>, CCAssignment> mAssignments;
    bool mTransportRunning = false;
    bool mRefuseTakeOver = false;
    int mResets = 0;
};

// The controller's role: values, descriptors and the collaborators.
class TestController : public IProcessingController
{
public:
    std::optional<float> GetParamFloatValue(std::uint32_t paramId) override;
    bool GetParamDataValue(std::uint32_t paramId, const void*& data, std::uint32_t& size) override;
    IInstrumentDescriptors* FindInstrumentDescriptors(std::uint32_t instrumentKey) override;
    std::uint32_t GetSlotInstrumentKey(std::uint32_t slot) override { return slot < 3 ? mSlotKeys[slot] : 0; }
    std::string GetInstrumentName(std::uint32_t instrumentKey) override { return "key" + std::to_string(instrumentKey); }
    std::optional<std::uint32_t> GetReservedParamId(std::uint32_t slot, std::string_view reservedName) override;
    std::optional<std::uint32_t> GetReservedControllerParamId(std::uint32_t lane, std::uint32_t controller) override;
    bool WantsFullReadBack(std::uint32_t slot) override { return slot < 3 && mFullReadBack[slot]; }
    std::int32_t GetPresetLoadingParamId(std::uint32_t slot) override { return slot < 3 ? mPresetLoadingIds[slot] : -1; }
    bool IsProcessingActive() override { return mProcessingActive; }
    std::int32_t GetInstanceState() override { return mInstanceState; }
    void SetParamValueFromEngine(std::int32_t changeSource, std::uint32_t paramId, float value) override;
    void SetParamDataFromEngine(std::int32_t changeSource, std::uint32_t paramId, const void* data,
                                std::uint64_t size) override;
    void UpdateParamsFromEngineValues() override { ++mEngineUpdates; }
    IMidiAssignmentSource* GetMidiAssignments() override { return mMidiAssignments; }
    IParamMappingSource* GetParamMapping() override { return mMapping; }
    IOutputMidiQueues* GetOutputMidiQueues() override { return mOutput; }

    std::map<std::uint32_t, TestDescriptors*> mDescriptors;
    std::array<std::uint32_t, 3> mSlotKeys{48, 0, 0};
    std::map<std::uint32_t, float> mValues;
    std::map<std::uint32_t, std::vector<std::uint8_t>> mDataValues;
    std::map<std::pair<std::uint32_t, std::string>, std::uint32_t> mReserved;
    std::map<std::pair<std::uint32_t, std::uint32_t>, std::uint32_t> mReservedControllers;
    std::array<bool, 3> mFullReadBack{};
    std::array<std::int32_t, 3> mPresetLoadingIds{-1, -1, -1};
    bool mProcessingActive = true;
    std::int32_t mInstanceState = 1;
    IMidiAssignmentSource* mMidiAssignments = nullptr;
    IParamMappingSource* mMapping = nullptr;
    IOutputMidiQueues* mOutput = nullptr;
    std::vector<std::tuple<std::int32_t, std::uint32_t, float>> mEngineValues;
    std::vector<std::tuple<std::int32_t, std::uint32_t, std::vector<std::uint8_t>>> mEngineData;
    std::function<void()> mOnEngineData;
    int mEngineUpdates = 0;
};

// A slot's parameter values for binding and preset application.
class TestSlotSource : public ISlotParameterSource
{
public:
    TestSlotSource(std::uint32_t key, std::uint32_t slot) : mKey(key), mSlot(slot) {}
    std::uint32_t GetInstrumentKey() const override { return mKey; }
    std::uint32_t GetSlotIndex() const override { return mSlot; }
    float GetFloatValue(std::uint32_t descriptorIndex) const override;
    bool GetDataValue(std::uint32_t descriptorIndex, const void*& data, std::uint32_t& size) const override;
    bool IsChanged(std::uint32_t descriptorIndex) const override { return mChanged.count(descriptorIndex) != 0; }

    std::uint32_t mKey;
    std::uint32_t mSlot;
    std::map<std::uint32_t, float> mFloats;
    std::map<std::uint32_t, std::vector<std::uint8_t>> mData;
    std::set<std::uint32_t> mChanged;
};

// A float descriptor bound by processor name.
ProcessingParamDescriptor FloatDescriptor(const std::string& name, const std::string& processorName,
                                          std::int32_t processorId = -1);

// ---------------------------------------------------------------------------
// Host side

// One host block: stereo output (and optional input buses), parameter changes,
// input and output events and a transport context.
class HostBlock
{
public:
    explicit HostBlock(std::int32_t samples, std::int32_t inputBuses = 0, std::int32_t inputChannels = 2);
    Steinberg::Vst::ProcessData& Data() { return mData; }
    float* Output(int channel) { return mOutputChannels[static_cast<std::size_t>(channel)].data(); }
    float* Input(int bus, int channel) { return mInputChannels[static_cast<std::size_t>(bus * 2 + channel)].data(); }
    void AddParameter(std::uint32_t id, std::int32_t offset, double value);
    void AddNoteOn(std::int32_t offset, std::int16_t pitch, float velocity, std::int16_t channel = 0);
    void AddNoteOff(std::int32_t offset, std::int16_t pitch, std::int16_t channel = 0);
    void SetPlaying(bool playing, double tempo = 120.0, double quarters = 0.0);
    void Clear();

    QvHost::HostParameterChanges mChanges{4096, 64};
    QvHost::HostEventList mInputEvents{2048};
    QvHost::HostEventList mOutputEvents{2048};
    Steinberg::Vst::ProcessContext mContext{};

private:
    std::vector<std::vector<float>> mOutputChannels;
    std::vector<float*> mOutputPointers;
    std::vector<std::vector<float>> mInputChannels;
    std::vector<float*> mInputPointers;
    std::vector<Steinberg::Vst::AudioBusBuffers> mInputBuses;
    Steinberg::Vst::AudioBusBuffers mOutputBus{};
    Steinberg::Vst::ProcessData mData{};
};

// ---------------------------------------------------------------------------
// A whole processing rig

// The controller driver, one instrument (key 48) of float descriptors bound to
// a journaled processor's parameters P0 … Pn-1, a processor manager with that
// processor in slot 0, and a processing-data manager set up with both.
class ProcessingRig
{
public:
    explicit ProcessingRig(std::uint32_t parameters = 8, std::size_t processors = 1, TestProcessorConfig config = {});
    ~ProcessingRig();
    // Adds a host-visible descriptor bound to processor parameter P<processorId>.
    std::uint32_t AddBound(const std::string& name, std::uint32_t processorId);
    // Puts the processor into slot 0 (and the other slots given) and binds it.
    void Start(std::initializer_list<std::uint32_t> slots = {0});
    TestProcessor& Processor(std::uint32_t slot = 0);

    TestController mController;
    TestDescriptors mTable;
    ProcessorDescriptors* mList = nullptr;
    std::unique_ptr<PlugInsManager> mManager;
    std::unique_ptr<ProcessDataManager> mData;
    ConfiguredFactory* mFactory = nullptr;
    TestOutputMidiQueues mOutput;
    TestMidiAssignments mAssignments;

private:
    std::unique_ptr<ProcessorDescriptors> mOwnedList;
};

// ---------------------------------------------------------------------------
// Log capture

// Collects the log's messages (the text after the level column) of the given
// channels, at every level, for as long as it lives.
class LogCapture : public CLog::Output
{
public:
    explicit LogCapture(const std::vector<std::string>& channels);
    ~LogCapture() override;
    void Write(const std::string& line) override;
    std::vector<std::string> Messages();
    // True when a message contains the text.
    bool Contains(const std::string& text);
    // The level name ("notice", "error", …) of the first message containing the text.
    std::string LevelOf(const std::string& text);
    std::size_t CountContaining(const std::string& text);
    void Clear();

private:
    std::filesystem::path mFolder;
    std::mutex mMutex;
    std::vector<std::string> mLines;
};

// A temporary folder, removed with what it holds.
class TempFolder
{
public:
    TempFolder();
    ~TempFolder();
    const std::filesystem::path& Path() const { return mPath; }

private:
    std::filesystem::path mPath;
};

} // namespace Velbrin::WrapperLib::Testing
