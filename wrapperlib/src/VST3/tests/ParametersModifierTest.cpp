#include "wrapperlib/src/VST3/IParametersModifier.h"

#include <gtest/gtest.h>

using namespace Velbrin::WrapperLib;

TEST(ParametersModifierBase, AnswersAsForAnUnknownParameter)
{
    IParametersModifier base;
    bool modified = true;
    const auto withFlag = base.GetParamRawValue(5, modified);
    EXPECT_EQ(withFlag.mKind, 0);
    EXPECT_EQ(withFlag.mData, nullptr);
    EXPECT_FALSE(modified);
    const auto plain = base.GetParamRawValue(5);
    EXPECT_EQ(plain.mKind, 0);
    EXPECT_EQ(plain.mData, nullptr);
}

TEST(ParametersModifierBase, IndexTablesStartEmptyPerBank)
{
    IParametersModifier base;
    for (std::int32_t bank : {0, 1}) {
        const InternalParamIndexTable& table = base.GetInternalParamIds(bank);
        EXPECT_EQ(table.mBank, bank);
        for (const auto& slot : table.mSlots) {
            EXPECT_EQ(slot.mFirst.size(), 67u);
            EXPECT_EQ(slot.mSecond.size(), 34u);
            EXPECT_EQ(slot.mThird.size(), 22u);
            EXPECT_EQ(slot.mOptional.size(), 14u);
            for (std::uint32_t id : slot.mFirst)
                EXPECT_EQ(id, InternalParamIndexTable::kNoId);
            for (std::uint32_t id : slot.mThird)
                EXPECT_EQ(id, InternalParamIndexTable::kNoId);
            for (const auto& id : slot.mOptional)
                EXPECT_FALSE(id.has_value());
        }
    }
}
