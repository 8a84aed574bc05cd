#include "jucevelbrinlib/src/graphics/CaseChecker.h"

#include "basictools/tests/CoreTestSupport.h"

#include <gtest/gtest.h>

using namespace Velbrin::JuceVelbrinLib;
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
