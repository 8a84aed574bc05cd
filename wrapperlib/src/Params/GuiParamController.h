#pragma once
// The listener base of the controllers that bind a widget to one parameter: registers
// itself with a change source of its own, and ignores the changes it made itself.
#include "wrapperlib/src/Params/IParamListener.h"

#include <cstdint>

namespace Velbrin::WrapperLib {

class IParamManager;

class GuiParamController : public IParamListener {
public:
    ~GuiParamController() override;

    // Own changes and other ids are ignored; source 6 goes to OnParamTransientChange.
    void ParamChangedNotification(std::uint32_t id, const ParamValue& value, int source) override;
    virtual void OnParamChanged(const ParamValue& value, int source) = 0;
    virtual void OnParamTransientChange(const ParamValue&) {}

    std::uint32_t GetParamId() const { return mParamId; }
    int GetSource() const { return mSource; }

protected:
    // Registers with the manager, which hands out this controller's change source.
    GuiParamController(IParamManager* manager, std::uint32_t paramId);

    IParamManager* mManager;
    std::uint32_t mParamId;
    int mSource;
};

} // namespace Velbrin::WrapperLib
