#include "wrapperlib/src/VST3/BaseController.h"
#include "wrapperlib/src/VST3/PluginCompatibility.h"
#include "wrapperlib/src/VST3/PluginEntry.h"
#include "wrapperlib/src/VST3/PluginIds.h"

#include "pluginterfaces/base/smartpointer.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "public.sdk/source/common/memorystream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <string>

using namespace Steinberg;
using namespace Velbrin::WrapperLib;

namespace {

const std::string kExpectedJson =
    R"([{"New": "56656C62415649535175617250726F63","Old": ["565354517561727175617276656C2063"],},])";

// A controller whose construction fails, as a product's could.
class FailingController : public BaseController {
public:
    FailingController() { throw std::runtime_error("no description"); }
};

FUnknown* CreateBase(void*)
{
    return CreateControllerInstance<BaseController>();
}

FUnknown* CreateFailing(void*)
{
    return CreateControllerInstance<FailingController>();
}

// Counts the write calls a stream receives.
class CountingStream : public MemoryStream {
public:
    tresult PLUGIN_API write(void* buffer, int32 numBytes, int32* numBytesWritten) override
    {
        ++mWrites;
        return MemoryStream::write(buffer, numBytes, numBytesWritten);
    }
    int mWrites = 0;
};

std::string Text(const char* field, std::size_t size)
{
    return std::string(field, strnlen(field, size));
}

// The factory for one test: built fresh, released completely at the end.
class PluginEntryTest : public ::testing::Test {
protected:
    IPluginFactory* Factory(PluginFactory::CreateFunction create = &CreateBase)
    {
        mFactory = GetPluginFactoryInstance(create);
        return mFactory;
    }

    void TearDown() override
    {
        if (mFactory != nullptr)
            mFactory->release();
    }

    IPluginFactory* mFactory = nullptr;
};

} // namespace

TEST_F(PluginEntryTest, FactoryInformation)
{
    PFactoryInfo info;
    ASSERT_EQ(Factory()->getFactoryInfo(&info), kResultOk);
    EXPECT_EQ(Text(info.vendor, sizeof info.vendor), "Velbrin");
    EXPECT_EQ(Text(info.email, sizeof info.email).rfind("mailto:", 0), 0u);
    EXPECT_EQ(info.flags, PFactoryInfo::kUnicode);
    EXPECT_EQ(info.flags, 16);
}

TEST_F(PluginEntryTest, TwoClassesInOrderWithTheirRecords)
{
    IPtr<IPluginFactory2> factory = FUnknownPtr<IPluginFactory2>(Factory());
    ASSERT_TRUE(factory);
    ASSERT_EQ(factory->countClasses(), 2);
    struct Expected {
        const char* category;
        const char* classId;
    } expected[] = {{"Audio Module Class", PluginIds::kProcessorClassId},
                    {"Plugin Compatibility Class", IPluginCompatibility_iid}};
    for (int32 i = 0; i < 2; ++i) {
        PClassInfo2 info;
        ASSERT_EQ(factory->getClassInfo2(i, &info), kResultOk);
        EXPECT_EQ(std::memcmp(info.cid, expected[i].classId, 16), 0) << i;
        EXPECT_EQ(Text(info.category, sizeof info.category), expected[i].category);
        EXPECT_EQ(Text(info.name, sizeof info.name), "Quarvel Connect");
        EXPECT_EQ(Text(info.subCategories, sizeof info.subCategories), "Instrument|Synth");
        EXPECT_EQ(Text(info.vendor, sizeof info.vendor), "");
        EXPECT_EQ(Text(info.version, sizeof info.version), "3.1.1.1188");
        EXPECT_EQ(Text(info.sdkVersion, sizeof info.sdkVersion), "VST 3.7.5");
        EXPECT_EQ(info.classFlags, 0u);
        EXPECT_EQ(info.cardinality, 0x7FFFFFFF);
    }
    PClassInfo2 info;
    EXPECT_EQ(factory->getClassInfo2(2, &info), kInvalidArgument);
    EXPECT_EQ(factory->getClassInfo2(-1, &info), kInvalidArgument);

    IPtr<IPluginFactory3> factory3 = FUnknownPtr<IPluginFactory3>(factory);
    ASSERT_TRUE(factory3);
    PClassInfoW wide;
    ASSERT_EQ(factory3->getClassInfoUnicode(0, &wide), kResultOk);
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(wide.name)), u"Quarvel Connect");
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(wide.version)), u"3.1.1.1188");
}

