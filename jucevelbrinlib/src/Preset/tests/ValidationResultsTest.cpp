// The validation result list: adding, removing and updating findings.
#include "jucevelbrinlib/src/Preset/ValidationResults.h"

#include <gtest/gtest.h>

using namespace Velbrin::JuceVelbrinLib;

namespace {

PresetData Preset(const std::string& name, bool factory = false)
{
    PresetData data;
    data.mId.mName = name;
    data.mId.mPack = "Pack";
    data.mId.mInstrumentId = 60;
    data.mId.mIsFactory = factory;
    return data;
}

ValidationEntry EntryOf(int32_t code, int32_t index)
{
    ValidationEntry entry;
    entry.mCode = code;
    entry.mIndex = index;
    return entry;
}

} // namespace

TEST(ValidationResults, AddingBuildsThePresetPath)
{
    ValidationResults results;
    results.mBaseFolder = "C:\\Base";
    AddValidationEntry(results, 3, "detail", Preset("Lead", true), 7);
    PresetData noInstrument = Preset("Pad");
    noInstrument.mId.mInstrumentId = 0;
    AddValidationEntry(results, 3, "second", noInstrument, 8);

    ASSERT_EQ(results.mByCode.at(3).size(), 2u);
    const ValidationEntry& entry = results.mByCode.at(3)[0];
    EXPECT_EQ(entry.mPath, "C:/Base/Sonalith V/Factory/Pack/Lead");
    EXPECT_EQ(entry.mPathCopy, entry.mPath);
    EXPECT_EQ(entry.mText, "detail");
    EXPECT_EQ(entry.mCode, 3);
    EXPECT_EQ(entry.mIndex, 7);
    EXPECT_EQ(entry.mPreset.mId.mName, "Lead");
    EXPECT_EQ(results.mByCode.at(3)[1].mPath, "C:/Base/User/Pack/Pad");
}

TEST(ValidationResults, Removing)
{
    ValidationResults results;
    AddValidationEntry(results, 3, "a", Preset("A"), 1);
    AddValidationEntry(results, 3, "b", Preset("B"), 2);
    AddValidationEntry(results, 3, "c", Preset("C"), 1);

    EXPECT_FALSE(RemoveValidationEntry(results, EntryOf(9, 1)));
    EXPECT_EQ(results.mByCode.size(), 1u);
    EXPECT_TRUE(RemoveValidationEntry(results, EntryOf(3, 5)));
    EXPECT_EQ(results.mByCode.at(3).size(), 3u);
    EXPECT_TRUE(RemoveValidationEntry(results, EntryOf(3, 1)));
    ASSERT_EQ(results.mByCode.at(3).size(), 2u);
    EXPECT_EQ(results.mByCode.at(3)[0].mText, "b");
    EXPECT_EQ(results.mByCode.at(3)[1].mText, "c");
}

TEST(ValidationResults, UpdatingAfterAFix)
{
    ValidationResults results;
    results.mBaseFolder = "/base";
    AddValidationEntry(results, 3, "only one", Preset("A"), 1);
    AddValidationEntry(results, 4, "other preset", Preset("B"), 2);
    AddValidationEntry(results, 4, "same preset", Preset("A"), 1);
    AddValidationEntry(results, kGuidelineValidationCode, "guideline text", Preset("A"), 1);

    // The caller passes the list's own element, edited into the fixed preset.
    ValidationEntry& fixed = results.mByCode.at(3)[0];
    fixed.mPreset = Preset("A fixed");
    fixed.mPath = "/new/path";
    fixed.mText = "fixed text";
    UpdateValidationEntry(results, fixed);

    EXPECT_EQ(results.mByCode.count(3), 0u);
    ASSERT_EQ(results.mByCode.at(4).size(), 2u);
    const ValidationEntry& untouched = results.mByCode.at(4)[0];
    EXPECT_EQ(untouched.mPreset.mId.mName, "B");
    EXPECT_EQ(untouched.mText, "other preset");
    const ValidationEntry& same = results.mByCode.at(4)[1];
    EXPECT_EQ(same.mPreset.mId.mName, "A fixed");
    EXPECT_EQ(same.mCode, 4);
    EXPECT_EQ(same.mPath, "/new/path");
    EXPECT_EQ(same.mPathCopy, "/new/path");
    EXPECT_EQ(same.mText, "fixed text");
    const ValidationEntry& guideline = results.mByCode.at(kGuidelineValidationCode)[0];
    EXPECT_EQ(guideline.mPreset.mId.mName, "A fixed");
    EXPECT_EQ(guideline.mCode, kGuidelineValidationCode);
    EXPECT_EQ(guideline.mText, "guideline text");
}

TEST(ValidationResults, UpdatingAnEntryWhoseCodeHasNoListStillRefreshesTheOthers)
{
    ValidationResults results;
    AddValidationEntry(results, 4, "x", Preset("A"), 1);
    ValidationEntry fixed = EntryOf(9, 1);
    fixed.mPreset = Preset("New");
    UpdateValidationEntry(results, fixed);
    EXPECT_EQ(results.mByCode.at(4)[0].mPreset.mId.mName, "New");
    EXPECT_EQ(results.mByCode.at(4)[0].mCode, 4);
}
