#pragma once

#include "wrapperlib/src/VelbrinProcessor/PlugInHandler.h"

namespace Velbrin::WrapperLib
{

// Owns the pre-processor of a library that offers one (created through its
// pre-processor factory). Its parameter ids follow the main processor's: every
// key is the id offset plus the pre-processor's own id. It never runs as a
// slot's processor; the main processor's handler runs it before the block.
class PrePlugInHandler : public PlugInHandler
{
public:
    PrePlugInHandler(std::string name, Processor::IProcessorFactory* factory, std::uint32_t idOffset = 0);

    bool Initialize(bool forceV1Info) override;
    bool Process(Processor::VelbrinProcessData& data) override;
    bool PreProcess(Processor::VelbrinProcessData& data) override;
    bool SetParameterValue(const ProcessingParamDescriptor& descriptor, float value) override;
    bool GetParameterValue(std::uint32_t id, float* value) override;
    bool SetParameterData(std::uint32_t id, const void* data, std::uint32_t* size) override;
    bool GetParameterData(std::uint32_t id, void* buffer, std::uint32_t* size) override;
    bool SetParameterPacket(const Processor::ParameterPacket& packet) override;
    std::optional<std::uint32_t> FindPreProcessorParamId(const std::string& name) const override;
    std::uint32_t GetValueCount(std::uint32_t id) const override;

    std::uint32_t GetOffset() const noexcept { return mOffset; }
    void SetOffset(std::uint32_t offset) noexcept { mOffset = offset; }
    // Sets a value by a key that includes the offset (false below the offset).
    bool SetValueByKey(std::uint32_t key, float value);

private:
    std::uint32_t mOffset = 0;
};

} // namespace Velbrin::WrapperLib
