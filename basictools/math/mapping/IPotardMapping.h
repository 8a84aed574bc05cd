#pragma once
// The curve of a knob: converts a knob position in [0, 1] into a mapped value
// and back. Mappings are small immutable values, safe to share between threads.

namespace Velbrin::MappingTools {

class IPotardMapping {
public:
    virtual ~IPotardMapping() = default;

    // Forward conversion: knob position to mapped value.
    virtual float Map(float position) const = 0;
    // Inverse conversion: mapped value to knob position.
    virtual float Unmap(float value) const = 0;
    // The parameters as written in the mapping's text form; 0 when absent.
    virtual float GetParam1() const = 0;
    virtual float GetParam2() const = 0;
    // Applies Map in place. The four-wide forms convert count/4 groups of four
    // values and leave any remainder unchanged; the per-value forms convert all.
    virtual void MapBuffer(float* values, unsigned count) const = 0;
    // True when Map yields the parameter's value itself rather than a fraction
    // to be scaled into the parameter's range.
    virtual bool IsRawValue() const = 0;

protected:
    IPotardMapping() = default;
    IPotardMapping(const IPotardMapping&) = default;
    IPotardMapping& operator=(const IPotardMapping&) = default;
};

// A mapping registered by name and shared by pointer (tables, product curves):
// it reports the range of values it yields, which becomes the parameter range.
class IPotardMappingCustom : public IPotardMapping {
public:
    virtual float GetMin() const = 0;
    virtual float GetMax() const = 0;
};

} // namespace Velbrin::MappingTools
