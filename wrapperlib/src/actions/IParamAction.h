#pragma once
// A parameter action read from an instrument's actions file: an object that watches
// parameters and changes others (links, resets, splitters, locks, limiters...). The
// controller only creates and owns them; their behaviour comes with the actions.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Velbrin::WrapperLib {

class IParamAction {
public:
    virtual ~IParamAction() = default;
};

// The polyphony limiter of a slot: up to three parameters whose value it imposes
// while it holds one, reconfigured whenever the slots' instruments change.
class IPolyLimiter : public IParamAction {
public:
    // The slot the limiter's element names.
    virtual int GetSlot() const = 0;
    // The value the limiter imposes on a parameter it controls; empty otherwise.
    virtual std::optional<float> GetImposedValue(std::uint32_t paramId) const = 0;
    // Selects the configuration of the instrument key for the case where both other
    // slots are in use or not; key 0 leaves it without configuration.
    virtual void Reconfigure(std::int32_t instrumentKey, bool bothOtherSlotsInUse) = 0;
};

// The samples manager of a slot: the sample parameters it tracks and the listeners
// it tells whether their samples could be found.
class ISamplesManager : public IParamAction {
public:
    // Status of a resolved sample: 0 and 9 are not failures.
    struct Resolution {
        std::int32_t mStatus = 0;
        std::string mName;
    };
    virtual std::vector<std::uint32_t> GetTrackedParams() const = 0;
    virtual Resolution ResolveSample(std::uint32_t paramId) = 0;
    virtual void NotifyListeners(std::uint32_t paramId, const Resolution& resolution) = 0;
    // Hands every listener over to another samples manager.
    virtual void MoveListenersTo(ISamplesManager& other) = 0;
    virtual void SetSamplesFolder(const std::wstring& folder) = 0;
};

} // namespace Velbrin::WrapperLib
