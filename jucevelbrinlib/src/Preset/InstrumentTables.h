#pragma once
// The maker's catalogue of instruments and effects, indexed by instrument id (0 none,
// 1..101), with the tables around it and the name, full-name and slot lookups built on them.
#include "jucevelbrinlib/src/Preset/ConstTable.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Velbrin::JuceVelbrinLib {

inline constexpr uint32_t kInstrumentCount = 102;
inline constexpr uint32_t kNoInstrumentId = 0;
// The preset player, fourth generation: a container of multi presets.
inline constexpr uint32_t kSonalith4InstrumentId = 1;
inline constexpr uint32_t kChromavoxInstrumentId = 22;
// This editor; the shared code treats its kind as that of the current product.
inline constexpr uint32_t kQuarvelInstrumentId = 48;
inline constexpr int32_t kQuarvelConnectInstrumentId = 48;
// The third container of multi presets.
inline constexpr uint32_t kMultiContainerInstrumentId = 50;
// The preset player, fifth generation: the container whose slots hold single presets.
inline constexpr uint32_t kSonalithVInstrumentId = 60;
inline constexpr uint32_t kTessavaneInstrumentId = 66;

enum InstrumentKind : int32_t {
    kInstrumentKindOther = 0,
    kInstrumentKindInstrument = 1,
    kInstrumentKindPiano = 2, // piano or electric piano
    kInstrumentKindOrgan = 3,
    kInstrumentKindPresetPlayer = 4,
    kInstrumentKindEffect = 5,
    kInstrumentKindEditor = 6, // this editor and the hardware-related instruments
};

// One row of the instrument table.
struct InstrumentEntry {
    std::string_view mName;
    int32_t mGeneration = 0; // shown in the full name when above 1
    std::string_view mProductCode;
    int32_t mKind = kInstrumentKindOther;
    std::string_view mSuffix; // put after the name in the full name
    std::string_view mWebId; // the product's identifier on the maker's web site
};

using InstrumentRecord = InstrumentEntry;

// The variations an instrument can take and the parameter that selects them.
struct InstrumentVariations {
    std::string_view mParameterName;
    StringList mNames; // in index order: a preset's variation index points into it
    int32_t mNumber = 0;
};

// The two effect selectors a multi preset takes from its first slot's instrument.
struct EffectSelectors {
    int32_t mFirst = 5;
    int32_t mSecond = 7;
};

// 1. The instrument table, indexed by instrument id.
extern const std::array<InstrumentEntry, kInstrumentCount> InstrumentTable;
// 2. Instrument id -> its variations.
extern const ConstMap<uint32_t, InstrumentVariations> InstrumentVariationTable;
// 3. Instrument id -> the id of the same instrument's next generation (one step only).
extern const ConstMap<uint32_t, uint32_t> InstrumentSuccessorTable;
// 4. Old product name -> current product name.
extern const ConstMap<std::string_view, std::string_view> ProductRenameTable;
// 5. Instrument id -> short display name.
extern const ConstMap<uint32_t, std::string_view> InstrumentShortNameTable;
// 9. Instrument name (as the instrument table spells it) -> effect selectors.
extern const ConstMap<std::string_view, EffectSelectors> EffectSelectorTable;
// Tables 6 to 8 (type, subtype and characteristic renames): PresetClassificationRenames.h.

// The row of `id`, or null for ids of 102 and above.
const InstrumentEntry* FindInstrument(uint32_t id);
// The kind of `id`; kInstrumentKindOther for ids of 102 and above.
int32_t GetInstrumentKind(uint32_t id);
// An effect preset: an id below 102 whose kind is 5.
bool IsEffectInstrument(uint32_t id);
// A container of multi presets: ids 1, 50 and 60.
bool IsContainerInstrument(uint32_t id);

// The entry's name; empty for ids of 102 and above.
std::string GetInstrumentName(uint32_t id);
// The short name of table 5 when the id has one, else the entry's name; empty for ids of 102 and above.
std::string GetInstrumentShortName(uint32_t id);
// The entry name of the first row of table 5, in id order, whose short name equals
// `text`; `text` itself when none does.
std::string GetInstrumentNameFromShortName(std::string_view text);
// The lowest id whose name equals `text`; 0 when none does.
uint32_t GetInstrumentIdFromName(std::string_view text);
// Name + suffix, + the generation in decimal when asked for and above 1 (never for ids
// 15, 22, 48, 60 and 66); empty for id 0 and ids of 102 and above.
std::string GetInstrumentFullName(uint32_t id, bool withGeneration);
// The lowest id whose full name with generation equals `text`; 0 when none does.
uint32_t GetInstrumentIdFromFullName(std::string_view text);

// The variations of `id`, or null when it has no row.
const InstrumentVariations* FindInstrumentVariations(uint32_t id);
// Sum, over the distinct ids of the list (decimal texts) together with id 0, of each
// id's number of variations (1 when it has no row or an empty list). A text that is
// not a decimal number raises std::invalid_argument, one outside int range std::out_of_range.
int32_t CountInstrumentVariations(const std::vector<std::string>& idTexts);

// Position and name of `id` in the list that CountInstrumentVariations counts: the sum of
// the counts of the listed ids below it, and its first variation name, else its name;
// (0, "") when `id` is not in the list. Bad texts raise as there.
std::pair<int32_t, std::string> GetInstrumentEntry(const std::vector<std::string>& idTexts, uint32_t id);

// The next generation of `id`, or 0 when it has none.
uint32_t GetInstrumentSuccessor(uint32_t id);
// The current name of a renamed product; the name itself when it was not renamed.
std::string GetCurrentProductName(std::string_view productName);
// The effect selectors of an instrument name; 5 and 7 for a name not in table 9.
EffectSelectors GetEffectSelectors(std::string_view instrumentName);

// (key prefix, display name) of a slot of a preset of instrument `id`:
// 1, 50, 60: slot 0 two empty texts, slot n "_Slot" + n + "_" and "Part " + n;
// 4: "Patch" + n + "_" and "Patch " + (n + 1); 7: "PROG" + n + "_" and "Upper" (slot 0)
// or "Lower"; 13, 26: "Voice" + n + "_" and "Voice " + (n + 1); any other id: two empty texts.
std::pair<std::string, std::string> GetSlotPrefixAndName(int32_t slot, uint32_t id);
// Slots of a container: 2 for ids 1, 7, 50 and 60, 12 for 13, 10 for 26, else 0.
int32_t GetSlotCount(uint32_t id);

// The program's display name, also a folder name of the preset database: id 48's name.
std::string GetProgramDisplayName();

// The same lookups under the names other callers know them by.
inline std::string GetInstrumentDisplayName(uint32_t id) { return GetInstrumentShortName(id); }
inline std::string GetInstrumentNameFromDisplayName(std::string_view text) { return GetInstrumentNameFromShortName(text); }
inline int32_t CountInstrumentEntries(const std::vector<std::string>& idTexts) { return CountInstrumentVariations(idTexts); }
inline int32_t GetNbSlots(uint32_t id) { return GetSlotCount(id); }
inline std::pair<std::string, std::string> GetSlotNaming(int32_t slot, uint32_t id) { return GetSlotPrefixAndName(slot, id); }

} // namespace Velbrin::JuceVelbrinLib
