#pragma once
// The factory's compatibility class object: tells a VST3 host that this plug-in
// replaces the maker's VST 2 plug-in of the same name, through a JSON5 description.
#include "base/source/fobject.h"
#include "wrapperlib/src/VST3/sdk/PluginCompatibilityInterface.h"

#include <atomic>
#include <string>

namespace Velbrin::WrapperLib {

class PluginCompatibility : public Steinberg::FObject, public Steinberg::IPluginCompatibility {
public:
    // Starts with one reference, held by the creator.
    PluginCompatibility() = default;

    // The factory's create function: a new object, returned as its IPluginCompatibility face.
    static Steinberg::FUnknown* CreateInstance(void* context);

    // The description, one line: [{"New": "<processor id>","Old": ["<VST 2 id>"],},]
    static std::string CompatibilityJson();

    // IPluginCompatibility: writes the description in one write call (no terminating zero)
    // and returns that call's result; kResultFalse without a stream.
    Steinberg::tresult PLUGIN_API getCompatibilityJSON(Steinberg::IBStream* stream) override;

    // Only FUnknown and IPluginCompatibility are answered, both with the IPluginCompatibility face.
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override;
    Steinberg::uint32 PLUGIN_API addRef() override;
    Steinberg::uint32 PLUGIN_API release() override;

private:
    ~PluginCompatibility() override = default;

    std::atomic<Steinberg::int32> mRefCount{1};
};

} // namespace Velbrin::WrapperLib
