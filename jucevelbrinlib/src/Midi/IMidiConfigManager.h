#pragma once
// The MIDI assignment (MIDI learn) manager as the plug-in's controller drives it:
// the current MIDI configuration and the current controller-keyboard configuration
// (chosen by a configuration flag), their assignments, take-over, NRPN and RPN maps,
// the configuration files and the text form kept in the plug-in state. The MIDI
// assignment manager implements it.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Velbrin::JuceVelbrinLib {

class IMidiConfigManager {
public:
    // The assignment of a controller on a channel: -1 for no parameter.
    struct CCAssignment {
        std::uint32_t mParamId = 0xFFFFFFFFu;
        float mMinimum = 0.0f;
        float mMaximum = 1.0f;
        bool mRelative = false;
        std::int32_t mTakeOverMode = 0;
    };
    // Controller number and MIDI channel.
    using ControllerChannel = std::pair<std::int32_t, std::int32_t>;

    virtual ~IMidiConfigManager() = default;

    // ---- Lookups ----
    // The assignment of (controller, channel) in the current MIDI configuration, its range
    // from 0 to 1 (the factory configuration serves "Default" and "Generic 9 Knobs + 9 Faders").
    virtual CCAssignment GetCCAssignment(std::int32_t controller, std::int32_t channel) = 0;
    // The take-over of a change: false refuses it, else `current` holds the value to set.
    virtual bool ApplyTakeOver(std::int32_t controller, std::int32_t channel, std::int32_t mode, float incoming,
                               float& current) = 0;
    virtual std::uint32_t FindParamForNRPN(std::uint32_t number, std::int32_t channel) = 0;
    // The controller-keyboard configuration's RPN map (key channel x 16384 + number), when it has a name.
    virtual std::uint32_t FindParamForRPN(std::uint32_t number, std::int32_t channel) = 0;
    virtual std::vector<ControllerChannel> GetAssignmentsOfParam(std::uint32_t paramId) = 0;
    virtual std::uint32_t GetParamAssignedToController(std::int32_t controller, std::int32_t channel,
                                                       bool keyboardConfig) = 0;
    // The assignment as stored in the chosen configuration (range as 0-127).
    virtual std::optional<CCAssignment> GetStoredAssignment(std::int32_t controller, std::int32_t channel,
                                                            bool keyboardConfig) = 0;
    // The parameter that the configuration of a controller keyboard (by name) assigns
    // to (controller, channel); -1 when none.
    virtual std::uint32_t GetParamOfControllerConfig(const std::string& controllerName, std::int32_t controller,
                                                     std::int32_t channel) = 0;

    // ---- Changes of the chosen configuration ----
    virtual void MarkModified(bool keyboardConfig) = 0;
    virtual bool SetMIDICCAssigned(std::uint32_t paramId, std::int32_t controller, std::int32_t channel,
                                   bool keyboardConfig) = 0;
    virtual void SetRelative(bool relative, std::int32_t controller, std::int32_t channel, bool keyboardConfig) = 0;
    // Minimum and maximum as stored (0-127).
    virtual void SetRange(std::int32_t minimum, std::int32_t maximum, std::int32_t controller, std::int32_t channel,
                          bool keyboardConfig) = 0;
    virtual bool SetTakeOver(std::int32_t mode, std::int32_t controller, std::int32_t channel, bool keyboardConfig) = 0;
    virtual void DeleteMIDIConfig(const std::string& name) = 0;

    // ---- Configurations ----
    virtual std::string GetCurrentMIDIConfigName() const = 0;
    virtual bool HasUnsavedChanges(bool keyboardConfig) const = 0;
    virtual void SelectMIDIConfig(const std::string& name) = 0;
    virtual void SelectControllerConfig(const std::string& name) = 0;
    virtual std::string GetCurrentMIDIConfigAsString() = 0;
    virtual void RestoreMIDIConfigFromString(const std::string& text) = 0;
    // The input and output port settings of the current MIDI configuration.
    virtual std::pair<std::vector<std::string>, std::vector<std::string>> GetCurrentPortSettings() const = 0;

    // ---- Files ----
    virtual void LoadStoredMIDIConfigs(bool load) = 0;
    virtual void LoadFallbackMIDIConfigs(const std::string& path, bool userFile) = 0;
    virtual void LoadMIDIConfigsFromFile(const std::string& path, bool factory) = 0;
    virtual void SaveAllMIDIConfigs() = 0;
    // The user's MIDI assignment file (in the user's config folder).
    virtual std::string GetUserAssignmentFile() const = 0;

    // ---- Take-over tables and transport ----
    virtual bool IsTransportRunning() const = 0;
    virtual void SetTransportRunning(bool running) = 0;
};

} // namespace Velbrin::JuceVelbrinLib
