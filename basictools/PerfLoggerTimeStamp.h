#pragma once
// The performance logger's time base: the processor's time-stamp counter on
// x86, the steady clock's nanoseconds elsewhere. Cheap enough for audio code.
#include <chrono>
#include <cstdint>

#if defined(__x86_64__) || defined(__i386__) || defined(_M_X64) || defined(_M_IX86)
#include <x86intrin.h>
#define VELBRIN_PERF_RDTSC 1
#endif

namespace Velbrin {

inline std::uint64_t ReadPerfTimeStamp()
{
#if VELBRIN_PERF_RDTSC
    return __rdtsc();
#else
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
#endif
}

} // namespace Velbrin
