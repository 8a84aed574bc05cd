#include "ziptool/src/ZipEntryName.h"

#include "basictools/CException.h"

#include <gtest/gtest.h>

using Velbrin::zip::IsFolderEntryName;
using Velbrin::zip::IsSafeEntryName;
using Velbrin::zip::ResolveEntryPath;

TEST(ZipEntryName, SafeNames)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"a.txt", "a.txt"},
        {"Quarvel Connect/User/Bank A/Lead", "Quarvel Connect/User/Bank A/Lead"},
        {"Bank A.png", "Bank A.png"},
        {"folder/", "folder"},
        {"a\\b\\c", "a/b/c"}, // backslashes separate, as zip tools on Windows write them
        {"./a//b/./c", "a/b/c"},
        {"..a/b..", "..a/b.."},
        {"a.b/.hidden", "a.b/.hidden"},
        {"Lead: Bright", "Lead: Bright"},
        {"1:2", "1:2"},
    };
    for (const auto& [name, relative] : cases) {
        EXPECT_TRUE(IsSafeEntryName(name)) << name;
        EXPECT_EQ(ResolveEntryPath("/unpack/here", name), std::filesystem::path("/unpack/here") / relative) << name;
    }
}

TEST(ZipEntryName, NamesThatWouldLeaveTheFolder)
{
    const std::vector<std::string> names = {
        "",
        "..",
        "../a",
        "a/../../b",
        "a/..",
        "/etc/passwd",
        "\\Windows\\system.ini",
        "\\\\server\\share\\x",
        "C:\\x",
        "c:x",
        "Z:/x",
        "a\\..\\..\\b",
        "a/.../b",     // Windows drops trailing dots: "..." climbs
        "a/.. /b",     // and trailing blanks
        "a/. ./b",
        ".",
        "./",
        "//",
        std::string("a\0/../../b", 10),
    };
    for (const std::string& name : names) {
        EXPECT_FALSE(IsSafeEntryName(name)) << name;
        std::string shown = name;
        if (const size_t nul = shown.find('\0'); nul != std::string::npos)
            shown.replace(nul, 1, "\\x00");
        try {
            ResolveEntryPath("/unpack/here", name);
            ADD_FAILURE() << "no exception for " << name;
        } catch (const Velbrin::CException& e) {
            EXPECT_EQ(std::string(e.what()).rfind("Unsafe entry name in zip file: " + shown + "(", 0), 0u) << e.what();
        }
    }
}

TEST(ZipEntryName, ResolvedPathsStayInsideTheFolder)
{
    const std::filesystem::path folder = "/unpack/here";
    for (const std::string name : {"a", "a/b", "x/./y", "deep/er/still/", "..x", "x.."}) {
        const auto path = ResolveEntryPath(folder, name).lexically_normal();
        const auto relative = path.lexically_relative(folder);
        EXPECT_FALSE(relative.empty()) << name;
        EXPECT_NE(*relative.begin(), "..") << name;
    }
}

TEST(ZipEntryName, FolderNames)
{
    EXPECT_TRUE(IsFolderEntryName("folder/"));
    EXPECT_TRUE(IsFolderEntryName("folder\\"));
    EXPECT_FALSE(IsFolderEntryName("folder"));
    EXPECT_FALSE(IsFolderEntryName(""));
}
