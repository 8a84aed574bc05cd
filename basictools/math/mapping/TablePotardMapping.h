#pragma once
// A custom mapping that interpolates linearly in a strictly increasing list of
// values spread evenly over the knob; its results are the values themselves.
#include "basictools/math/mapping/IPotardMapping.h"

#include <vector>

namespace Velbrin::MappingTools {

class TablePotardMapping final : public IPotardMappingCustom {
public:
    // Throws std::invalid_argument for an empty or not strictly increasing table.
    explicit TablePotardMapping(std::vector<float> entries);

    float Map(float x) const override;
    float Unmap(float y) const override;
    float GetParam1() const override { return 0.0f; }
    float GetParam2() const override { return 0.0f; }
    void MapBuffer(float* values, unsigned count) const override;
    bool IsRawValue() const override { return true; }
    float GetMin() const override { return mTable.front(); }
    float GetMax() const override { return mTable[mTable.size() - 2]; }

    // Number of entries given at construction.
    unsigned GetSize() const { return static_cast<unsigned>(mTable.size() - 1); }

private:
    // The entries given, followed by a copy of the last one so that the
    // interpolation at position 1 may read one entry past it.
    std::vector<float> mTable;
};

} // namespace Velbrin::MappingTools
