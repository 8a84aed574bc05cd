#include "ProcessingTestSupport.h"

#include "basictools/DynamicLibrary.h"
#include "basictools/ModulePath.h"
#include "wrapperlib/src/VelbrinProcessor/ProcessorLibraryLoader.h"

#include <gtest/gtest.h>

#include <fstream>

namespace Velbrin::WrapperLib::Testing
{
namespace
{

TEST(ProcessorLibraryLoader, MissingFileIsReportedWithoutCallingTheLoader)
{
    LogCapture log({"process"});
    DynamicLibrary library;
    const ProcessorFactories factories = LoadFactoriesFromLibrary(library, "/no/such/folder/quarveleditorProcessor.so");
    EXPECT_EQ(factories.mProcessorFactory, nullptr);
    EXPECT_EQ(factories.mPreProcessorFactory, nullptr);
    EXPECT_TRUE(log.Contains("Library not found - Path = /no/such/folder/quarveleditorProcessor.so"));
    EXPECT_FALSE(library.IsLoaded());
    EXPECT_TRUE(library.GetError().empty());
}

TEST(ProcessorLibraryLoader, RealLibraryGivesItsFactoryAndNoPreProcessor)
{
    LogCapture log({"process"});
    DynamicLibrary library;
    const ProcessorFactories factories = LoadFactoriesFromLibrary(library, kProcessorLibraryPath);
    ASSERT_NE(factories.mProcessorFactory, nullptr);
    EXPECT_EQ(factories.mPreProcessorFactory, nullptr);
    EXPECT_TRUE(library.IsLoaded());
    EXPECT_TRUE(log.Contains("Loading PlugIn " + kProcessorLibraryPath + "..."));
    EXPECT_TRUE(log.Contains("Factory loaded"));
    EXPECT_TRUE(log.Contains(" -- Name    : "));
    std::unique_ptr<Processor::IProcessor> processor(factories.mProcessorFactory->CreateProcessor());
    ASSERT_NE(processor, nullptr);
    EXPECT_NE(dynamic_cast<Processor::IProcessor_V7*>(processor.get()), nullptr);
}

TEST(ProcessorLibraryLoader, LibraryWithBothExportsGivesBothFactories)
{
    DynamicLibrary library;
    const ProcessorFactories factories = LoadFactoriesFromLibrary(library, kPreFactoryLibraryPath);
    ASSERT_NE(factories.mProcessorFactory, nullptr);
    ASSERT_NE(factories.mPreProcessorFactory, nullptr);
    EXPECT_STREQ(factories.mPreProcessorFactory->mNameText, "Pre");
    EXPECT_STREQ(factories.mProcessorFactory->mNameText, "Main");
}

TEST(ProcessorLibraryLoader, LibraryWithoutFactoryExportIsRefused)
{
    LogCapture log({"process"});
    DynamicLibrary library;
    const ProcessorFactories factories = LoadFactoriesFromLibrary(library, kNoFactoryLibraryPath);
    EXPECT_EQ(factories.mProcessorFactory, nullptr);
    EXPECT_TRUE(log.Contains("Factory Create Error : "));
}

TEST(ProcessorLibraryLoader, FileThatIsNoLibraryIsNotLoaded)
{
    LogCapture log({"process"});
    TempFolder folder;
    const std::string path = (folder.Path() / "fake.so").string();
    std::ofstream(path) << "not a library";
    DynamicLibrary library;
    EXPECT_EQ(LoadFactoriesFromLibrary(library, path).mProcessorFactory, nullptr);
    EXPECT_TRUE(log.Contains("Library not loaded - Path = " + path + " Error : "));
}

TEST(ProcessorLibraryLoader, DescriptorPathsGiveTheFileToLoad)
{
    EXPECT_EQ(ProcessorLibraryFileName("C:\\Program Files\\Velbrin\\quarveleditorProcessor.dll"),
              "quarveleditorProcessor.so");
    EXPECT_EQ(ProcessorLibraryFileName("./quarveleditorProcessor.so"), "quarveleditorProcessor.so");
    EXPECT_EQ(ProcessorLibraryFileName("engines/Other.DLL"), "Other.so");
    EXPECT_EQ(ProcessorLibraryFileName(""), "");
}

TEST(ProcessorLibraryLoader, LibrariesComeFromTheModulesFolderUnlessSet)
{
    SetProcessorLibraryFolder("");
    EXPECT_EQ(GetProcessorLibraryFolder(), GetParentFolder(GetDllFullPath()));
    EXPECT_FALSE(GetProcessorLibraryFolder().empty());
    SetProcessorLibraryFolder("/tmp/module");
    EXPECT_EQ(GetProcessorLibraryFolder(), "/tmp/module");
    SetProcessorLibraryFolder("");
}

} // namespace
} // namespace Velbrin::WrapperLib::Testing
