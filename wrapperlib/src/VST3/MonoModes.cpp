#include "wrapperlib/src/VST3/MonoModes.h"

namespace Velbrin::WrapperLib {

namespace {

constexpr std::int32_t kEngineChangeSource = 3;

} // namespace

bool SetMonoModes(IShellParameterAccess& parameters, bool monoInput, bool monoOutput)
{
    bool any = false;
    const auto set = [&](std::string_view name, bool on) {
        if (const auto id = parameters.FindReservedParameter(name)) {
            parameters.SetParamValue(kEngineChangeSource, *id, on ? 1.0 : 0.0);
            any = true;
        }
    };
    set("Mono", monoInput && monoOutput);
    set("MonoInput", monoInput);
    set("MonoOutput", monoOutput);
    return any;
}

} // namespace Velbrin::WrapperLib
