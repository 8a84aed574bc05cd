#include "wrapperlib/src/VST3/VstModule.h"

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
