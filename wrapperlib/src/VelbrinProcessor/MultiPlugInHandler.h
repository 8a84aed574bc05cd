#pragma once

#include "wrapperlib/src/VelbrinProcessor/PlugInHandler.h"

#include <vector>

namespace Velbrin::WrapperLib
{

class PrePlugInHandler;

// The handler of a library's main processor when the library also has a
// pre-processor: it routes each parameter to the main processor or to the
// processor manager's pre-processor handler, and keeps what is meant for the
// pre-processor while none is attached, to send it in order once one is.
class MultiPlugInHandler : public PlugInHandler
{
public:
    MultiPlugInHandler(std::string name, Processor::IProcessorFactory* factory);

    void Reset() override;
    bool Initialize(bool forceV1Info) override;
    const ParameterInfoMap& GetParameterInfoMap(EngineRouting routing) const override;
    bool PreProcess(Processor::VelbrinProcessData& data) override;
    bool SetUpProcessing(const float* sampleRate) override;
    bool SetFixedBufferSize(std::optional<std::uint32_t> size) override;
    bool Terminate() override;
    bool SetParameterValue(const ProcessingParamDescriptor& descriptor, float value) override;
    bool GetParameterValue(std::uint32_t id, float* value) override;
    bool SetParameterData(std::uint32_t id, const void* data, std::uint32_t* size) override;
    bool GetParameterData(std::uint32_t id, void* buffer, std::uint32_t* size) override;
    bool SetParameterPacket(const Processor::ParameterPacket& packet) override;
    std::optional<std::uint32_t> FindPreProcessorParamId(const std::string& name) const override;
    void SetSharedParamLink(std::uint32_t id, std::uint32_t linkedId) override;
    bool HasPreProcessor() const override;
    std::uint32_t GetValueCount(std::uint32_t id) const override;
    void SetPreProcessorHandler(PrePlugInHandler* handler) override;
    const SharedParamLinks& GetSharedParamLinks() const override;

    std::size_t GetPendingValueCount() const noexcept { return mPendingValues.size(); }
    std::size_t GetPendingDataCount() const noexcept { return mPendingData.size(); }

private:
    struct PendingValue
    {
        std::uint32_t mId;
        float mValue;
    };
    // A copy of the data, so that it outlives the caller's buffer.
    struct PendingData
    {
        std::uint32_t mId;
        std::vector<std::uint8_t> mData;
    };

    std::uint32_t MainEntryCount() const;

    PrePlugInHandler* mPreHandler = nullptr;
    std::vector<PendingValue> mPendingValues;
    std::vector<PendingData> mPendingData;
    ParameterInfoMap mSpareTable;
};

} // namespace Velbrin::WrapperLib
