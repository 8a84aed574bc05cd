#pragma once
// An instrument's parameter descriptors as processing reads them: one processing record per
// descriptor, the value-sending and read-back lists, and the MIDI and engine-index lookups.
// Binding writes go to both the records and the instrument's own descriptors.
#include "wrapperlib/src/VelbrinProcessor/ProcessingParamDescriptor.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Velbrin::WrapperLib {

class InstrumentParamDesc;
class ParamDescriptor;

class ProcessingDescriptorTable : public IInstrumentDescriptors {
public:
    // Copies what processing reads of every descriptor of the instrument (key for logs).
    ProcessingDescriptorTable(InstrumentParamDesc& descriptors, std::int32_t key);

    // The processing record of one parameter description.
    static ProcessingParamDescriptor MakeRecord(const ParamDescriptor& descriptor);

    std::int32_t GetKey() const { return mKey; }
    InstrumentParamDesc& GetSource() const { return mSource; }

    std::uint32_t GetHostCount() const override { return static_cast<std::uint32_t>(mHost.size()); }
    std::uint32_t GetInternalCount() const override { return static_cast<std::uint32_t>(mInternal.size()); }
    const ProcessingParamDescriptor* GetDescriptor(std::uint32_t descriptorIndex) const override;
    std::optional<std::uint32_t> FindDescriptorIndex(std::string_view name) const override;
    bool SetDescriptorPlugInsBinding(std::uint32_t descriptorIndex, std::optional<std::uint32_t> preProcessorId,
                                     std::uint32_t engineId) override;
    bool SetShouldBeSentToEngine(std::uint32_t descriptorIndex) override;
    std::int32_t GetFirstMIDICCHelperIndex() const override { return mFirstHelper; }
    std::optional<std::uint32_t> FindMidiBinding(std::uint32_t bindingKey) const override;
    bool EngineIndexToParamId(std::uint32_t slot, std::uint32_t engineIndex, std::uint32_t& paramId) const override;
    const std::vector<Entry>& GetSendList(std::uint32_t layer, SendList list) const override;
    const std::vector<Entry>& GetReadBackList() const override { return mReadBack; }

private:
    ProcessingParamDescriptor* Find(std::uint32_t descriptorIndex);

    InstrumentParamDesc& mSource;
    std::int32_t mKey;
    // Deques: the lists below point at the records.
    std::deque<ProcessingParamDescriptor> mHost;
    std::deque<ProcessingParamDescriptor> mInternal;
    std::unordered_map<std::string, std::uint32_t> mIndexByName;
    std::map<std::uint32_t, std::uint32_t> mMidiBindings;
    std::map<std::uint32_t, std::uint32_t> mIndexByEngineId;
    std::array<std::array<std::vector<Entry>, 3>, 2> mSendLists;
    std::vector<Entry> mReadBack;
    std::int32_t mFirstHelper = -1;
};

// The processing tables of every instrument a controller's slots hold, by instrument key.
// Built and replaced on the message thread; read from any thread without a lock: a table
// that is replaced stays alive until the set is destroyed, so a reader never sees it freed.
class ProcessingDescriptorTables {
public:
    static constexpr std::int32_t kKeyLimit = 256;

    // (Re)builds the key's table from the instrument's descriptors; null for key 0, a key
    // beyond the limit or an instrument without descriptors.
    ProcessingDescriptorTable* Rebuild(std::int32_t key);
    // The key's table, built when missing (message thread).
    ProcessingDescriptorTable* Ensure(std::int32_t key);
    // The key's table or null (any thread).
    ProcessingDescriptorTable* Find(std::int32_t key) const;

private:
    std::array<std::atomic<ProcessingDescriptorTable*>, kKeyLimit> mTables{};
    std::mutex mOwnedMutex;
    std::vector<std::unique_ptr<ProcessingDescriptorTable>> mOwned;
};

} // namespace Velbrin::WrapperLib
