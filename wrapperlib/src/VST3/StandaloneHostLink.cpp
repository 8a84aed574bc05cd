#include "wrapperlib/src/VST3/StandaloneHostLink.h"

#include <cmath>
#include <cstring>

namespace Velbrin::WrapperLib {

StandaloneHostLink::StandaloneHostLink(StandaloneHostNotifier& notifier, IStandaloneLinkServices& services,
                                       IShellParameterAccess& parameters)
    : mNotifier(notifier)
    , mServices(services)
    , mParameters(parameters)
{
}

std::string StandaloneHostLink::EncodeNames(const std::vector<std::string>& names)
{
    std::string data;
    for (const std::string& name : names) {
        data += name;
        data.push_back('\0');
    }
    return data;
}

void StandaloneHostLink::SendText(std::int32_t id, const std::string& text)
{
    mNotifier.Notify(id, text.empty() ? nullptr : text.data(), text.size());
}

void StandaloneHostLink::SetListener(IStandalonePluginListener* listener)
{
    mNotifier.StandaloneHostNotifier::SetListener(listener);
    const auto setup = mServices.GetMidiSetup();
    if (!setup)
        return;
    SendText(kInputPortList, EncodeNames(setup->mInputPorts));
    SendText(kOutputPortList, EncodeNames(setup->mOutputPorts));
    if (setup->mEnableMidiOutput) {
        const std::int32_t on = 1;
        mNotifier.Notify(kEnableMidiOutput, &on, sizeof on);
    }
    if (setup->mOpenAllPorts) {
        mNotifier.Notify(kOpenAllMidiPorts, nullptr, 0);
        return;
    }
    const std::string input = !setup->mChosenInput.empty() ? setup->mChosenInput : setup->mRecordFirstInput;
    // A port name goes with its terminating zero.
    if (!input.empty())
        SendText(kOpenMidiPort, input + '\0');
    const std::string output = !setup->mChosenOutput.empty() ? setup->mChosenOutput : setup->mRecordFirstOutput;
    if (!output.empty() && output != input)
        SendText(kOpenMidiPort, output + '\0');
}

void StandaloneHostLink::OnStandaloneHostNotice(std::int32_t kind, const void* data, std::int64_t size)
{
    switch (kind) {
    case kMidiDeviceChosen: OnMidiDeviceChosen(data, size); break;
    case kRemoteConsoleRequested: mServices.ReplaceRemoteConsole(); break;
    case kTempo: OnTempo(data, size); break;
    case kFirstStartFinished: mServices.CloseFirstStartPopupIfShown(); break;
    default: break;
    }
}

void StandaloneHostLink::OnMidiDeviceChosen(const void* data, std::int64_t size)
{
    if (data == nullptr || size <= 0)
        return;
    const auto* text = static_cast<const char*>(data);
    const std::string device(text, strnlen(text, static_cast<std::size_t>(size)));
    if (device.empty() || !mServices.AcceptControllerDevice(device))
        return;
    const auto id = mParameters.FindReservedParameter("MIDI Controller");
    if (!id)
        return;
    const std::string controller = mServices.GetCurrentControllerName();
    if (controller.empty()) {
        mParameters.SetParamValue(kChangeSource, *id, 0.0);
        return;
    }
    if (const auto value = ItemValue(mParameters.GetItemNames(*id), controller))
        mParameters.SetParamValue(kChangeSource, *id, *value);
}

void StandaloneHostLink::SetIfDifferent(std::string_view name, double value, bool normalizeFromDisplay)
{
    const auto id = mParameters.FindReservedParameter(name);
    if (!id)
        return;
    if (normalizeFromDisplay) {
        const auto normalized = mParameters.DisplayToNormalized(*id, value);
        if (!normalized)
            return;
        value = *normalized;
    }
    if (value != mParameters.GetParamFloat(*id))
        mParameters.SetParamValue(kChangeSource, *id, value);
}

void StandaloneHostLink::OnTempo(const void* data, std::int64_t size)
{
    // A float and the sync byte; a shorter notice is ignored.
    if (data == nullptr || size < static_cast<std::int64_t>(sizeof(float) + 1))
        return;
    float tempo = 0.0f;
    std::memcpy(&tempo, data, sizeof tempo);
    if (!std::isfinite(tempo))
        return;
    const std::uint8_t externalSync = static_cast<const std::uint8_t*>(data)[sizeof tempo];
    SetIfDifferent("StandaloneTempo", tempo, true);
    SetIfDifferent("StandaloneTempoExternalSync", externalSync != 0 ? 1.0 : 0.0, false);
}

} // namespace Velbrin::WrapperLib
