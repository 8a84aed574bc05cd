#pragma once
// A whole preset in memory: its parameter values by name, its identity and, for a
// multi preset, the identities of the presets in its slots and of their parts.
#include "jucevelbrinlib/src/Preset/PresetDataId.h"

#include <map>
#include <string>
#include <vector>

namespace Velbrin::JuceVelbrinLib {

using PresetParameterMap = std::map<std::string, float>;
using PresetStringParameterMap = std::map<std::string, std::string>;

class PresetData {
public:
    PresetData() = default;
    explicit PresetData(const PresetDataId& id) : mId(id) {}

    // Sets (or creates) the text parameter `name`.
    void SetStringParameter(const std::string& name, const std::string& value);

    // Sets every NaN or infinite float parameter to 0, as archiving does.
    void ZeroInvalidParameters();

    // Whole-record comparison: identities, float values within 0.00001, text values,
    // slots and parts. A float difference is logged on the "preset" channel.
    bool operator!=(const PresetData& other) const;
    bool operator==(const PresetData& other) const { return !(*this != other); }

    PresetParameterMap mParameters;
    PresetStringParameterMap mStringParameters;
    PresetDataId mId;
    // Slot n (n >= 1) is element n - 1; slot 0 is the preset itself.
    std::vector<PresetDataId> mSlots;
    // Element n - 1 holds the slot identities of the preset placed in slot n.
    std::vector<std::vector<PresetDataId>> mSlotParts;
};

// A new record holding a copy of `id`.
PresetData PresetDataFromId(const PresetDataId& id);

// Equal sizes, same names in key order and values closer than 0.00001. The first
// differing pair is logged on "preset" at info level as "Preset are different <name> :
// <value> =/= <name> : <value>"; a difference in size is not logged.
bool ParameterMapsEqual(const PresetParameterMap& first, const PresetParameterMap& second);

} // namespace Velbrin::JuceVelbrinLib
