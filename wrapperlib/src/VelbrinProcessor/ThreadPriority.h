#pragma once

namespace Velbrin::WrapperLib
{

// How far the calling thread's priority could be raised.
enum class ThreadPriorityLevel
{
    RealTime,   // a real-time scheduling class at its highest priority
    HighNormal, // the normal class with the lowest niceness granted
    Unchanged,  // the system granted nothing more
};

// Raises the calling thread to the highest priority the system grants: a
// real-time class first, else a lower niceness; never fails.
ThreadPriorityLevel RaiseCurrentThreadPriority() noexcept;

} // namespace Velbrin::WrapperLib
