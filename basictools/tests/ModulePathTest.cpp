#include "basictools/DynamicLibrary.h"
#include "basictools/ModulePath.h"

#include "CoreTestSupport.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <filesystem>

using namespace Velbrin;

TEST(ModulePath, ParentFolder)
{
    const std::pair<const char*, const char*> cases[] = {
        {"C:/a/b/", "C:\\a"},       {"C:\\a\\b\\f.dll", "C:\\a\\b"}, {"C:\\f", "C:"},
        {"f.dll", ""},              {"C:\\", ""},                    {"C:\\a\\b\\", "C:\\a"},
        {"C:\\a\\b", "C:\\a"},      {"C:/a/b", "C:\\a"},             {"", ""},
        {"///", ""},                {"/usr/lib/x.so", "/usr/lib"},   {"/usr/lib/", "/usr"},
        {"/x.so", ""},              {"a\\b\\c", "a\\b"},             {"rel/dir/file", "rel/dir"},
        {"/home/u\\mixed/f", "/home/u/mixed"},
    };
    for (const auto& [path, parent] : cases)
        EXPECT_EQ(GetParentFolder(path), parent) << path;
}

TEST(ModulePath, FileNameAndExtension)
{
    EXPECT_EQ(GetFileName("C:\\a\\b.txt"), "b.txt");
    EXPECT_EQ(GetFileName("b.txt"), "b.txt");
    EXPECT_EQ(GetFileName("/usr/lib/libx.so"), "libx.so");
    EXPECT_EQ(GetFileName("C:/a/b.txt"), "b.txt"); // both separators count here

    struct Case {
        const char* path;
        const char* without;
        const char* extension;
    };
    const Case cases[] = {
        {"C:\\a.b\\c", "C:\\a.b\\c", ""},
        {"C:\\a\\file.", "C:\\a\\file", "."},
        {".conf", "", ".conf"},
        {"C:\\a\\img.svg", "C:\\a\\img", ".svg"},
        {"/opt/x.y/z", "/opt/x.y/z", ""},
        {"/opt/plug.vst3/Contents/x.so", "/opt/plug.vst3/Contents/x", ".so"},
        {"noext", "noext", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RemoveExtension(c.path), c.without) << c.path;
        EXPECT_EQ(GetExtension(c.path), c.extension) << c.path;
    }
    // Suffix before the extension, with and without extension.
    const auto withSuffix = [](const std::string& p) { return RemoveExtension(p) + "_hover" + GetExtension(p); };
    EXPECT_EQ(withSuffix("C:\\a\\img.svg"), "C:\\a\\img_hover.svg");
    EXPECT_EQ(withSuffix("C:\\a\\img"), "C:\\a\\img_hover");
    EXPECT_EQ(BackslashText(), "\\");
}

TEST(ModulePath, SeparatorHelpers)
{
    EXPECT_TRUE(IsAbsolutePath("/x"));
    EXPECT_TRUE(IsAbsolutePath("\\x"));
    EXPECT_TRUE(IsAbsolutePath("C:x"));
    EXPECT_FALSE(IsAbsolutePath("x/y"));
    EXPECT_FALSE(IsAbsolutePath(""));
    EXPECT_EQ(WithTrailingSeparator("C:\\X"), "C:\\X\\");
    EXPECT_EQ(WithTrailingSeparator("/tmp/x"), "/tmp/x/");
    EXPECT_EQ(WithTrailingSeparator("/tmp/x/"), "/tmp/x/");
    EXPECT_EQ(ToGenericPath("shaders\\common/blur\\f.glsl"), "shaders/common/blur/f.glsl");
}

TEST(ModulePath, HostAndModulePaths)
{
    const std::string host = GetHostFullPath();
    EXPECT_TRUE(std::filesystem::equivalent(host, "/proc/self/exe"));
    // Inside the test program the code's module is the program itself.
    EXPECT_EQ(GetDllFullPath(), host);
    EXPECT_EQ(GetFileName(host), "basictools_tests");
}

TEST(ModulePath, ModulePathInsideASharedModule)
{
    DynamicLibrary library;
    ASSERT_TRUE(library.Open(QV_PROBE_MODULE)) << library.GetError();
    const auto probe = library.GetFunction<const char* (*)()>("ProbeModulePath");
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(std::string(probe()), QV_PROBE_MODULE);
}

