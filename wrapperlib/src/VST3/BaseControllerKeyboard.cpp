// The controller's on-screen keyboard keys, written by the on-screen and the
// computer keyboards.
#include "wrapperlib/src/VST3/BaseController.h"

#include "wrapperlib/src/Params/BaseParameter.h"
#include "wrapperlib/src/Params/ChangeSource.h"
#include "wrapperlib/src/Params/ParamIds.h"

namespace Velbrin::WrapperLib {

namespace {

constexpr std::uint32_t kKeyboardKeyCount = 128;
constexpr float kNoteOnValue = 100.0f / 127.0f;

} // namespace

void BaseController::SetKeyboardNote(std::uint32_t keyIndex, bool on, bool force)
{
    if (keyIndex >= kKeyboardKeyCount)
        return;
    const std::uint32_t first = GetReservedExtraId(ReservedParams::kKeyboardNote1);
    if (first == kNoParamId)
        return;
    const std::uint32_t id = first + keyIndex;
    const BaseParameter* param = FindActiveParam(id);
    if (param == nullptr)
        return;
    // A value holding data reads as 0 (and is logged by the accessor).
    if (param->GetValue().GetFloat() == 0.0f && !on && !force)
        return;
    BeginParamEdit(ChangeSource::kProgrammatic, id);
    SetParamValue(ChangeSource::kProgrammatic, id, ParamValue(on ? kNoteOnValue : 0.0f));
    EndParamEdit(ChangeSource::kProgrammatic, id);
}

} // namespace Velbrin::WrapperLib
