#include "jucevelbrinlib/src/Preset/PresetData.h"

#include <cmath>
#include <sstream>

namespace Velbrin::JuceVelbrinLib {

namespace {
constexpr float kParameterTolerance = 0.00001f;
} // namespace

void PresetData::SetStringParameter(const std::string& name, const std::string& value)
{
    mStringParameters[name] = value;
}

void PresetData::ZeroInvalidParameters()
{
    for (auto& entry : mParameters)
        if (!std::isfinite(entry.second))
            entry.second = 0.0f;
}

bool PresetData::operator!=(const PresetData& other) const
{
    return mId != other.mId || !ParameterMapsEqual(mParameters, other.mParameters)
        || mStringParameters != other.mStringParameters || mSlots != other.mSlots || mSlotParts != other.mSlotParts;
}

PresetData PresetDataFromId(const PresetDataId& id)
{
    return PresetData(id);
}

std::string DescribeParameterMapDifference(const PresetParameterMap& first, const PresetParameterMap& second)
{
    if (first.size() != second.size())
        return {};
    for (auto a = first.begin(), b = second.begin(); a != first.end(); ++a, ++b) {
        // A NaN never compares close, as in the original comparison.
        if (a->first == b->first && std::fabs(a->second - b->second) < kParameterTolerance)
            continue;
        std::ostringstream text;
        text << "Preset are different " << a->first << " : " << a->second << " =/= " << b->first << " : "
             << b->second;
        return text.str();
    }
    return {};
}

bool ParameterMapsEqual(const PresetParameterMap& first, const PresetParameterMap& second)
{
    if (first.size() != second.size())
        return false;
    const std::string difference = DescribeParameterMapDifference(first, second);
    if (difference.empty())
        return true;
    // TODO(log): channel "preset", level info, once CLog has landed.
    return false;
}

} // namespace Velbrin::JuceVelbrinLib
