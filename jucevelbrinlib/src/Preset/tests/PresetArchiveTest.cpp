// Exact bytes of preset archives as written, and what the reader refuses.
#include "ArchiveText.h"

#include "jucevelbrinlib/src/Preset/PresetDataStream.h"
#include "jucevelbrinlib/src/Preset/PresetSerialization.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <locale>
#include <sstream>

using namespace Velbrin::JuceVelbrinLib;
using Velbrin::JuceVelbrinLib::Test::ArchiveText;

namespace {

std::string Write(PresetData& data)
{
    std::ostringstream os;
    WritePresetDataToStream(os, data);
    return os.str();
}

PresetData Read(const std::string& text)
{
    PresetData data;
    std::istringstream is(text);
    ReadPresetDataFromStream(data, is);
    return data;
}

// The tokens of a default identity after its preamble (if any).
void AppendDefaultId(ArchiveText& text, const std::string& name = "")
{
    text.Str(name).Str("").Num(0).Str("").Str("Unknown");
    text.Num(0).Num(0);                  // legacy characteristics: count, item version
    text.Num(0).Num(0).Str("").Num(0).Str("");  // factory, favourite, comment, save time, version
    text.Num(0).Num(0).Num(0).Num(0).Num(-1);   // legacy bytes, mode, variation index
    text.Num(0).Num(0).Str("");          // product ids, product text
    text.Num(0).Num(0);                  // attributes: count, item version
}

// A default record with only the float map `parameters`, written token by token.
std::string ExpectedTextWithParameters(const std::string& parameterTokens)
{
    ArchiveText text;
    text.Preamble(7).Preamble(7);
    text.Str("").Str("").Num(0).Str("").Str("Unknown").Preamble(0).Num(0).Num(0);
    text.Num(0).Num(0).Str("").Num(0).Str("").Num(0).Num(0).Num(0).Num(0).Num(-1).Num(0).Num(0).Str("");
    text.Preamble(0).Num(0).Num(0);        // attributes
    text.Preamble(0).Num(0).Num(7);        // slots
    text.Preamble(0).Num(0).Num(0);        // slot parts
    text.Token(parameterTokens);           // float map
    text.Num(0).Num(0);                    // text parameters
    return text.Text();
}

} // namespace

TEST(PresetArchive, DefaultRecordIsOneLineOfKnownTokens)
{
    PresetData data;
    EXPECT_EQ(Write(data),
              "22 serialization::archive 10 0 7 0 7 0  0  0 0  7 Unknown 0 0 0 0 0 0 0  0 0  0 0 0 0 -1 0 0 0  0 0 0 0 "
              "0 0 0 7 0 0 0 0 0 0 0 0 0 0\n");
    EXPECT_EQ(Write(data), ExpectedTextWithParameters("0 0 0 0"));
}

TEST(PresetArchive, FirstFloatMapEntryCarriesMapAndPairPreambles)
{
    PresetData data;
    data.mParameters["Cut"] = 0.5f;
    EXPECT_EQ(Write(data), ExpectedTextWithParameters("0 0 1 0 0 0 3 Cut 0.5"));
}

TEST(PresetArchive, FloatsAreWrittenWithEightSignificantDigits)
{
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {0.5f, "0.5"},          {0.3f, "0.30000001"},      {0.000001f, "1e-06"}, {1.0f, "1"},
        {0.0f, "0"},            {-0.25f, "-0.25"},         {123456789.0f, "1.2345679e+08"},
        {1.0f / 3.0f, "0.33333334"}, {std::numeric_limits<float>::denorm_min(), "1.4012985e-45"},
    };
    for (const auto& c : cases) {
        PresetData data;
        data.mParameters["P"] = c.value;
        EXPECT_EQ(Write(data), ExpectedTextWithParameters(std::string("0 0 1 0 0 0 1 P ") + c.text)) << c.text;
        EXPECT_EQ(Read(Write(data)).mParameters.at("P"), c.value) << c.text;
    }
}

TEST(PresetArchive, NumbersIgnoreTheStreamLocale)
{
    struct Grouping : std::numpunct<char> {
        char do_decimal_point() const override { return ','; }
        char do_thousands_sep() const override { return '.'; }
        std::string do_grouping() const override { return "\3"; }
    };
    PresetData data;
    data.mId.mSaveTime = 1234567;
    data.mParameters["P"] = 1.5f;
    std::ostringstream os;
    os.imbue(std::locale(std::locale::classic(), new Grouping));
    WritePresetDataToStream(os, data);
    EXPECT_EQ(os.str(), Write(data));
    std::istringstream is(os.str());
    is.imbue(std::locale(std::locale::classic(), new Grouping));
    PresetData back;
    ReadPresetDataFromStream(back, is);
    EXPECT_EQ(back.mId.mSaveTime, 1234567u);
    EXPECT_EQ(back.mParameters.at("P"), 1.5f);
}

