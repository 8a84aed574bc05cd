#include "basictools/CException.h"

#include <gtest/gtest.h>

using Velbrin::CException;

TEST(CException, TextCarriesSourcePosition)
{
    EXPECT_STREQ(CException("x", "f", 7).what(), "x(f:7)");
    EXPECT_STREQ(CException("x", "f", -1).what(), "x(f:-1)");
    const CException original("boom", "a/b.cpp", 12);
    const CException copy = original;
    EXPECT_STREQ(copy.what(), "boom(a/b.cpp:12)");
}
