#include "wrapperlib/src/VST3/VstModule.h"

#include "wrapperlib/src/Params/InstrumentParamDescArray.h"
#include "wrapperlib/src/VST3/BaseController.h"
#include "wrapperlib/src/VelbrinProcessor/ProcessorDescriptors.h"

#include "tools/qvhost/HostApplicationContext.h"

#include "basictools/Resources.h"

#include "pluginterfaces/base/smartpointer.h"

#include <gtest/gtest.h>

using Velbrin::WrapperLib::VstModule;

TEST(VstModule, UserCountBehindInitAndExit)
{
    const int start = VstModule::GetUserCount();
    ASSERT_EQ(start, 0);
    EXPECT_TRUE(VstModule::InitDll());
    EXPECT_TRUE(VstModule::InitDll());
    EXPECT_EQ(VstModule::GetUserCount(), 2);
    EXPECT_TRUE(VstModule::ExitDll());
    EXPECT_TRUE(VstModule::ExitDll());
    EXPECT_EQ(VstModule::GetUserCount(), 0);
    // More exits than entries: false from the first unbalanced call on.
    EXPECT_FALSE(VstModule::ExitDll());
    EXPECT_FALSE(VstModule::ExitDll());
    EXPECT_EQ(VstModule::GetUserCount(), -2);
    EXPECT_TRUE(VstModule::InitDll());
    EXPECT_TRUE(VstModule::InitDll());
    EXPECT_EQ(VstModule::GetUserCount(), 0);
}

namespace {

// The parameter count of a controller started and stopped with the module's shared state.
Steinberg::int32 RunOneController()
{
    Velbrin::QvHost::HostApplicationContext host;
    Steinberg::IPtr<Velbrin::WrapperLib::BaseController> controller =
        Steinberg::owned(new Velbrin::WrapperLib::BaseController());
    if (controller->initialize(&host) != Steinberg::kResultOk)
        return -1;
    const Steinberg::int32 count = controller->getParameterCount();
    controller->terminate();
    return count;
}

bool SharedStateExists()
{
    return Velbrin::WrapperLib::InstrumentParamDescArray::IsCreated() ||
           Velbrin::WrapperLib::ProcessorDescriptors::IsCreated() || Velbrin::CSingleton<Velbrin::Resources>::IsCreated();
}

} // namespace

TEST(VstModule, TheLastUserReleasesTheSharedStateAndTheNextInstanceRebuildsIt)
{
    ASSERT_EQ(VstModule::GetUserCount(), 0);
    ASSERT_TRUE(VstModule::InitDll());
    const Steinberg::int32 count = RunOneController();
    ASSERT_GT(count, 0);
    EXPECT_TRUE(Velbrin::WrapperLib::InstrumentParamDescArray::IsCreated());
    EXPECT_TRUE(Velbrin::WrapperLib::ProcessorDescriptors::IsCreated());
    EXPECT_TRUE(Velbrin::CSingleton<Velbrin::Resources>::IsCreated());

    ASSERT_TRUE(VstModule::InitDll());
    EXPECT_TRUE(VstModule::ExitDll());
    EXPECT_TRUE(Velbrin::WrapperLib::InstrumentParamDescArray::IsCreated()) << "one user is left";
    EXPECT_TRUE(VstModule::ExitDll());
    EXPECT_FALSE(SharedStateExists());

    // The module entered again reads its description again.
    ASSERT_TRUE(VstModule::InitDll());
    EXPECT_EQ(RunOneController(), count);
    EXPECT_TRUE(VstModule::ExitDll());
    EXPECT_FALSE(SharedStateExists());
}

TEST(VstModule, FolderIsThePathCutAfterItsLastSlash)
{
    const struct {
        const char* path;
        const char* folder;
    } cases[] = {
        {"/usr/lib/vst3/x.vst3/Contents/x86_64-linux/x.so", "/usr/lib/vst3/x.vst3/Contents/x86_64-linux/"},
        {"/x.so", "/"},
        {"relative/x.so", "relative/"},
        {"x.so", ""},
        {"", ""},
        {"/folder/", "/folder/"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VstModule::FolderOfPath(c.path), c.folder) << c.path;
}

TEST(VstModule, FolderOfAnAddressIsThatOfItsSharedObject)
{
    // This test program's own code lies in the test executable.
    VstModule::StoreModuleFolderOf(reinterpret_cast<const void*>(&VstModule::FolderOfPath));
    const std::string folder = VstModule::GetModuleFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.front(), '/');
    EXPECT_EQ(folder.back(), '/');
    VstModule::SetModuleFolder("");
}

TEST(VstModule, HandleAsGiven)
{
    int marker = 0;
    VstModule::SetModuleHandle(&marker);
    EXPECT_EQ(VstModule::GetModuleHandle(), &marker);
    VstModule::SetModuleHandle(nullptr);
}