TEST(PresetArchive, InvalidFloatsAreWrittenAsZeroAndZeroedInTheRecord)
{
    PresetData data;
    data.mParameters["A"] = std::numeric_limits<float>::quiet_NaN();
    data.mParameters["B"] = std::numeric_limits<float>::infinity();
    data.mParameters["C"] = -std::numeric_limits<float>::infinity();
    data.mParameters["D"] = 0.25f;
    const std::string text = Write(data);
    EXPECT_EQ(text, ExpectedTextWithParameters("0 0 4 0 0 0 1 A 0 1 B 0 1 C 0 1 D 0.25"));
    EXPECT_EQ(data.mParameters.at("A"), 0.0f);
    EXPECT_EQ(data.mParameters.at("B"), 0.0f);
    EXPECT_EQ(data.mParameters.at("C"), 0.0f);
    EXPECT_FALSE(Read(text) != data);
}

TEST(PresetArchive, FullRecordLayout)
{
    PresetData data;
    PresetDataId& id = data.mId;
    id.mName = "Lead 1";
    id.mPack = "Bank A";
    id.mInstrumentId = 48;
    id.mSoundDesigner = "Ann";
    id.mType = "Lead";
    id.mLegacyCharacteristics = {"Dark"};
    id.mIsFactory = true;
    id.mComment = "two\nlines";
    id.mSaveTime = 1700000000;
    id.mVersion = "1.2.0";
    id.mLegacyByte1 = 1;
    id.mLegacyByte2 = 2;
    id.mLegacyByte3 = 3;
    id.mVariationIndex = 2;
    id.mProductIds = {7, -3};
    id.mProductText = "pt";
    id.mAttributes = {{"Zeta", "z"}, {"Tags", "x"}};
    id.mArtist = "Art";
    id.mTypeV2 = "Lead";
    id.mCharacteristics = {{"Mood", {"Dark", "Warm"}}};
    id.mInstrumentPart1 = 12;
    id.mHardwareVersion = 3;
    // Not archived.
    id.mSubType = "Other";
    id.mFromState = true;
    id.mRuntimeText = "runtime";
    id.mRuntimeFlag1 = true;
    data.mSlots.resize(1);
    data.mSlots[0].mName = "S1";
    data.mSlotParts = {{PresetDataId()}};
    data.mSlotParts[0][0].mName = "P1";
    data.mParameters = {{"Cut", 0.3f}, {"Res", 1.0f}};
    data.mStringParameters = {{"Txt", "a b"}};

    ArchiveText expected;
    expected.Preamble(7).Preamble(7);
    expected.Str("Lead 1").Str("Bank A").Num(48).Str("Ann").Str("Lead");
    expected.Preamble(0).Num(1).Num(0).Str("Dark");
    expected.Num(1).Num(0).Str("two\nlines").Num(1700000000).Str("1.2.0");
    expected.Num(1).Num(2).Num(3).Num(0).Num(2);
    expected.Num(2).Num(0).Num(7).Num(-3).Str("pt");
    expected.Preamble(0).Num(6).Num(0).Preamble(0);
    expected.Str("Artist").Str("Art").Str("Characteristics").Str("Mood,Dark|Warm;");
    expected.Str("HardwareVersion").Str("3").Str("InstrumentPart1").Str("12");
    expected.Str("Type").Str("Lead").Str("Zeta").Str("z");
    // The first child identity: no preamble, the type already occurred.
    expected.Preamble(0).Num(1).Num(7);
    AppendDefaultId(expected, "S1");
    expected.Preamble(0).Num(1).Num(0).Num(1).Num(7);
    AppendDefaultId(expected, "P1");
    expected.Preamble(0).Num(2).Num(0).Preamble(0).Str("Cut").Token("0.30000001").Str("Res").Num(1);
    expected.Num(1).Num(0).Str("Txt").Str("a b");
    EXPECT_EQ(Write(data), expected.Text());

    // Writing refreshed the attribute map in the record itself.
    EXPECT_EQ(data.mId.mAttributes.count("Tags"), 0u);
    EXPECT_EQ(data.mId.mAttributes.at("Characteristics"), "Mood,Dark|Warm;");

    const PresetData back = Read(expected.Text());
    EXPECT_FALSE(back != data);
    EXPECT_EQ(back.mId.mLegacyCharacteristics, id.mLegacyCharacteristics);
    EXPECT_EQ(back.mId.mProductIds, id.mProductIds);
    EXPECT_EQ(back.mId.mProductText, "pt");
    EXPECT_EQ(back.mId.mVariationIndex, 2);
    EXPECT_EQ(back.mId.mAttributes, data.mId.mAttributes);
    EXPECT_EQ(back.mId.mInstrumentPart1, 12);
    EXPECT_EQ(back.mId.mHardwareVersion, 3);
    EXPECT_EQ(back.mSlotParts[0][0].mName, "P1");
    // Fields that are never archived come back at their defaults.
    EXPECT_EQ(back.mId.mSubType, "Custom");
    EXPECT_FALSE(back.mId.mFromState);
    EXPECT_EQ(back.mId.mRuntimeText, "");
    EXPECT_FALSE(back.mId.mRuntimeFlag1);
}

