#pragma once
// A VST3 plug-in factory: holds the module's factory information and its
// registered classes, answers the host's class queries and creates instances.
#include "pluginterfaces/base/ipluginbase.h"

#include <atomic>
#include <vector>

namespace Velbrin::WrapperLib {

class PluginFactory : public Steinberg::IPluginFactory3 {
public:
    // Creates a new object of a class and returns one of its faces (null on failure).
    using CreateFunction = Steinberg::FUnknown* (*)(void* context);

    // Starts with one reference, held by the creator.
    explicit PluginFactory(const Steinberg::PFactoryInfo& info);
    PluginFactory(const PluginFactory&) = delete;
    PluginFactory& operator=(const PluginFactory&) = delete;

    // Adds a class; false (and nothing added) when the table cannot grow or create is null.
    bool RegisterClass(const Steinberg::PClassInfo2& info, CreateFunction create, void* context = nullptr);

    // Adds a reference unless the last one is already gone (the object is being destroyed).
    bool TryAddRef();

    // FUnknown: IPluginFactory, IPluginFactory2, IPluginFactory3 and FUnknown.
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override;
    Steinberg::uint32 PLUGIN_API addRef() override;
    Steinberg::uint32 PLUGIN_API release() override;

    // IPluginFactory
    Steinberg::tresult PLUGIN_API getFactoryInfo(Steinberg::PFactoryInfo* info) override;
    Steinberg::int32 PLUGIN_API countClasses() override;
    Steinberg::tresult PLUGIN_API getClassInfo(Steinberg::int32 index, Steinberg::PClassInfo* info) override;
    Steinberg::tresult PLUGIN_API createInstance(Steinberg::FIDString cid, Steinberg::FIDString iid, void** obj) override;

    // IPluginFactory2
    Steinberg::tresult PLUGIN_API getClassInfo2(Steinberg::int32 index, Steinberg::PClassInfo2* info) override;

    // IPluginFactory3: the same class information in UTF-16.
    Steinberg::tresult PLUGIN_API getClassInfoUnicode(Steinberg::int32 index, Steinberg::PClassInfoW* info) override;
    Steinberg::tresult PLUGIN_API setHostContext(Steinberg::FUnknown* context) override;

protected:
    virtual ~PluginFactory();

private:
    struct ClassEntry {
        Steinberg::PClassInfo2 info;
        CreateFunction create;
        void* context;
    };

    const ClassEntry* FindClass(Steinberg::FIDString cid) const;

    Steinberg::PFactoryInfo mFactoryInfo;
    std::vector<ClassEntry> mClasses;
    std::atomic<Steinberg::int32> mRefCount{1};
};

} // namespace Velbrin::WrapperLib
