#pragma once
// Where preset records and live parameters meet: fills a preset's value maps from the
// parameters of one or all slots, and writes a preset back into them (into the live or
// the alternate parameter bank), upgrading values that older versions stored otherwise.
#include "jucevelbrinlib/src/Preset/IPresetParamWrapper.h"

#include "wrapperlib/src/Params/ParamValue.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Velbrin::WrapperLib {

class IBaseController;
class InstrumentParamDesc;
class ParamDescriptor;
class PresetManager;

class PresetParamWrapper : public JuceVelbrinLib::IPresetParamWrapper {
public:
    // Descriptor flags of the filters.
    static constexpr std::uint32_t kSavedInStateMask = 1u << 0;
    static constexpr std::uint32_t kSavedInPresetMask = 1u << 1;
    static constexpr std::uint32_t kMidiAssignableMask = 1u << 16;

    PresetParamWrapper(PresetManager* manager, IBaseController* controller);

    void ClearParamFilter() override { mParamFilterMask = 0; }
    void UseStateFilter() override { SetFilter(kSavedInStateMask, 1); }
    void UsePresetLoadFilter() override { SetFilter(kSavedInPresetMask, 4); }
    void UsePresetSaveFilter() override { SetFilter(kSavedInPresetMask, 4); }
    void UsePresetEditFilter() override { SetFilter(kSavedInPresetMask, 2); }
    void UseMidiAssignableFilter() override { SetFilter(kMidiAssignableMask, 2); }

    void RemoveFilteredParams(JuceVelbrinLib::PresetData& data, int slot, int bank) override;
    void ApplyParamValue(JuceVelbrinLib::PresetData& data, std::uint32_t id, int bank) override;
    bool ApplySlotData(JuceVelbrinLib::PresetData& data, int slot, int bank) override;
    void FinishParamValue(JuceVelbrinLib::PresetData& data, std::uint32_t id, int bank) override;
    void StoreParamValue(JuceVelbrinLib::PresetData& data, std::uint32_t id, int bank) override;
    std::string GetParamDisplayName(std::uint32_t id) override;
    std::string GetParamName(std::uint32_t id) override;
    int GetParamPart(std::uint32_t id) override;
    std::vector<std::uint32_t> GetParamIndices(int slot, int bank) override;
    bool ApplyPresetData(JuceVelbrinLib::PresetData& data, int slot, int bank) override;
    std::string GetVersionText(int instrumentKey) override;

    std::uint32_t GetParamFilterMask() const { return mParamFilterMask; }
    int GetChangeSource() const { return mChangeSource; }

    // Brings one stored value up to the newest versioned item list or mapping.
    static void UpgradeValue(JuceVelbrinLib::PresetData& data, const ParamDescriptor& descriptor,
                             const std::string& key, int slot);

private:
    void SetFilter(std::uint32_t mask, int source)
    {
        mParamFilterMask = mask;
        mChangeSource = source;
    }
    bool PassesFilter(const ParamDescriptor& descriptor) const;
    // The slots an operation on `slot` covers: itself, or for slot 0 every slot of the
    // bank that has an instrument.
    std::vector<int> GetOperationSlots(int slot, int bank) const;
    const InstrumentParamDesc* FindSlotDescriptors(int slot, int bank) const;
    // The descriptor of a parameter id in a bank (the default descriptor when unknown).
    const ParamDescriptor& GetDescriptor(std::uint32_t id, int bank) const;
    void ApplyValue(int bank, const std::string& key, const ParamDescriptor& descriptor,
                    const JuceVelbrinLib::PresetData& data, std::uint32_t id);
    void SetValue(int bank, std::uint32_t id, const ParamDescriptor& descriptor, ParamValue value);

    PresetManager* mPresetManager;
    IBaseController* mController;
    std::uint32_t mParamFilterMask = 0;
    std::int32_t mChangeSource = 4;
};

} // namespace Velbrin::WrapperLib
