#include "wrapperlib/src/VST3/CaseChecker.h"
#include "wrapperlib/src/VST3/IParametersModifier.h"

#include "basictools/tests/CoreTestSupport.h"

#include <gtest/gtest.h>

using namespace Velbrin::WrapperLib;
using Velbrin::Testing::TempFolder;
using Velbrin::Testing::WriteFile;

TEST(CaseChecker, OffAnswersTrueWithoutLooking)
{
    TempFolder root;
    WriteFile(root.Path() / "Images" / "Knob.png", "x");
    CaseChecker checker;
    EXPECT_FALSE(checker.IsCaseCheckEnabled());
    EXPECT_TRUE(checker.CheckPathCase(root / "images/knob.png"));
}

TEST(CaseChecker, PathUnderAnotherLetterCaseIsReportedOnce)
{
    TempFolder root;
    WriteFile(root.Path() / "Images" / "Knob.png", "x");
    CaseChecker checker;
    checker.SetCaseCheckEnabled(true);
    EXPECT_TRUE(checker.CheckPathCase(root / "Images/Knob.png"));
    EXPECT_FALSE(checker.CheckPathCase(root / "images/knob.png"));
    EXPECT_TRUE(checker.CheckPathCase(root / "images/knob.png")) << "each path is looked at once";
    EXPECT_TRUE(checker.CheckPathCase(root / "images/missing.png")) << "missing altogether";
    EXPECT_EQ(CaseChecker::FindPathIgnoringCase(root / "IMAGES/KNOB.PNG"), root / "Images/Knob.png");
    EXPECT_EQ(CaseChecker::FindPathIgnoringCase(root / "Images/none.png"), "");
}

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
