#include "basictools/Resources.h"

#include "basictools/ModulePath.h"

#include "LogTestSupport.h"

#include <gtest/gtest.h>

using namespace Velbrin;
using namespace Velbrin::Testing;

namespace {

class ResourcesTest : public LogFixture {
protected:
    ResourcesTest()
        : mDataDir("VELBRIN_DATA_DIR", mRoot / "maker")
        , mLogConf("VELBRIN_LOG_CONF", std::nullopt)
    {
        std::filesystem::create_directories(mRoot.Path() / "maker");
    }

    void SetUp() override
    {
        LogFixture::SetUp();
        CSingleton<Resources>::DestroyInstance();
    }
    void TearDown() override
    {
        CSingleton<Resources>::DestroyInstance();
        Log()->SetOutput(nullptr);
        LogFixture::TearDown();
    }

    static Resources* Res() { return CSingleton<Resources>::GetInstance(); }

    // Logs everything on "description" into a file and a sink.
    void CollectDescriptionLog()
    {
        Configure(FileConfiguration("description debug\n"));
        Log()->SetOutput(&mSink);
    }
    std::vector<std::string> Messages()
    {
        std::vector<std::string> messages;
        for (const auto& line : mSink.Lines()) {
            const auto at = line.find(" | ", line.find("| description"));
            const auto start = line.find(" | ", at + 3) + 3;
            messages.push_back(line.substr(start, line.size() - start - 1));
        }
        return messages;
    }

    ScopedEnv mDataDir;
    ScopedEnv mLogConf;
    CollectingSink mSink;
};

} // namespace

TEST(ResourcesSearchList, BuiltFromTheModulePath)
{
    EXPECT_EQ(Resources::BuildSearchPaths("/A/B/M/x.so", "/data/Velbrin", "x"),
              (std::vector<std::string>{"/A/B/M/", "/A/B/M/resources/", "/A/B/resources/", "/A/B/", "",
                                        "/A/data/resources/", "/data/Velbrin/x/", "/data/Velbrin/x/resources/"}));
    // Paths written with "\" keep it.
    EXPECT_EQ(Resources::BuildSearchPaths("C:\\A\\B\\M\\x.vst3", "C:\\ProgramData\\Velbrin", "x"),
              (std::vector<std::string>{"C:\\A\\B\\M\\", "C:\\A\\B\\M\\resources\\", "C:\\A\\B\\resources\\",
                                        "C:\\A\\B\\", "", "C:\\A\\data\\resources\\",
                                        "C:\\ProgramData\\Velbrin\\x\\", "C:\\ProgramData\\Velbrin\\x\\resources\\"}));
    // An empty product name leaves two separators.
    EXPECT_EQ(Resources::BuildSearchPaths("/A/B/M/x.so", "/d", "")[6], "/d//");
}

TEST_F(ResourcesTest, ConstructionFindsTheMakerFolderAndTheProduct)
{
    CollectDescriptionLog();
    EXPECT_EQ(Res()->GetMakerDataFolder(), mRoot / "maker");
    EXPECT_EQ(Res()->GetProductName(), "basictools_tests");
    const auto messages = Messages();
    ASSERT_GE(messages.size(), 3u);
    EXPECT_EQ(messages[0], "[CONF] ProgramData Path : " + (mRoot / "maker"));
    EXPECT_EQ(messages[1], "[CONF] GetDyLibFullPath filename:" + GetHostFullPath());
    EXPECT_EQ(messages[2], "[CONF] productname:basictools_tests");

    Res()->InitSearchPaths();
    const auto list = Res()->GetSearchPaths();
    const std::string module = GetParentFolder(GetHostFullPath());
    ASSERT_EQ(list.size(), 8u);
    EXPECT_EQ(list[0], module + "/");
    EXPECT_EQ(list[4], "");
    EXPECT_EQ(list[7], (mRoot / "maker") + "/basictools_tests/resources/");
    Res()->InitSearchPaths(); // built once
    EXPECT_EQ(Res()->GetSearchPaths(), list);
    EXPECT_FALSE(IsRunningInJuceLibTests());
    EXPECT_FALSE(IsRunningInWrapperLibTests());
}

