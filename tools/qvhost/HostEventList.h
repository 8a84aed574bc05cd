#pragma once
// The host's event list for one audio block (notes and the like), sized up front
// so that a block allocates nothing.
#include "pluginterfaces/vst/ivstevents.h"

#include <vector>

namespace Velbrin::QvHost {

class HostEventList : public Steinberg::Vst::IEventList {
public:
    explicit HostEventList(Steinberg::int32 capacity);
    void Clear() { mEvents.clear(); }

    Steinberg::int32 PLUGIN_API getEventCount() override;
    Steinberg::tresult PLUGIN_API getEvent(Steinberg::int32 index, Steinberg::Vst::Event& e) override;
    // kResultFalse when the list is full.
    Steinberg::tresult PLUGIN_API addEvent(Steinberg::Vst::Event& e) override;

    // Lives in the host's objects: references are not counted.
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override;
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

private:
    std::size_t mCapacity;
    std::vector<Steinberg::Vst::Event> mEvents;
};

} // namespace Velbrin::QvHost