TEST(ModulePath, ModuleLoadedByARelativePathGivesItsFullPath)
{
    // Hosts may load a plug-in by a path relative to their working folder; the
    // module must still find itself, not the host program.
    Testing::TempFolder folder;
    std::filesystem::create_directories(folder.Path() / "bundle");
    const auto copy = folder.Path() / "bundle" / "relative_probe.so";
    std::filesystem::copy_file(QV_PROBE_MODULE, copy);
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(folder.Path());
    void* handle = dlopen("bundle/relative_probe.so", RTLD_NOW | RTLD_LOCAL);
    std::filesystem::current_path(previous);
    ASSERT_NE(handle, nullptr) << dlerror();
    const auto probe = reinterpret_cast<const char* (*)()>(dlsym(handle, "ProbeModulePath"));
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(std::string(probe()), copy.string());
    dlclose(handle);
}

TEST(ModulePath, FileVersionFromSharedLibraryName)
{
    Testing::TempFolder folder;
    Testing::WriteFile(folder.Path() / "libdemo.so.3.1.1", "");
    std::filesystem::create_symlink("libdemo.so.3.1.1", folder.Path() / "libdemo.so.3");
    Testing::WriteFile(folder.Path() / "plain.so", "");

    std::string version = "unchanged";
    EXPECT_TRUE(GetFileVersion(folder / "libdemo.so.3", version));
    EXPECT_EQ(version, "3.1.1.0");
    version = "unchanged";
    EXPECT_FALSE(GetFileVersion(folder / "plain.so", version));
    EXPECT_FALSE(GetFileVersion(folder / "missing.so.1", version));
    EXPECT_EQ(version, "unchanged");
}

TEST(DynamicLibrary, OpensByAbsolutePathAndResolvesSymbols)
{
    DynamicLibrary library;
    EXPECT_FALSE(library.IsLoaded());
    ASSERT_TRUE(library.Open(QV_PROBE_MODULE));
    const auto add = library.GetFunction<int (*)(int, int)>("ProbeAdd");
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(add(2, 3), 5);
    EXPECT_EQ(library.GetSymbol("NoSuchSymbol"), nullptr);

    // Replacing the holder by an empty one frees the library.
    library = DynamicLibrary();
    EXPECT_FALSE(library.IsLoaded());
    EXPECT_EQ(library.GetSymbol("ProbeAdd"), nullptr);
}

TEST(DynamicLibrary, OpensBySoname)
{
    DynamicLibrary library;
    ASSERT_TRUE(library.Open("libm.so.6")) << library.GetError();
    EXPECT_NE(library.GetSymbol("cos"), nullptr);
    EXPECT_TRUE(library.GetError().empty());
}

TEST(DynamicLibrary, MissingFileKeepsTheSystemMessage)
{
    Testing::TempFolder folder;
    DynamicLibrary library;
    EXPECT_FALSE(library.Open(folder / "missing.so"));
    EXPECT_FALSE(library.IsLoaded());
    EXPECT_EQ(library.GetHandle(), nullptr);
    EXPECT_NE(library.GetError().find("missing.so"), std::string::npos) << library.GetError();
}

TEST(DynamicLibrary, RefusesRelativePaths)
{
    // A copy of a loadable module in the working folder must not be picked up.
    Testing::TempFolder folder;
    std::filesystem::copy_file(QV_PROBE_MODULE, folder.Path() / "probe.so");
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(folder.Path());
    DynamicLibrary library;
    EXPECT_FALSE(library.Open("./probe.so"));
    EXPECT_FALSE(library.Open("sub/../probe.so"));
    EXPECT_FALSE(library.Open(""));
    EXPECT_NE(library.GetError().find("relative"), std::string::npos) << library.GetError();
    std::filesystem::current_path(previous);
    EXPECT_TRUE(library.Open(folder / "probe.so")); // the same file by absolute path
}

TEST(DynamicLibrary, MoveTransfersOwnership)
{
    DynamicLibrary first;
    ASSERT_TRUE(first.Open(QV_PROBE_MODULE));
    void* handle = first.GetHandle();
    DynamicLibrary second(std::move(first));
    EXPECT_EQ(second.GetHandle(), handle);
    EXPECT_FALSE(first.IsLoaded()); // NOLINT(bugprone-use-after-move)
    // Opening again replaces and frees the previous library.
    EXPECT_TRUE(second.Open("libm.so.6"));
    EXPECT_NE(second.GetSymbol("cos"), nullptr);
    EXPECT_EQ(second.GetSymbol("ProbeAdd"), nullptr);
}
