#pragma once
// Small stand-ins for the controller's collaborators that later parts of the plug-in
// provide (MIDI assignments, MIDI output, macro mapping), recording what they are asked.
#include "wrapperlib/src/Macros/IParamMappingMgr.h"
#include "wrapperlib/src/Midi/IOutputMidiManager.h"
#include "wrapperlib/src/Params/ParamIds.h"

#include "jucevelbrinlib/src/Midi/IMidiAssignmentListener.h"
#include "jucevelbrinlib/src/Midi/IMidiConfigManager.h"

#include <map>
#include <string>
#include <vector>

namespace Velbrin::WrapperLib::Testing {

// MIDI assignments held in maps: (controller, channel) -> assignment, per configuration.
class FakeMidiConfig : public JuceVelbrinLib::IMidiConfigManager {
public:
    using Key = std::pair<std::int32_t, std::int32_t>;

    CCAssignment GetCCAssignment(std::int32_t controller, std::int32_t channel) override
    {
        const auto found = mAssignments[0].find({controller, channel});
        if (found == mAssignments[0].end())
            return {};
        CCAssignment assignment = found->second;
        assignment.mMinimum /= 127.0f;
        assignment.mMaximum /= 127.0f;
        return assignment;
    }
    bool ApplyTakeOver(std::int32_t, std::int32_t, std::int32_t, float incoming, float& current) override
    {
        ++mTakeOvers;
        if (!mTakeOverFollows)
            return false;
        current = incoming;
        return true;
    }
    std::uint32_t FindParamForNRPN(std::uint32_t number, std::int32_t) override
    {
        const auto found = mNrpn.find(number);
        return found == mNrpn.end() ? kNoParamId : found->second;
    }
    std::uint32_t FindParamForRPN(std::uint32_t, std::int32_t) override { return kNoParamId; }
    std::vector<ControllerChannel> GetAssignmentsOfParam(std::uint32_t id) override
    {
        std::vector<ControllerChannel> list;
        for (const auto& [key, assignment] : mAssignments[0]) {
            if (assignment.mParamId == id)
                list.push_back(key);
        }
        return list;
    }
    std::uint32_t GetParamAssignedToController(std::int32_t controller, std::int32_t channel,
                                               bool keyboardConfig) override
    {
        const auto& table = mAssignments[keyboardConfig ? 1 : 0];
        const auto found = table.find({controller, channel});
        return found == table.end() ? kNoParamId : found->second.mParamId;
    }
    std::optional<CCAssignment> GetStoredAssignment(std::int32_t controller, std::int32_t channel,
                                                    bool keyboardConfig) override
    {
        const auto& table = mAssignments[keyboardConfig ? 1 : 0];
        const auto found = table.find({controller, channel});
        if (found == table.end())
            return std::nullopt;
        return found->second;
    }
    std::uint32_t GetParamOfControllerConfig(const std::string&, std::int32_t, std::int32_t) override
    {
        return kNoParamId;
    }
    void MarkModified(bool) override { ++mModifiedMarks; }
    bool SetMIDICCAssigned(std::uint32_t id, std::int32_t controller, std::int32_t channel,
                           bool keyboardConfig) override
    {
        auto& table = mAssignments[keyboardConfig ? 1 : 0];
        if (controller == -1) {
            std::erase_if(table, [id](const auto& entry) { return entry.second.mParamId == id; });
            return true;
        }
        table[{controller, channel}] = CCAssignment{id, 0.0f, 127.0f, false, 0};
        return true;
    }
    void SetRelative(bool relative, std::int32_t controller, std::int32_t channel, bool keyboardConfig) override
    {
        mAssignments[keyboardConfig ? 1 : 0][{controller, channel}].mRelative = relative;
    }
    void SetRange(std::int32_t minimum, std::int32_t maximum, std::int32_t controller, std::int32_t channel,
                  bool keyboardConfig) override
    {
        auto& assignment = mAssignments[keyboardConfig ? 1 : 0][{controller, channel}];
        assignment.mMinimum = static_cast<float>(minimum);
        assignment.mMaximum = static_cast<float>(maximum);
    }
    bool SetTakeOver(std::int32_t mode, std::int32_t controller, std::int32_t channel, bool keyboardConfig) override
    {
        mAssignments[keyboardConfig ? 1 : 0][{controller, channel}].mTakeOverMode = mode;
        return true;
    }
    void DeleteMIDIConfig(const std::string& name) override { mDeleted.push_back(name); }
    std::string GetCurrentMIDIConfigName() const override { return mName; }
    bool HasUnsavedChanges(bool) const override { return mUnsaved; }
    void SelectMIDIConfig(const std::string& name) override { mSelected.push_back(name); }
    void SelectControllerConfig(const std::string& name) override { mControllerConfigs.push_back(name); }
    std::string GetCurrentMIDIConfigAsString() override { return "<midiconfig name=\"" + mName + "\"/>"; }
    void RestoreMIDIConfigFromString(const std::string& text) override { mRestored.push_back(text); }
    std::pair<std::vector<std::string>, std::vector<std::string>> GetCurrentPortSettings() const override
    {
        return {};
    }
    void LoadStoredMIDIConfigs(bool) override {}
    void LoadFallbackMIDIConfigs(const std::string&, bool) override {}
    void LoadMIDIConfigsFromFile(const std::string&, bool) override {}
    void SaveAllMIDIConfigs() override { ++mSaves; }
    std::string GetUserAssignmentFile() const override { return {}; }
    bool IsTransportRunning() const override { return false; }
    void SetTransportRunning(bool) override {}

