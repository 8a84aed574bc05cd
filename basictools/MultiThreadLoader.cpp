#include "basictools/MultiThreadLoader.h"

#include "basictools/CLog.h"

#include <exception>
#include <map>
#include <mutex>

namespace Velbrin {

namespace {

// One entry per file name for the life of the process.
struct LoadEntry {
    std::mutex mMutex;
    int mStatus = MultiThreadLoader::kNotRead;
};

struct LoadRegistry {
    std::mutex mMutex;
    std::map<std::string, LoadEntry> mEntries; // map nodes never move: entries stay put
};

LoadRegistry& Registry()
{
    static LoadRegistry registry;
    return registry;
}

} // namespace

int MultiThreadLoader::Load(const std::string& fileName, const std::string& argument)
{
    LoadRegistry& registry = Registry();
    LoadEntry* entry;
    {
        std::lock_guard registryLock(registry.mMutex);
        entry = &registry.mEntries.try_emplace(fileName).first->second;
    }
    // The registry is released before waiting for the entry, so that a long read of one
    // file never holds up loaders of other files.
    std::lock_guard entryLock(entry->mMutex);
    if (entry->mStatus == kNotRead) {
        mFileName = fileName;
        try {
            entry->mStatus = ReadContent(argument);
        } catch (const std::exception& e) {
            VELBRIN_LOGGER()->LogXMLParseError(fileName, e.what());
            entry->mStatus = kFailed;
        } catch (...) {
            VELBRIN_LOGGER()->LogXMLParseError(fileName);
            entry->mStatus = kFailed;
        }
    }
    return entry->mStatus;
}

void MultiThreadLoader::ForgetReadFiles()
{
    LoadRegistry& registry = Registry();
    std::lock_guard registryLock(registry.mMutex);
    registry.mEntries.clear();
}

} // namespace Velbrin
