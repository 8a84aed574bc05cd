#pragma once

#include "processor/VelbrinProcessorInterface.h"
#include "wrapperlib/src/VelbrinProcessor/ProcessingParamDescriptor.h"
#include "wrapperlib/src/VelbrinProcessor/Rebufferizer.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace Velbrin::WrapperLib
{

class PrePlugInHandler;

// Owns one processor instance of a loaded processor library: creates it
// through the library's factory, initialises it and keeps the plug-in's copy
// of its information record and parameter tables, runs it per audio block
// (cut into its own blocks by the rebufferizer), answers its log and dump
// callbacks, and converts parameter values between descriptors and processor.
class PlugInHandler : public Processor::IProcessorHandler
{
public:
    using ParameterInfoMap = std::unordered_map<std::uint32_t, Processor::ParameterInfo>;
    using NameToIdMap = std::unordered_map<std::string, std::uint32_t>;
    using SharedParamLinks = std::unordered_map<std::uint32_t, std::uint32_t>;

    // The largest processor block size accepted (4096 is refused).
    static constexpr std::uint32_t kMaxBufferSize = 4096;
    static constexpr std::size_t kFeedbackBlockSamples = 4096;

    // Creates the processor with the factory (none without a factory).
    PlugInHandler(std::string name, Processor::IProcessorFactory* factory);
    ~PlugInHandler() override;
    PlugInHandler(const PlugInHandler&) = delete;
    PlugInHandler& operator=(const PlugInHandler&) = delete;

    // --- Called by the processor ---
    void Log(const char* text, std::int32_t type) noexcept override;
    void DumpData(const void* data, std::size_t size) noexcept override;

    // --- Operations the variants replace ---
    virtual void Reset();
    virtual bool Initialize(bool forceV1Info);
    virtual const ParameterInfoMap& GetParameterInfoMap(EngineRouting routing) const;
    // Runs the processor on one host block (audio thread, slot lock held).
    virtual bool Process(Processor::VelbrinProcessData& data);
    virtual bool PreProcess(Processor::VelbrinProcessData& data);
    // sampleRate points at the 32-bit rate; the processor receives the same pointer.
    virtual bool SetUpProcessing(const float* sampleRate);
    virtual bool SetFixedBufferSize(std::optional<std::uint32_t> size);
    virtual bool Terminate();
    virtual bool SetParameterValue(const ProcessingParamDescriptor& descriptor, float value);
    virtual bool GetParameterValue(std::uint32_t id, float* value);
    virtual bool SetParameterData(std::uint32_t id, const void* data, std::uint32_t* size);
    virtual bool GetParameterData(std::uint32_t id, void* buffer, std::uint32_t* size);
    virtual const Processor::Info_V5& GetInfo() const;
    virtual bool SetParameterPacket(const Processor::ParameterPacket& packet);
    virtual std::optional<std::uint32_t> FindPreProcessorParamId(const std::string& name) const;
    virtual void SetSharedParamLink(std::uint32_t id, std::uint32_t linkedId);
    virtual bool HasPreProcessor() const;
    virtual std::uint32_t GetValueCount(std::uint32_t id) const;
    virtual void SetPreProcessorHandler(PrePlugInHandler* handler);
    virtual const SharedParamLinks& GetSharedParamLinks() const;

    // Initialises the processor with the id offset and builds the tables, the
    // information record copy, the feedback blocks and the rebufferizer.
    // Throws CException when the processor names two parameters alike.
    bool Init(std::uint32_t idOffset, bool forceV1Info);

    // Fills a packet {processor id, offset 0, value in the processor's scale}.
    bool CreateParameterPacket(const ProcessingParamDescriptor& descriptor, float value,
                               Processor::ParameterPacket& packet) const;
    static bool ScaleParamValueToIProcessor(const ProcessingParamDescriptor& descriptor, float value,
                                            std::uint32_t valueCount, float& out);
    static float ScaleIProcessorValueToParam(const ProcessingParamDescriptor& descriptor, float value,
                                             std::uint32_t valueCount);

    // --- What the slot mixer reads ---
    // Initialised and holding a processor.
    bool IsUsable() const noexcept { return mInitialised && mProcessor != nullptr; }
    std::uint32_t GetVersion() const noexcept { return mInfo.mVersion; }
    bool HasAudioInput() const noexcept { return mInfo.mInputChannelCount > 0; }
    std::uint32_t GetStreamCount() const noexcept { return static_cast<std::uint32_t>(mFeedbackPointers.size()); }
    float** GetStreamBuffers() noexcept { return mFeedbackPointers.empty() ? nullptr : mFeedbackPointers.data(); }
    // Internal blocks run by the last Process.
    std::uint32_t GetBlocksRun() const noexcept;
    // The two operations of interface version 7 (false / nothing below it).
    bool QueryFlag() noexcept;
    void AcknowledgeFlag() noexcept;

    bool IsInitialised() const noexcept { return mInitialised; }
    const std::string& GetName() const noexcept { return mName; }
    const NameToIdMap& GetNameToIdMap() const noexcept { return mNameToId; }
    Processor::IProcessor* GetProcessor() noexcept { return mProcessor.get(); }
    Rebufferizer& GetRebufferizer() noexcept { return mRebufferizer; }
    bool IsAllContinuous() const noexcept { return mAllContinuous; }
    // The engine-cache notices of interface version 6 and later.
    void NotifyEnterCache() noexcept;
    void NotifyLeaveCache() noexcept;

protected:
    // Runs the processor through the rebufferizer (versions 3 and later).
    bool RunRebufferized(Processor::VelbrinProcessData& data);
    bool ProcessOwnProcessor(Processor::VelbrinProcessData& data);
    bool HasProcessor() const noexcept { return mProcessor != nullptr; }
    std::uint32_t GetIdOffset() const noexcept { return mIdOffset; }

private:
    void CopyInformationRecord(bool forceV1Info);
    static bool RunSubBlock(void* context, Processor::VelbrinProcessData& block);
    static float QueryValue(void* context, std::uint32_t index) noexcept;

    std::unique_ptr<Processor::IProcessor> mProcessor;
    // The processor seen through each interface version it implements.
    Processor::IProcessor_V2* mProcessorV2 = nullptr;
    Processor::IProcessor_V3* mProcessorV3 = nullptr;
    Processor::IProcessor_V4* mProcessorV4 = nullptr;
    Processor::IProcessor_V5* mProcessorV5 = nullptr;
    Processor::IProcessor_V6* mProcessorV6 = nullptr;
    Processor::IProcessor_V7* mProcessorV7 = nullptr;

    std::string mName;
    ParameterInfoMap mIdToInfo;
    NameToIdMap mNameToId;
    bool mAllContinuous = true;
    bool mInitialised = false;
    // Set when the processor refused to terminate: no processing until Init.
    bool mTerminateRefused = false;
    Processor::Info_V5 mInfo;
    Rebufferizer mRebufferizer;
    std::vector<std::vector<float>> mFeedbackBlocks;
    std::vector<float*> mFeedbackPointers;
    SharedParamLinks mSharedParamLinks;
    std::uint32_t mIdOffset = 0;
};

} // namespace Velbrin::WrapperLib
