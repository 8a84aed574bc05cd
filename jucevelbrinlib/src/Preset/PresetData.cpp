#include "jucevelbrinlib/src/Preset/PresetData.h"

#include "jucevelbrinlib/src/Preset/InstrumentTables.h"
#include "jucevelbrinlib/src/Preset/PresetVariations.h"

#include "basictools/CLog.h"

#include <algorithm>
#include <cmath>

namespace Velbrin::JuceVelbrinLib {

namespace {

constexpr float kParameterTolerance = 0.00001f;

void LogMissingSlot(uint32_t slot, std::size_t children)
{
    VELBRIN_LOG_TEXT("preset", LogLevel::Info, "Cannot get instrument on slot ", slot, " - only ", children,
                     " slots availables");
}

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

int32_t PresetData::ResolveInstrumentId() const
{
    if (!IsContainerInstrument(static_cast<uint32_t>(mId.mInstrumentId)))
        return mId.mInstrumentId;
    if (mId.IsTwoPartMulti())
        return kQuarvelConnectInstrumentId;
    if (mId.mInstrumentPart1 != 0)
        return mId.mInstrumentPart1;
    if (mId.mInstrumentPart2 != 0)
        return mId.mInstrumentPart2;
    if (mSlots.size() < 2)
        return 0;
    return mSlots[0].mInstrumentId != 0 ? mSlots[0].mInstrumentId : mSlots[1].mInstrumentId;
}

int32_t PresetData::ResolveFirstSlotInstrumentId() const
{
    if (!IsContainerInstrument(static_cast<uint32_t>(mId.mInstrumentId)) || mId.mMode == 1)
        return mId.mInstrumentId;
    return mSlots.size() < 2 ? 0 : mSlots[0].mInstrumentId;
}

int32_t PresetData::GetSlotInstrumentId(uint32_t slot) const
{
    if (slot == 0)
        return mId.mInstrumentId;
    if (slot <= mSlots.size())
        return mSlots[slot - 1].mInstrumentId;
    LogMissingSlot(slot, mSlots.size());
    return 0;
}

int32_t PresetData::GetSlotVariationIndex(uint32_t slot) const
{
    if (slot == 0)
        return mId.mVariationIndex;
    if (slot <= mSlots.size())
        return std::max(mSlots[slot - 1].mVariationIndex, 0);
    LogMissingSlot(slot, mSlots.size());
    return -1;
}

bool PresetData::UpdateVariationIndexFromSlotParameter(uint32_t slot)
{
    const int32_t instrument = slot == 1 ? mId.mInstrumentPart1 : slot == 2 ? mId.mInstrumentPart2 : mId.mInstrumentId;
    const InstrumentVariations* variations = FindInstrumentVariations(static_cast<uint32_t>(instrument));
    if (!variations)
        return true;
    const std::string prefix = slot == 1 ? "_Slot1_" : slot == 2 ? "_Slot2_" : "";
    const auto parameter = mParameters.find(prefix + std::string(variations->mParameterName));
    if (parameter == mParameters.end())
        return false;
    const int32_t index = VariationIndexFromValue(parameter->second, variations->mNames.size());
    // Slots 1 and 2 exist on the container records callers use them on; a record
    // without that child still gets its part field.
    if (slot == 0) {
        mId.mVariationIndex = index;
    } else if (slot == 1) {
        mId.mInstrumentPart1VariationIdx = index;
        if (!mSlots.empty())
            mSlots[0].mVariationIndex = index;
    } else if (slot == 2) {
        mId.mInstrumentPart2VariationIdx = index;
        if (mSlots.size() >= 2)
            mSlots[1].mVariationIndex = index;
    }
    return true;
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
