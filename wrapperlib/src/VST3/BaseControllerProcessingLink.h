#pragma once
// The controller as the processing side sees it: the owner face that the processor
// manager and the processing-data manager call, and a slot's parameter values as the
// processor manager reads them while it binds a processor and hands values over.
#include "wrapperlib/src/VST3/BaseController.h"

#include "wrapperlib/src/VelbrinProcessor/IProcessingController.h"
#include "wrapperlib/src/VelbrinProcessor/ISlotParameterSource.h"

namespace Velbrin::WrapperLib {

class BaseController::ProcessingLink : public IProcessingController {
public:
    explicit ProcessingLink(BaseController& owner) : mOwner(owner) {}

    std::optional<float> GetParamFloatValue(std::uint32_t paramId) override;
    bool GetParamDataValue(std::uint32_t paramId, const void*& data, std::uint32_t& size) override;
    IInstrumentDescriptors* FindInstrumentDescriptors(std::uint32_t instrumentKey) override;
    std::uint32_t GetSlotInstrumentKey(std::uint32_t slot) override;
    std::string GetInstrumentName(std::uint32_t instrumentKey) override;
    std::optional<std::uint32_t> GetReservedParamId(std::uint32_t slot, std::string_view reservedName) override;
    std::optional<std::uint32_t> GetReservedControllerParamId(std::uint32_t lane, std::uint32_t controller) override;
    bool WantsFullReadBack(std::uint32_t slot) override;
    std::int32_t GetPresetLoadingParamId(std::uint32_t slot) override;
    bool IsProcessingActive() override;
    std::int32_t GetInstanceState() override;
    void SetParamValueFromEngine(std::int32_t changeSource, std::uint32_t paramId, float value) override;
    void SetParamDataFromEngine(std::int32_t changeSource, std::uint32_t paramId, const void* data,
                                std::uint64_t size) override;
    void UpdateParamsFromEngineValues() override;
    // The MIDI assignments, the macro mapping and the MIDI output arrive with their own
    // parts of the plug-in; until then processing runs without them.
    IMidiAssignmentSource* GetMidiAssignments() override { return nullptr; }
    IParamMappingSource* GetParamMapping() override { return nullptr; }
    IOutputMidiQueues* GetOutputMidiQueues() override { return nullptr; }

    // The VST3 controller numbers of the optional helper kinds, in kind order.
    static std::optional<int> OptionalKindOfController(std::uint32_t controller);

private:
    BaseController& mOwner;
};

class BaseController::SlotParameterSource : public ISlotParameterSource {
public:
    SlotParameterSource(BaseController& owner, const SlotContext& context) : mOwner(owner), mContext(context) {}

    std::uint32_t GetInstrumentKey() const override;
    std::uint32_t GetSlotIndex() const override { return static_cast<std::uint32_t>(mContext.mSlotIndex); }
    float GetFloatValue(std::uint32_t descriptorIndex) const override;
    bool GetDataValue(std::uint32_t descriptorIndex, const void*& data, std::uint32_t& size) const override;
    bool IsChanged(std::uint32_t descriptorIndex) const override;

private:
    const BaseParameter* Find(std::uint32_t descriptorIndex) const;

    BaseController& mOwner;
    SlotContext mContext;
};

} // namespace Velbrin::WrapperLib
