#pragma once
// The controller's side of the link with the maker's standalone application:
// what it sends when the application attaches (the MIDI ports to open), and how
// it handles the application's notices (chosen MIDI device, remote console,
// tempo, end of the first start).
#include "wrapperlib/src/VST3/IShellParameterAccess.h"
#include "wrapperlib/src/VST3/StandaloneHostNotifier.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Velbrin::WrapperLib {

// What the MIDI output manager tells about its ports and settings.
struct StandaloneMidiSetup {
    std::vector<std::string> mInputPorts;  // from the controllers file
    std::vector<std::string> mOutputPorts; // from the controllers file
    bool mEnableMidiOutput = false;        // "enablemidioutput"
    bool mOpenAllPorts = false;            // "openallports" ("standaloneopenallinputs")
    std::string mChosenInput;              // empty when no port was chosen
    std::string mChosenOutput;
    std::string mRecordFirstInput; // first input name of the current controller record
    std::string mRecordFirstOutput;
};

// The controller's collaborators that the link reaches.
class IStandaloneLinkServices {
public:
    virtual ~IStandaloneLinkServices() = default;
    // Empty when there is no MIDI output manager.
    virtual std::optional<StandaloneMidiSetup> GetMidiSetup() const = 0;
    // Whether the MIDI output manager takes the device as a controller keyboard.
    virtual bool AcceptControllerDevice(const std::string& deviceName) = 0;
    // The name of the MIDI output manager's current controller (empty when none).
    virtual std::string GetCurrentControllerName() const = 0;
    // Creates the remote console (CreateRemoteController) and keeps it in place of
    // the previous one, which is deleted.
    virtual void ReplaceRemoteConsole() = 0;
    // Closes the "First Start MessagePopup" of the editor when it is on screen.
    virtual void CloseFirstStartPopupIfShown() = 0;
};

class StandaloneHostLink {
public:
    // Messages to the application.
    static constexpr std::int32_t kOpenMidiPort = 1;      // data: the port name, NUL-terminated
    static constexpr std::int32_t kEnableMidiOutput = 3;  // data: 32-bit 1
    static constexpr std::int32_t kInputPortList = 4;     // data: the names, each NUL-terminated
    static constexpr std::int32_t kOutputPortList = 5;    // data: the names, each NUL-terminated
    static constexpr std::int32_t kOpenAllMidiPorts = 7;  // no data
    // Notices from the application.
    static constexpr std::int32_t kMidiDeviceChosen = 0; // data: the device name, NUL-terminated
    static constexpr std::int32_t kRemoteConsoleRequested = 1;
    static constexpr std::int32_t kTempo = 2;             // data: 32-bit float tempo, then a sync byte
    static constexpr std::int32_t kFirstStartFinished = 3;
    // Change source of the application's settings.
    static constexpr std::int32_t kChangeSource = 0;

    StandaloneHostLink(StandaloneHostNotifier& notifier, IStandaloneLinkServices& services,
                       IShellParameterAccess& parameters);

    // The controller's SetListener: the notifier's behaviour, then the MIDI messages.
    void SetListener(IStandalonePluginListener* listener);

    // An application notice; data is read only within `size` bytes.
    void OnStandaloneHostNotice(std::int32_t kind, const void* data, std::int64_t size);

    // A list as message data: each name followed by a zero byte.
    static std::string EncodeNames(const std::vector<std::string>& names);

private:
    void SendText(std::int32_t id, const std::string& text);
    void OnMidiDeviceChosen(const void* data, std::int64_t size);
    void OnTempo(const void* data, std::int64_t size);
    void SetIfDifferent(std::string_view name, double value, bool normalizeFromDisplay);

    StandaloneHostNotifier& mNotifier;
    IStandaloneLinkServices& mServices;
    IShellParameterAccess& mParameters;
};

} // namespace Velbrin::WrapperLib
