#include "wrapperlib/src/VST3/PluginCompatibility.h"

#include "wrapperlib/src/VST3/ClassIdText.h"
#include "wrapperlib/src/VST3/PluginIds.h"

#include <cstring>

namespace Velbrin::WrapperLib {

using namespace Steinberg;

FUnknown* PluginCompatibility::CreateInstance(void*)
{
    return static_cast<IPluginCompatibility*>(new PluginCompatibility());
}

std::string PluginCompatibility::CompatibilityJson()
{
    TUID processorId;
    std::memcpy(processorId, PluginIds::kProcessorClassId, sizeof(TUID));
    TUID vst2Id;
    Vst2CompatibleClassId(PluginIds::kVst2UniqueId, PluginIds::kProductName, vst2Id);
    return "[{\"New\": \"" + ClassIdText(processorId) + "\",\"Old\": [\"" + ClassIdText(vst2Id) + "\"],},]";
}

tresult PLUGIN_API PluginCompatibility::getCompatibilityJSON(IBStream* stream)
{
    if (stream == nullptr)
        return kResultFalse;
    std::string json = CompatibilityJson();
    return stream->write(json.data(), static_cast<int32>(json.size()), nullptr);
}

tresult PLUGIN_API PluginCompatibility::queryInterface(const TUID iid, void** obj)
{
    if (obj == nullptr)
        return kInvalidArgument;
    if (FUnknownPrivate::iidEqual(iid, FUnknown::iid) || FUnknownPrivate::iidEqual(iid, IPluginCompatibility::iid)) {
        addRef();
        *obj = static_cast<IPluginCompatibility*>(this);
        return kResultOk;
    }
    *obj = nullptr;
    return kNoInterface;
}

uint32 PLUGIN_API PluginCompatibility::addRef()
{
    return static_cast<uint32>(++mRefCount);
}

uint32 PLUGIN_API PluginCompatibility::release()
{
    const int32 count = --mRefCount;
    if (count == 0)
        delete this;
    return static_cast<uint32>(count);
}

} // namespace Velbrin::WrapperLib
