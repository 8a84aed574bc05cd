// Reading preset archives written by older class versions of the records.
#include "ArchiveText.h"
#include "PresetTestSupport.h"

#include "jucevelbrinlib/src/Preset/PresetDataStream.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace Velbrin::JuceVelbrinLib;
using Velbrin::JuceVelbrinLib::Test::ArchiveText;

namespace {

using Attributes = std::map<std::string, std::string>;

const Attributes kStoredAttributes{{"Artist", "Ar"}, {"PlaylistPreset", "5"}, {"SNVersionFirst", "2.0"}};

// An identity as a writer of class version `version` laid it out.
void AppendId(ArchiveText& text, unsigned int version, const std::string& name, bool firstOfItsTypes,
              const Attributes& attributes = kStoredAttributes, unsigned long long sampleDuration = 44100)
{
    if (version == 0) {
        text.Str(name).Str("Sd").Str("Bass").Num(1);
        return;
    }
    text.Str(name).Str("Pk").Num(22).Str("Sd").Str("Bass");
    if (firstOfItsTypes)
        text.Preamble(0);
    text.Num(1).Num(0).Str("Warm");
    text.Num(1).Num(1).Str("C").Num(99).Str("0.9");
    if (version >= 2)
        text.Num(4).Num(5).Num(6).Num(1);
    if (version >= 4)
        text.Num(3);
    if (version >= 5)
        text.Num(1).Num(0).Num(11).Str("ptx");
    if (version == 6)
        text.Num(static_cast<long long>(sampleDuration));
    if (version >= 7) {
        if (firstOfItsTypes)
            text.Preamble(0);
        text.Num(static_cast<long long>(attributes.size())).Num(0);
        if (firstOfItsTypes && !attributes.empty())
            text.Preamble(0);
        for (const auto& [key, value] : attributes)
            text.Str(key).Str(value);
    }
    if (version == 8 || version == 9)
        text.Num(1).Num(0).Str("gone");
    if (version >= 9)
        text.Num(8);
}

std::string LegacyArchive(unsigned int dataVersion, unsigned int idVersion)
{
    ArchiveText text;
    text.Preamble(dataVersion);
    if (dataVersion == 0)
        text.Num(7).Num(8).Num(9).Num(2).Num(1);
    text.Preamble(idVersion);
    AppendId(text, idVersion, "Old", true);
    text.Preamble(0).Num(1).Num(idVersion);
    AppendId(text, idVersion, "S", false);
    if (dataVersion > 2)
        text.Preamble(0).Num(0).Num(0);
    text.Preamble(0).Num(1).Num(0).Preamble(0).Str("Cut").Token("0.5");
    const bool stringMapSeen = idVersion >= 7;
    if (!stringMapSeen)
        text.Preamble(0);
    text.Num(2).Num(0);
    if (!stringMapSeen)
        text.Preamble(0);
    text.Str("Num").Str("0.25").Str("Txt").Str("abc");
    return text.Text();
}

PresetData Read(const std::string& text, PresetData data = {})
{
    std::istringstream is(text);
    ReadPresetDataFromStream(data, is);
    return data;
}

void ExpectIdOfVersion(const PresetDataId& id, unsigned int version, const std::string& name)
{
    SCOPED_TRACE("identity version " + std::to_string(version) + " " + name);
    const PresetDataId defaults;
    EXPECT_EQ(id.mName, name);
    EXPECT_EQ(id.mSoundDesigner, "Sd");
    EXPECT_EQ(id.mType, "Bass");
    EXPECT_TRUE(id.mIsFactory);
    if (version == 0) {
        EXPECT_EQ(id.mPack, "Factory");
        EXPECT_EQ(id.mInstrumentId, 0);
        EXPECT_TRUE(id.mLegacyCharacteristics.empty());
        EXPECT_FALSE(id.mIsFavorite);
        EXPECT_EQ(id.mSaveTime, 0u);
    } else {
        EXPECT_EQ(id.mPack, "Pk");
        EXPECT_EQ(id.mInstrumentId, 22);
        EXPECT_EQ(id.mLegacyCharacteristics, std::vector<std::string>{"Warm"});
        EXPECT_TRUE(id.mIsFavorite);
        EXPECT_EQ(id.mComment, "C");
        EXPECT_EQ(id.mSaveTime, 99u);
        EXPECT_EQ(id.mVersion, "0.9");
    }
    EXPECT_EQ(id.mVariationIndex, version >= 4 ? 3 : -1);
    EXPECT_EQ(id.mProductIds, version >= 5 ? std::vector<int32_t>{11} : std::vector<int32_t>{});
    EXPECT_EQ(id.mProductText, version >= 5 ? "ptx" : "");
    if (version == 6)
        EXPECT_EQ(id.mAttributes, (Attributes{{"SampleDuration", "44100"}}));
    else if (version >= 7)
        EXPECT_EQ(id.mAttributes, kStoredAttributes);
    else
        EXPECT_TRUE(id.mAttributes.empty());
    EXPECT_EQ(id.mArtist, version >= 7 ? "Ar" : "");
    EXPECT_EQ(id.mSonalithVersionFirst, version >= 7 ? "2.0" : "");
    EXPECT_EQ(id.mPlaylistPreset, version >= 9 ? 8 : version >= 7 ? 5 : 0);
    EXPECT_EQ(id.mSubType, defaults.mSubType);
}

} // namespace

