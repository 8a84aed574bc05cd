#pragma once

#if defined(__SSE__) || defined(__x86_64__)
#include <xmmintrin.h>
#endif

namespace Velbrin::WrapperLib
{

// Flushes denormal numbers to zero (FTZ and DAZ in MXCSR on x86-64) for as
// long as it lives, then puts the floating-point mode back as it found it,
// also when an exception leaves the scope.
class ScopedFlushDenormals
{
public:
#if defined(__SSE__) || defined(__x86_64__)
    static constexpr unsigned kFlushToZero = 0x8000;
    static constexpr unsigned kDenormalsAreZero = 0x0040;

    ScopedFlushDenormals() noexcept : mSaved(_mm_getcsr()) { _mm_setcsr(mSaved | kFlushToZero | kDenormalsAreZero); }
    ~ScopedFlushDenormals() { _mm_setcsr(mSaved); }
    static unsigned CurrentMode() noexcept { return _mm_getcsr(); }

private:
    unsigned mSaved;
#else
    ScopedFlushDenormals() noexcept = default;
    static unsigned CurrentMode() noexcept { return 0; }
#endif

public:
    ScopedFlushDenormals(const ScopedFlushDenormals&) = delete;
    ScopedFlushDenormals& operator=(const ScopedFlushDenormals&) = delete;
};

} // namespace Velbrin::WrapperLib
