#include "wrapperlib/src/VelbrinProcessor/ThreadPriority.h"

#include <initializer_list>

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace Velbrin::WrapperLib
{

ThreadPriorityLevel RaiseCurrentThreadPriority() noexcept
{
    for (const int policy : {SCHED_FIFO, SCHED_RR})
    {
        sched_param parameters{};
        parameters.sched_priority = sched_get_priority_max(policy);
        if (parameters.sched_priority >= 0 && pthread_setschedparam(pthread_self(), policy, &parameters) == 0)
            return ThreadPriorityLevel::RealTime;
    }
    // Niceness applies per thread on Linux: take the lowest value granted.
    const auto thread = static_cast<id_t>(syscall(SYS_gettid));
    const int current = getpriority(PRIO_PROCESS, thread);
    for (int nice = -20; nice < current; ++nice)
        if (setpriority(PRIO_PROCESS, thread, nice) == 0)
            return ThreadPriorityLevel::HighNormal;
    return ThreadPriorityLevel::Unchanged;
}

} // namespace Velbrin::WrapperLib
