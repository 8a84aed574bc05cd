#include "wrapperlib/src/Midi/MidiRPN.h"

namespace Velbrin::WrapperLib {

bool MidiRPN::IsRpnController(int controller)
{
    return controller == kNrpnLsb || controller == kNrpnMsb || controller == kRpnLsb || controller == kRpnMsb ||
           controller == kDataMsb || controller == kDataLsb;
}

void MidiRPN::ResetData()
{
    mDataMsb.reset();
}

std::optional<MidiRPN::Message> MidiRPN::Feed(std::int32_t channel, int controller, int value)
{
    if (channel != mChannel) {
        ResetData();
        mChannel = channel;
    }
    value &= 0x7F;
    switch (controller) {
    case kNrpnMsb:
    case kRpnMsb:
        mParameterMsb = value;
        mIsNRPN = controller == kNrpnMsb;
        ResetData();
        return std::nullopt;
    case kNrpnLsb:
    case kRpnLsb:
        mParameterLsb = value;
        mIsNRPN = controller == kNrpnLsb;
        ResetData();
        return std::nullopt;
    case kDataMsb:
        mDataMsb = value;
        return std::nullopt;
    case kDataLsb: {
        if (!mParameterMsb || !mParameterLsb || !mDataMsb)
            return std::nullopt;
        Message message;
        message.mParameter = (static_cast<std::uint32_t>(*mParameterMsb) << 7) | static_cast<std::uint32_t>(*mParameterLsb);
        message.mValue = (static_cast<std::uint32_t>(*mDataMsb) << 7) | static_cast<std::uint32_t>(value);
        message.mIsNRPN = mIsNRPN;
        message.mChannel = mChannel;
        ResetData();
        ++mCount;
        mLastParameter = static_cast<std::int32_t>(message.mParameter);
        return message;
    }
    default:
        return std::nullopt;
    }
}

} // namespace Velbrin::WrapperLib
