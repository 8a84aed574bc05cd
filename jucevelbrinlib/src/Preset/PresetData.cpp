#include "jucevelbrinlib/src/Preset/PresetData.h"

#include "basictools/CLog.h"

#include <cmath>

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

bool ParameterMapsEqual(const PresetParameterMap& first, const PresetParameterMap& second)
{
    if (first.size() != second.size())
        return false;
    for (auto a = first.begin(), b = second.begin(); a != first.end(); ++a, ++b) {
        // A NaN is never close to anything.
        if (a->first == b->first && std::fabs(a->second - b->second) < kParameterTolerance)
            continue;
        VELBRIN_LOG_INFO("preset", "Preset are different ", a->first, " : ", a->second, " =/= ", b->first, " : ",
                         b->second);
        return false;
    }
    return true;
}

} // namespace Velbrin::JuceVelbrinLib