TEST_F(PluginEntryTest, LaterCallsShareTheFactoryWithOneMoreReference)
{
    IPluginFactory* first = Factory();
    IPluginFactory* second = GetPluginFactoryInstance(&CreateBase);
    EXPECT_EQ(first, second);
    EXPECT_EQ(second->addRef(), 3u);
    EXPECT_EQ(second->release(), 2u);
    EXPECT_EQ(second->countClasses(), 2) << "classes registered again";
    second->release();
}

TEST_F(PluginEntryTest, ReleasedFactoryIsBuiltAgain)
{
    IPluginFactory* first = GetPluginFactoryInstance(&CreateBase);
    EXPECT_EQ(first->release(), 0u);
    IPluginFactory* again = Factory();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->countClasses(), 2);
}

TEST_F(PluginEntryTest, AudioModuleIsComponentProcessorAndController)
{
    void* object = nullptr;
    ASSERT_EQ(Factory()->createInstance(PluginIds::kProcessorClassId, Vst::IComponent::iid, &object), kResultOk);
    IPtr<Vst::IComponent> component = owned(static_cast<Vst::IComponent*>(object));
    EXPECT_TRUE(FUnknownPtr<Vst::IAudioProcessor>(component));
    EXPECT_TRUE(FUnknownPtr<Vst::IEditController>(component));
    TUID controllerId;
    EXPECT_NE(component->getControllerClassId(controllerId), kResultOk);
}

TEST_F(PluginEntryTest, FailedConstructionAndUnknownClassCreateNothing)
{
    void* object = reinterpret_cast<void*>(1);
    EXPECT_EQ(Factory(&CreateFailing)->createInstance(PluginIds::kProcessorClassId, Vst::IComponent::iid, &object),
              kNoInterface);
    EXPECT_EQ(object, nullptr);
    object = reinterpret_cast<void*>(1);
    EXPECT_EQ(mFactory->createInstance("0123456789ABCDEF", FUnknown::iid, &object), kNoInterface);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(mFactory->createInstance(PluginIds::kProcessorClassId, FUnknown::iid, nullptr), kInvalidArgument);
}

TEST_F(PluginEntryTest, CompatibilityClassDescribesTheReplacedPlugIn)
{
    void* object = nullptr;
    ASSERT_EQ(Factory()->createInstance(IPluginCompatibility_iid, IPluginCompatibility::iid, &object), kResultOk);
    IPtr<IPluginCompatibility> compatibility = owned(static_cast<IPluginCompatibility*>(object));
    CountingStream stream;
    EXPECT_EQ(compatibility->getCompatibilityJSON(&stream), kResultOk);
    EXPECT_EQ(stream.mWrites, 1);
    EXPECT_EQ(std::string(stream.getData(), static_cast<std::size_t>(stream.getSize())), kExpectedJson);
    EXPECT_EQ(PluginCompatibility::CompatibilityJson(), kExpectedJson);
    EXPECT_EQ(compatibility->getCompatibilityJSON(nullptr), kResultFalse);
}

TEST_F(PluginEntryTest, CompatibilityObjectAnswersOnlyItsInterfaces)
{
    FUnknown* created = PluginCompatibility::CreateInstance(nullptr);
    IPtr<IPluginCompatibility> compatibility = owned(static_cast<IPluginCompatibility*>(created));
    void* face = nullptr;
    ASSERT_EQ(compatibility->queryInterface(FUnknown::iid, &face), kResultOk);
    EXPECT_EQ(face, static_cast<void*>(compatibility.get()));
    static_cast<FUnknown*>(face)->release();
    ASSERT_EQ(compatibility->queryInterface(IPluginCompatibility::iid, &face), kResultOk);
    EXPECT_EQ(face, static_cast<void*>(compatibility.get()));
    static_cast<FUnknown*>(face)->release();
    for (const char* other : {Vst::IComponent_iid, IPluginFactory_iid, Vst::IEditController_iid}) {
        face = reinterpret_cast<void*>(1);
        EXPECT_EQ(compatibility->queryInterface(other, &face), kNoInterface);
        EXPECT_EQ(face, nullptr);
    }
    // Its own count: one for the creator, plus one per answered query.
    EXPECT_EQ(compatibility->addRef(), 2u);
    EXPECT_EQ(compatibility->release(), 1u);
}