    // Stores an assignment as the configuration files do (range as 0-127).
    void Assign(std::int32_t controller, std::int32_t channel, std::uint32_t id, bool relative = false,
                std::int32_t mode = 0, float minimum = 0.0f, float maximum = 127.0f)
    {
        mAssignments[0][{controller, channel}] = CCAssignment{id, minimum, maximum, relative, mode};
    }

    std::map<Key, CCAssignment> mAssignments[2];
    std::map<std::uint32_t, std::uint32_t> mNrpn;
    std::string mName = "Generic MIDI Controller";
    bool mUnsaved = true;
    bool mTakeOverFollows = true;
    int mTakeOvers = 0;
    int mModifiedMarks = 0;
    int mSaves = 0;
    std::vector<std::string> mDeleted;
    std::vector<std::string> mSelected;
    std::vector<std::string> mControllerConfigs;
    std::vector<std::string> mRestored;
};

// The MIDI output manager's controller choice.
class FakeOutputMidi : public IOutputMidiManager {
public:
    void LoadControllerMaps(const std::string&) override {}
    void SetPortSettings(const std::string&, const std::vector<std::string>&, const std::vector<std::string>&) override {}
    std::vector<std::string> GetControllerNames() const override { return mNames; }
    std::string GetCurrentControllerName() const override { return mCurrent; }
    std::int32_t GetCurrentControllerIndex() const override { return mIndex; }
    std::uint32_t GetCurrentControllerFlags() const override { return mFlags; }
    void SelectControllerByName(const std::string& name) override { mSelected.push_back(name); }
    bool IsLinkedToHardware() const override { return false; }
    std::set<std::uint32_t> GetMappedParamIds() const override { return {}; }
    IParamListener* GetParamListener() override { return nullptr; }
    void UnloadControllerMaps() override {}
    void UpdateAssignmentItems(std::uint32_t id) override { mUpdated.push_back(id); }

    std::vector<std::string> mNames;
    std::string mCurrent;
    std::int32_t mIndex = 0;
    std::uint32_t mFlags = 0;
    std::vector<std::string> mSelected;
    std::vector<std::uint32_t> mUpdated;
};

// Records the assignment notifications.
class RecordingAssignmentListener : public JuceVelbrinLib::IMidiAssignmentListener {
public:
    void OnAllAssignmentsChanged() override { mEvents.push_back("all"); }
    void OnSelectionChanged(std::uint32_t id, bool) override { mEvents.push_back("selection " + std::to_string(id)); }
    void OnAssignmentChanged(std::int32_t controller, std::uint32_t id, std::int32_t, float, float, bool) override
    {
        mEvents.push_back("assignment " + std::to_string(controller) + " " + std::to_string(id));
    }
    void OnRangeChanged(std::int32_t controller, std::int32_t, float, float, bool) override
    {
        mEvents.push_back("range " + std::to_string(controller));
    }
    std::vector<std::string> mEvents;
};

// The mapping manager's answers the change road asks for, and what it was told.
class FakeMappingMgr : public IParamMappingMgr {
public:
    void SetControllerNames(const std::vector<std::string>&) override {}
    bool InitializeFromPresetManager() override { return true; }
    void InitializeSlot(int, std::int32_t, const SlotContext&) override {}
    void LoadSlotMacros(int) override {}
    void SetInitialized(bool) override {}
    void LoadDefaultMacroSlot() override {}
    void TearDown() override {}
    void SetViewAttached(bool attached) override { mViewAttached = attached; }
    void RefreshSlots(int, std::function<void()>) override { ++mRefreshes; }
    void LoadCurrentSlot(int, int, std::optional<std::size_t>) override {}
    void PrepareSlot(int, bool) override {}
    void ResetSlot(int) override {}
    void ReloadSlot(int) override {}
    bool IsButtonHeld(HeldButton button) const override { return mHeld[button]; }
    bool IsMacroAssignInProgress() const override { return mAssigning; }
    bool IsLoading() const override { return false; }
    bool HasMacroTargets(std::uint32_t id) const override { return mTargets.count(id) != 0; }
    std::optional<std::uint32_t> FindMappedParam(std::uint32_t id) const override
    {
        const auto found = mMapped.find(id);
        if (found == mMapped.end())
            return std::nullopt;
        return found->second;
    }
    void OnMacroKindChanged(int, std::uint32_t id, const ParamValue&) override { mCalls.push_back("kind " + std::to_string(id)); }
    void OnMappableChanged(std::uint32_t id, const ParamValue&) override { mCalls.push_back("mappable " + std::to_string(id)); }
    void OnMappingRoleChanged(int, std::uint32_t id) override { mCalls.push_back("role " + std::to_string(id)); }
    std::optional<std::uint32_t> FindMappingTarget(const std::string&, std::int32_t) override { return std::nullopt; }
    void ApplyMappedAmount(int, std::uint32_t, const ParamValue&) override {}
    void OnMacroNameChanged(std::uint32_t id) override { mCalls.push_back("name " + std::to_string(id)); }
    void AssignToCurrentMacro(std::uint32_t id) override { mCalls.push_back("assign " + std::to_string(id)); }
    bool IsMacroEdited(std::size_t) const override { return false; }
    bool AnyMacroAssigned() const override { return false; }
    bool GenerateMacros(int, std::optional<std::size_t>) override { return false; }

    bool mHeld[3] = {false, false, false};
    bool mAssigning = false;
    bool mViewAttached = false;
    int mRefreshes = 0;
    std::set<std::uint32_t> mTargets;
    std::map<std::uint32_t, std::uint32_t> mMapped;
    std::vector<std::string> mCalls;
};

} // namespace Velbrin::WrapperLib::Testing
