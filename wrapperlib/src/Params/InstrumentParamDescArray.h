#pragma once
// The process-wide descriptors of every instrument by instrument key (48 is this
// program's instrument, 0 none), and the lookups the controller and readers build on.
#include "wrapperlib/src/Params/InstrumentParamDesc.h"

#include "basictools/CSingleton.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace Velbrin::WrapperLib {

// This program's own instrument.
inline constexpr std::int32_t kMainInstrumentKey = 48;
inline constexpr std::int32_t kNoInstrumentKey = 0;

class InstrumentParamDescArray : public CSingleton<InstrumentParamDescArray> {
public:
    ~InstrumentParamDescArray() override = default;

    // Creates an empty container for the key unless one exists; returns the key's container.
    InstrumentParamDesc& Create(std::int32_t key);
    bool Contains(std::int32_t key) const;
    // Throws std::out_of_range "invalid unordered_map<K, T> key" for an unknown key.
    InstrumentParamDesc& At(std::int32_t key);
    const InstrumentParamDesc& At(std::int32_t key) const;
    // The container, or null for an unknown key.
    InstrumentParamDesc* Find(std::int32_t key);

private:
    friend class CSingleton<InstrumentParamDescArray>;
    InstrumentParamDescArray() = default;

    // Guards the map only: containers never move and are filled by one reader.
    mutable std::shared_mutex mMutex;
    std::unordered_map<std::int32_t, std::unique_ptr<InstrumentParamDesc>> mDescriptors;
};

// Results of the MIDI controller lookups (the VST3 result codes).
inline constexpr std::int32_t kMidiAssignmentFound = 0;
inline constexpr std::int32_t kMidiAssignmentNotFound = 1;

// ---- Lookups over the array; an unknown key never throws out of them ----

// The container, or null for key 0 or an unknown key.
InstrumentParamDesc* TryFindInstrumentParamDesc(std::int32_t key);
std::size_t GetNbVstParams(std::int32_t key);
std::size_t GetNbInternalParams(std::int32_t key);
// -1 (all bits) for an unknown key.
std::uint32_t GetFirstMIDICCHelperVstIndexOf(std::int32_t key);
// first <= index < first + 2080.
bool IsInMIDIHelperRange(std::uint32_t first, std::uint32_t index);

// The instrument-local id of a name.
std::optional<std::uint32_t> FindParamIdByName(std::int32_t key, std::string_view name);
// The parameter id of a name in a slot: instrument-local id + slot x 1,000,000.
std::optional<std::uint32_t> FindSlotParamIdByName(std::int32_t key, std::uint32_t slot, std::string_view name);
// The parameter id of a slot-qualified name ("_Slot2_Cutoff"); a name without the prefix
// names slot 0. A slot number that no slot bears (3 or more) gives nothing.
std::optional<std::uint32_t> ParseSlotParamName(std::int32_t key, std::string_view name);
// "_Slot" + slot + "_" + name; slot 0 gives the name unchanged.
std::string MakeSlotParamName(std::uint32_t slot, std::string_view name);

// 0 and the instrument-local id when the controller is assigned; 1 otherwise.
std::int32_t GetMidiControllerAssignment(std::int32_t key, std::int32_t controller, std::uint32_t& outId);
std::int32_t GetChannelMidiControllerAssignment(std::int32_t key, std::int32_t channel, std::int32_t controller,
                                                std::uint32_t& outId);
// The parameter id bound to an engine index in a slot; false (id -1 when out of range)
// when there is none.
bool GetParamIdFromProcessorIndex(std::int32_t key, std::uint32_t slot, std::int32_t engineIndex,
                                  std::uint32_t& outId);
// False when the index lies in the list; else an error log and true (also for an unknown key).
bool IsParamIndexOutOfRange(std::int32_t key, std::uint32_t index, bool hostVisible);

// "5.2" gives (5, 2, 0), "7" gives (7, 0, 0): numbers read as atoi reads them.
VersionTriple ParseVersionTriple(const std::string& text);

} // namespace Velbrin::WrapperLib
