#include "wrapperlib/src/Params/ParameterUndoableChange.h"

#include "wrapperlib/src/Params/ChangeSource.h"
#include "wrapperlib/src/Params/IParamManager.h"
#include "wrapperlib/src/Params/ItemList.h"
#include "wrapperlib/src/Params/ParamDescriptor.h"
#include "wrapperlib/src/Params/ParamIds.h"
#include "wrapperlib/src/Params/VstParam.h"
#include "wrapperlib/src/VST3/IBaseController.h"

#include "jucevelbrinlib/src/Preset/IPresetManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>

namespace Velbrin::WrapperLib {

namespace {

// The low byte of each UTF-16 unit, up to the terminator (at most 127 characters).
std::string LowBytes(const Steinberg::Vst::TChar* text)
{
    std::string result;
    for (int i = 0; i < 127 && text[i] != 0; ++i)
        result.push_back(static_cast<char>(text[i] & 0xFF));
    return result;
}

} // namespace

ParameterUndoableChange::ParameterUndoableChange(std::uint32_t paramId, ParamValue oldValue, ParamValue newValue,
                                                 IBaseController* controller)
    : mParamId(paramId)
    , mOldValue(std::move(oldValue))
    , mNewValue(std::move(newValue))
    , mController(controller)
{
    mDescription = BuildDescription();
}

bool ParameterUndoableChange::Apply(const ParamValue& value)
{
    IParamManager& params = mController->GetParamManager();
    params.BeginParamEdit(ChangeSource::kProgrammatic, mParamId);
    params.SetParamValue(ChangeSource::kProgrammatic, mParamId, value);
    params.EndParamEdit(ChangeSource::kProgrammatic, mParamId);
    if (JuceVelbrinLib::IPresetManager* manager = mController->GetPresetManager())
        manager->MarkModified(0, -1);
    return true;
}

bool ParameterUndoableChange::MergeWith(const UndoableChange& newer)
{
    const auto* change = dynamic_cast<const ParameterUndoableChange*>(&newer);
    if (!change || change->mParamId != mParamId)
        return false;
    mNewValue = change->mNewValue;
    mDescription = BuildDescription();
    return true;
}

std::string ParameterUndoableChange::ValueText(const ParamValue& value) const
{
    IParamManager& params = mController->GetParamManager();
    const ParamDescriptor& descriptor = params.GetParamDescriptor(mParamId);
    const float number = value.GetFloat();
    if (descriptor.mIsDiscrete && descriptor.mItemList && descriptor.GetNbItems() > 0) {
        const auto count = static_cast<int>(descriptor.GetNbItems());
        const int index = std::clamp(static_cast<int>(std::trunc(static_cast<float>(count) * number)), 0, count - 1);
        return descriptor.mItemList->mTexts[static_cast<std::size_t>(index)];
    }
    if (InternalParamIds::IsInternalParam(mParamId)) {
        char text[64];
        std::snprintf(text, sizeof(text), "%f", static_cast<double>(number));
        std::string printed = text;
        printed.resize(printed.size() >= 3 ? printed.size() - 3 : 0);
        return printed;
    }
    const auto* hostParam = dynamic_cast<const VstParam*>(&params.GetParamInterface(mParamId));
    if (!hostParam)
        return {};
    Steinberg::Vst::String128 string{};
    hostParam->toString(number, string);
    std::string text = LowBytes(string);
    const std::string unit = LowBytes(hostParam->getInfo().units);
    if (!unit.empty())
        text += " " + unit;
    return text;
}

std::string ParameterUndoableChange::BuildDescription() const
{
    try {
        const std::string& name = mController->GetParamManager().GetParamInterface(mParamId).GetName();
        if (!mOldValue.IsFloat())
            return name + " modified";
        return name + " : " + ValueText(mOldValue) + " > " + ValueText(mNewValue);
    } catch (const std::exception&) {
        return {}; // an unknown parameter has no name to show
    }
}

} // namespace Velbrin::WrapperLib