TEST_F(ResourcesTest, ResourcesFolderAndAddedPaths)
{
    CollectDescriptionLog();
    EXPECT_EQ(Res()->GetResourcesFolder(), "");
    EXPECT_EQ(Res()->GetResourcesFolder(), "");
    const auto messages = Messages();
    EXPECT_EQ(std::count(messages.begin(), messages.end(), "Resources Folder not yet defined"), 2);

    Res()->SetResourcesFolder("/r/one");
    EXPECT_EQ(Res()->GetResourcesFolder(), "/r/one/");
    Res()->SetResourcesFolder("");
    EXPECT_EQ(Res()->PeekResourcesFolder(), "");

    Res()->AddNewResourcesPath("C:\\X");
    EXPECT_EQ(Res()->GetResourcesFolder(), "C:\\X\\");
    EXPECT_EQ(Res()->GetSearchPaths().front(), "C:\\X\\");
    const std::size_t size = Res()->GetSearchPaths().size();
    EXPECT_EQ(size, 9u);

    // An entry already in the list moves to the front.
    const std::string third = Res()->GetSearchPaths()[3];
    Res()->AddNewResourcesPath(third);
    EXPECT_EQ(Res()->GetSearchPaths().front(), third);
    EXPECT_EQ(Res()->GetSearchPaths().size(), size);
    EXPECT_EQ(Res()->GetSearchPaths()[1], "C:\\X\\");

    Res()->AddNewResourcesPath("");
    EXPECT_EQ(Res()->GetSearchPaths().size(), size);
    EXPECT_EQ(Res()->GetResourcesFolder(), third);
    EXPECT_NE(std::find(Messages().begin(), Messages().end(), "AddNewResourcesPath : C:\\X"), Messages().end());
}

TEST_F(ResourcesTest, FindResourceFile)
{
    CollectDescriptionLog();
    const std::string a = mRoot / "a/";
    const std::string b = mRoot / "b/";
    const std::string c = mRoot / "c/";
    WriteFile(mRoot.Path() / "c/skin.xml", "<x/>");
    const std::vector<std::string> list{a, b, c};
    std::string folder = "unchanged";

    // An absolute path that exists: no folder, no log line.
    const std::size_t before = mSink.Lines().size();
    EXPECT_TRUE(FindResourceFile(c + "skin.xml", folder, true, "", list, false));
    EXPECT_EQ(folder, "");
    EXPECT_EQ(mSink.Lines().size(), before);

    // Found in the third entry: one line.
    EXPECT_TRUE(FindResourceFile("skin.xml", folder, true, "", list, false));
    EXPECT_EQ(folder, c);
    EXPECT_EQ(Messages().back(), "[CONF] File found on " + c + "skin.xml");
    EXPECT_EQ(mSink.Lines().size(), before + 1);

    // The resources folder comes first.
    WriteFile(mRoot.Path() / "res/skin.xml", "<y/>");
    EXPECT_TRUE(FindResourceFile("skin.xml", folder, true, mRoot / "res/", list, true));
    EXPECT_EQ(folder, mRoot / "res/");
    EXPECT_EQ(mSink.Lines().size(), before + 1); // quiet

    // Missing: one warning listing every tried path.
    EXPECT_FALSE(FindResourceFile("none.xml", folder, true, mRoot / "res/", list, false));
    EXPECT_EQ(Messages().back(), "[CONF] File not found on " + a + "none.xml\n" + b + "none.xml\n" + c + "none.xml\n");
    EXPECT_NE(mSink.Lines().back().find("| warning |"), std::string::npos);
    EXPECT_FALSE(FindResourceFile("none.xml", folder, false, "", list, false));
    EXPECT_NE(mSink.Lines().back().find("| info    |"), std::string::npos);
    EXPECT_FALSE(FindResourceFile(mRoot / "none.xml", folder, true, "", list, false));
    EXPECT_EQ(Messages().back(), "[CONF] File not found: " + (mRoot / "none.xml"));

    // Names written with "\" are found too.
    WriteFile(mRoot.Path() / "c/shaders/common/blur.glsl", "void main(){}");
    EXPECT_TRUE(FindResourceFile("shaders\\common/blur.glsl", folder, true, "", list, true));
    EXPECT_EQ(folder, c);

    // Through the singleton: the module's own folder holds the test program.
    EXPECT_TRUE(FindResourceFile("basictools_tests", folder));
    EXPECT_EQ(folder, GetParentFolder(GetHostFullPath()) + "/");
}

TEST_F(ResourcesTest, SharedFolderSearch)
{
    EXPECT_THROW(
        {
            try {
                GetSharedFolder();
            } catch (const std::runtime_error& e) {
                EXPECT_STREQ(e.what(), "ERROR : unable to find Shared folder");
                throw;
            }
        },
        std::runtime_error);

    std::filesystem::create_directories(mRoot.Path() / "maker/Shared");
    EXPECT_EQ(GetSharedFolder(), (mRoot / "maker") + "/Shared/");

    std::filesystem::create_directories(mRoot.Path() / "product/Shared");
    Res()->SetResourcesFolder(mRoot / "product/resources");
    EXPECT_EQ(GetSharedFolder(), (mRoot / "product") + "/Shared/");
}