TEST(PresetLegacyRead, EveryRecordAndIdentityVersion)
{
    for (unsigned int dataVersion = 0; dataVersion <= 9; ++dataVersion) {
        for (unsigned int idVersion = 0; idVersion <= 9; ++idVersion) {
            SCOPED_TRACE("record version " + std::to_string(dataVersion) + ", identity version "
                         + std::to_string(idVersion));
            const PresetData data = Read(LegacyArchive(dataVersion, idVersion));
            ExpectIdOfVersion(data.mId, idVersion, "Old");
            ASSERT_EQ(data.mSlots.size(), 1u);
            ExpectIdOfVersion(data.mSlots[0], idVersion, "S");
            EXPECT_TRUE(data.mSlotParts.empty());

            if (dataVersion == 0) {
                // The legacy fields ahead of the identity: 7, 8, 9, mode 2, a bool.
                EXPECT_EQ(data.mId.mLegacyByte1, 8);
                EXPECT_EQ(data.mId.mLegacyByte2, 7);
                EXPECT_EQ(data.mId.mLegacyByte3, 9);
                EXPECT_EQ(data.mId.mMode, 1);
                EXPECT_EQ(data.mParameters, (PresetParameterMap{{"Cut", 0.5f}, {"Num", 0.25f}}));
                EXPECT_EQ(data.mStringParameters, (PresetStringParameterMap{{"Txt", "abc"}}));
            } else {
                EXPECT_EQ(data.mId.mLegacyByte1, idVersion >= 2 ? 4 : 0);
                EXPECT_EQ(data.mId.mLegacyByte2, idVersion >= 2 ? 5 : 0);
                EXPECT_EQ(data.mId.mLegacyByte3, idVersion >= 2 ? 6 : 0);
                EXPECT_EQ(data.mId.mMode, idVersion >= 2 ? 1 : 0);
                EXPECT_EQ(data.mParameters, (PresetParameterMap{{"Cut", 0.5f}}));
                EXPECT_EQ(data.mStringParameters, (PresetStringParameterMap{{"Num", "0.25"}, {"Txt", "abc"}}));
            }
        }
    }
}

namespace {

// A version-0 record in mode `mode` whose text parameters hold numbers, a number with a
// unit, a word and a number out of float range.
std::string VersionZeroWithTextNumbers(int mode)
{
    ArchiveText text;
    text.Preamble(0).Num(0).Num(0).Num(0).Num(mode).Num(0).Preamble(0);
    AppendId(text, 0, "N", true);
    text.Preamble(0).Num(0).Num(0);
    text.Preamble(0).Num(1).Num(0).Preamble(0).Str("Same").Token("0.5");
    text.Preamble(0).Num(5).Num(0).Preamble(0);
    text.Str("Blank").Str("  1.5").Str("Same").Str("0.75").Str("Suffix").Str("2.5dB").Str("Word").Str("x1");
    text.Str("Huge").Str("1e999");
    return text.Text();
}

void ExpectTextNumbersMoved(const PresetData& data)
{
    // Leading blanks and trailing text are allowed; out of range stays a text.
    EXPECT_EQ(data.mParameters, (PresetParameterMap{{"Blank", 1.5f}, {"Same", 0.75f}, {"Suffix", 2.5f}}));
    EXPECT_EQ(data.mStringParameters, (PresetStringParameterMap{{"Huge", "1e999"}, {"Word", "x1"}}));
}

} // namespace

TEST(PresetLegacyRead, VersionZeroModeAndTextNumbers)
{
    const struct {
        int mode;
        int expected;
    } modes[] = {{0, 0}, {1, 1}, {2, 1}, {7, 1}, {-1, -1}};
    for (const auto& m : modes) {
        const PresetData data = Read(VersionZeroWithTextNumbers(m.mode));
        EXPECT_EQ(data.mId.mMode, m.expected);
        ExpectTextNumbersMoved(data);
    }
}

TEST(PresetLegacyRead, VersionZeroTextNumbersIgnoreTheProcessLocale)
{
    Velbrin::Testing::ScopedCommaLocale comma;
    ASSERT_TRUE(comma.IsActive()) << "localedef could not build de_DE.UTF-8";
    ExpectTextNumbersMoved(Read(VersionZeroWithTextNumbers(0)));
}

