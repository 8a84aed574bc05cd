#include "wrapperlib/src/VelbrinProcessor/MultiPlugInHandler.h"

#include "wrapperlib/src/VelbrinProcessor/PrePlugInHandler.h"
#include "basictools/CLog.h"

namespace Velbrin::WrapperLib
{

MultiPlugInHandler::MultiPlugInHandler(std::string name, Processor::IProcessorFactory* factory)
    : PlugInHandler(std::move(name), factory)
{
}

std::uint32_t MultiPlugInHandler::MainEntryCount() const
{
    return static_cast<std::uint32_t>(PlugInHandler::GetParameterInfoMap(EngineRouting::Processor).size());
}

void MultiPlugInHandler::Reset()
{
    PlugInHandler::Reset();
    if (mPreHandler != nullptr)
        mPreHandler->Reset();
}

bool MultiPlugInHandler::Initialize(bool forceV1Info)
{
    if (!HasProcessor())
    {
        VELBRIN_LOG("process", LogLevel::Error, "Processor has not been initialized");
        return false;
    }
    bool result = Init(0, forceV1Info);
    if (mPreHandler != nullptr)
    {
        mPreHandler->SetOffset(MainEntryCount());
        const bool preResult = mPreHandler->Init(mPreHandler->GetOffset(), forceV1Info);
        result = result && preResult;
    }
    return result;
}

const PlugInHandler::ParameterInfoMap& MultiPlugInHandler::GetParameterInfoMap(EngineRouting routing) const
{
    if (routing == EngineRouting::PreProcessor)
        return mPreHandler != nullptr ? mPreHandler->GetParameterInfoMap(routing) : mSpareTable;
    return PlugInHandler::GetParameterInfoMap(routing);
}

bool MultiPlugInHandler::PreProcess(Processor::VelbrinProcessData& data)
{
    return mPreHandler != nullptr && mPreHandler->PreProcess(data);
}

bool MultiPlugInHandler::SetUpProcessing(const float* sampleRate)
{
    if (mPreHandler != nullptr)
        mPreHandler->SetUpProcessing(sampleRate);
    return PlugInHandler::SetUpProcessing(sampleRate);
}

bool MultiPlugInHandler::SetFixedBufferSize(std::optional<std::uint32_t> size)
{
    if (mPreHandler != nullptr)
        mPreHandler->SetFixedBufferSize(size);
    return PlugInHandler::SetFixedBufferSize(size);
}

bool MultiPlugInHandler::Terminate()
{
    const bool own = PlugInHandler::Terminate();
    if (mPreHandler == nullptr)
        return false;
    const bool pre = mPreHandler->Terminate();
    return own && pre;
}

bool MultiPlugInHandler::SetParameterValue(const ProcessingParamDescriptor& descriptor, float value)
{
    if (descriptor.mRouting == EngineRouting::PreProcessor)
    {
        if (mPreHandler == nullptr)
        {
            const std::uint32_t id = descriptor.mPreProcessorParamId.has_value()
                                         ? *descriptor.mPreProcessorParamId
                                         : static_cast<std::uint32_t>(descriptor.mProcessorParamId);
            mPendingValues.push_back({id, value});
            return true;
        }
        auto key = static_cast<std::uint32_t>(descriptor.mProcessorParamId);
        if (descriptor.mProcessorParamId < 0 || key < mPreHandler->GetOffset())
        {
            if (!descriptor.mPreProcessorParamId.has_value())
                return false;
            key = *descriptor.mPreProcessorParamId;
        }
        return mPreHandler->SetValueByKey(key, value);
    }
    if (!IsInitialised() || !HasProcessor())
        return false;
    bool result = GetProcessor()->SetParameterValue(static_cast<std::uint32_t>(descriptor.mProcessorParamId), value);
    if (descriptor.mPreProcessorParamId.has_value() && mPreHandler != nullptr)
        result = mPreHandler->SetValueByKey(*descriptor.mPreProcessorParamId, value);
    return result;
}

bool MultiPlugInHandler::GetParameterValue(std::uint32_t id, float* value)
{
    if (id < MainEntryCount())
        return PlugInHandler::GetParameterValue(id, value);
    return mPreHandler != nullptr && mPreHandler->GetParameterValue(id, value);
}

bool MultiPlugInHandler::SetParameterData(std::uint32_t id, const void* data, std::uint32_t* size)
{
    if (id < MainEntryCount())
        return PlugInHandler::SetParameterData(id, data, size);
    if (mPreHandler == nullptr)
    {
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        const std::uint32_t length = size != nullptr && bytes != nullptr ? *size : 0;
        mPendingData.push_back({id, std::vector<std::uint8_t>(bytes, bytes + length)});
        return true;
    }
    return mPreHandler->SetParameterData(id, data, size);
}

bool MultiPlugInHandler::GetParameterData(std::uint32_t id, void* buffer, std::uint32_t* size)
{
    if (id < MainEntryCount())
        return PlugInHandler::GetParameterData(id, buffer, size);
    return mPreHandler != nullptr && mPreHandler->GetParameterData(id, buffer, size);
}

bool MultiPlugInHandler::SetParameterPacket(const Processor::ParameterPacket& packet)
{
    if (packet.mIndex < MainEntryCount())
        return PlugInHandler::SetParameterPacket(packet);
    if (mPreHandler != nullptr && packet.mIndex >= mPreHandler->GetOffset())
        return mPreHandler->SetValueByKey(packet.mIndex, packet.mValue);
    return false;
}

std::optional<std::uint32_t> MultiPlugInHandler::FindPreProcessorParamId(const std::string& name) const
{
    return mPreHandler != nullptr ? mPreHandler->FindPreProcessorParamId(name) : std::nullopt;
}

void MultiPlugInHandler::SetSharedParamLink(std::uint32_t id, std::uint32_t linkedId)
{
    if (mPreHandler != nullptr)
        mPreHandler->SetSharedParamLink(id, linkedId);
    else
        PlugInHandler::SetSharedParamLink(id, linkedId);
}

bool MultiPlugInHandler::HasPreProcessor() const
{
    return mPreHandler != nullptr;
}

std::uint32_t MultiPlugInHandler::GetValueCount(std::uint32_t id) const
{
    return mPreHandler != nullptr ? mPreHandler->GetValueCount(id) : 0;
}

void MultiPlugInHandler::SetPreProcessorHandler(PrePlugInHandler* handler)
{
    mPreHandler = handler;
    if (handler == nullptr)
        return;
    for (const PendingValue& pending : mPendingValues)
        handler->SetValueByKey(pending.mId, pending.mValue);
    for (PendingData& pending : mPendingData)
    {
        auto size = static_cast<std::uint32_t>(pending.mData.size());
        handler->SetParameterData(pending.mId, pending.mData.data(), &size);
    }
    mPendingValues.clear();
    mPendingData.clear();
}

const PlugInHandler::SharedParamLinks& MultiPlugInHandler::GetSharedParamLinks() const
{
    return mPreHandler != nullptr ? mPreHandler->GetSharedParamLinks() : PlugInHandler::GetSharedParamLinks();
}

} // namespace Velbrin::WrapperLib
