#pragma once
// Whoever follows parameter changes (widgets, actions, MIDI output, the controller):
// notified of every stored change of the ids it registered for. It remembers where it is
// registered, so that its destruction unregisters it everywhere.
#include "wrapperlib/src/Params/ParamValue.h"

#include <cstdint>
#include <unordered_map>

namespace Velbrin::WrapperLib {

class ParameterNotifier;

class IParamListener {
public:
    // Unregisters the listener from every notifier it is registered with.
    virtual ~IParamListener();

    virtual void ParamChangedNotification(std::uint32_t id, const ParamValue& value, int source) = 0;

    // Leaves the notifier registered for the id, if any.
    void StopListening(std::uint32_t id);
    // Drops every registry entry that names the notifier (unless dying).
    void ForgetNotifier(const ParameterNotifier* notifier);

    // The notifier registered for an id, or null.
    ParameterNotifier* GetRegisteredNotifier(std::uint32_t id) const;
    bool IsDying() const { return mDying; }

    IParamListener(const IParamListener&) = delete;
    IParamListener& operator=(const IParamListener&) = delete;

protected:
    IParamListener() = default;

private:
    friend class ParameterNotifier;
    void EnterRegistry(std::uint32_t id, ParameterNotifier* notifier) { mRegistry[id] = notifier; }
    void LeaveRegistry(std::uint32_t id);

    std::unordered_map<std::uint32_t, ParameterNotifier*> mRegistry;
    bool mDying = false;
};

} // namespace Velbrin::WrapperLib
