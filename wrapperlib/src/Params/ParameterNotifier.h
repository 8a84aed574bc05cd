#pragma once
// The controller's one table of parameter listeners: per slot and per parameter bank
// (the live bank and the one a background preset load fills), the listeners of each id
// in registration order. Message thread only; re-entrant registration is safe.
#include "wrapperlib/src/Params/ParamValue.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace Velbrin::WrapperLib {

class IParamListener;

class ParameterNotifier {
public:
    static constexpr int kLiveGroup = 0;      // the bank the host and the widgets see
    static constexpr int kAlternateGroup = 1; // the bank a background preset load fills

    ParameterNotifier() = default;
    ParameterNotifier(const ParameterNotifier&) = delete;
    ParameterNotifier& operator=(const ParameterNotifier&) = delete;
    // Detaches every listener first.
    ~ParameterNotifier();

    // Enters (id, listener) after the existing entries of the id, and the notifier in
    // the listener's registry. A listener may be entered several times for one id.
    void AddListener(std::uint32_t id, IParamListener* listener, int group = kLiveGroup);
    // Calls every listener of the id in the live group, from a copy of the list taken
    // first: listeners may register and unregister during the notification.
    void Notify(std::uint32_t id, const ParamValue& value, int source);
    // Removes every entry (id, listener) of the live group, or of the alternate group
    // when the live one has none; a warning when neither has one. Nothing once closed.
    void RemoveListener(std::uint32_t id, IParamListener* listener);
    // Every listener forgets this notifier, the tables are emptied, and the notifier closes.
    void DetachAll();
    // Empties one slot's table of a group; its listeners forget the ids of that table.
    void ClearSlot(std::uint32_t slot, int group);
    // Exchanges a slot's live and alternate tables (a background load made live).
    void SwapSlotGroups(std::uint32_t slot);

    bool IsClosed() const { return mClosed; }
    // How many entries the id has in a group (0 for a slot out of range).
    std::size_t GetListenerCount(std::uint32_t id, int group = kLiveGroup) const;

private:
    using Table = std::unordered_map<std::uint32_t, std::vector<IParamListener*>>;

    Table* FindTable(std::uint32_t id, int group);
    bool IsRegistered(std::uint32_t id, const IParamListener* listener) const;

    std::array<std::array<Table, 3>, 2> mTables;
    bool mClosed = false;
};

} // namespace Velbrin::WrapperLib
