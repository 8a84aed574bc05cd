#pragma once
// A whole preset in memory: its parameter values by name, its identity and, for a
// multi preset, the identities of the presets in its slots and of their parts.
#include "jucevelbrinlib/src/Preset/PresetDataId.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Velbrin::JuceVelbrinLib {

using PresetParameterMap = std::map<std::string, float>;
using PresetStringParameterMap = std::map<std::string, std::string>;

// Option bits of the preset file readers.
enum PresetReadOptions : unsigned {
    kReadPlain = 0,
    // Put right a stored name or pack that no longer matches the file's place.
    kReadCheckFileSystem = 1,
    // Run the version upgrade on what was read.
    kReadUpdateToCurrentVersion = 2,
};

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

    // --- Instruments of the record and its slots ---------------------------------

    // The instrument the preset stands for: its own unless it is a container (1, 50,
    // 60); a two-part multi of 1 or 60 stands for 48; else the first part or child
    // instrument that is set; 0 when none.
    int32_t ResolveInstrumentId() const;
    // Its own instrument unless it is a container in single mode; then the first
    // child's (0 with fewer than two children).
    int32_t ResolveFirstSlotInstrumentId() const;
    // Slot 0: the record's instrument; slot n: child n's. A slot past the children
    // logs on "preset" and gives 0.
    int32_t GetSlotInstrumentId(uint32_t slot) const;
    // Slot 0: the record's variation index as it is; slot n: child n's, a negative one
    // read as 0. A slot past the children logs on "preset" and gives -1.
    int32_t GetSlotVariationIndex(uint32_t slot) const;
    // Derives the variation index of slot 0, 1 or 2 from the instrument's variation
    // parameter (under "_Slot1_"/"_Slot2_" for the slots). False, nothing changed, when
    // the parameter is missing; true when the instrument has no variations.
    bool UpdateVariationIndexFromSlotParameter(uint32_t slot);

    // --- Slots of multi presets -----------------------------------------------------
    // Each returns true on success; a failure logs on "preset" and changes nothing.

    // Turns this single preset into a container (instrument 60, the given mode) whose
    // slot 1 or 2 holds it; its parameters move under "_Slot<n>_".
    bool ConvertPresetToSonalithSlot(uint32_t slot, int mode);
    // Turns this container into the single preset of one of its slots; keeps the
    // container's name when asked and it is not a two-part multi.
    bool ConvertSonalithSlotToPluginSingle(uint32_t slot, bool keepName);
    // Puts the single preset `source` into slot 1 or 2 of this multi container.
    bool ReplaceSonalithSlotWithPluginSingle(const PresetData& source, uint32_t slot);
    // Empties one slot of this container: its identity, parts and parameters.
    bool RemoveSlot(uint32_t slot);
    // Keeps only the parameters of child x, moved under the key prefix of child y
    // (instruments with numbered children only).
    bool ConvertPresetChildXToChildY(int x, int y);
    // "FX1_SELECTOR" and "FX2_SELECTOR" from the first slot's instrument (instrument 60).
    bool SetFxSelectorsFromFirstSlot();
    // The record's variation index from its instrument's variation parameter (0 when
    // the instrument has none); for instrument 7 the mode follows it. False when the
    // parameter is missing (the index is then 0).
    bool UpdateVariationIndexFromParameter();
    // Erases the listed keys; true when at least one was present.
    bool RemoveParameters(const std::vector<std::string>& floatKeys, const std::vector<std::string>& textKeys);

    // --- Macro parameters -----------------------------------------------------------

    // Erases the macro keys of a slot: of one macro (index 0 to 3) or, without index,
    // of all four together with the hardware-mapping and mapping-entry texts. True when
    // one was present; an index of 4 or more logs and gives false.
    bool RemoveMacrosParameters(uint32_t slot, std::optional<uint64_t> macroIndex = std::nullopt);
    // Writes the default name of one macro (index 0 to 3) or of all four; always true.
    bool SetDefaultMacroNames(std::optional<uint64_t> macroIndex = std::nullopt);
    // Erases the macro target texts of slot 0; true when one was present.
    bool RemoveMacroMappingTexts();

    // --- Version upgrade --------------------------------------------------------------

    // Identity step on the record and every child, parameter step on slot 0 and every
    // child slot. Always true; see UpdateSlotToCurrentVersion for what throws.
    bool UpdateToCurrentVersion();
    // The per-instrument parameter repairs of one slot (0 the record, k child k).
    // Always true. A slot past the children, or instrument 25 without its "Algorithm"
    // parameter, throws std::out_of_range; changes made before stay.
    bool UpdateSlotToCurrentVersion(int32_t slot);
    // Rewrites the controller mapping texts ("__Mapped__...") whose target lies in
    // [first, last] to (target - first) with bit 31 set.
    void RebaseMappedIndices(uint32_t first, uint32_t last);

    // --- Preset files -------------------------------------------------------------------
    // Paths are texts ("/" or "\" separated). Failures log on "preset" and give false.

    // Reads the record of the file at `path` (options: PresetReadOptions bits). A file
    // that cannot be read leaves `data` partly filled.
    static bool ReadPresetFile(const std::string& path, PresetData& data, unsigned options);
    // Reads only what the identity needs (the whole record is still checked).
    static bool ReadPresetId(const std::string& path, PresetDataId& id, unsigned options);
    // Puts right a file whose stored preset name differs from its file name, or whose
    // pack differs from its folder (playlist presets keep their pack): the file is
    // rewritten (verified, then renamed over the old one) and `id` corrected. Reading
    // or rewriting errors throw.
    static void CheckPresetDataAgainstFileSystem(const std::string& path, PresetDataId& id);
    // The favourite flag of a factory preset from its side file; false when there is
    // none.
    static bool ReadFactoryModifiedInfo(const std::string& path, PresetDataId& id);
    // Writes that side file.
    static bool WriteFactoryModifiedInfo(const std::string& path, const PresetDataId& id);
    // Writes the record to a temporary file beside `path`, reads it back, compares, and
    // only then renames it over `path`: a failed write leaves the old file as it was.
    // NaN and infinite float values become 0 in `data` itself.
    static bool WritePresetFile(const std::string& path, PresetData& data);
    // Writes to folder / Factory|User / pack / name; needs a pack and a preset name.
    bool SaveToFile(const std::string& folder);
    // Writes to exactly `path`; needs a pack, a preset name and a path.
    bool SaveToFileFromFullPath(const std::string& path);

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

// The record that placing `id` into `slot` of `source` gives, for `instrumentId`: the
// source's identity, children and parts with empty parameter maps, then slot 0 takes
// `id` (children sized for a multi container), slot k makes `id` child k. A slot past
// the source's children throws std::out_of_range.
PresetData MakePresetDataForSlot(const PresetDataId& id, const PresetData& source, uint32_t slot,
                                 int32_t instrumentId);

} // namespace Velbrin::JuceVelbrinLib
