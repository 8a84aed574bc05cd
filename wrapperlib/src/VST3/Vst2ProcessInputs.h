#pragma once
// The event and parameter-change lists the VST 2 layer hands to the wrapped
// processor with each block. Storage is reserved up front: filling and clearing
// them on the audio thread never allocates; what exceeds the room is dropped.
#include "pluginterfaces/vst/ivstevents.h"
#include "pluginterfaces/vst/ivstparameterchanges.h"

#include <array>
#include <cstddef>
#include <vector>

namespace Velbrin::WrapperLib {

// The events of one block, in the order they were added.
class Vst2EventList : public Steinberg::Vst::IEventList {
public:
    explicit Vst2EventList(std::size_t capacity = 2048);
    virtual ~Vst2EventList() = default;
    Vst2EventList(const Vst2EventList&) = delete;
    Vst2EventList& operator=(const Vst2EventList&) = delete;

    void Clear() { mCount = 0; }
    std::size_t Size() const { return mCount; }

    Steinberg::int32 PLUGIN_API getEventCount() override;
    Steinberg::tresult PLUGIN_API getEvent(Steinberg::int32 index, Steinberg::Vst::Event& e) override;
    // False (kResultFalse) when the list is full.
    Steinberg::tresult PLUGIN_API addEvent(Steinberg::Vst::Event& e) override;

    // Owned by the layer: references are not counted.
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override;
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

private:
    std::vector<Steinberg::Vst::Event> mEvents;
    std::size_t mCount = 0;
};

// The points of one parameter within a block.
class Vst2ParamValueQueue : public Steinberg::Vst::IParamValueQueue {
public:
    static constexpr std::size_t kMaxPoints = 16;

    virtual ~Vst2ParamValueQueue() = default;
    void Reset(Steinberg::Vst::ParamID id);

    Steinberg::Vst::ParamID PLUGIN_API getParameterId() override { return mId; }
    Steinberg::int32 PLUGIN_API getPointCount() override { return static_cast<Steinberg::int32>(mCount); }
    Steinberg::tresult PLUGIN_API getPoint(Steinberg::int32 index, Steinberg::int32& sampleOffset,
                                           Steinberg::Vst::ParamValue& value) override;
    // A full queue keeps its last point's place and takes the newer value there.
    Steinberg::tresult PLUGIN_API addPoint(Steinberg::int32 sampleOffset, Steinberg::Vst::ParamValue value,
                                           Steinberg::int32& index) override;

    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override;
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

private:
    struct Point {
        Steinberg::int32 offset;
        Steinberg::Vst::ParamValue value;
    };
    Steinberg::Vst::ParamID mId = Steinberg::Vst::kNoParamId;
    std::array<Point, kMaxPoints> mPoints{};
    std::size_t mCount = 0;
};

// The parameter changes of one block, one queue per parameter.
class Vst2ParameterChanges : public Steinberg::Vst::IParameterChanges {
public:
    explicit Vst2ParameterChanges(std::size_t capacity = 1024);
    virtual ~Vst2ParameterChanges() = default;
    Vst2ParameterChanges(const Vst2ParameterChanges&) = delete;
    Vst2ParameterChanges& operator=(const Vst2ParameterChanges&) = delete;

    void Clear() { mCount = 0; }
    // Adds a point at the offset to the parameter's queue; false when no room is left.
    bool AddChange(Steinberg::Vst::ParamID id, Steinberg::int32 sampleOffset, Steinberg::Vst::ParamValue value);

    Steinberg::int32 PLUGIN_API getParameterCount() override { return static_cast<Steinberg::int32>(mCount); }
    Steinberg::Vst::IParamValueQueue* PLUGIN_API getParameterData(Steinberg::int32 index) override;
    // The queue of the parameter, added when new; null when no room is left.
    Steinberg::Vst::IParamValueQueue* PLUGIN_API addParameterData(const Steinberg::Vst::ParamID& id,
                                                                  Steinberg::int32& index) override;

    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override;
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

private:
    std::vector<Vst2ParamValueQueue> mQueues;
    std::size_t mCount = 0;
};

} // namespace Velbrin::WrapperLib
