#include "wrapperlib/src/VST3/PluginFactory.h"

#include <cstring>
#include <new>

namespace Velbrin::WrapperLib {

using namespace Steinberg;

PluginFactory::PluginFactory(const PFactoryInfo& info)
    : mFactoryInfo(info)
{
}

PluginFactory::~PluginFactory() = default;

bool PluginFactory::RegisterClass(const PClassInfo2& info, CreateFunction create, void* context)
{
    if (create == nullptr)
        return false;
    try {
        mClasses.push_back(ClassEntry{info, create, context});
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

bool PluginFactory::TryAddRef()
{
    int32 count = mRefCount.load();
    while (count > 0) {
        if (mRefCount.compare_exchange_weak(count, count + 1))
            return true;
    }
    return false;
}

tresult PLUGIN_API PluginFactory::queryInterface(const TUID iid, void** obj)
{
    if (obj == nullptr)
        return kInvalidArgument;
    if (FUnknownPrivate::iidEqual(iid, FUnknown::iid) || FUnknownPrivate::iidEqual(iid, IPluginFactory::iid) ||
        FUnknownPrivate::iidEqual(iid, IPluginFactory2::iid) || FUnknownPrivate::iidEqual(iid, IPluginFactory3::iid)) {
        addRef();
        *obj = static_cast<IPluginFactory3*>(this);
        return kResultOk;
    }
    *obj = nullptr;
    return kNoInterface;
}

uint32 PLUGIN_API PluginFactory::addRef()
{
    return static_cast<uint32>(++mRefCount);
}

uint32 PLUGIN_API PluginFactory::release()
{
    const int32 count = --mRefCount;
    if (count == 0)
        delete this;
    return static_cast<uint32>(count);
}

tresult PLUGIN_API PluginFactory::getFactoryInfo(PFactoryInfo* info)
{
    if (info == nullptr)
        return kInvalidArgument;
    std::memcpy(info, &mFactoryInfo, sizeof(PFactoryInfo));
    return kResultOk;
}

int32 PLUGIN_API PluginFactory::countClasses()
{
    return static_cast<int32>(mClasses.size());
}

tresult PLUGIN_API PluginFactory::getClassInfo(int32 index, PClassInfo* info)
{
    if (info == nullptr)
        return kInvalidArgument;
    if (index < 0 || index >= countClasses())
        return kInvalidArgument;
    const PClassInfo2& source = mClasses[static_cast<std::size_t>(index)].info;
    *info = PClassInfo(source.cid, source.cardinality, source.category, source.name);
    return kResultOk;
}

tresult PLUGIN_API PluginFactory::getClassInfo2(int32 index, PClassInfo2* info)
{
    if (info == nullptr)
        return kInvalidArgument;
    if (index < 0 || index >= countClasses())
        return kInvalidArgument;
    std::memcpy(info, &mClasses[static_cast<std::size_t>(index)].info, sizeof(PClassInfo2));
    return kResultOk;
}

tresult PLUGIN_API PluginFactory::getClassInfoUnicode(int32 index, PClassInfoW* info)
{
    if (info == nullptr)
        return kInvalidArgument;
    if (index < 0 || index >= countClasses())
        return kInvalidArgument;
    *info = PClassInfoW();
    info->fromAscii(mClasses[static_cast<std::size_t>(index)].info);
    return kResultOk;
}

tresult PLUGIN_API PluginFactory::setHostContext(FUnknown*)
{
    return kNotImplemented;
}

const PluginFactory::ClassEntry* PluginFactory::FindClass(FIDString cid) const
{
    for (const ClassEntry& entry : mClasses) {
        if (FUnknownPrivate::iidEqual(entry.info.cid, cid))
            return &entry;
    }
    return nullptr;
}

tresult PLUGIN_API PluginFactory::createInstance(FIDString cid, FIDString iid, void** obj)
{
    if (obj == nullptr)
        return kInvalidArgument;
    *obj = nullptr;
    if (cid == nullptr || iid == nullptr)
        return kInvalidArgument;
    const ClassEntry* entry = FindClass(cid);
    if (entry == nullptr)
        return kNoInterface;
    FUnknown* instance = entry->create(entry->context);
    if (instance == nullptr)
        return kNoInterface;
    // The interface's reference is the caller's; the creator's one goes.
    const tresult result = instance->queryInterface(iid, obj);
    instance->release();
    if (result != kResultOk) {
        *obj = nullptr;
        return kNoInterface;
    }
    return kResultOk;
}

} // namespace Velbrin::WrapperLib
