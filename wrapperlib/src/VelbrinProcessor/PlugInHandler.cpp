#include "wrapperlib/src/VelbrinProcessor/PlugInHandler.h"

#include "basictools/CException.h"
#include "basictools/CLog.h"
#include "wrapperlib/src/VelbrinProcessor/ScopedFlushDenormals.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <fstream>
#include <string>

namespace Velbrin::WrapperLib
{

using Processor::Info;
using Processor::Info_V2;
using Processor::Info_V3;
using Processor::Info_V4;
using Processor::Info_V5;
using Processor::ParameterInfo;
using Processor::ParameterPacket;
using Processor::VelbrinProcessData;

namespace
{
void ZeroInformationRecord(Info_V5& info) noexcept
{
    info.mParameterNumber = 0;
    info.mOutputChannelCount = 0;
    info.mInputChannelCount = 0;
    info.mAuxBufferCount = 0;
    info.mBufferSize = 0;
    info.mVersion = 0;
    info.mAuxCount2 = 0;
    info.mAuxFlag = 0;
    info.mAuxCount3 = 0;
}

// What the sub-block callback of one run needs.
struct RunContext
{
    Processor::IProcessor* mProcessor;
    Processor::IProcessor_V2* mProcessorV2;
    Processor::IProcessor_V3* mProcessorV3;
    Processor::IProcessor_V4* mProcessorV4;
    Processor::IProcessor_V6* mProcessorV6;
    std::uint32_t mVersion;
    std::uint32_t mIdOffset;
};
} // namespace

PlugInHandler::PlugInHandler(std::string name, Processor::IProcessorFactory* factory) : mName(std::move(name))
{
    ZeroInformationRecord(mInfo);
    if (factory == nullptr)
        return;
    mProcessor.reset(factory->CreateProcessor());
    Processor::IProcessor* processor = mProcessor.get();
    mProcessorV2 = dynamic_cast<Processor::IProcessor_V2*>(processor);
    mProcessorV3 = dynamic_cast<Processor::IProcessor_V3*>(processor);
    mProcessorV4 = dynamic_cast<Processor::IProcessor_V4*>(processor);
    mProcessorV5 = dynamic_cast<Processor::IProcessor_V5*>(processor);
    mProcessorV6 = dynamic_cast<Processor::IProcessor_V6*>(processor);
    mProcessorV7 = dynamic_cast<Processor::IProcessor_V7*>(processor);
}

PlugInHandler::~PlugInHandler()
{
    if (mInitialised)
    {
        Terminate();
        VELBRIN_LOG("process", LogLevel::Info, "Dtor (call terminate) for plugins ", mName, "...");
    }
}

void PlugInHandler::Log(const char* text, std::int32_t type) noexcept
{
    try
    {
        const char* message = text != nullptr ? text : "";
        const int level = type == 1 ? LogLevel::Warning : type == 2 ? LogLevel::Error : LogLevel::Notice;
        VELBRIN_LOG("external", level, message);
    }
    catch (...)
    {
    }
}

void PlugInHandler::DumpData(const void* data, std::size_t size) noexcept
{
    try
    {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        char stamp[64] = {};
        asctime_r(&local, stamp);
        std::string fileName;
        for (const char* c = stamp; *c != '\0'; ++c)
            if (*c != ' ' && *c != '\n')
                fileName += *c;
        fileName += ".dumplog";
        VELBRIN_LOG("external", LogLevel::Notice, "Dump data in file ", fileName);
        std::ofstream file(fileName, std::ios::binary | std::ios::trunc);
        if (!file)
        {
            VELBRIN_LOG("external", LogLevel::Error, "File failed to open", fileName);
            return;
        }
        if (data != nullptr && size > 0)
            file.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    catch (...)
    {
    }
}

void PlugInHandler::Reset()
{
    mRebufferizer.Reset();
}

bool PlugInHandler::Initialize(bool forceV1Info)
{
    if (mProcessor == nullptr)
    {
        VELBRIN_LOG("process", LogLevel::Error, "Processor has not been initialized");
        return false;
    }
    return Init(0, forceV1Info);
}

bool PlugInHandler::Init(std::uint32_t idOffset, bool forceV1Info)
{
    if (mProcessor == nullptr)
        return false;
    mInitialised = false;
    if (!mProcessor->Initialize(this, &mRebufferizer, idOffset))
    {
        VELBRIN_LOG("process", LogLevel::Error, "Processor init failed");
        return false;
    }
    mIdOffset = idOffset;

    const Info* processorInfo = mProcessor->GetInfo();
    const std::uint32_t parameterNumber = processorInfo != nullptr ? processorInfo->mParameterNumber : 0;
    mIdToInfo.clear();
    mNameToId.clear();
    mIdToInfo.reserve(parameterNumber);
    mNameToId.reserve(parameterNumber);

    mAllContinuous = true;
    bool duplicateName = false;
    for (std::uint32_t i = 0; i < parameterNumber; ++i)
    {
        ParameterInfo info;
        info.mMinValue = 0.0f;
        info.mMaxValue = 1.0f;
        info.mValueCount = 0;
        info.mDefaultValue = 0.0f;
        info.mFlags = 1;
        info.mUserData = 0;
        std::uint32_t id = 0xFFFFFFFFu;
        if (!mProcessor->GetParameterInfoAndId(i, &id, &info))
        {
            VELBRIN_LOG("process", LogLevel::Error, "ERROR : Processor Parameters info can not be accessed for idx ", i);
            return false;
        }
        if (info.mValueCount != 0)
            mAllContinuous = false;
        info.mName[Processor::kProcessorTextSize - 1] = '\0';
        const std::string name(info.mName);
        const std::uint32_t key = idOffset + id;
        if (!mNameToId.insert_or_assign(name, key).second)
        {
            VELBRIN_LOG("process", LogLevel::Error, "Duplicate param name: ", name, ", idx: ", i, ", paramId:", key);
            duplicateName = true;
        }
        if (!mIdToInfo.insert_or_assign(key, info).second)
            VELBRIN_LOG("process", LogLevel::Error, "Duplicate param id: ", key, " for param: ", name, ", idx: ", i);
    }
    if (duplicateName)
        throw CException("[PluginHandler] Duplicate param name found in processor during initialisation",
                         "Velbrin::WrapperLib::PlugInHandler::Init", __LINE__);
    if (parameterNumber == 0)
        VELBRIN_LOG("process", LogLevel::Error, "assert fail  => ", "inProcessor.GetInfo().mParameterNumber != 0",
                "\nat file : ", "PlugInHandler.cpp", " +", __LINE__, "\n",
                "ERROR : inProcessor.GetInfo().mParameterNumber empty !");

    CopyInformationRecord(forceV1Info);

    mFeedbackBlocks.assign(mInfo.mAuxBufferCount, std::vector<float>(kFeedbackBlockSamples, 0.0f));
    mFeedbackPointers.clear();
    for (auto& block : mFeedbackBlocks)
        mFeedbackPointers.push_back(block.data());

    if (mInfo.mVersion >= 2 && !mRebufferizer.Init(mInfo, static_cast<std::int32_t>(idOffset)))
    {
        VELBRIN_LOG("process", LogLevel::Error, "Rebufferizer init failed");
        return false;
    }
    mTerminateRefused = false;
    mInitialised = true;
    return true;
}

void PlugInHandler::CopyInformationRecord(bool forceV1Info)
{
    ZeroInformationRecord(mInfo);
    if (mProcessor == nullptr)
        return;
    const Info* source = mProcessor->GetInfo();
    std::uint32_t version = 1;
    if (!forceV1Info && mProcessorV2 != nullptr && source != nullptr)
        version = static_cast<const Info_V2*>(source)->mVersion;
    if (version >= 6 && mProcessorV6 != nullptr && mProcessorV6->GetInfoV5() != nullptr)
    {
        mInfo = *mProcessorV6->GetInfoV5();
        return;
    }
    if (source == nullptr)
        return;
    static_cast<Info&>(mInfo) = *source;
    if (version < 2)
        return;
    const auto* v2 = static_cast<const Info_V2*>(source);
    static_cast<Info_V2&>(mInfo) = *v2;
    if (version < 4)
        return;
    mInfo.mAuxCount2 = static_cast<const Info_V3*>(source)->mAuxCount2;
    if (version < 5)
        return;
    mInfo.mAuxFlag = static_cast<const Info_V4*>(source)->mAuxFlag;
}

const PlugInHandler::ParameterInfoMap& PlugInHandler::GetParameterInfoMap(EngineRouting) const
{
    return mIdToInfo;
}

bool PlugInHandler::Process(VelbrinProcessData& data)
{
    return ProcessOwnProcessor(data);
}

bool PlugInHandler::PreProcess(VelbrinProcessData&)
{
    return false;
}

bool PlugInHandler::ProcessOwnProcessor(VelbrinProcessData& data)
{
    if (!mInitialised || mProcessor == nullptr || mTerminateRefused)
        return false;
    if (mInfo.mVersion <= 2)
        return mProcessor->Process(&data);
    return RunRebufferized(data);
}

bool PlugInHandler::RunRebufferized(VelbrinProcessData& data)
{
    const std::optional<std::uint32_t> fixed = mRebufferizer.GetFixedBlockSize();
    if (fixed.has_value() && *fixed != data.mSampleCount)
    {
        VELBRIN_LOG("process", LogLevel::Error, "Standalone error: called setUpProcessing with a buffer size of ", *fixed,
                ", but called process with a buffer size of ", data.mSampleCount, ".");
        return false;
    }
    Processor::IProcessorHandler* processorHandler = mProcessor->mHandler;
    if (data.mOutputs == nullptr)
    {
        if (processorHandler != nullptr)
            processorHandler->Log("Ctor failed or no output channel", 2);
        return false;
    }
    for (std::uint32_t i = 0; i < data.mOutputChannelCount; ++i)
        if (data.mOutputs[i] == nullptr)
        {
            if (processorHandler != nullptr)
            {
                const std::string text = "Output channel " + std::to_string(i) + " empty (" +
                                         std::to_string(data.mOutputChannelCount) + " should have been allocated)";
                processorHandler->Log(text.c_str(), 2);
            }
            return false;
        }

    const std::uint32_t offset = mIdOffset;
    if (data.mDataMessages != nullptr)
        for (std::uint32_t i = 0; i < data.mDataMessageCount; ++i)
        {
            const Processor::DataMessagePacket& message = data.mDataMessages[i];
            if (message.mIndex == Processor::kUnsetParameterIndex || message.mIndex < offset)
                continue;
            std::uint32_t size = static_cast<std::uint32_t>(message.mSize);
            mProcessor->SetParameterData(message.mIndex - offset, message.mData, &size);
        }

    RunContext context{mProcessor.get(), mProcessorV2, mProcessorV3, mProcessorV4, mProcessorV6, mInfo.mVersion, offset};
    const bool result = mRebufferizer.Process(data, &PlugInHandler::QueryValue, &PlugInHandler::RunSubBlock, &context);

    if (mProcessorV2 == nullptr)
        return result;
    ParameterPacket* packets = nullptr;
    std::uint32_t packetCount = 0;
    if (mProcessorV2->GetOutputParameterPackets(&packets, &packetCount))
    {
        data.mOutputParameters = packets;
        data.mOutputParameterCount = static_cast<std::int32_t>(packets != nullptr ? packetCount : 0);
        if (offset != 0 && packets != nullptr)
            for (std::uint32_t i = 0; i < packetCount; ++i)
                packets[i].mIndex += offset;
    }
    Processor::DataMessagePacket* records = nullptr;
    std::uint32_t recordCount = 0;
    if (mProcessorV2->GetOutputParameterData(&records, &recordCount))
    {
        data.mOutputMessages = records;
        data.mOutputMessageCount = static_cast<std::int32_t>(records != nullptr ? recordCount : 0);
        if (offset != 0 && records != nullptr)
            for (std::uint32_t i = 0; i < recordCount; ++i)
                records[i].mIndex += offset;
    }
    if (mInfo.mAuxFlag == 0)
    {
        Processor::VelbrinMIDIPacket* events = nullptr;
        std::uint32_t eventCount = 0;
        if (mProcessorV2->GetOutputEvents(&events, &eventCount))
        {
            data.mMidiOutputs = events;
            data.mMidiOutputCount = events != nullptr ? eventCount : 0;
        }
    }
    return result;
}

bool PlugInHandler::RunSubBlock(void* contextPointer, VelbrinProcessData& block)
{
    const auto& context = *static_cast<const RunContext*>(contextPointer);
    const ScopedFlushDenormals flush;
    Processor::IProcessor_V2* processor = context.mProcessorV2;
    processor->BeginParameterChanges();
    for (std::uint32_t i = 0; i < block.mParameterCount; ++i)
    {
        const ParameterPacket& packet = block.mParameters[i];
        if (packet.mIndex == Processor::kUnsetParameterIndex)
        {
            VELBRIN_LOG("process", LogLevel::Error, "Trying to send param id -1 to engine");
            continue;
        }
        if (packet.mIndex >= context.mIdOffset)
            processor->SetParameterValue(packet.mIndex - context.mIdOffset, packet.mValue);
    }
    processor->EndParameterChanges();
    for (std::uint32_t i = 0; i < block.mMidiInputCount; ++i)
        processor->ProcessEvent(&block.mMidiInputs[i]);
    if (context.mVersion >= 6 && context.mProcessorV6 != nullptr)
        return context.mProcessorV6->ProcessV6(&block);
    if (context.mVersion >= 4 && context.mProcessorV4 != nullptr)
        return context.mProcessorV4->ProcessV4(&block);
    if (context.mProcessorV3 != nullptr)
        return context.mProcessorV3->ProcessV3(&block);
    return false;
}

float PlugInHandler::QueryValue(void* contextPointer, std::uint32_t index) noexcept
{
    const auto& context = *static_cast<const RunContext*>(contextPointer);
    float value = 0.0f;
    if (context.mProcessor->GetParameterValue(index - context.mIdOffset, &value))
        return value;
    return 0.0f;
}

bool PlugInHandler::SetUpProcessing(const float* sampleRate)
{
    if (!mInitialised || mProcessor == nullptr)
    {
        VELBRIN_LOG("init", LogLevel::Error, "PlugInHandler : audio engine not yet initialized");
        return false;
    }
    if (mInfo.mVersion >= 2 && mProcessorV2 != nullptr)
    {
        const std::uint32_t size = mProcessorV2->GetBufferSize(sampleRate != nullptr ? *sampleRate : 0.0f);
        if (mInfo.mVersion >= 4)
        {
            mInfo.mBufferSize = size;
            if (mInfo.mVersion >= 6 && mProcessorV6 != nullptr && mProcessorV6->mInfoV5 != nullptr)
                *mProcessorV6->mInfoV5 = mInfo;
            else if (mInfo.mVersion == 5 && mProcessorV5 != nullptr)
                mProcessorV5->mInfoV4 = static_cast<const Info_V4&>(mInfo);
            else if (mInfo.mVersion == 4 && mProcessorV4 != nullptr)
                mProcessorV4->mInfoV3 = static_cast<const Info_V3&>(mInfo);
        }
        if (size >= kMaxBufferSize)
        {
            VELBRIN_LOG("process", LogLevel::Error, "New buffer size (", size, ") is bigger than max allowed (",
                    kMaxBufferSize, ")");
            return false;
        }
        mRebufferizer.SetBlockSize(size);
        VELBRIN_LOG("process", LogLevel::Notice, "Changed rebufferized buffer size to ", size, " samples");
    }
    VELBRIN_LOG("process", LogLevel::Notice, "SetUpProcessing to audio engine, samplerate=",
            sampleRate != nullptr ? *sampleRate : 0.0f);
    return mProcessor->SetUpProcessing(sampleRate);
}

bool PlugInHandler::SetFixedBufferSize(std::optional<std::uint32_t> size)
{
    if (size.has_value() && *size >= kMaxBufferSize)
    {
        mRebufferizer.SetFixedBlockSize(std::nullopt);
        return false;
    }
    mRebufferizer.SetFixedBlockSize(size);
    if (size.has_value())
        mRebufferizer.RestartAccumulation();
    return true;
}

bool PlugInHandler::Terminate()
{
    if (!mInitialised)
    {
        VELBRIN_LOG("process", LogLevel::Error, "ERROR : Handler is not initialized, always call initialize first");
        return false;
    }
    if (mInfo.mVersion >= 2)
        mRebufferizer.ReleaseBuffers();
    if (mProcessor != nullptr && !mProcessor->Terminate())
    {
        mTerminateRefused = true;
        return false;
    }
    mIdToInfo.clear();
    mNameToId.clear();
    mInitialised = false;
    return true;
}

bool PlugInHandler::SetParameterValue(const ProcessingParamDescriptor& descriptor, float value)
{
    if (!mInitialised || mProcessor == nullptr)
        return false;
    return mProcessor->SetParameterValue(static_cast<std::uint32_t>(descriptor.mProcessorParamId), value);
}

bool PlugInHandler::GetParameterValue(std::uint32_t id, float* value)
{
    if (!mInitialised || mProcessor == nullptr)
        return false;
    return mProcessor->GetParameterValue(id, value);
}

bool PlugInHandler::SetParameterData(std::uint32_t id, const void* data, std::uint32_t* size)
{
    if (!mInitialised || mProcessor == nullptr)
        return false;
    return mProcessor->SetParameterData(id, data, size);
}

bool PlugInHandler::GetParameterData(std::uint32_t id, void* buffer, std::uint32_t* size)
{
    if (!mInitialised || mProcessor == nullptr)
        return false;
    return mProcessor->GetParameterData(id, buffer, size);
}

const Info_V5& PlugInHandler::GetInfo() const
{
    return mInfo;
}

bool PlugInHandler::SetParameterPacket(const ParameterPacket& packet)
{
    if (!mInitialised || mProcessor == nullptr)
        return false;
    return mProcessor->SetParameterValue(packet.mIndex, packet.mValue);
}

std::optional<std::uint32_t> PlugInHandler::FindPreProcessorParamId(const std::string&) const
{
    return std::nullopt;
}

void PlugInHandler::SetSharedParamLink(std::uint32_t id, std::uint32_t linkedId)
{
    mSharedParamLinks[id] = linkedId;
}

bool PlugInHandler::HasPreProcessor() const
{
    return false;
}

std::uint32_t PlugInHandler::GetValueCount(std::uint32_t) const
{
    return 0;
}

void PlugInHandler::SetPreProcessorHandler(PrePlugInHandler*)
{
}

const PlugInHandler::SharedParamLinks& PlugInHandler::GetSharedParamLinks() const
{
    return mSharedParamLinks;
}

std::uint32_t PlugInHandler::GetBlocksRun() const noexcept
{
    return mInfo.mVersion >= 3 ? mRebufferizer.GetBlocksRun() : 0;
}

bool PlugInHandler::QueryFlag() noexcept
{
    return mInfo.mVersion >= 7 && mProcessorV7 != nullptr && mProcessorV7->QuerySkippedBlock();
}

void PlugInHandler::AcknowledgeFlag() noexcept
{
    if (mInfo.mVersion >= 7 && mProcessorV7 != nullptr)
        mProcessorV7->RunSkippedBlock();
}

void PlugInHandler::NotifyEnterCache() noexcept
{
    if (mInfo.mVersion >= 6 && mProcessorV6 != nullptr)
        mProcessorV6->OnEnterCache();
}

void PlugInHandler::NotifyLeaveCache() noexcept
{
    if (mInfo.mVersion >= 6 && mProcessorV6 != nullptr)
        mProcessorV6->OnLeaveCache();
}

bool PlugInHandler::CreateParameterPacket(const ProcessingParamDescriptor& descriptor, float value,
                                          ParameterPacket& packet) const
{
    packet.mIndex = static_cast<std::uint32_t>(descriptor.mProcessorParamId);
    packet.mSampleOffset = 0;
    if (!IsInitialised())
    {
        VELBRIN_LOG("internal", LogLevel::Error, " The Pluginhandler is not initialized ");
        return false;
    }
    const ParameterInfoMap& table = GetParameterInfoMap(descriptor.mRouting);
    const auto entry = table.find(packet.mIndex);
    if (entry == table.end())
    {
        VELBRIN_LOG("internal", LogLevel::Error, "processor param id ", packet.mIndex, " (", descriptor.mName,
                ") not found on audio engine");
        return false;
    }
    if (entry->second.mName[0] == '\0')
    {
        VELBRIN_LOG("process", LogLevel::Error, "error paramid unknown");
        return false;
    }
    float scaled = value;
    if (ScaleParamValueToIProcessor(descriptor, value, entry->second.mValueCount, scaled))
        packet.mValue = scaled;
    else
    {
        VELBRIN_LOG("parameters", LogLevel::Error, "couldnot map");
        packet.mValue = value;
    }
    return true;
}

bool PlugInHandler::ScaleParamValueToIProcessor(const ProcessingParamDescriptor& descriptor, float value,
                                                std::uint32_t valueCount, float& out)
{
    out = value;
    if (!descriptor.mDiscrete)
        return true;
    const std::uint32_t items = descriptor.mItemCount;
    std::uint32_t index = 0;
    if (items != 0)
    {
        const double scaled = std::trunc(static_cast<double>(items) * value);
        index = static_cast<std::uint32_t>(std::clamp(scaled, 0.0, static_cast<double>(items - 1)));
    }
    if (!descriptor.mAutomaticProcessorValues)
    {
        if (index >= descriptor.mProcessorValues.size())
        {
            VELBRIN_LOG("parameters", LogLevel::Error, "wrong value to map", "\n[LOG] ## ", "desc_value_mapped", " = ", index,
                    "\n[LOG] ## ", "processor_values_size", " = ", descriptor.mProcessorValues.size());
            return false;
        }
        index = descriptor.mProcessorValues[index];
    }
    const std::uint32_t count = valueCount != 0 ? valueCount : items;
    if (index < count)
    {
        out = count > 1 ? static_cast<float>(index) / static_cast<float>(count - 1) : 0.0f;
        return true;
    }
    VELBRIN_LOG("parameters", LogLevel::Error, "wrong value to map", "\n[LOG] ## ", "desc.mName", " = ", descriptor.mName,
            "\n[LOG] ## ", "desc_value_mapped", " = ", index, "\n[LOG] ## ", "inProcessorValueNb", " = ", count);
    return false;
}

float PlugInHandler::ScaleIProcessorValueToParam(const ProcessingParamDescriptor& descriptor, float value,
                                                 std::uint32_t valueCount)
{
    if (!descriptor.mDiscrete)
        return value;
    const std::uint32_t items = descriptor.mItemCount;
    const std::uint32_t count = valueCount != 0 ? valueCount : items;
    std::uint32_t processorValue = 0;
    if (count != 0)
    {
        const double scaled = std::trunc(static_cast<double>(count) * value);
        processorValue = static_cast<std::uint32_t>(std::clamp(scaled, 0.0, static_cast<double>(count - 1)));
    }
    const auto& table = descriptor.mProcessorValues;
    for (std::size_t i = 0; i < table.size(); ++i)
        if (table[i] == processorValue)
            return items > 1 ? static_cast<float>(i) / static_cast<float>(items - 1) : 0.0f;
    VELBRIN_LOG("parameters", LogLevel::Error, "wrong value to map", "\n[LOG] ## ", "inDesc.mName", " = ", descriptor.mName,
            "\n[LOG] ## ", "processor_values_size", " = ", table.size(), "\n[LOG] ## ", "processor_int", " = ",
            processorValue, "\n[LOG] ## ", "inProcessorValueNb", " = ", count);
    return 0.0f;
}

} // namespace Velbrin::WrapperLib
