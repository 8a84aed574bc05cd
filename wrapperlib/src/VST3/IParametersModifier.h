#pragma once
// The controller's parameter-modifier face for actions and presets. This base
// owns the internal-parameter index tables of both banks and answers raw-value
// requests as for an unknown parameter; the base controller overrides them and
// adds the value and slot queries.
#include <array>
#include <cstdint>
#include <optional>

namespace Velbrin::WrapperLib {

// Ids of the built-in internal parameters of one bank, per slot: three lists of
// 67, 34 and 22 ids and 14 optional ids. -1 (all bits set) and empty until the
// parameter description is read.
struct InternalParamIndexTable {
    static constexpr std::uint32_t kNoId = 0xFFFFFFFFu;
    static constexpr std::size_t kSlots = 3;

    struct Slot {
        Slot()
        {
            mFirst.fill(kNoId);
            mSecond.fill(kNoId);
            mThird.fill(kNoId);
        }
        std::array<std::uint32_t, 67> mFirst;
        std::array<std::uint32_t, 34> mSecond;
        std::array<std::uint32_t, 22> mThird;
        std::array<std::optional<std::uint32_t>, 14> mOptional{};
    };

    explicit InternalParamIndexTable(std::int32_t bank) : mBank(bank) {}

    std::int32_t mBank;
    std::array<Slot, kSlots> mSlots{};
};

class IParametersModifier {
public:
    // The kind and data of a raw parameter value (kind 4: a float).
    struct RawValue {
        std::int32_t mKind = 0;
        const void* mData = nullptr;
    };

    IParametersModifier() = default;
    virtual ~IParametersModifier() = default;

    // Kind 0 and no data, and the modified flag false: an unknown parameter.
    virtual RawValue GetParamRawValue(std::uint32_t id, bool& modified) const;
    virtual RawValue GetParamRawValue(std::uint32_t id) const;

    const InternalParamIndexTable& GetInternalParamIds(std::int32_t bank) const { return mInternalParamIds[bank == 1]; }
    InternalParamIndexTable& GetInternalParamIds(std::int32_t bank) { return mInternalParamIds[bank == 1]; }

private:
    std::array<InternalParamIndexTable, 2> mInternalParamIds{InternalParamIndexTable(0), InternalParamIndexTable(1)};
};

} // namespace Velbrin::WrapperLib
