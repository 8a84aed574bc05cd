#pragma once
// How a preset manager turns the live parameters into preset data and back: filters that
// choose the parameters a build or an apply touches, the per-parameter store and finish
// steps, and the parts of a multi preset. The plug-in's PresetParamWrapper implements it.
#include "jucevelbrinlib/src/Preset/PresetData.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Velbrin::JuceVelbrinLib {

class IPresetManager;

class IPresetParamWrapper {
public:
    explicit IPresetParamWrapper(IPresetManager* manager) : mManager(manager) {}
    virtual ~IPresetParamWrapper() = default;

    IPresetParamWrapper(const IPresetParamWrapper&) = delete;
    IPresetParamWrapper& operator=(const IPresetParamWrapper&) = delete;

    // Filter selectors: the parameters (and change source) of the next build or apply.
    virtual void ClearParamFilter() {}
    virtual void UseStateFilter() {}
    virtual void UsePresetLoadFilter() {}
    virtual void UsePresetSaveFilter() {}
    virtual void UsePresetEditFilter() {}
    virtual void UseMidiAssignableFilter() {}

    virtual void RemoveFilteredParams(PresetData& /*data*/, int /*slot*/, int /*mode*/) {}
    // Brings the preset's stored value of one parameter up to date before it is applied.
    virtual void ApplyParamValue(PresetData& /*data*/, std::uint32_t /*paramId*/, int /*mode*/) {}
    virtual bool ApplySlotData(PresetData& /*data*/, int /*slot*/, int /*mode*/) { return false; }
    // Writes the preset's value of one parameter into the parameter.
    virtual void FinishParamValue(PresetData& data, std::uint32_t paramId, int mode) = 0;
    // Stores the parameter's current value into the preset data.
    virtual void StoreParamValue(PresetData& data, std::uint32_t paramId, int mode) = 0;
    virtual std::string GetParamDisplayName(std::uint32_t paramId) = 0;
    virtual std::string GetParamName(std::uint32_t paramId) = 0;
    // The part a parameter belongs to.
    virtual int GetParamPart(std::uint32_t paramId) = 0;
    // The ids that the current filter selects for the slot.
    virtual std::vector<std::uint32_t> GetParamIndices(int slot, int mode) = 0;
    // Applies the preset to the parameters of the slot; the index list comes from slot 0
    // for a single preset of a container instrument.
    virtual bool ApplyPresetData(PresetData& preset, int slot, int mode);
    // "3.1.1.1188" for this program's instrument, the instrument table's generation for
    // the others, "0" past the table.
    virtual std::string GetVersionText(int instrumentId);

    // The manager's current preset with the filtered parameters of the slot stored into it.
    PresetData BuildPresetData(int slot, int mode);
    // Applies the listed parameters; an empty child slot only gets the finishing step.
    // Always true.
    bool ApplyParameters(const std::vector<std::uint32_t>& indices, PresetData& preset, int slot, int mode);
    std::vector<std::uint32_t> GetParamIndicesOfPart(int part, int slot);
    PresetData BuildPartPresetData(int part, int slot);
    // Copies the current values of one part of the edited slot onto another part.
    bool CopyPartParameters(int sourcePart, int targetPart, int slot);
    // Sets the version text of the identity, of every slot identity and of every part identity.
    void StampVersions(PresetData& preset);

    IPresetManager* GetManager() const { return mManager; }

protected:
    IPresetManager* mManager;
};

} // namespace Velbrin::JuceVelbrinLib
