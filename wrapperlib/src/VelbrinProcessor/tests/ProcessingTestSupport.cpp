#include "ProcessingTestSupport.h"

#include "wrapperlib/src/VelbrinProcessor/PlugInsManager.h"
#include "wrapperlib/src/VelbrinProcessor/ProcessDataManager.h"
#include "wrapperlib/src/VelbrinProcessor/ProcessorDescriptors.h"
#include "wrapperlib/src/VelbrinProcessor/ScopedFlushDenormals.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <random>

namespace Velbrin::WrapperLib::Testing
{

using Processor::ParameterInfo;

std::size_t ProcessorJournal::Count(const std::string& call) const
{
    return static_cast<std::size_t>(std::count(mCalls.begin(), mCalls.end(), call));
}

// ---------------------------------------------------------------------------
// TestProcessor

TestProcessor::TestProcessor(TestProcessorConfig config, ProcessorJournal& journal)
    : mConfig(std::move(config)), mJournal(journal)
{
    Processor::Info_V5& info = *mInfoV5;
    info.mVersion = mConfig.mVersion;
    info.mBufferSize = mConfig.mBufferSize;
    info.mOutputChannelCount = mConfig.mOutputs;
    info.mInputChannelCount = mConfig.mInputs;
    info.mAuxBufferCount = mConfig.mFeedbacks;
    info.mAuxCount2 = mConfig.mExtraInputs;
    info.mAuxFlag = mConfig.mAuxFlag;
    info.mParameterNumber = static_cast<std::uint32_t>(mConfig.mNames.size());
}

TestProcessor::~TestProcessor()
{
    ++mJournal.mDestroyed;
}

void TestProcessor::Record(const char* call) noexcept
{
    mJournal.mCalls.emplace_back(call);
}

void TestProcessor::Block(const char* call, VelbrinProcessData* data) noexcept
{
    Record(call);
    mJournal.mBlockSizes.push_back(data != nullptr ? data->mSampleCount : 0);
    mJournal.mLastCsr = ScopedFlushDenormals::CurrentMode();
    mJournal.mThreads.insert(std::this_thread::get_id());
    if (data != nullptr && data->mInputChannelCount > 0 && data->mInputs != nullptr && data->mInputs[0] != nullptr)
        mJournal.mFirstInputs.push_back(data->mInputs[0][0]);
    mOutputs = mConfig.mOutputPackets;
}

bool TestProcessor::SetUpProcessing(const float*) noexcept
{
    Record("SetUpProcessing");
    return true;
}

bool TestProcessor::GetParameterValue(std::uint32_t index, float* value) noexcept
{
    if (index >= mConfig.mNames.size() + 1000)
        return false;
    const auto found = mValues.find(index);
    *value = found != mValues.end() ? found->second : 0.0f;
    return true;
}

bool TestProcessor::SetParameterValue(std::uint32_t index, float value) noexcept
{
    mValues[index] = value;
    mJournal.mSetValues.emplace_back(index, value);
    return index < mConfig.mNames.size() + 1000;
}

bool TestProcessor::GetParameterData(std::uint32_t index, void* buffer, std::uint32_t* size) noexcept
{
    const auto found = mData.find(index);
    if (found == mData.end() || size == nullptr || *size < found->second.size())
        return false;
    std::memcpy(buffer, found->second.data(), found->second.size());
    *size = static_cast<std::uint32_t>(found->second.size());
    return true;
}

bool TestProcessor::SetParameterData(std::uint32_t index, const void* data, std::uint32_t* size) noexcept
{
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    mData[index].assign(bytes, bytes + (size != nullptr ? *size : 0));
    mJournal.mDataIds.push_back(index);
    return true;
}

bool TestProcessor::GetParameterInfo(std::uint32_t index, ParameterInfo* info) noexcept
{
    if (index >= mConfig.mNames.size())
        return false;
    std::strncpy(info->mName, mConfig.mNames[index].c_str(), Processor::kProcessorTextSize - 1);
    if (index < mConfig.mValueCounts.size())
        info->mValueCount = mConfig.mValueCounts[index];
    return true;
}

bool TestProcessor::GetParameterInfoAndId(std::uint32_t index, std::uint32_t* id, ParameterInfo* info) noexcept
{
    if (!GetParameterInfo(index, info))
        return false;
    *id = index < mConfig.mIds.size() ? mConfig.mIds[index] : index;
    return true;
}

std::uint32_t TestProcessor::GetParameterCount() noexcept
{
    return static_cast<std::uint32_t>(mConfig.mNames.size());
}

bool TestProcessor::OnInitialize() noexcept
{
    Record("Initialize");
    mInfoV5->mVersion = mConfig.mVersion;
    mInfoV5->mBufferSize = mConfig.mBufferSize;
    return mConfig.mInitializeResult;
}

bool TestProcessor::OnTerminate() noexcept
{
    Record("Terminate");
    return mConfig.mTerminateResult;
}

bool TestProcessor::BeginParameterChanges() noexcept
{
    Record("Begin");
    return true;
}

bool TestProcessor::EndParameterChanges() noexcept
{
    Record("End");
    return true;
}

bool TestProcessor::ProcessEvent(const VelbrinMIDIPacket* event) noexcept
{
    Record("Event");
    mJournal.mSetValues.emplace_back(0xEEEE0000u | event->mData1, static_cast<float>(event->mSampleOffset));
    return true;
}

bool TestProcessor::GetOutputParameterPackets(ParameterPacket** packets, std::uint32_t* count) noexcept
{
    *packets = mOutputs.empty() ? nullptr : mOutputs.data();
    *count = static_cast<std::uint32_t>(mOutputs.size());
    return true;
}

bool TestProcessor::GetOutputEvents(VelbrinMIDIPacket** events, std::uint32_t* count) noexcept
{
    Record("GetOutputEvents");
    return NoOutput(events, count);
}

std::uint32_t TestProcessor::GetBufferSize(float) noexcept
{
    return mConfig.mBufferSizeAnswer;
}

bool TestProcessor::Process(VelbrinProcessData* data) noexcept
{
    Block("Process", data);
    return true;
}

bool TestProcessor::ProcessV3(VelbrinProcessData* data) noexcept
{
    Block("ProcessV3", data);
    return true;
}

bool TestProcessor::ProcessV4(VelbrinProcessData* data) noexcept
{
    Block("ProcessV4", data);
    return true;
}

bool TestProcessor::ProcessV6(VelbrinProcessData* data) noexcept
{
    Block("ProcessV6", data);
    for (std::uint32_t c = 0; c < data->mOutputChannelCount; ++c)
        for (std::uint32_t i = 0; i < data->mSampleCount; ++i)
            data->mOutputs[c][i] = 1.0f;
    return true;
}

void TestProcessor::OnEnterCache() noexcept
{
    ++mJournal.mEnterCache;
}

void TestProcessor::OnLeaveCache() noexcept
{
    ++mJournal.mLeaveCache;
}

bool TestProcessor::QuerySkippedBlock() noexcept
{
    return mConfig.mQueryFlag;
}

void TestProcessor::RunSkippedBlock() noexcept
{
    Record("Acknowledge");
}

TestFactory::TestFactory(std::function<Processor::IProcessor*()> create, const std::string& name)
    : mCreate(std::move(create))
{
    std::strncpy(mNameText, name.c_str(), Processor::kProcessorTextSize - 1);
    std::strncpy(mVersionText, "1.0", Processor::kProcessorTextSize - 1);
    std::strncpy(mVendorText, "Velbrin", Processor::kProcessorTextSize - 1);
}

ConfiguredFactory::ConfiguredFactory(TestProcessorConfig config, const std::string& name)
    : TestFactory([this] { return new TestProcessor(mConfig, mJournal); }, name), mConfig(std::move(config))
{
}

// ---------------------------------------------------------------------------
// Descriptors

std::uint32_t TestDescriptors::AddHost(ProcessingParamDescriptor descriptor)
{
    mHost.push_back(std::move(descriptor));
    return static_cast<std::uint32_t>(mHost.size() - 1);
}

std::uint32_t TestDescriptors::AddInternal(ProcessingParamDescriptor descriptor)
{
    mInternal.push_back(std::move(descriptor));
    return kInternalParamBit | static_cast<std::uint32_t>(mInternal.size() - 1);
}

void TestDescriptors::BuildLists()
{
    for (auto& layer : mSendLists)
        for (auto& list : layer)
            list.clear();
    mReadBack.clear();
    auto add = [this](std::uint32_t index, const ProcessingParamDescriptor& descriptor, bool internal) {
        const Entry entry{index, &descriptor};
        const std::size_t kind = descriptor.mIsData ? 1 : internal ? 0 : 2;
        for (auto& layer : mSendLists)
            layer[kind].push_back(entry);
        mReadBack.push_back(entry);
    };
    for (std::size_t i = 0; i < mInternal.size(); ++i)
        add(kInternalParamBit | static_cast<std::uint32_t>(i), mInternal[i], true);
    for (std::size_t i = 0; i < mHost.size(); ++i)
        add(static_cast<std::uint32_t>(i), mHost[i], false);
}

ProcessingParamDescriptor& TestDescriptors::At(std::uint32_t descriptorIndex)
{
    return const_cast<ProcessingParamDescriptor&>(*GetDescriptor(descriptorIndex));
}

const ProcessingParamDescriptor* TestDescriptors::GetDescriptor(std::uint32_t descriptorIndex) const
{
    const std::uint32_t position = descriptorIndex & ~kInternalParamBit;
    const auto& list = (descriptorIndex & kInternalParamBit) != 0 ? mInternal : mHost;
    return position < list.size() ? &list[position] : nullptr;
}

std::optional<std::uint32_t> TestDescriptors::FindDescriptorIndex(std::string_view name) const
{
    for (std::size_t i = 0; i < mHost.size(); ++i)
        if (mHost[i].mName == name)
            return static_cast<std::uint32_t>(i);
    for (std::size_t i = 0; i < mInternal.size(); ++i)
        if (mInternal[i].mName == name)
            return kInternalParamBit | static_cast<std::uint32_t>(i);
    return std::nullopt;
}

bool TestDescriptors::SetDescriptorPlugInsBinding(std::uint32_t descriptorIndex,
                                                  std::optional<std::uint32_t> preProcessorId, std::uint32_t engineId)
{
    ++mBindingCalls;
    if (GetDescriptor(descriptorIndex) == nullptr)
        return false;
    ProcessingParamDescriptor& descriptor = At(descriptorIndex);
    descriptor.mProcessorParamId = static_cast<std::int32_t>(engineId);
    descriptor.mPreProcessorParamId = preProcessorId;
    return true;
}

bool TestDescriptors::SetShouldBeSentToEngine(std::uint32_t descriptorIndex)
{
    if (GetDescriptor(descriptorIndex) == nullptr)
        return false;
    At(descriptorIndex).mRouting = EngineRouting::NotSent;
    return true;
}

std::optional<std::uint32_t> TestDescriptors::FindMidiBinding(std::uint32_t bindingKey) const
{
    const auto found = mMidiBindings.find(bindingKey);
    if (found == mMidiBindings.end())
        return std::nullopt;
    return found->second;
}

bool TestDescriptors::EngineIndexToParamId(std::uint32_t slot, std::uint32_t engineIndex,
                                           std::uint32_t& paramId) const
{
    for (std::size_t i = 0; i < mHost.size(); ++i)
        if (mHost[i].mProcessorParamId == static_cast<std::int32_t>(engineIndex))
        {
            paramId = MakeSlotParamId(slot, static_cast<std::uint32_t>(i));
            return true;
        }
    for (std::size_t i = 0; i < mInternal.size(); ++i)
        if (mInternal[i].mProcessorParamId == static_cast<std::int32_t>(engineIndex))
        {
            paramId = MakeSlotParamId(slot, kInternalParamBit | static_cast<std::uint32_t>(i));
            return true;
        }
    return false;
}

const std::vector<IInstrumentDescriptors::Entry>& TestDescriptors::GetSendList(std::uint32_t layer,
                                                                               SendList list) const
{
    return mSendLists[layer == 0 ? 0 : 1][static_cast<std::size_t>(list)];
}

ProcessingParamDescriptor FloatDescriptor(const std::string& name, const std::string& processorName,
                                          std::int32_t processorId)
{
    ProcessingParamDescriptor descriptor;
    descriptor.mName = name;
    descriptor.mProcessorParamName = processorName;
    descriptor.mProcessorParamId = processorId;
    return descriptor;
}

// ---------------------------------------------------------------------------
// Collaborators

TestOutputMidiQueues::TestOutputMidiQueues()
{
    mPackets.reserve(4096);
    mNotes.reserve(4096);
}

bool TestOutputMidiQueues::AddParameterPacketOnAudioMidiOutputQueue(const MidiOutputPacket& packet)
{
    mPackets.push_back(packet);
    return true;
}

bool TestOutputMidiQueues::AddMidiNoteOnAudioMidiOutputQueue(std::uint8_t note, std::uint8_t velocity, bool on,
                                                             std::uint32_t lane, std::uint8_t channel)
{
    mNotes.push_back({note, velocity, on ? 1 : 0, static_cast<int>(lane), channel});
    return true;
}

bool TestOutputMidiQueues::SendAllNotesOffOnAudioMidiOutputQueue(std::uint32_t part)
{
    mAllNotesOff.push_back(part);
    return true;
}

IMidiAssignmentSource::CCAssignment TestMidiAssignments::GetCCAssignment(std::uint32_t controller,
                                                                         std::uint32_t channel)
{
    const auto found = mAssignments.find({controller, channel});
    return found != mAssignments.end() ? found->second : CCAssignment{};
}

bool TestMidiAssignments::ApplyTakeOver(std::uint32_t, std::uint32_t, std::int32_t, float incoming, float& current)
{
    if (mRefuseTakeOver)
        return false;
    current = incoming;
    return true;
}

std::optional<float> TestController::GetParamFloatValue(std::uint32_t paramId)
{
    const auto found = mValues.find(paramId);
    if (found != mValues.end())
        return found->second;
    if (IInstrumentDescriptors* table = FindInstrumentDescriptors(GetSlotInstrumentKey(GetSlotOfParamId(paramId))))
        if (const ProcessingParamDescriptor* descriptor = table->GetDescriptor(GetInstrumentLocalId(paramId)))
            if (!descriptor->mIsData)
                return descriptor->mDefaultValue;
    return std::nullopt;
}

bool TestController::GetParamDataValue(std::uint32_t paramId, const void*& data, std::uint32_t& size)
{
    const auto found = mDataValues.find(paramId);
    if (found == mDataValues.end())
        return false;
    data = found->second.data();
    size = static_cast<std::uint32_t>(found->second.size());
    return true;
}

IInstrumentDescriptors* TestController::FindInstrumentDescriptors(std::uint32_t instrumentKey)
{
    const auto found = mDescriptors.find(instrumentKey);
    return found != mDescriptors.end() ? found->second : nullptr;
}

std::optional<std::uint32_t> TestController::GetReservedParamId(std::uint32_t slot, std::string_view reservedName)
{
    for (const auto& [key, id] : mReserved)
        if (key.first == slot && key.second == reservedName)
            return id;
    return std::nullopt;
}

std::optional<std::uint32_t> TestController::GetReservedControllerParamId(std::uint32_t lane, std::uint32_t controller)
{
    const auto found = mReservedControllers.find({lane, controller});
    if (found == mReservedControllers.end())
        return std::nullopt;
    return found->second;
}

void TestController::SetParamValueFromEngine(std::int32_t changeSource, std::uint32_t paramId, float value)
{
    mEngineValues.emplace_back(changeSource, paramId, value);
}

void TestController::SetParamDataFromEngine(std::int32_t changeSource, std::uint32_t paramId, const void* data,
                                            std::uint64_t size)
{
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    mEngineData.emplace_back(changeSource, paramId, std::vector<std::uint8_t>(bytes, bytes + size));
    if (mOnEngineData)
        mOnEngineData();
}

float TestSlotSource::GetFloatValue(std::uint32_t descriptorIndex) const
{
    const auto found = mFloats.find(descriptorIndex);
    return found != mFloats.end() ? found->second : 0.0f;
}

bool TestSlotSource::GetDataValue(std::uint32_t descriptorIndex, const void*& data, std::uint32_t& size) const
{
    const auto found = mData.find(descriptorIndex);
    if (found == mData.end())
        return false;
    data = found->second.data();
    size = static_cast<std::uint32_t>(found->second.size());
    return true;
}

// ---------------------------------------------------------------------------
// Host block

HostBlock::HostBlock(std::int32_t samples, std::int32_t inputBuses, std::int32_t inputChannels)
{
    const auto count = static_cast<std::size_t>(std::max(samples, 1));
    mOutputChannels.assign(2, std::vector<float>(count, 0.0f));
    mOutputPointers = {mOutputChannels[0].data(), mOutputChannels[1].data()};
    mOutputBus.numChannels = 2;
    mOutputBus.channelBuffers32 = mOutputPointers.data();
    mInputChannels.assign(static_cast<std::size_t>(inputBuses) * 2, std::vector<float>(count, 0.0f));
    for (auto& channel : mInputChannels)
        mInputPointers.push_back(channel.data());
    for (std::int32_t bus = 0; bus < inputBuses; ++bus)
    {
        Steinberg::Vst::AudioBusBuffers buffers{};
        buffers.numChannels = inputChannels;
        buffers.channelBuffers32 = mInputPointers.data() + bus * 2;
        mInputBuses.push_back(buffers);
    }
    mContext.sampleRate = 44100.0;
    mContext.tempo = 120.0;
    mData.processMode = Steinberg::Vst::kRealtime;
    mData.symbolicSampleSize = Steinberg::Vst::kSample32;
    mData.numSamples = samples;
    mData.numInputs = inputBuses;
    mData.inputs = mInputBuses.empty() ? nullptr : mInputBuses.data();
    mData.numOutputs = 1;
    mData.outputs = &mOutputBus;
    mData.inputParameterChanges = &mChanges;
    mData.inputEvents = &mInputEvents;
    mData.outputEvents = &mOutputEvents;
    mData.processContext = &mContext;
}

void HostBlock::AddParameter(std::uint32_t id, std::int32_t offset, double value)
{
    Steinberg::int32 index = 0;
    if (Steinberg::Vst::IParamValueQueue* queue = mChanges.addParameterData(id, index))
        queue->addPoint(offset, value, index);
}

void HostBlock::AddNoteOn(std::int32_t offset, std::int16_t pitch, float velocity, std::int16_t channel)
{
    Steinberg::Vst::Event event{};
    event.type = Steinberg::Vst::Event::kNoteOnEvent;
    event.sampleOffset = offset;
    event.noteOn.channel = channel;
    event.noteOn.pitch = pitch;
    event.noteOn.velocity = velocity;
    event.noteOn.noteId = -1;
    mInputEvents.addEvent(event);
}

void HostBlock::AddNoteOff(std::int32_t offset, std::int16_t pitch, std::int16_t channel)
{
    Steinberg::Vst::Event event{};
    event.type = Steinberg::Vst::Event::kNoteOffEvent;
    event.sampleOffset = offset;
    event.noteOff.channel = channel;
    event.noteOff.pitch = pitch;
    event.noteOff.noteId = -1;
    mInputEvents.addEvent(event);
}

void HostBlock::SetPlaying(bool playing, double tempo, double quarters)
{
    using Steinberg::Vst::ProcessContext;
    mContext.state = (playing ? ProcessContext::kPlaying : 0) | ProcessContext::kTempoValid |
                     ProcessContext::kProjectTimeMusicValid;
    mContext.tempo = tempo;
    mContext.projectTimeMusic = quarters;
}

void HostBlock::Clear()
{
    mChanges.Clear();
    mInputEvents.Clear();
    mOutputEvents.Clear();
    for (auto& channel : mOutputChannels)
        std::fill(channel.begin(), channel.end(), 0.0f);
}

// ---------------------------------------------------------------------------
// Rig

ProcessingRig::ProcessingRig(std::uint32_t parameters, std::size_t processors, TestProcessorConfig config)
    : mOwnedList(std::make_unique<ProcessorDescriptors>())
{
    mList = mOwnedList.get();
    for (std::size_t i = 0; i < processors; ++i)
        mList->AddDescriptor("/x/engine" + std::to_string(i) + ".dll", "Engine" + std::to_string(i), i == 0);
    mController.mDescriptors[48] = &mTable;
    mController.mOutput = &mOutput;
    mController.mMidiAssignments = &mAssignments;
    mManager = std::make_unique<PlugInsManager>(*mList);
    EXPECT_TRUE(mManager->Init(&mController));
    config.mNames.clear();
    for (std::uint32_t i = 0; i < parameters; ++i)
        config.mNames.push_back("P" + std::to_string(i));
    auto factory = std::make_unique<ConfiguredFactory>(config, "TestEngine");
    mFactory = factory.get();
    ProcessorFactories factories;
    factories.mProcessorFactory = std::move(factory);
    mManager->InstallFactories(0, std::move(factories));
    mData = std::make_unique<ProcessDataManager>();
}

ProcessingRig::~ProcessingRig()
{
    mData.reset();
    mManager.reset();
}

std::uint32_t ProcessingRig::AddBound(const std::string& name, std::uint32_t processorId)
{
    return mTable.AddHost(FloatDescriptor(name, "P" + std::to_string(processorId)));
}

void ProcessingRig::Start(std::initializer_list<std::uint32_t> slots)
{
    mTable.BuildLists();
    for (const std::uint32_t slot : slots)
    {
        mController.mSlotKeys[slot] = 48;
        SlotRecord& record = mManager->GetActiveSlot(slot);
        EXPECT_TRUE(mManager->PutProcessorInstanceInSlot(record, 0, 48));
        TestSlotSource source(48, slot);
        mManager->BindSlotParameters(record, source);
    }
    mData->SetUp(&mController, mManager.get());
    for (const std::uint32_t slot : slots)
        mData->OnSlotInstrumentChanged(slot);
    mFactory->mJournal.mSetValues.clear();
}

TestProcessor& ProcessingRig::Processor(std::uint32_t slot)
{
    return *static_cast<TestProcessor*>(mManager->GetHandler(slot)->GetProcessor());
}

// ---------------------------------------------------------------------------
// Log capture and files

TempFolder::TempFolder()
{
    std::random_device random;
    mPath = std::filesystem::temp_directory_path() / ("qv-processing-" + std::to_string(random()));
    std::filesystem::create_directories(mPath);
}

TempFolder::~TempFolder()
{
    std::error_code error;
    std::filesystem::remove_all(mPath, error);
}

LogCapture::LogCapture(const std::vector<std::string>& channels)
{
    CSingleton<CLog>::DestroyInstance();
    std::random_device random;
    mFolder = std::filesystem::temp_directory_path() / ("qv-log-" + std::to_string(random()));
    std::filesystem::create_directories(mFolder);
    const std::filesystem::path configuration = mFolder / "log.conf";
    {
        std::ofstream file(configuration);
        file << "LogInRelease 1\nLogOutputColors 0\n";
        for (const auto& channel : channels)
            file << channel << " debug\n";
    }
    CLog* log = CSingleton<CLog>::GetInstance();
    {
        std::lock_guard lock(log->GetConfigMutex());
        log->InitLog(configuration.string(), "", true);
    }
    log->SetOutput(this);
}

LogCapture::~LogCapture()
{
    CSingleton<CLog>::GetInstance()->SetOutput(nullptr);
    CSingleton<CLog>::DestroyInstance();
    std::error_code error;
    std::filesystem::remove_all(mFolder, error);
}

void LogCapture::Write(const std::string& line)
{
    std::lock_guard lock(mMutex);
    mLines.push_back(line);
}

std::vector<std::string> LogCapture::Messages()
{
    std::lock_guard lock(mMutex);
    std::vector<std::string> messages;
    for (const auto& line : mLines)
    {
        std::size_t at = 0;
        for (int bar = 0; bar < 5 && at != std::string::npos; ++bar)
        {
            at = line.find('|', at);
            if (at != std::string::npos)
                ++at;
        }
        std::string message = at == std::string::npos ? line : line.substr(std::min(at + 1, line.size()));
        while (!message.empty() && message.back() == '\n')
            message.pop_back();
        messages.push_back(message);
    }
    return messages;
}

bool LogCapture::Contains(const std::string& text)
{
    return CountContaining(text) > 0;
}

std::size_t LogCapture::CountContaining(const std::string& text)
{
    const auto messages = Messages();
    return static_cast<std::size_t>(std::count_if(messages.begin(), messages.end(), [&text](const std::string& m) {
        return m.find(text) != std::string::npos;
    }));
}

std::string LogCapture::LevelOf(const std::string& text)
{
    std::lock_guard lock(mMutex);
    for (const auto& line : mLines)
        if (line.find(text) != std::string::npos)
        {
            // "| ms | Ttid | channel | level | message"
            std::size_t at = 0;
            for (int bar = 0; bar < 4; ++bar)
                at = line.find('|', at) + 1;
            const std::size_t end = line.find('|', at);
            std::string level = line.substr(at, end - at);
            level.erase(0, level.find_first_not_of(' '));
            level.erase(level.find_last_not_of(' ') + 1);
            return level;
        }
    return {};
}

void LogCapture::Clear()
{
    std::lock_guard lock(mMutex);
    mLines.clear();
}

} // namespace Velbrin::WrapperLib::Testing