TEST(PresetLegacyRead, SampleDurationOfVersionSix)
{
    const struct {
        unsigned long long duration;
        Attributes expected;
    } cases[] = {{0, {}}, {44100, {{"SampleDuration", "44100"}}}};
    for (const auto& c : cases) {
        ArchiveText text;
        text.Preamble(7).Preamble(6);
        AppendId(text, 6, "N", true, {}, c.duration);
        text.Preamble(0).Num(0).Num(6).Preamble(0).Num(0).Num(0).Preamble(0).Num(0).Num(0).Preamble(0).Num(0).Num(0);
        EXPECT_EQ(Read(text.Text()).mId.mAttributes, c.expected);
    }
}

TEST(PresetLegacyRead, SampleDurationKeepsAnAttributeAlreadyThere)
{
    ArchiveText text;
    text.Preamble(7).Preamble(6);
    AppendId(text, 6, "N", true);
    text.Preamble(0).Num(0).Num(6).Preamble(0).Num(0).Num(0).Preamble(0).Num(0).Num(0).Preamble(0).Num(0).Num(0);
    PresetData before;
    before.mId.mAttributes["SampleDuration"] = "12";
    EXPECT_EQ(Read(text.Text(), before).mId.mAttributes.at("SampleDuration"), "12");
}

TEST(PresetLegacyRead, FieldsNewerThanTheVersionReadKeepTheirValues)
{
    PresetData before;
    before.mId.mVariationIndex = 5;
    before.mId.mProductText = "kept";
    before.mId.mAttributes["K"] = "v";
    before.mId.mArtist = "kept";
    before.mSlots.resize(3);
    before.mParameters["Old"] = 1.0f;
    const PresetData data = Read(LegacyArchive(2, 1), before);
    EXPECT_EQ(data.mId.mVariationIndex, 5);
    EXPECT_EQ(data.mId.mProductText, "kept");
    EXPECT_EQ(data.mId.mAttributes, (Attributes{{"K", "v"}}));
    EXPECT_EQ(data.mId.mArtist, "kept");
    // Collections are replaced, not merged.
    EXPECT_EQ(data.mSlots.size(), 1u);
    EXPECT_EQ(data.mParameters, (PresetParameterMap{{"Cut", 0.5f}}));
}

TEST(PresetLegacyRead, VersionNinePlaylistNumberWinsAndRewritesAsSeven)
{
    PresetData data = Read(LegacyArchive(9, 9));
    EXPECT_EQ(data.mId.mPlaylistPreset, 8);
    EXPECT_EQ(data.mId.mAttributes.at("PlaylistPreset"), "5");

    std::ostringstream os;
    WritePresetDataToStream(os, data);
    EXPECT_TRUE(os.str().starts_with("22 serialization::archive 10 0 7 0 7 3 Old 2 Pk 22 "));
    EXPECT_EQ(data.mId.mAttributes.at("PlaylistPreset"), "8");
    // The older spelling is replaced by the current one.
    EXPECT_EQ(data.mId.mAttributes.count("SNVersionFirst"), 0u);
    EXPECT_EQ(data.mId.mAttributes.at("SonalithVersionFirst"), "2.0");
    EXPECT_FALSE(Read(os.str()) != data);
}

TEST(PresetLegacyRead, RepeatedMapKeyKeepsItsFirstValue)
{
    ArchiveText text;
    text.Preamble(7).Preamble(7);
    AppendId(text, 7, "N", true, {});
    text.Preamble(0).Num(0).Num(7).Preamble(0).Num(0).Num(0);
    text.Preamble(0).Num(2).Num(0).Preamble(0).Str("Cut").Token("0.5").Str("Cut").Token("0.75");
    text.Num(2).Num(0).Preamble(0).Str("T").Str("first").Str("T").Str("second");
    const PresetData data = Read(text.Text());
    EXPECT_EQ(data.mParameters.at("Cut"), 0.5f);
    EXPECT_EQ(data.mStringParameters.at("T"), "first");
}

TEST(PresetLegacyRead, BadNumericAttributeIsAConversionError)
{
    const struct {
        std::string value;
        const char* message;
        bool outOfRange;
    } cases[] = {
        {"abc", "invalid stoi argument", false},
        {"", "invalid stoi argument", false},
        {"99999999999", "stoi argument out of range", true},
    };
    for (const auto& c : cases) {
        ArchiveText text;
        text.Preamble(7).Preamble(7);
        AppendId(text, 7, "N", true, {{"HardwareVersion", c.value}});
        try {
            Read(text.Text());
            ADD_FAILURE() << c.value;
        } catch (const std::out_of_range& error) {
            EXPECT_TRUE(c.outOfRange);
            EXPECT_STREQ(error.what(), c.message);
        } catch (const std::invalid_argument& error) {
            EXPECT_FALSE(c.outOfRange);
            EXPECT_STREQ(error.what(), c.message);
        }
    }
}
