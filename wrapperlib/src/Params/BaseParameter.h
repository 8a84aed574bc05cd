#pragma once
// The common part of host-visible and internal parameters: the stored value, names,
// items and default, and the one way a value is stored and announced (SetValue).
#include "wrapperlib/src/Params/ParamInterface.h"

#include <string>
#include <vector>

namespace Velbrin::WrapperLib {

class ParameterNotifier;

// Notify modes of BaseParameter::SetValue.
namespace NotifyMode {
inline constexpr int kNever = 0;
inline constexpr int kAlways = 1;
inline constexpr int kIfChanged = 2;
} // namespace NotifyMode

class BaseParameter : public ParamInterface {
public:
    // items: the descriptor's item texts (not owned), or null for none.
    BaseParameter(std::uint32_t id, std::string displayName, bool isDiscrete, const std::vector<std::string>* items,
                  std::string unit, float defaultValue, ParameterNotifier* notifier);
    BaseParameter(const BaseParameter& other);
    BaseParameter& operator=(const BaseParameter&) = delete;
    ~BaseParameter() override = default;

    const std::string& GetDisplayName() const override { return mDisplayName; }
    std::uint32_t GetId() const override { return mId; }
    float GetDefaultValue() const override { return mDefaultValue; }
    bool IsDiscrete() const override { return mIsDiscrete; }
    std::size_t GetNbItems() const override { return mItems->size(); }

    // Lets the concrete parameter follow a stored value.
    virtual void OnValueSet(const ParamValue& value, int source) = 0;
    virtual void SetDisplayName(const std::string& name) { mDisplayName = name; }
    virtual void SetDefaultValue(float value) { mDefaultValue = value; }
    // Tells the listeners without storing.
    virtual void NotifyListeners(const ParamValue& value, int source);

    // Stores the value (moved from; the caller's is left as the number 0). A change is
    // pending when one already was, the value is data, or it differs from the stored one.
    // Mode 1 notifies always, mode 2 when a change is pending, any other mode never.
    void SetValue(ParamValue&& value, int source, int notifyMode);

    const std::string& GetUnit() const { return mUnit; }
    void SetUnit(std::string unit) { mUnit = std::move(unit); }
    const std::vector<std::string>& GetItems() const { return *mItems; }
    bool IsChangePending() const { return mChangePending; }
    // Replaces the stored value without notification (an internal parameter's data default).
    void InitValue(const ParamValue& value) { mValue = value; }

protected:
    mutable ParamValue mValue;
    std::string mDisplayName;
    std::string mUnit;
    const std::vector<std::string>* mItems;
    ParameterNotifier* mNotifier;
    std::uint32_t mId;
    float mDefaultValue;
    bool mIsDiscrete;
    bool mChangePending = false;
};

} // namespace Velbrin::WrapperLib
