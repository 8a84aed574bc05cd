#pragma once

#include "processor/VelbrinProcessorInterface.h"
#include "processor/src/QuarvelParameterTables.h"

#include <array>
#include <cstdint>
#include <string>

namespace Velbrin::Processor
{

// The Quarvel's editor processor: keeps the A and B layers of the morphable
// sound parameters, computes their morphed values and queues what changed.
// It makes no sound. The layer and performance tables are shared by every
// processor of the library; the queue, the block counter and the control
// values are its own. Nothing on its processing path allocates or locks.
class QuarvelEditorProcessor final : public IProcessor_V7
{
public:
    // Room for the packets reported per host block; more are dropped.
    static constexpr std::uint32_t kQueueCapacity = 256;
    // Blocks after a layer set during which write-backs onto that layer wait.
    static constexpr std::uint64_t kDefaultHoldOff = 54;

    QuarvelEditorProcessor();
    ~QuarvelEditorProcessor() override;

    bool Process(VelbrinProcessData* data) noexcept override;
    bool SetUpProcessing(const float* setup) noexcept override;
    bool GetParameterValue(std::uint32_t index, float* value) noexcept override;
    bool SetParameterValue(std::uint32_t index, float value) noexcept override;
    bool GetParameterInfo(std::uint32_t index, ParameterInfo* info) noexcept override;
    std::uint32_t GetParameterCount() noexcept override;
    bool GetOutputParameterPackets(ParameterPacket** packets, std::uint32_t* count) noexcept override;
    bool ProcessV3(VelbrinProcessData* data) noexcept override;
    bool ProcessV4(VelbrinProcessData* data) noexcept override;
    std::uint32_t GetLatency() noexcept override;
    std::uint32_t GetExtraLatency() noexcept override;
    bool ProcessV6(VelbrinProcessData* data) noexcept override;

private:
    // A control parameter of this processor alone.
    struct ControlValue
    {
        std::string mName;
        float mValue = 0.0f;
    };

    bool IsLoading() const noexcept;
    void Queue(std::uint32_t index, float value) noexcept;
    void Recompute(std::uint32_t entry) noexcept;
    // A set of the A or B layer of an entry.
    void SetLayer(std::uint32_t entry, SharedValue<float>& layer, SharedValue<std::uint64_t>& lastSet,
                  float value) noexcept;
    void SetMorphed(std::uint32_t entry, float value) noexcept;
    void SetPlain(std::uint32_t entry, float value) noexcept;
    void SetPerformanceFirst(std::uint32_t entry, float value) noexcept;
    void SetPerformanceSecond(std::uint32_t entry, float value) noexcept;
    void SetMorph(float value) noexcept;
    // True while a layer of the entry was set within the hold-off.
    bool LayerSetRecently(std::uint32_t entry) const noexcept;

    std::array<ParameterPacket, kQueueCapacity> mQueue{};
    std::uint64_t mQueueCount = 0;
    std::uint32_t mBlockSize = 44;
    std::uint64_t mHoldOff = kDefaultHoldOff;
    std::uint64_t mBlockCounter = 0;
    ControlValue mMorph;
    ControlValue mPresetLoading;
    ControlValue mInstanceState;
    ControlValue mPanic;
    bool mGateOpen = false;
};

} // namespace Velbrin::Processor
