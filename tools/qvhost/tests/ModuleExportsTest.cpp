// The plug-in module as the dynamic loader and a host see it: its exported names
// and the user count behind InitDll/ExitDll.
#include "tools/qvhost/PluginModule.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <dlfcn.h>
#include <set>
#include <sstream>
#include <string>

using Velbrin::QvHost::PluginModule;

namespace {

std::string CommandOutput(const std::string& command, int& status)
{
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        status = -1;
        return output;
    }
    std::array<char, 4096> buffer;
    std::size_t read = 0;
    while ((read = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        output.append(buffer.data(), read);
    status = pclose(pipe);
    return output;
}

} // namespace

TEST(ModuleExports, OnlyTheHostEntryPointsAreExported)
{
    int status = 0;
    const std::string output =
        CommandOutput(std::string("nm -D --defined-only '") + QV_VST3_MODULE + "'", status);
    ASSERT_EQ(status, 0) << output;
    std::set<std::string> names;
    std::istringstream lines(output);
    std::string address, kind, name;
    while (lines >> address >> kind >> name)
        names.insert(name);
    EXPECT_EQ(names, (std::set<std::string>{"ExitDll", "GetPluginFactory", "InitDll", "MAIN", "ModuleEntry",
                                           "ModuleExit", "VSTPluginMain"}));
}

TEST(ModuleExports, BundleLayoutLeadsToTheModule)
{
    EXPECT_EQ(PluginModule::SharedObjectPath(QV_VST3_BUNDLE), QV_VST3_MODULE);
    EXPECT_EQ(PluginModule::SharedObjectPath(std::string(QV_VST3_BUNDLE) + "/"), QV_VST3_MODULE);
}

TEST(ModuleExports, InitAndExitCountTheModuleUsers)
{
    PluginModule module;
    std::string error;
    ASSERT_TRUE(module.Load(QV_VST3_BUNDLE, error)) << error; // ModuleEntry: one user
    bool result = false;
    ASSERT_TRUE(module.CallBoolExport("InitDll", result));
    EXPECT_TRUE(result);
    ASSERT_TRUE(module.CallBoolExport("ExitDll", result));
    EXPECT_TRUE(result);
    ASSERT_TRUE(module.CallBoolExport("ExitDll", result)); // balances ModuleEntry
    EXPECT_TRUE(result);
    // More exits than entries: false from the first unbalanced call on.
    ASSERT_TRUE(module.CallBoolExport("ExitDll", result));
    EXPECT_FALSE(result);
    ASSERT_TRUE(module.CallBoolExport("InitDll", result));
    EXPECT_TRUE(result);
    ASSERT_TRUE(module.CallBoolExport("InitDll", result)); // the user Unload's ModuleExit ends
    EXPECT_TRUE(result);
    EXPECT_TRUE(module.Unload());
}

TEST(ModuleExports, FactoryIsSharedBetweenCalls)
{
    PluginModule module;
    std::string error;
    ASSERT_TRUE(module.Load(QV_VST3_BUNDLE, error)) << error;
    Steinberg::IPluginFactory* first = module.GetFactory(error);
    Steinberg::IPluginFactory* second = module.GetFactory(error);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_EQ(second->countClasses(), 2);
    EXPECT_EQ(second->release(), 1u);
    EXPECT_EQ(first->release(), 0u);
    EXPECT_TRUE(module.Unload());
    EXPECT_FALSE(module.IsStillMapped());
}
