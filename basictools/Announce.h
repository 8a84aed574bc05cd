#pragma once
// Spoken announcements for screen readers. The switch and the hook live here so
// that any library can announce; the UI library installs the hook that posts
// the text to the accessibility layer.
#include <atomic>
#include <functional>
#include <string>
#include <string_view>

namespace Velbrin {

// Process-wide: off when the module is loaded; the controller sets it from its
// accessibility setting. Read without a lock on every announcement.
extern std::atomic<bool> AnnouncementSwitch;

// Receives a UTF-8 text to speak (the UI library posts it as a medium-priority
// accessibility announcement). Called on the announcing thread.
using Announcer = std::function<void(const std::string& utf8Text)>;

// Installs the hook (an empty function removes it).
void SetAnnouncer(Announcer announcer);

// Hands the text to the hook when the switch is on and a hook is installed.
void AnnounceText(std::string_view text);

} // namespace Velbrin