TEST(PresetArchive, StringPairPreambleGoesWithTheFirstStringPairWritten)
{
    // 1. An attribute of the preset's own identity.
    {
        PresetData data;
        data.mId.mArtist = "A";
        data.mSlots.resize(1);
        data.mSlots[0].mArtist = "B";
        data.mStringParameters["T"] = "t";
        const std::string text = Write(data);
        EXPECT_NE(text.find("0 0 1 0 0 0 6 Artist 1 A"), std::string::npos) << text;
        EXPECT_NE(text.find("0  1 0 6 Artist 1 B "), std::string::npos) << text;
        EXPECT_NE(text.find(" 1 0 1 T 1 t\n"), std::string::npos) << text;
    }
    // 2. Else the first slot identity that has attributes.
    {
        PresetData data;
        data.mSlots.resize(2);
        data.mSlots[1].mArtist = "B";
        data.mStringParameters["T"] = "t";
        const std::string text = Write(data);
        EXPECT_NE(text.find(" 1 0 0 0 6 Artist 1 B "), std::string::npos) << text;
        EXPECT_NE(text.find(" 1 0 1 T 1 t\n"), std::string::npos) << text;
    }
    // 3. Else the first text parameter.
    {
        PresetData data;
        data.mStringParameters["T"] = "t";
        const std::string text = Write(data);
        EXPECT_TRUE(text.ends_with(" 0 0 0 0 1 0 0 0 1 T 1 t\n")) << text;
    }
}

TEST(PresetArchive, PreamblesBelongToOneArchive)
{
    PresetData data;
    EXPECT_EQ(Write(data), Write(data));
}

TEST(PresetArchive, FavouriteSideFile)
{
    PresetDataFactoryModified favourite;
    favourite.mIsFavorite = true;
    std::ostringstream os;
    WriteArchive(os, favourite);
    EXPECT_EQ(os.str(), "22 serialization::archive 10 0 7 1\n");

    PresetDataFactoryModified back;
    std::istringstream is(os.str());
    ReadArchive(is, back);
    EXPECT_TRUE(back.mIsFavorite);
}

TEST(PresetArchive, BankFileList)
{
    std::vector<FileToImport> files(2);
    files[0].mPath = L"Sub\\img\u00e9.png";
    files[0].mContent = std::string("A\0B \n", 5);
    files[1].mPath = L"x";
    std::ostringstream os;
    WriteArchive(os, files);
    EXPECT_EQ(os.str(), ArchiveText()
                            .Preamble(0)
                            .Num(2)
                            .Num(1)
                            .Preamble(1)
                            .Str("Sub/img\xc3\xa9.png")
                            .Str(std::string("A\0B \n", 5))
                            .Str("x")
                            .Str("")
                            .Text());

    std::vector<FileToImport> back{FileToImport{L"old", "old"}};
    std::istringstream is(os.str());
    ReadArchive(is, back);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].mPath, L"Sub/img\u00e9.png");
    EXPECT_EQ(back[0].mContent, files[0].mContent);
    EXPECT_EQ(back[1].mPath, L"x");
    EXPECT_EQ(back[1].mContent, "");
}

TEST(PresetArchive, BankFileWithInvalidUtf8PathIsRefused)
{
    const std::string text = ArchiveText().Preamble(0).Num(1).Num(1).Preamble(1).Str("a\xff").Str("").Text();
    std::vector<FileToImport> files;
    std::istringstream is(text);
    EXPECT_THROW(ReadArchive(is, files), std::runtime_error);
}

namespace {

// A record that holds a preset and a flag, archived as the preset manager's state is.
struct ManagerState {
    PresetData mCurrentPreset;
    bool mModified = false;
};

template <class Archive>
void serialize(Archive& ar, ManagerState& state, unsigned int)
{
    ar & state.mCurrentPreset & state.mModified;
}

} // namespace

