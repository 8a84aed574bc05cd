#include "wrapperlib/src/VST3/NKSHostNotifier.h"

#include <cstring>
#include <iostream>

namespace Velbrin::WrapperLib {

namespace {

template <class T>
void Store(void* data, T value, std::size_t offset = 0)
{
    std::memcpy(static_cast<char*>(data) + offset, &value, sizeof value);
}

// The "Ni" answers: the size in bytes of an item and a second flag.
void StoreSizeAnswer(void* data, std::int64_t size, std::uint8_t flag)
{
    if (data == nullptr)
        return;
    Store(data, size);
    Store(data, flag, sizeof size);
}

} // namespace

bool NKSHostNotifier::SendVendorCall20(std::uint8_t a, std::uint8_t b)
{
    std::uint8_t data[2] = {a, b};
    return SendVendorCall(20, data, 2);
}

bool NKSHostNotifier::SendVendorCall19(std::uint8_t a, std::uint8_t b)
{
    std::uint8_t data[2] = {a, b};
    return SendVendorCall(19, data, 2);
}

bool NKSHostNotifier::SendVendorCall22(std::uint8_t a)
{
    std::uint8_t data[1] = {a};
    return SendVendorCall(22, data, 1);
}

bool NKSHostNotifier::SendVendorCall(std::uint16_t opcode, void* data, std::int32_t value)
{
    const auto index = static_cast<std::int32_t>((kPluginCallFamily << 16) | opcode);
    if (mHostNKS != nullptr)
        return mHostNKS->VendorCall(index, static_cast<Steinberg::TPtrInt>(value), data, 0.0f) != 0;
    if (mVst2HostCallback == nullptr || mVst2HostObject == nullptr || !mVst2HostObject->IsReady())
        return false;
    Vst2::AEffect* effect = mVst2HostObject->GetEffect();
    const Vst2::PtrInt capable = mVst2HostCallback(effect, Vst2::HostOpcode::kCanDo, 0, 0,
                                                   const_cast<char*>(kVst2Capability), 0.0f);
    if (capable <= 0)
        return false;
    return mVst2HostCallback(effect, Vst2::HostOpcode::kVendorSpecific, index, static_cast<Vst2::PtrInt>(value), data,
                             0.0f) == 1;
}

std::int32_t NKSHostNotifier::HandleVendorCall(std::int32_t index, Steinberg::TPtrInt value, void* data)
{
    const std::uint32_t family = (static_cast<std::uint32_t>(index) >> 16) & 0xFFFF;
    const std::uint32_t code = static_cast<std::uint32_t>(index) & 0xFFFF;
    switch (family) {
    case kQuestionFamily:
        if (data == nullptr)
            return 0;
        switch (code) {
        case 12: Store<std::int32_t>(data, 3); return 1;
        case 13: Store<std::int32_t>(data, 0); return 1;
        case 28: Store<std::uint8_t>(data, 1); return 1;
        case 32: Store<std::int64_t>(data, 2); return 1;
        default: return 0;
        }
    case kSizeFamily:
        switch (code) {
        case 12: StoreSizeAnswer(data, 4, 0); return 1;
        case 13: StoreSizeAnswer(data, 4, 1); return 1;
        case 22: StoreSizeAnswer(data, 1, 0); return 1;
        case 28: StoreSizeAnswer(data, 1, 0); return 1;
        case 32: StoreSizeAnswer(data, 8, 1); return 1;
        default: return 0;
        }
    case kValueFamily:
        if (code == 13 && value == 4 && data != nullptr) {
            std::int32_t mode = 0;
            std::memcpy(&mode, data, sizeof mode);
            const char* name = mode == 2 ? "compact" : (mode == 1 ? "big" : "not embedded");
            std::cout << "Set the plugin to " << name << " view" << std::endl;
            mViewModeSet = true;
            return 1;
        }
        if (code == 32 && value == 8 && data != nullptr) {
            std::uint64_t version = 0;
            std::memcpy(&version, data, sizeof version);
            std::cout << "Current host version is: " << version << std::endl;
            return 1;
        }
        return 0;
    default: return 0;
    }
}

void NKSHostNotifier::SetVst2Host(IVst2HostObject* hostObject, Vst2::HostCallback hostCallback)
{
    mVst2HostObject = hostObject;
    mVst2HostCallback = hostCallback;
}

} // namespace Velbrin::WrapperLib
