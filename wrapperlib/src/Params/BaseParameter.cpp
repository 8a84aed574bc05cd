#include "wrapperlib/src/Params/BaseParameter.h"

#include "wrapperlib/src/Params/ParameterNotifier.h"

namespace Velbrin::WrapperLib {

namespace {

const std::vector<std::string>& NoItems()
{
    static const std::vector<std::string> empty;
    return empty;
}

} // namespace

BaseParameter::BaseParameter(std::uint32_t id, std::string displayName, bool isDiscrete,
                             const std::vector<std::string>* items, std::string unit, float defaultValue,
                             ParameterNotifier* notifier)
    : mValue(defaultValue)
    , mDisplayName(std::move(displayName))
    , mUnit(std::move(unit))
    , mItems(items ? items : &NoItems())
    , mNotifier(notifier)
    , mId(id)
    , mDefaultValue(defaultValue)
    , mIsDiscrete(isDiscrete)
{
}

BaseParameter::BaseParameter(const BaseParameter& other)
    : ParamInterface(other)
    , mValue(other.mValue)
    , mDisplayName(other.mDisplayName)
    , mUnit(other.mUnit)
    , mItems(other.mItems)
    , mNotifier(other.mNotifier)
    , mId(other.mId)
    , mDefaultValue(other.mDefaultValue)
    , mIsDiscrete(other.mIsDiscrete)
    , mChangePending(other.mChangePending)
{
}

void BaseParameter::NotifyListeners(const ParamValue& value, int source)
{
    if (mNotifier)
        mNotifier->Notify(mId, value, source);
}

void BaseParameter::SetValue(ParamValue&& value, int source, int notifyMode)
{
    mChangePending = mChangePending || !value.IsFloat() || !(value == mValue);
    mValue = std::move(value);
    OnValueSet(mValue, source);
    if (notifyMode == NotifyMode::kAlways || (notifyMode == NotifyMode::kIfChanged && mChangePending)) {
        mChangePending = false;
        if (mNotifier)
            mNotifier->Notify(mId, GetValue(), source);
    }
}

} // namespace Velbrin::WrapperLib
