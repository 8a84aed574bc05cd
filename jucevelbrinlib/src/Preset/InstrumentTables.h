#pragma once
// The instruments presets refer to: the instrument table indexed by instrument id
// (0 none, 1..101), the tables around it, and the lookups and slot naming built on them.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Velbrin::JuceVelbrinLib {

inline constexpr int32_t kInstrumentCount = 102;
// This program's own instrument id.
inline constexpr int32_t kQuarvelConnectInstrumentId = 48;

enum InstrumentKind : int32_t {
    kInstrumentKindOther = 0,
    kInstrumentKindInstrument = 1,
    kInstrumentKindPiano = 2,
    kInstrumentKindOrgan = 3,
    kInstrumentKindPresetPlayer = 4,
    kInstrumentKindEffect = 5,
    kInstrumentKindEditor = 6,
};

struct InstrumentRecord {
    std::string mName;
    int32_t mGeneration = 0;
    std::string mProductCode;
    int32_t mKind = kInstrumentKindOther;
    std::string mSuffix;
    std::string mWebId;
};

// The variations an instrument can take and the parameter that selects them.
struct InstrumentVariations {
    std::string mParameterName;
    std::vector<std::string> mNames;
    int32_t mFlag = 0;
};

struct EffectSelectors {
    int32_t mFirst = 5;
    int32_t mSecond = 7;
};

// The read-only tables; built on first use, any thread may read them.
const std::array<InstrumentRecord, kInstrumentCount>& GetInstrumentTable();
const std::map<int32_t, std::string>& GetInstrumentShortNameTable();
const std::map<int32_t, InstrumentVariations>& GetInstrumentVariationTable();
const std::map<int32_t, int32_t>& GetInstrumentSuccessorTable();
const std::map<std::string, std::string>& GetProductRenameTable();
const std::map<std::string, EffectSelectors>& GetEffectSelectorTable();

// The record of `id`, or null for an id outside 0..101.
const InstrumentRecord* FindInstrument(int32_t id);

// Table name; empty for ids outside the table.
std::string GetInstrumentName(int32_t id);
// Short (display) name when the instrument has one, else its name.
std::string GetInstrumentShortName(int32_t id);
// Table name of the first id (in id order) whose short name is `text`; `text` when none.
std::string GetInstrumentNameFromShortName(const std::string& text);
// Lowest id named `text`; 0 when none.
int32_t GetInstrumentIdFromName(const std::string& text);
// Name + suffix (+ generation when asked and above 1; never for 15, 22, 48, 60, 66);
// empty for id 0 and ids outside the table.
std::string GetInstrumentFullName(int32_t id, bool withGeneration);
// Lowest id whose full name with generation is `text`; 0 when none.
int32_t GetInstrumentIdFromFullName(const std::string& text);

// Entries of an instrument list built from decimal id texts plus id 0, one per
// variation of an instrument that has variations. A bad text throws
// std::invalid_argument or std::out_of_range.
int32_t CountInstrumentVariations(const std::vector<std::string>& idTexts);
// Position of `id` in that list and the entry's name; (0, "") when absent.
std::pair<int32_t, std::string> GetInstrumentEntry(const std::vector<std::string>& idTexts, int32_t id);

// Slots of a container instrument: 2 for 1, 7, 50, 60; 12 for 13; 10 for 26; else 0.
int32_t GetSlotCount(int32_t id);
// (parameter-name prefix, display label) of a slot of an instrument.
std::pair<std::string, std::string> GetSlotPrefixAndName(int32_t slot, int32_t id);

// The program's display name, also a folder name of the preset database.
std::string GetProgramDisplayName();

// The same lookups under the names other callers know them by.
inline std::string GetInstrumentDisplayName(int32_t id) { return GetInstrumentShortName(id); }
inline std::string GetInstrumentNameFromDisplayName(const std::string& text) { return GetInstrumentNameFromShortName(text); }
inline int32_t CountInstrumentEntries(const std::vector<std::string>& idTexts) { return CountInstrumentVariations(idTexts); }
inline int32_t GetNbSlots(int32_t id) { return GetSlotCount(id); }
inline std::pair<std::string, std::string> GetSlotNaming(int32_t slot, int32_t id) { return GetSlotPrefixAndName(slot, id); }

} // namespace Velbrin::JuceVelbrinLib
