#include "basictools/platform/ThreadId.h"

#include <unistd.h>

namespace Velbrin {

int64_t GetCurrentThreadNumber()
{
    thread_local const int64_t id = static_cast<int64_t>(gettid());
    return id;
}

} // namespace Velbrin
