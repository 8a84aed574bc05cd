#include "wrapperlib/src/actions/ParamActionRegistry.h"

namespace Velbrin::WrapperLib {

ParamActionRegistry& ParamActionRegistry::Instance()
{
    static ParamActionRegistry registry;
    return registry;
}

void ParamActionRegistry::Register(const std::string& elementName, ParamActionPlace place, ParamActionCreator creator)
{
    std::lock_guard lock(mMutex);
    mEntries[elementName] = Entry{place, std::move(creator)};
}

void ParamActionRegistry::Unregister(const std::string& elementName)
{
    std::lock_guard lock(mMutex);
    mEntries.erase(elementName);
}

std::optional<ParamActionRegistry::Entry> ParamActionRegistry::Find(const std::string& elementName) const
{
    std::lock_guard lock(mMutex);
    const auto found = mEntries.find(elementName);
    if (found == mEntries.end())
        return std::nullopt;
    return found->second;
}

} // namespace Velbrin::WrapperLib
