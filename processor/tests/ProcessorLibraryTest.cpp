#include "processor/tests/ProcessorFixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <set>
#include <sstream>
#include <string>

namespace Velbrin::Processor::Testing
{
namespace
{

// The dynamic symbols of a shared object as `nm -D` lists them.
std::set<std::string> DynamicSymbols(const std::string& path, const char* selection)
{
    const std::string command = std::string("nm -D --format=just-symbols ") + selection + " '" + path + "'";
    std::set<std::string> symbols;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return symbols;
    char line[1024];
    while (std::fgets(line, sizeof(line), pipe) != nullptr)
    {
        std::string symbol(line);
        while (!symbol.empty() && (symbol.back() == '\n' || symbol.back() == '\r'))
            symbol.pop_back();
        if (const auto at = symbol.find('@'); at != std::string::npos)
            symbol.erase(at);
        if (!symbol.empty())
            symbols.insert(symbol);
    }
    EXPECT_EQ(pclose(pipe), 0) << command;
    return symbols;
}

TEST(ProcessorLibrary, MissingLibraryFailsCleanly)
{
    const std::string path = kLibraryPath + ".missing";
    LoadedProcessorLibrary library(path);
    EXPECT_FALSE(library.IsLoaded());
    EXPECT_EQ(library.GetFactoryFunction(), nullptr);
    EXPECT_EQ(library.MakeFactory(), nullptr);
    EXPECT_NE(library.GetError().find(path), std::string::npos) << library.GetError();
    EXPECT_TRUE(library.Unload());
}

TEST(ProcessorLibrary, LibraryWithoutFactoryExportFailsCleanly)
{
    LoadedProcessorLibrary library(QV_NOFACTORY_LIBRARY);
    EXPECT_FALSE(library.IsLoaded());
    EXPECT_EQ(library.MakeFactory(), nullptr);
    EXPECT_NE(library.GetError().find("GetProcessorFactory"), std::string::npos) << library.GetError();
    EXPECT_FALSE(LoadedProcessorLibrary::IsResident(QV_NOFACTORY_LIBRARY));
}

TEST(ProcessorLibrary, ExportsOnlyTheFactory)
{
    EXPECT_EQ(DynamicSymbols(kLibraryPath, "--defined-only"), std::set<std::string>{"GetProcessorFactory"});
}

#ifndef QV_SANITIZE_BUILD
// What the library takes from other libraries: the C++ run time's allocation,
// exception and type support and a few C string functions. No thread, lock,
// guarded-static or malloc-family function appears, so nothing it runs can
// lock or allocate outside operator new, which the processing test counts.
TEST(ProcessorLibrary, ImportsNoLockingOrAllocatingFunctions)
{
    const std::set<std::string> imports = DynamicSymbols(kLibraryPath, "--undefined-only");
    ASSERT_FALSE(imports.empty());
    for (const std::string& symbol : imports)
    {
        const bool allowed = symbol.rfind("_Znwm", 0) == 0 || symbol.rfind("_ZdlPv", 0) == 0 ||
                             symbol.rfind("_ZTV", 0) == 0 || symbol.rfind("_ZTI", 0) == 0 ||
                             symbol.rfind("_ZNSt7__cxx1112basic_string", 0) == 0 ||
                             symbol.rfind("_ZSt", 0) == 0 || symbol.rfind("_ZnwmRKSt9nothrow_t", 0) == 0 ||
                             symbol.rfind("__cxa_", 0) == 0 || symbol == "__gxx_personality_v0" ||
                             symbol == "_Unwind_Resume" || symbol == "memcpy" || symbol == "memmove" ||
                             symbol == "strlen" || symbol == "snprintf" || symbol == "__snprintf_chk" ||
                             symbol == "__stack_chk_fail" || symbol == "_ITM_deregisterTMCloneTable" ||
                             symbol == "_ITM_registerTMCloneTable" || symbol == "__gmon_start__";
        const bool forbidden = symbol.find("pthread") != std::string::npos || symbol.find("mutex") != std::string::npos ||
                               symbol.find("__cxa_guard") != std::string::npos || symbol == "malloc" ||
                               symbol == "calloc" || symbol == "realloc" || symbol.find("sem_") == 0;
        EXPECT_TRUE(allowed && !forbidden) << "unexpected import: " << symbol;
    }
}
#endif

TEST(ProcessorLibrary, FactoryNamesTheLibraryAndMakesProcessors)
{
    LoadedProcessorLibrary library(kLibraryPath);
    ASSERT_TRUE(library.IsLoaded()) << library.GetError();
    {
        auto factory = library.MakeFactory();
        ASSERT_NE(factory, nullptr);
        EXPECT_STREQ(factory->mVersionText, "3.1.1.1188");
        EXPECT_STREQ(factory->mVendorText, "Velbrin");
        EXPECT_STREQ(factory->mNameText, "Quarvel Connect");
        EXPECT_EQ(factory->GetInterfaceVersion(), 7u);

        // Each call makes a new factory; every factory makes new processors.
        auto second = library.MakeFactory();
        ASSERT_NE(second, nullptr);
        EXPECT_NE(second.get(), factory.get());
        std::unique_ptr<IProcessor> one(factory->CreateProcessor());
        std::unique_ptr<IProcessor> two(second->CreateProcessor());
        ASSERT_NE(one, nullptr);
        ASSERT_NE(two, nullptr);
        EXPECT_NE(one.get(), two.get());

        // The host's own view of the interface chain reaches across the boundary.
        EXPECT_NE(dynamic_cast<IProcessor_V2*>(one.get()), nullptr);
        EXPECT_NE(dynamic_cast<IProcessor_V6*>(one.get()), nullptr);
        EXPECT_NE(dynamic_cast<IProcessor_V7*>(one.get()), nullptr);
    }
    EXPECT_TRUE(library.Unload());
}

} // namespace
} // namespace Velbrin::Processor::Testing
