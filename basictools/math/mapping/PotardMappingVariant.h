#pragma once
// Holds one mapping of the closed set by value (no allocation), or a pointer to
// a custom mapping owned elsewhere; a holder always holds something.
#include "basictools/math/mapping/PotardMappings.h"

#include <type_traits>
#include <variant>

namespace Velbrin::MappingTools {

class PotardMappingVariant {
public:
    // The alternatives, numbered from 1 in this order (see GetKind).
    using Storage = std::variant<LinearPotardMapping,                      // 1
                                 ReversePotardMapping,                     // 2
                                 PolynomialPotardMapping,                  // 3
                                 InvPolynomialPotardMapping,               // 4
                                 ExponentialPotardMapping,                 // 5
                                 BipolarExpPotardMapping,                  // 6
                                 BipolarPolynomialPotardMapping,           // 7
                                 BipolarVariableCenterInvPowPotardMapping, // 8
                                 EnveloppeTimeMapping,                     // 9
                                 MixerTimeMapping,                         // 10
                                 VuMeterMapping,                           // 11
                                 HarmonicMapping,                          // 12
                                 PiecewiseLinearPotardMapping,             // 13
                                 InversePotardMapping,                     // 14
                                 SemiToneToFreqMapping,                    // 15
                                 const IPotardMappingCustom*>;             // 16

    static constexpr int kCustomKind = 16;

    // A linear mapping.
    PotardMappingVariant() = default;
    // Any mapping of the closed set, stored in place.
    template <class Mapping, class = std::enable_if_t<std::is_base_of_v<IPotardMapping, Mapping> &&
                                                      !std::is_base_of_v<IPotardMappingCustom, Mapping>>>
    PotardMappingVariant(const Mapping& mapping) : mStorage(std::in_place_type<Mapping>, mapping)
    {
    }
    // A custom mapping, which must outlive the holder (and its copies).
    // Throws CException for a null pointer.
    explicit PotardMappingVariant(const IPotardMappingCustom* custom);

    // Replaces the held mapping by a copy of the other's (the custom pointer
    // for kind 16).
    void Assign(const PotardMappingVariant& other) { mStorage = other.mStorage; }

    // 1 to 15 for the mappings held in place, 16 for a custom mapping.
    int GetKind() const { return static_cast<int>(mStorage.index()) + 1; }
    bool IsCustom() const { return GetKind() == kCustomKind; }

    // The held mapping, or the custom mapping pointed to.
    const IPotardMapping& Get() const;
    // The custom mapping for kind 16, else null.
    const IPotardMappingCustom* GetCustom() const;

private:
    Storage mStorage;
};

} // namespace Velbrin::MappingTools