TEST(PresetArchive, PresetAsMemberOfAnotherArchivedRecord)
{
    ManagerState state;
    state.mModified = true;
    state.mCurrentPreset.mParameters["Cut"] = 0.5f;
    std::ostringstream os;
    WriteArchive(os, state);
    const std::string single = Write(state.mCurrentPreset);
    // Header, the state's preamble, then the preset as the top-level writer puts it,
    // then the flag.
    const std::string header = "22 serialization::archive 10";
    EXPECT_EQ(os.str(), header + " 0 0" + single.substr(header.size(), single.size() - header.size() - 1) + " 1\n");

    ManagerState back;
    std::istringstream is(os.str());
    ReadArchive(is, back);
    EXPECT_TRUE(back.mModified);
    EXPECT_FALSE(back.mCurrentPreset != state.mCurrentPreset);
}

TEST(PresetArchive, ReadingTheIdentityOnlyStopsAfterIt)
{
    PresetData data;
    data.mId.mName = "Only";
    data.mParameters["Cut"] = 0.5f;
    const std::string text = Write(data);
    std::istringstream is(text);
    const PresetDataId id = ReadPresetDataIdFromStream(is);
    EXPECT_EQ(id.mName, "Only");
    // The slots, parts and maps are still in the stream.
    std::string rest;
    std::getline(is, rest);
    EXPECT_EQ(rest, " 0 0 0 7 0 0 0 0 0 0 1 0 0 0 3 Cut 0.5 0 0");
}

TEST(PresetArchive, ReadPositionMovesPastTheArchive)
{
    PresetData first;
    first.mId.mName = "one";
    PresetData second;
    second.mId.mName = "two";
    std::stringstream stream;
    WritePresetDataToStream(stream, first);
    WritePresetDataToStream(stream, second);
    PresetData a;
    PresetData b;
    ReadPresetDataFromStream(a, stream);
    ReadPresetDataFromStream(b, stream);
    EXPECT_EQ(a.mId.mName, "one");
    EXPECT_EQ(b.mId.mName, "two");
}

TEST(PresetArchive, VersionAboveNineIsRefusedWithItsMessage)
{
    const struct {
        std::string text;
        const char* message;
    } cases[] = {
        {ArchiveText().Preamble(12).Text(), "PresetData version 12 is too high. Can't read preset."},
        {ArchiveText().Preamble(10).Text(), "PresetData version 10 is too high. Can't read preset."},
        {ArchiveText().Preamble(7).Preamble(10).Text(), "PresetDataId version 10 is too high. Can't read preset."},
    };
    for (const auto& c : cases) {
        try {
            Read(c.text);
            ADD_FAILURE() << c.message;
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), c.message);
        }
    }
}

TEST(PresetArchive, HeaderIsChecked)
{
    using boost::archive::archive_exception;
    const struct {
        std::string text;
        archive_exception::exception_code code;
    } cases[] = {
        {"22 serialization::archivX 10 0 7", archive_exception::invalid_signature},
        {"", archive_exception::input_stream_error},
        {"hello", archive_exception::input_stream_error},
        {ArchiveText(11).Text(), archive_exception::unsupported_version},
        {ArchiveText(18).Text(), archive_exception::unsupported_version},
    };
    for (const auto& c : cases) {
        try {
            Read(c.text);
            ADD_FAILURE() << c.text;
        } catch (const archive_exception& error) {
            EXPECT_EQ(error.code, c.code) << c.text;
        }
    }
}

TEST(PresetArchive, OlderLibraryVersionsAreRead)
{
    // Library version 9 lays out these types as version 10 does.
    PresetData data;
    data.mId.mName = "N";
    data.mParameters["Cut"] = 0.5f;
    std::string text = Write(data);
    text.replace(text.find(" 10 "), 4, " 9 ");
    EXPECT_FALSE(Read(text) != data);

    // Library version 3 wrote collections without item versions.
    ArchiveText old(3);
    old.Preamble(7).Preamble(7);
    old.Str("Old").Str("").Num(0).Str("").Str("Unknown").Preamble(0).Num(0);
    old.Num(0).Num(0).Str("").Num(0).Str("").Num(0).Num(0).Num(0).Num(0).Num(-1).Num(0).Str("");
    old.Preamble(0).Num(0);                           // attributes
    old.Preamble(0).Num(0);                           // slots
    old.Preamble(0).Num(0);                           // parts
    old.Preamble(0).Num(1).Preamble(0).Str("Cut").Token("0.5");
    old.Num(0);
    const PresetData back = Read(old.Text());
    EXPECT_EQ(back.mId.mName, "Old");
    EXPECT_EQ(back.mParameters.at("Cut"), 0.5f);
}

TEST(PresetArchive, WritingToAFailedStreamThrows)
{
    PresetData data;
    std::ostringstream os;
    os.setstate(std::ios::badbit);
    EXPECT_THROW(WritePresetDataToStream(os, data), boost::archive::archive_exception);
}
