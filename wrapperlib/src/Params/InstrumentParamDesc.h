#pragma once
// The descriptors of one instrument: its host-visible and internal parameter lists, the
// lookup tables by name, MIDI controller and engine index, and the lists through which
// other parts find the parameters with a given property.
#include "wrapperlib/src/Params/ItemList.h"
#include "wrapperlib/src/Params/ParamDescriptor.h"

#include "basictools/math/mapping/IPotardMapping.h"

#include "basictools/ArithmeticExpression.h"

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Velbrin::WrapperLib {

// The MIDI-CC helper block: 16 channels x 130 controllers (0-127, 128 aftertouch, 129 pitch bend).
inline constexpr std::uint32_t kNbMidiHelperChannels = 16;
inline constexpr std::uint32_t kNbMidiHelperControllers = 130;
inline constexpr std::uint32_t kNbMidiHelpers = kNbMidiHelperChannels * kNbMidiHelperControllers;

class InstrumentParamDesc {
public:
    // A deque: appending never moves a descriptor, so the property lists may point at them.
    using DescriptorList = std::deque<ParamDescriptor>;
    using IdAndDescriptor = std::pair<std::uint32_t, const ParamDescriptor*>;

    // Groups of mEngineLoadLists: internal number default, internal data default, host-visible.
    static constexpr int kEngineGroupInternalFloat = 0;
    static constexpr int kEngineGroupInternalData = 1;
    static constexpr int kEngineGroupVst = 2;
    // Uses of mEngineLoadLists: restored from the plug-in state, from presets.
    static constexpr int kEngineUseState = 0;
    static constexpr int kEngineUsePreset = 1;

    InstrumentParamDesc() = default;
    InstrumentParamDesc(const InstrumentParamDesc&) = delete;
    InstrumentParamDesc& operator=(const InstrumentParamDesc&) = delete;

    // The descriptor of an instrument-local id (bit 31: internal list). Out of range:
    // an error log on "internal" and the default descriptor.
    const ParamDescriptor& GetDescriptor(std::uint32_t id) const;
    // The same for the parameters every description must have: out of range throws.
    ParamDescriptor& GetDescriptorForVelbrinMandatoryParameter(std::uint32_t id);

    // Registers the name, appends the descriptor to the list and files it into the
    // property lists. A duplicate name throws (name + ": duplicate parameter name.") and adds nothing.
    void AddDescriptor(DescriptorList& list, ParamDescriptor descriptor, std::int32_t id);
    void AddParamName(const std::string& name, std::int32_t id);
    std::optional<std::int32_t> FindParamIndexByName(std::string_view name) const;

    ItemList& AddItemList();
    const MappingTools::IPotardMappingCustom* FindMappingTable(const std::string& name) const;
    // Registers a named custom mapping; false (mapping discarded) when the name exists.
    bool AddMappingTable(const std::string& name, std::unique_ptr<MappingTools::IPotardMappingCustom> mapping);

    // MIDI controller -> host-visible parameter; the parameter stops being automatable
    // and MIDI-assignable. Unknown names are ignored.
    void AssignMidiCC(const std::string& name, std::int32_t controller);
    void AssignChannelMidiCC(const std::string& name, std::int32_t channel, std::int32_t controller);

    // mFirstMIDIHelper; an unset one logs an assertion report and is returned anyway.
    std::uint32_t GetFirstMIDICCHelperVstIndex() const;
    void SetFirstMIDICCHelperVstIndex(std::uint32_t index) { mFirstMIDIHelper = index; }

    // Binds a descriptor to its engine index (and optional second index).
    bool SetDescriptorPlugInsBinding(std::uint32_t id, std::optional<std::int32_t> second, std::int32_t engineIndex);
    // Marks a descriptor as not transmitted to the engine.
    bool SetShouldBeSentToEngine(std::uint32_t id);

    void SetVersion(std::uint8_t major, std::uint8_t minor, std::uint8_t bugfix);
    VersionTriple GetVersion() const { return {mVersionMajor, mVersionMinor, mVersionBugfix}; }
    void SetGeneratedVersion(std::string text) { mGeneratedVersion = std::move(text); }
    const std::string& GetGeneratedVersion() const { return mGeneratedVersion; }

    // Room in the name index for a reading's parameters.
    void ReserveNames(std::size_t count) { mParamIndexByName.reserve(count); }

    DescriptorList mVstParamDescriptors;
    std::map<std::int32_t, std::int32_t> mMidiCCParams;
    std::map<std::pair<std::int32_t, std::int32_t>, std::int32_t> mChannelMidiCCParams;
    DescriptorList mInternalParamDescriptors;
    std::vector<IdAndDescriptor> mMappingRoleParams;
    std::vector<IdAndDescriptor> mPrefFileParams;
    std::vector<const ParamDescriptor*> mVersionedMappingParams;
    std::vector<std::uint32_t> mStateOnlyParams;
    std::vector<std::uint32_t> mUnsavedParams;
    std::vector<std::uint32_t> mOptimizeLoadParams;
    std::vector<IdAndDescriptor> mEngineListenerParams;
    std::array<std::array<std::vector<IdAndDescriptor>, 2>, 3> mEngineLoadLists;
    std::set<std::uint32_t> mStreamParams;
    std::vector<std::unique_ptr<ItemList>> mItemLists;
    std::unordered_map<std::string, std::unique_ptr<MappingTools::IPotardMappingCustom>> mMappingTables;
    std::string mGeneratedVersion;
    ParamDescriptor mDefaultDescriptor;
    std::uint32_t mFirstMIDIHelper = 0xFFFFFFFFu;
    std::uint8_t mVersionMajor = 0;
    std::uint8_t mVersionMinor = 0;
    std::uint8_t mVersionBugfix = 0;
    std::unordered_map<std::string, std::int32_t, TransparentStringHash, std::equal_to<>> mParamIndexByName;
    std::map<std::int32_t, std::int32_t> mParamIdByProcessorIndex;

private:
    ParamDescriptor* FindDescriptor(std::uint32_t id);
    void LogBindingOutOfRange(std::uint32_t id) const;
};

} // namespace Velbrin::WrapperLib
