#pragma once
// Assembles RPN and NRPN messages from the four control changes that carry them
// (99/101 parameter MSB, 98/100 parameter LSB, 6 data MSB, 38 data LSB) on one
// channel, and hands each complete message over once.
#include <cstdint>
#include <optional>

namespace Velbrin::WrapperLib {

class MidiRPN {
public:
    struct Message {
        std::uint32_t mParameter = 0; // 14 bits
        std::uint32_t mValue = 0;     // 14 bits
        bool mIsNRPN = false;
        std::int32_t mChannel = 0;
        bool operator==(const Message&) const = default;
    };

    // Controller numbers that take part.
    static constexpr int kNrpnLsb = 98;
    static constexpr int kNrpnMsb = 99;
    static constexpr int kRpnLsb = 100;
    static constexpr int kRpnMsb = 101;
    static constexpr int kDataMsb = 6;
    static constexpr int kDataLsb = 38;

    static bool IsRpnController(int controller);

    // Feeds one control change (value 0-127). A channel other than the assembler's
    // drops the data bytes and becomes its channel. Returns the message that a data
    // LSB completes, once; nothing otherwise.
    std::optional<Message> Feed(std::int32_t channel, int controller, int value);

    std::int32_t GetChannel() const { return mChannel; }
    // Number of complete messages handed over.
    std::uint32_t GetCount() const { return mCount; }
    // The parameter number of the last message, -1 before the first.
    std::int32_t GetLastParameter() const { return mLastParameter; }

private:
    void ResetData();

    std::int32_t mChannel = 0;
    std::optional<int> mParameterMsb;
    std::optional<int> mParameterLsb;
    std::optional<int> mDataMsb;
    bool mIsNRPN = false;
    std::uint32_t mCount = 0;
    std::int32_t mLastParameter = -1;
};

} // namespace Velbrin::WrapperLib
