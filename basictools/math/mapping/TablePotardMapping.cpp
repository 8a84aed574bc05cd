#include "basictools/math/mapping/TablePotardMapping.h"

#include <algorithm>
#include <stdexcept>

namespace Velbrin::MappingTools {

TablePotardMapping::TablePotardMapping(std::vector<float> entries) : mTable(std::move(entries))
{
    if (mTable.empty())
        throw std::invalid_argument("TablePotardMapping: empty table.");
    for (std::size_t i = 1; i < mTable.size(); ++i) {
        if (!(mTable[i] > mTable[i - 1]))
            throw std::invalid_argument("TablePotardMapping: table is not striclty increasing.");
    }
    mTable.push_back(mTable.back());
}

float TablePotardMapping::Map(float x) const
{
    // Positions outside [0, 1] would read outside the table: they are clamped
    // (a NaN counts as 0).
    x = x > 0.0f ? std::min(x, 1.0f) : 0.0f;
    const float f = static_cast<float>(GetSize() - 1) * x;
    const std::size_t i = static_cast<std::size_t>(f);
    return mTable[i] + (f - static_cast<float>(i)) * (mTable[i + 1] - mTable[i]);
}

float TablePotardMapping::Unmap(float y) const
{
    const std::size_t n = GetSize();
    const auto first = mTable.begin();
    const std::size_t j = static_cast<std::size_t>(std::lower_bound(first, first + n, y) - first);
    if (j == 0)
        return 0.0f;
    // Above the last entry j reaches the appended copy: d is 0 and the result
    // is positive infinity, which the ranged mapping clamps to 1.
    const float d = mTable[j] - mTable[j - 1];
    return (static_cast<float>(j - 1) * d + y - mTable[j - 1]) / (static_cast<float>(n - 1) * d);
}

void TablePotardMapping::MapBuffer(float* values, unsigned count) const
{
    const unsigned converted = count / 4 * 4;
    for (unsigned i = 0; i < converted; ++i)
        values[i] = Map(values[i]);
}

} // namespace Velbrin::MappingTools
