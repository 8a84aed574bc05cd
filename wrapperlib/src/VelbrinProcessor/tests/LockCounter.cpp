#include "LockCounter.h"

#include <atomic>
#include <dlfcn.h>
#include <pthread.h>

namespace Velbrin::WrapperLib::Testing
{
namespace
{
// Counted on the threads that started counting only: other threads of the
// process (JUCE's timer thread, loggers) lock mutexes of their own.
thread_local bool tCounting = false;
std::atomic<std::uint64_t> gCount{0};
} // namespace

void LockCounter::Start()
{
    gCount.store(0);
    tCounting = true;
}

std::uint64_t LockCounter::Stop()
{
    tCounting = false;
    return gCount.load();
}

void LockCounter::Count()
{
    if (tCounting)
        gCount.fetch_add(1, std::memory_order_relaxed);
}

} // namespace Velbrin::WrapperLib::Testing

namespace
{
template <class Function>
Function Next(const char* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}
} // namespace

extern "C" int pthread_mutex_lock(pthread_mutex_t* mutex)
{
    static auto* next = Next<int (*)(pthread_mutex_t*)>("pthread_mutex_lock");
    Velbrin::WrapperLib::Testing::LockCounter::Count();
    return next(mutex);
}

extern "C" int pthread_rwlock_rdlock(pthread_rwlock_t* lock)
{
    static auto* next = Next<int (*)(pthread_rwlock_t*)>("pthread_rwlock_rdlock");
    Velbrin::WrapperLib::Testing::LockCounter::Count();
    return next(lock);
}

extern "C" int pthread_rwlock_wrlock(pthread_rwlock_t* lock)
{
    static auto* next = Next<int (*)(pthread_rwlock_t*)>("pthread_rwlock_wrlock");
    Velbrin::WrapperLib::Testing::LockCounter::Count();
    return next(lock);
}
