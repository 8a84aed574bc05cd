#include "wrapperlib/src/Params/ParameterNotifier.h"

#include "wrapperlib/src/Params/IParamListener.h"
#include "wrapperlib/src/Params/ParamIds.h"

#include "basictools/CLog.h"

#include <algorithm>

namespace Velbrin::WrapperLib {

ParameterNotifier::~ParameterNotifier()
{
    DetachAll();
}

ParameterNotifier::Table* ParameterNotifier::FindTable(std::uint32_t id, int group)
{
    const std::uint32_t slot = GetSlotOfParamId(id);
    if (slot >= kNbParamSlots || group < 0 || group > 1)
        return nullptr;
    return &mTables[static_cast<std::size_t>(group)][slot];
}

void ParameterNotifier::AddListener(std::uint32_t id, IParamListener* listener, int group)
{
    Table* table = FindTable(id, group);
    if (!table || !listener) {
        VELBRIN_LOG_ERROR("internal", "Param ", id, ": no listener table for this id");
        return;
    }
    (*table)[id].push_back(listener);
    listener->EnterRegistry(id, this);
}

void ParameterNotifier::Notify(std::uint32_t id, const ParamValue& value, int source)
{
    Table* table = FindTable(id, kLiveGroup);
    if (!table)
        return;
    const auto found = table->find(id);
    if (found == table->end())
        return;
    const std::vector<IParamListener*> listeners = found->second;
    for (IParamListener* listener : listeners)
        listener->ParamChangedNotification(id, value, source);
}

bool ParameterNotifier::IsRegistered(std::uint32_t id, const IParamListener* listener) const
{
    const std::uint32_t slot = GetSlotOfParamId(id);
    for (const auto& group : mTables) {
        const auto found = group[slot].find(id);
        if (found != group[slot].end() &&
            std::find(found->second.begin(), found->second.end(), listener) != found->second.end())
            return true;
    }
    return false;
}

void ParameterNotifier::RemoveListener(std::uint32_t id, IParamListener* listener)
{
    if (mClosed)
        return;
    bool removed = false;
    for (int group = kLiveGroup; group <= kAlternateGroup && !removed; ++group) {
        Table* table = FindTable(id, group);
        if (!table)
            break;
        const auto found = table->find(id);
        if (found == table->end())
            continue;
        removed = std::erase(found->second, listener) > 0;
        if (found->second.empty())
            table->erase(found);
    }
    if (!removed) {
        VELBRIN_LOG_WARNING("internal", "Param ", id, ":could not find listener to remove ");
        return;
    }
    // The registry keeps the id while the other group still holds the listener for it.
    if (!IsRegistered(id, listener))
        listener->LeaveRegistry(id);
}

void ParameterNotifier::DetachAll()
{
    for (auto& group : mTables) {
        for (Table& table : group) {
            for (const auto& [id, listeners] : table) {
                for (IParamListener* listener : listeners)
                    listener->ForgetNotifier(this);
            }
            table.clear();
        }
    }
    mClosed = true;
}

void ParameterNotifier::ClearSlot(std::uint32_t slot, int group)
{
    if (slot >= kNbParamSlots || group < 0 || group > 1)
        return;
    Table cleared;
    cleared.swap(mTables[static_cast<std::size_t>(group)][slot]);
    for (const auto& [id, listeners] : cleared) {
        for (IParamListener* listener : listeners) {
            if (!IsRegistered(id, listener))
                listener->LeaveRegistry(id);
        }
    }
}

void ParameterNotifier::SwapSlotGroups(std::uint32_t slot)
{
    if (slot < kNbParamSlots)
        mTables[kLiveGroup][slot].swap(mTables[kAlternateGroup][slot]);
}

std::size_t ParameterNotifier::GetListenerCount(std::uint32_t id, int group) const
{
    const std::uint32_t slot = GetSlotOfParamId(id);
    if (slot >= kNbParamSlots || group < 0 || group > 1)
        return 0;
    const Table& table = mTables[static_cast<std::size_t>(group)][slot];
    const auto found = table.find(id);
    return found == table.end() ? 0 : found->second.size();
}

} // namespace Velbrin::WrapperLib
