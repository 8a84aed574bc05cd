#pragma once
// The part of the performance manager that timing reports reach: named data
// points with a two-letter unit. The performance manager itself implements it.
#include <string>

namespace Velbrin::WrapperLib::Performance {

class IPerformanceManager {
public:
    virtual ~IPerformanceManager() = default;
    // Finds or creates the named entry, stores the unit ("ms", "s ") and the value
    // and counts the entry.
    virtual void AddNamedDataPoint(const std::string& name, const std::string& unit, float value) = 0;
};

} // namespace Velbrin::WrapperLib::Performance