TEST_F(ResourcesTest, SharedLibrariesNeverComeFromTheWorkingFolder)
{
    const std::string arch = SharedLibraryArchFolder();
    Testing::TempFolder cwd;
    WriteFile(cwd.Path() / "sqlite.so", "");
    WriteFile(cwd.Path() / "sqlite.dll", "");
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(cwd.Path());
    try {
        GetSharedLibraryPath("sqlite");
        ADD_FAILURE() << "found a library in the working folder";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "ERROR : unable to find sqlite folder");
    }
    std::filesystem::current_path(previous);

    WriteFile(mRoot.Path() / "maker/Shared" / arch / "sqlite.so", "");
    EXPECT_EQ(GetSharedLibraryPath("sqlite"), (mRoot / "maker") + "/Shared/" + arch + "/sqlite.so");

    WriteFile(mRoot.Path() / "product/Shared" / arch / "sqlite.so", "");
    std::filesystem::create_directories(mRoot.Path() / "product/resources");
    Res()->SetResourcesFolder(mRoot / "product/resources");
    EXPECT_EQ(GetSharedLibraryFolder("sqlite"), (mRoot / "product/resources/../Shared/") + arch);
}

TEST_F(ResourcesTest, PackImagesAndDataFolders)
{
    EXPECT_THROW(GetPackImagesFolder(), std::runtime_error);
    const std::string packs = (mRoot / "maker") + "/Shared/images/VelbrinCollection/packs";
    std::filesystem::create_directories(packs);
    EXPECT_EQ(GetPackImagesFolder(), packs);

    std::string out;
    EXPECT_TRUE(GetParentFolderAboveData("/w/data/file.xml", out));
    EXPECT_EQ(out, "/w");
    EXPECT_FALSE(GetParentFolderAboveData("/w/Data/file.xml", out));
    EXPECT_EQ(out, "/w/Data");
    EXPECT_TRUE(GetParentFolderAboveData("C:\\w\\data\\file.xml", out));
    EXPECT_EQ(out, "C:\\w");
}

TEST_F(ResourcesTest, LogConfigurationComesFromTheInstalledFolders)
{
    std::string path;
    // A log.conf in the working folder is never read.
    Testing::TempFolder cwd;
    WriteFile(cwd.Path() / "log.conf", "OutputFile " + (cwd / "truncated.txt") + "\n");
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(cwd.Path());
    EXPECT_FALSE(FindLogConfigurationFile(path));
    InitLogOnce();
    EXPECT_FALSE(Log()->IsFileOpen());
    EXPECT_FALSE(std::filesystem::exists(cwd / "truncated.txt"));
    ExitLogOnce();

    // The product's installed resources folder is.
    const std::string installed = (mRoot / "maker") + "/basictools_tests/resources/log.conf";
    WriteFile(installed, FileConfiguration("", "installed.log"));
    EXPECT_TRUE(FindLogConfigurationFile(path));
    EXPECT_EQ(path, installed);
    std::filesystem::current_path(previous);

    // The environment names a file of its own.
    ScopedEnv own("VELBRIN_LOG_CONF", mRoot / "own.conf");
    EXPECT_TRUE(FindLogConfigurationFile(path));
    EXPECT_EQ(path, mRoot / "own.conf");
}

TEST_F(ResourcesTest, InitLogOnceConfiguresForTheFirstController)
{
    ScopedEnv own("VELBRIN_LOG_CONF", mRoot / "own.conf");
    WriteFile(mRoot / "own.conf", FileConfiguration("", "first.log"));
    InitLogOnce();
    EXPECT_EQ(Log()->GetOutputFileName(), mRoot / "first.log");

    // A second controller does not read the configuration again.
    WriteFile(mRoot / "own.conf", FileConfiguration("", "second.log"));
    InitLogOnce();
    EXPECT_EQ(Log()->GetOutputFileName(), mRoot / "first.log");
    EXPECT_FALSE(std::filesystem::exists(mRoot / "second.log"));

    ExitLogOnce();
    EXPECT_TRUE(CSingleton<CLog>::IsCreated());
    ExitLogOnce(); // the last controller destroys the log
    EXPECT_FALSE(CSingleton<CLog>::IsCreated());
    EXPECT_EQ(std::cout.rdbuf(), mOriginalStdout);

    // The next first controller configures a fresh log.
    InitLogOnce();
    EXPECT_EQ(Log()->GetOutputFileName(), mRoot / "second.log");
    ExitLogOnce();
    ExitLogOnce(); // more exits than controllers change nothing
    InitLogOnce();
    EXPECT_TRUE(Log()->IsFileOpen());
    ExitLogOnce();
}
