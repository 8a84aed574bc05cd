#include "wrapperlib/src/VST3/PluginEntry.h"

#include "wrapperlib/src/VST3/PluginCompatibility.h"
#include "wrapperlib/src/VST3/PluginIds.h"

#include "pluginterfaces/vst/ivstaudioprocessor.h"

#include <cstdio>
#include <cstring>
#include <mutex>

#ifndef QV_VENDOR_URL
#define QV_VENDOR_URL ""
#endif
#ifndef QV_VENDOR_CONTACT
#define QV_VENDOR_CONTACT ""
#endif

namespace Velbrin::WrapperLib {

using namespace Steinberg;

namespace {

std::mutex gFactoryMutex;
class ModuleFactory;
ModuleFactory* gFactory = nullptr;

// The module's one factory: forgets itself when its last reference goes.
class ModuleFactory : public PluginFactory {
public:
    using PluginFactory::PluginFactory;

protected:
    ~ModuleFactory() override
    {
        std::lock_guard lock(gFactoryMutex);
        if (gFactory == this)
            gFactory = nullptr;
    }
};

PClassInfo2 MakeClassInfo(const char* classId, const char* category)
{
    return PClassInfo2(classId, PClassInfo::kManyInstances, category, PluginIds::kProductName, 0,
                       PluginIds::kSubCategories, "", PluginIds::kVersion, PluginIds::kSdkVersion);
}

} // namespace

const PFactoryInfo& ModuleFactoryInfo()
{
    static const PFactoryInfo info(PluginIds::kVendor, QV_VENDOR_URL, "mailto:" QV_VENDOR_CONTACT,
                                   PFactoryInfo::kUnicode);
    return info;
}

const PClassInfo2& AudioModuleClassInfo()
{
    static const PClassInfo2 info = MakeClassInfo(PluginIds::kProcessorClassId, kVstAudioEffectClass);
    return info;
}

const PClassInfo2& CompatibilityClassInfo()
{
    static const PClassInfo2 info = MakeClassInfo(IPluginCompatibility_iid, kPluginCompatibilityClass);
    return info;
}

IPluginFactory* GetPluginFactoryInstance(PluginFactory::CreateFunction createAudioModule)
{
    std::lock_guard lock(gFactoryMutex);
    if (gFactory != nullptr && gFactory->TryAddRef())
        return gFactory;
    auto* factory = new ModuleFactory(ModuleFactoryInfo());
    factory->RegisterClass(AudioModuleClassInfo(), createAudioModule);
    factory->RegisterClass(CompatibilityClassInfo(), &PluginCompatibility::CreateInstance);
    gFactory = factory;
    return factory;
}

void ReportControllerCreationFailure(const std::exception* error)
{
    if (error != nullptr)
        std::fprintf(stderr, "could not create instance of controller\n%s\n", error->what());
    else
        std::fprintf(stderr, "could not create instance of controller\n");
}

} // namespace Velbrin::WrapperLib
