#pragma once

#include "wrapperlib/src/Params/ParamIds.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Velbrin::WrapperLib
{

// Which engine receives a parameter.
enum class EngineRouting : std::int32_t
{
    Processor = 0,
    PreProcessor = 1,
    Shared = 2, // by pre-processor and processor
    NotSent = 3,
};

// Parameter ids and descriptor indexes (an internal parameter's carries
// InternalParamIds::kInternalBit) are those of the parameter subsystem.
inline constexpr std::uint32_t kInternalParamBit = InternalParamIds::kInternalBit;

// Descriptor flag bits that processing reads.
namespace DescriptorFlags
{
inline constexpr std::uint32_t kReadBackMask = 0x1 | 0x2 | 0x4; // read back every block
inline constexpr std::uint32_t kNoInitialValue = 0x10;
inline constexpr std::uint32_t kSendWhenChangedOnly = 0x800; // with a preset: only when changed or send-all
} // namespace DescriptorFlags

// What processing reads of one parameter's description: which processor
// parameter it drives and how its values are scaled, sent and reported back.
// The parameter subsystem's descriptor record provides these fields.
struct ProcessingParamDescriptor
{
    std::string mName; // empty: no such parameter
    std::string mProcessorParamName;
    // Engine index: the processor parameter id, -1 while unbound.
    std::int32_t mProcessorParamId = -1;
    // Pre-processor (second engine) index.
    std::optional<std::uint32_t> mPreProcessorParamId;
    EngineRouting mRouting = EngineRouting::Processor;
    // The processor descriptor the parameter belongs to; -1 for none.
    std::int32_t mProcessorIndex = 0;

    // Item list of a discrete parameter: the count and one processor value
    // per item; automatic values are the list's own enumeration.
    bool mDiscrete = false;
    std::uint32_t mItemCount = 0;
    std::vector<std::uint32_t> mProcessorValues;
    bool mAutomaticProcessorValues = true;

    // Values: a float, or a block of data.
    bool mIsData = false;
    float mDefaultValue = 0.0f;
    std::vector<std::uint8_t> mDefaultData;
    std::uint64_t mMaxDataSize = 4;
    bool mVariableSize = false;

    std::uint32_t mFlags = 0;
    // A not-transmitted parameter with a linked id drives it with 1 - value.
    std::int32_t mLinkedParamId = -1;
    bool mLane0Only = false;
    bool mDropOutputDataWhenPoolFull = false;
    bool mSendToMidiOutput = false;
    // Macro mapping.
    bool mMappable = false;
    bool mMapsHostChanges = false;
    std::int32_t mStepCount = 1;

    bool Exists() const noexcept { return !mName.empty(); }
    std::uint32_t GetNbItems() const noexcept { return mDiscrete ? mItemCount : 0; }
};

// The descriptors of one instrument (host-visible and internal) and the
// tables processing uses with them. Descriptor index: a host-visible position,
// or an internal position with kInternalParamBit.
class IInstrumentDescriptors
{
public:
    // One entry of the value-sending and read-back lists.
    struct Entry
    {
        std::uint32_t mDescriptorIndex = 0;
        const ProcessingParamDescriptor* mDescriptor = nullptr;
    };
    enum class SendList
    {
        InternalFloat,
        Data,
        HostFloat,
    };

    virtual ~IInstrumentDescriptors() = default;

    virtual std::uint32_t GetHostCount() const = 0;
    virtual std::uint32_t GetInternalCount() const = 0;
    // Null when the index lies outside the lists.
    virtual const ProcessingParamDescriptor* GetDescriptor(std::uint32_t descriptorIndex) const = 0;
    virtual std::optional<std::uint32_t> FindDescriptorIndex(std::string_view name) const = 0;

    // Records the engine ids of a descriptor; false for an index out of range.
    virtual bool SetDescriptorPlugInsBinding(std::uint32_t descriptorIndex, std::optional<std::uint32_t> preProcessorId,
                                             std::uint32_t engineId) = 0;
    // Routes the descriptor to no engine; false for an index out of range.
    virtual bool SetShouldBeSentToEngine(std::uint32_t descriptorIndex) = 0;

    // Index of the first host-visible MIDI-CC helper parameter, -1 without.
    virtual std::int32_t GetFirstMIDICCHelperIndex() const = 0;
    // MIDI binding table: 0-127 controllers, 128 channel pressure, 129 pitch
    // bend, 131 per-note pressure; gives a descriptor index.
    virtual std::optional<std::uint32_t> FindMidiBinding(std::uint32_t bindingKey) const = 0;
    // The parameter id that reports an engine index back; false when the
    // index is not bound or not to be reported.
    virtual bool EngineIndexToParamId(std::uint32_t slot, std::uint32_t engineIndex, std::uint32_t& paramId) const = 0;

    // Lists of values sent with a preset, for layer 0 or 1.
    virtual const std::vector<Entry>& GetSendList(std::uint32_t layer, SendList list) const = 0;
    // Parameters whose processor values are read back.
    virtual const std::vector<Entry>& GetReadBackList() const = 0;
};

} // namespace Velbrin::WrapperLib
