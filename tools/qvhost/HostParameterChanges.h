#pragma once
// The host's parameter changes for one audio block: a queue of (sample offset,
// value) points per parameter, sized up front so that a block allocates nothing.
#include "pluginterfaces/vst/ivstparameterchanges.h"

#include <utility>
#include <vector>

namespace Velbrin::QvHost {

// The points of one parameter in one block.
class HostParamValueQueue : public Steinberg::Vst::IParamValueQueue {
public:
    explicit HostParamValueQueue(Steinberg::int32 maxPoints);
    void Reset(Steinberg::Vst::ParamID id);

    Steinberg::Vst::ParamID PLUGIN_API getParameterId() override { return mId; }
    Steinberg::int32 PLUGIN_API getPointCount() override;
    Steinberg::tresult PLUGIN_API getPoint(Steinberg::int32 index, Steinberg::int32& sampleOffset,
                                           Steinberg::Vst::ParamValue& value) override;
    // Keeps the points ordered by offset; a point at an existing offset replaces it.
    Steinberg::tresult PLUGIN_API addPoint(Steinberg::int32 sampleOffset, Steinberg::Vst::ParamValue value,
                                           Steinberg::int32& index) override;

    // Owned by its HostParameterChanges: references are not counted.
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override;
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

private:
    Steinberg::Vst::ParamID mId = Steinberg::Vst::kNoParamId;
    std::size_t mMaxPoints;
    std::vector<std::pair<Steinberg::int32, Steinberg::Vst::ParamValue>> mPoints;
};

// All parameter queues of one block.
class HostParameterChanges : public Steinberg::Vst::IParameterChanges {
public:
    HostParameterChanges(Steinberg::int32 maxParameters, Steinberg::int32 maxPointsPerParameter);
    void Clear() { mUsed = 0; }

    Steinberg::int32 PLUGIN_API getParameterCount() override { return mUsed; }
    Steinberg::Vst::IParamValueQueue* PLUGIN_API getParameterData(Steinberg::int32 index) override;
    // The queue of the id (created on first use); null when the block is full.
    Steinberg::Vst::IParamValueQueue* PLUGIN_API addParameterData(const Steinberg::Vst::ParamID& id,
                                                                  Steinberg::int32& index) override;

    // Lives on the host's stack or in its objects: references are not counted.
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override;
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

private:
    std::vector<HostParamValueQueue> mQueues;
    Steinberg::int32 mUsed = 0;
};

} // namespace Velbrin::QvHost
