#include "ziptool/src/Crc32.h"

#include <gtest/gtest.h>

using Velbrin::zip::Crc32;
using Velbrin::zip::Crc32Update;

TEST(Crc32, KnownValues)
{
    EXPECT_EQ(Crc32(""), 0u);
    EXPECT_EQ(Crc32("a"), 0xE8B7BE43u);
    EXPECT_EQ(Crc32("abc"), 0x352441C2u);
    EXPECT_EQ(Crc32("123456789"), 0xCBF43926u); // the standard check value
    EXPECT_EQ(Crc32("The quick brown fox jumps over the lazy dog"), 0x414FA339u);
}

TEST(Crc32, UpdateChainsLikeOneBuffer)
{
    EXPECT_EQ(Crc32Update(Crc32Update(0, "12345"), "6789"), Crc32("123456789"));
}
