#pragma once
// A parameter the host sees and automates: a VST3 SDK parameter whose normalised value is
// the truth, with the descriptor's value mapping and items for the host's value texts.
#include "wrapperlib/src/Params/BaseParameter.h"

#include "basictools/math/mapping/RangedPotardMapping.h"

#include "public.sdk/source/vst/vstparameters.h"

namespace Velbrin::WrapperLib {

class VstParam : public Steinberg::Vst::Parameter, public BaseParameter {
public:
    VstParam(std::uint32_t id, bool isDiscrete, const std::string& displayName, const std::string& unit,
             float defaultValue, std::uint32_t vstFlags, const std::vector<std::string>* items,
             Steinberg::Vst::UnitID unitId, const MappingTools::PotardRange& mapping, ParameterNotifier* notifier);
    ~VstParam() override;

    // Steinberg::Vst::Parameter
    void toString(Steinberg::Vst::ParamValue valueNormalized, Steinberg::Vst::String128 string) const override;
    bool fromString(const Steinberg::Vst::TChar* string, Steinberg::Vst::ParamValue& valueNormalized) const override;
    Steinberg::Vst::ParamValue toPlain(Steinberg::Vst::ParamValue valueNormalized) const override;
    Steinberg::Vst::ParamValue toNormalized(Steinberg::Vst::ParamValue plainValue) const override;

    // BaseParameter: the value is the SDK's normalised value.
    const WrapperLib::ParamValue& GetValue() const override;
    // Sources 0 and 1 write the normalised value as it is, without the SDK's change
    // signal; the others go through setNormalized (limited to [0, 1], signalled on change).
    void OnValueSet(const WrapperLib::ParamValue& value, int source) override;
    // An empty name becomes "Undefined"; the host title follows.
    void SetDisplayName(const std::string& name) override;

    const MappingTools::PotardRange& GetMapping() const { return mMapping; }
    void SetMapping(const MappingTools::PotardRange& mapping) { mMapping = mapping; }

    // The unit text the host is shown for a unit ("s-ms..." shows "s", "ms-s..." shows "ms").
    static std::string HostUnitText(const std::string& unit);

    OBJ_METHODS(VstParam, Steinberg::Vst::Parameter)

private:
    MappingTools::PotardRange mMapping;
};

} // namespace Velbrin::WrapperLib
