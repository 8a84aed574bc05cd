#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Velbrin::WrapperLib
{

class IInstrumentDescriptors;
class IMidiAssignmentSource;
class IOutputMidiQueues;
class IParamMappingSource;

// The base controller as processing sees it: the owner of the processor
// manager and of the processing-data manager. It gives current parameter
// values and descriptors, takes the values that the engine reports back, and
// hands out the managers that processing talks to (any of which may be absent).
class IProcessingController
{
public:
    // The change source of values coming back from the engine.
    static constexpr std::int32_t kEngineChangeSource = 3;

    virtual ~IProcessingController() = default;

    // --- Parameters and descriptors ---
    // The current float value of a parameter; none for an unknown id or data.
    virtual std::optional<float> GetParamFloatValue(std::uint32_t paramId) = 0;
    // The current data of a parameter; false for an unknown id.
    virtual bool GetParamDataValue(std::uint32_t paramId, const void*& data, std::uint32_t& size) = 0;
    // The descriptors of an instrument key; null for key 0 or an unknown key.
    virtual IInstrumentDescriptors* FindInstrumentDescriptors(std::uint32_t instrumentKey) = 0;
    // The instrument key loaded in a slot of the bank in use; 0 for none.
    virtual std::uint32_t GetSlotInstrumentKey(std::uint32_t slot) = 0;
    // Display name of an instrument key, for log labels.
    virtual std::string GetInstrumentName(std::uint32_t instrumentKey) = 0;
    // A reserved parameter of a slot by its reserved name ("MIDI Channel",
    // "KeyboardNote1", …); none when absent.
    virtual std::optional<std::uint32_t> GetReservedParamId(std::uint32_t slot, std::string_view reservedName) = 0;
    // The reserved controller parameter ("VST3_CtrlModWheel", …) that a
    // controller number drives in a lane (0 to 2); none when it names none.
    virtual std::optional<std::uint32_t> GetReservedControllerParamId(std::uint32_t lane, std::uint32_t controller) = 0;

    // --- Processor manager owner ---
    virtual bool WantsFullReadBack(std::uint32_t slot) = 0;
    // The preset-loading parameter of slots 0 to 2; -1 for none.
    virtual std::int32_t GetPresetLoadingParamId(std::uint32_t slot) = 0;

    // --- Processing state ---
    virtual bool IsProcessingActive() = 0;
    // 0 active without instrument, 1 inactive, 2 connected.
    virtual std::int32_t GetInstanceState() = 0;

    // --- Values reported back (message thread) ---
    virtual void SetParamValueFromEngine(std::int32_t changeSource, std::uint32_t paramId, float value) = 0;
    virtual void SetParamDataFromEngine(std::int32_t changeSource, std::uint32_t paramId, const void* data,
                                        std::uint64_t size) = 0;
    // Applies the processors' own value changes (the read-back tables).
    virtual void UpdateParamsFromEngineValues() = 0;

    // --- Collaborators, any of which may be null ---
    virtual IMidiAssignmentSource* GetMidiAssignments() = 0;
    virtual IParamMappingSource* GetParamMapping() = 0;
    virtual IOutputMidiQueues* GetOutputMidiQueues() = 0;
};

} // namespace Velbrin::WrapperLib
