#pragma once
// The host's side of the edit controller's calls back (begin/perform/end edit,
// restart requests): records them so the test host can print and check them.
#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <mutex>
#include <string>
#include <vector>

namespace Velbrin::QvHost {

class HostComponentHandler : public Steinberg::Vst::IComponentHandler {
public:
    // One call as the host received it.
    struct Call {
        std::string kind; // "beginEdit", "performEdit", "endEdit", "restartComponent"
        Steinberg::Vst::ParamID id = 0;
        double value = 0.0;
        Steinberg::int32 flags = 0;
    };

    Steinberg::tresult PLUGIN_API beginEdit(Steinberg::Vst::ParamID id) override;
    Steinberg::tresult PLUGIN_API performEdit(Steinberg::Vst::ParamID id,
                                              Steinberg::Vst::ParamValue valueNormalized) override;
    Steinberg::tresult PLUGIN_API endEdit(Steinberg::Vst::ParamID id) override;
    Steinberg::tresult PLUGIN_API restartComponent(Steinberg::int32 flags) override;

    std::vector<Call> TakeCalls();

    // Owned by the host for the whole session: references are not counted.
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override;
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

private:
    void Record(Call call);

    std::mutex mMutex;
    std::vector<Call> mCalls;
};

} // namespace Velbrin::QvHost
