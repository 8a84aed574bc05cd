#pragma once
// The controller's side of the NKS host protocol: answers the vendor calls of an
// NKS host and sends the plug-in's own calls, through the host's NKS interface
// (VST3) or through the VST 2 host callback when the VST 2 layer wraps the plug-in.
#include "wrapperlib/src/VST3/IVst2HostLink.h"
#include "wrapperlib/src/VST3/platform/NksInterfaces.h"

#include <atomic>
#include <cstdint>

namespace Velbrin::WrapperLib {

class NKSHostNotifier {
public:
    // Upper 16 bits of the plug-in's calls ("KI").
    static constexpr std::uint32_t kPluginCallFamily = 0x4B49;
    // Upper 16 bits of the host's calls: questions ("NI"), item sizes ("Ni"), values ("ni").
    static constexpr std::uint32_t kQuestionFamily = 0x4E49;
    static constexpr std::uint32_t kSizeFamily = 0x4E69;
    static constexpr std::uint32_t kValueFamily = 0x6E69;
    // The capability a VST 2 host must answer before it gets vendor calls.
    static constexpr char kVst2Capability[] = "NIMKPIVendorSpecificCallbacks";

    NKSHostNotifier() = default;
    NKSHostNotifier(const NKSHostNotifier&) = delete;
    NKSHostNotifier& operator=(const NKSHostNotifier&) = delete;
    virtual ~NKSHostNotifier() = default;

    // The plug-in's calls (opcode, data {a, b} or {a}, value 2 or 1).
    virtual bool SendVendorCall20(std::uint8_t a, std::uint8_t b);
    virtual bool SendVendorCall19(std::uint8_t a, std::uint8_t b);
    virtual bool SendVendorCall22(std::uint8_t a);
    // True when the host accepted the call ("KI" in the upper 16 bits, the opcode in the lower).
    virtual bool SendVendorCall(std::uint16_t opcode, void* data, std::int32_t value);

    // A call of the host: 1 handled, 0 not handled. Writes only into the caller's
    // buffer (and, for the view mode, the view-mode flag).
    std::int32_t HandleVendorCall(std::int32_t index, Steinberg::TPtrInt value, void* data);

    // Set by the VST 2 layer when it wraps the controller; nulls when it lets go.
    void SetVst2Host(IVst2HostObject* hostObject, Vst2::HostCallback hostCallback);
    IVst2HostObject* GetVst2HostObject() const { return mVst2HostObject; }
    // The host's NKS interface (VST3), not owned: the controller keeps the reference.
    void SetHostNKS(nks::INKSHost* host) { mHostNKS = host; }
    nks::INKSHost* GetHostNKS() const { return mHostNKS; }

    bool IsViewModeSet() const { return mViewModeSet.load(); }

private:
    IVst2HostObject* mVst2HostObject = nullptr;
    Vst2::HostCallback mVst2HostCallback = nullptr;
    std::atomic<bool> mViewModeSet{false};
    nks::INKSHost* mHostNKS = nullptr;
};

} // namespace Velbrin::WrapperLib
