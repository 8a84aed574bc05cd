#include "basictools/Announce.h"

#include <memory>
#include <mutex>

namespace Velbrin {

std::atomic<bool> AnnouncementSwitch{false};

namespace {

std::mutex& AnnouncerMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<const Announcer>& CurrentAnnouncer()
{
    static std::shared_ptr<const Announcer> announcer;
    return announcer;
}

} // namespace

void SetAnnouncer(Announcer announcer)
{
    auto next = announcer ? std::make_shared<const Announcer>(std::move(announcer)) : nullptr;
    std::lock_guard lock(AnnouncerMutex());
    CurrentAnnouncer() = std::move(next);
}

void AnnounceText(std::string_view text)
{
    if (!AnnouncementSwitch.load(std::memory_order_relaxed))
        return;
    std::shared_ptr<const Announcer> announcer;
    {
        std::lock_guard lock(AnnouncerMutex());
        announcer = CurrentAnnouncer();
    }
    if (announcer)
        (*announcer)(std::string(text));
}

} // namespace Velbrin
