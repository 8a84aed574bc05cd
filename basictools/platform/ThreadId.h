#pragma once
// The operating system's number for the calling thread, as the log prints it.
#include <cstdint>

namespace Velbrin {

// The kernel's thread id (gettid), read once per thread.
int64_t GetCurrentThreadNumber();

} // namespace Velbrin
