#pragma once

#include <cstdint>

namespace Velbrin::WrapperLib::Testing
{

// Counts the mutex and read-write lock acquisitions (pthread) made on the
// thread that started counting, in this program and the libraries it loads.
class LockCounter
{
public:
    static void Start();
    static std::uint64_t Stop();
    static void Count();
};

} // namespace Velbrin::WrapperLib::Testing
