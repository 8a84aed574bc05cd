#pragma once
// A VST 2 host callback for tests: records every call and answers as configured.
// One host per test (the callback is a plain function, so its state is global).
#include "wrapperlib/src/VST3/platform/Vst2Interface.h"

#include <map>
#include <string>
#include <vector>

namespace Velbrin::WrapperLib::Testing {

struct Vst2HostCall {
    std::int32_t opcode;
    std::int32_t index;
    Vst2::PtrInt value;
    float opt;
    std::string text; // the capability of a can-do request
    bool hasEffect;
};

struct Vst2TestHost {
    Vst2::PtrInt mVersionAnswer = Vst2::kInterfaceVersion;
    Vst2::PtrInt mSampleRate = 48000;
    Vst2::PtrInt mBlockSize = 256;
    std::map<std::string, Vst2::PtrInt> mCanDo;
    Vst2::PtrInt mVendorSpecificAnswer = 1;
    std::vector<Vst2HostCall> mCalls;

    static Vst2TestHost& Get()
    {
        static Vst2TestHost host;
        return host;
    }
    static void Reset() { Get() = Vst2TestHost{}; }

    static Vst2::PtrInt Callback(Vst2::AEffect* effect, std::int32_t opcode, std::int32_t index, Vst2::PtrInt value,
                                 void* ptr, float opt)
    {
        Vst2TestHost& host = Get();
        Vst2HostCall call{opcode, index, value, opt, {}, effect != nullptr};
        if (opcode == Vst2::HostOpcode::kCanDo && ptr != nullptr)
            call.text = static_cast<const char*>(ptr);
        host.mCalls.push_back(call);
        switch (opcode) {
        case Vst2::HostOpcode::kVersion: return host.mVersionAnswer;
        case Vst2::HostOpcode::kGetSampleRate: return host.mSampleRate;
        case Vst2::HostOpcode::kGetBlockSize: return host.mBlockSize;
        case Vst2::HostOpcode::kCanDo: {
            const auto found = host.mCanDo.find(call.text);
            return found != host.mCanDo.end() ? found->second : 0;
        }
        case Vst2::HostOpcode::kVendorSpecific: return host.mVendorSpecificAnswer;
        default: return 0;
        }
    }

    std::vector<Vst2HostCall> CallsOf(std::int32_t opcode) const
    {
        std::vector<Vst2HostCall> found;
        for (const auto& call : mCalls) {
            if (call.opcode == opcode)
                found.push_back(call);
        }
        return found;
    }
};

} // namespace Velbrin::WrapperLib::Testing
