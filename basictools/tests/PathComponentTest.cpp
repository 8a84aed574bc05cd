#include "basictools/PathComponent.h"

#include "basictools/CException.h"

#include <gtest/gtest.h>

#include <string>

using namespace Velbrin;

TEST(PathComponent, OnlyNamesThatStayInTheirFolder)
{
    for (const char* good : {"Quarvel", "My Preset (2)", "a.b", ".hidden", "Ünïcode", "take:2", "a..b"})
        EXPECT_TRUE(IsSafePathComponent(good)) << good;
    for (const std::string& bad : std::initializer_list<std::string>{"", ".", "..", "...", ".. ", " ", "a/b", "a\\b", "/abs", "\\\\server", "C:",
                                  "c:x", "tab\there", "nl\n", "del\x7f", std::string("nul\0x", 5)})
        EXPECT_FALSE(IsSafePathComponent(bad)) << bad;
}

TEST(PathComponent, CheckThrowsWithTheKindOfName)
{
    EXPECT_NO_THROW(CheckPathComponentName("Quarvel", "library"));
    try {
        CheckPathComponentName("../x", "library");
        FAIL();
    } catch (const CException& e) {
        EXPECT_EQ(std::string(e.what()).rfind("Invalid library name: '../x'", 0), 0u) << e.what();
    }
}
