#include "wrapperlib/src/VelbrinProcessor/PrePlugInHandler.h"

namespace Velbrin::WrapperLib
{

PrePlugInHandler::PrePlugInHandler(std::string name, Processor::IProcessorFactory* factory, std::uint32_t idOffset)
    : PlugInHandler(std::move(name), factory), mOffset(idOffset)
{
}

bool PrePlugInHandler::Initialize(bool forceV1Info)
{
    if (!HasProcessor())
        return false;
    return Init(mOffset, forceV1Info);
}

bool PrePlugInHandler::Process(Processor::VelbrinProcessData&)
{
    return false;
}

bool PrePlugInHandler::PreProcess(Processor::VelbrinProcessData& data)
{
    return ProcessOwnProcessor(data);
}

bool PrePlugInHandler::SetValueByKey(std::uint32_t key, float value)
{
    if (!HasProcessor() || key < mOffset)
        return false;
    return GetProcessor()->SetParameterValue(key - mOffset, value);
}

bool PrePlugInHandler::SetParameterValue(const ProcessingParamDescriptor& descriptor, float value)
{
    if (!HasProcessor())
        return false;
    const auto processorId = static_cast<std::uint32_t>(descriptor.mProcessorParamId);
    if (descriptor.mProcessorParamId >= 0 && processorId >= mOffset)
        return SetValueByKey(processorId, value);
    if (descriptor.mPreProcessorParamId.has_value())
        return SetValueByKey(*descriptor.mPreProcessorParamId, value);
    return false;
}

bool PrePlugInHandler::GetParameterValue(std::uint32_t id, float* value)
{
    if (!HasProcessor() || id < mOffset)
        return false;
    return GetProcessor()->GetParameterValue(id - mOffset, value);
}

bool PrePlugInHandler::SetParameterData(std::uint32_t id, const void* data, std::uint32_t* size)
{
    if (!HasProcessor() || id < mOffset)
        return false;
    return GetProcessor()->SetParameterData(id - mOffset, data, size);
}

bool PrePlugInHandler::GetParameterData(std::uint32_t id, void* buffer, std::uint32_t* size)
{
    if (!HasProcessor() || id < mOffset)
        return false;
    return GetProcessor()->GetParameterData(id - mOffset, buffer, size);
}

bool PrePlugInHandler::SetParameterPacket(const Processor::ParameterPacket& packet)
{
    return SetValueByKey(packet.mIndex, packet.mValue);
}

std::optional<std::uint32_t> PrePlugInHandler::FindPreProcessorParamId(const std::string& name) const
{
    const auto entry = GetNameToIdMap().find(name);
    if (entry == GetNameToIdMap().end())
        return std::nullopt;
    return entry->second;
}

std::uint32_t PrePlugInHandler::GetValueCount(std::uint32_t id) const
{
    if (IsAllContinuous())
        return 0;
    const auto& table = PlugInHandler::GetParameterInfoMap(EngineRouting::PreProcessor);
    const auto entry = table.find(id);
    return entry != table.end() ? entry->second.mValueCount : 0;
}

} // namespace Velbrin::WrapperLib
