// Damaged archives end in an exception the caller can report, never in a crash, a
// hang or a huge allocation.
#include "ArchiveText.h"

#include "jucevelbrinlib/src/Preset/PresetDataStream.h"
#include "jucevelbrinlib/src/Preset/PresetSerialization.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace Velbrin::JuceVelbrinLib;
using Velbrin::JuceVelbrinLib::Test::ArchiveText;
using boost::archive::archive_exception;

namespace {

PresetData RichRecord()
{
    PresetData data;
    data.mId.mName = "Rich";
    data.mId.mArtist = "A";
    data.mId.mCharacteristics = {{"Mood", {"Dark"}}};
    data.mId.mProductIds = {1, 2};
    data.mSlots.resize(2);
    data.mSlots[1].mTypeV2 = "Pad";
    data.mSlotParts = {{PresetDataId()}, {}};
    data.mParameters = {{"A", 0.5f}, {"B", 0.25f}};
    data.mStringParameters = {{"T", "text with spaces"}};
    return data;
}

std::string Write(PresetData data)
{
    std::ostringstream os;
    WritePresetDataToStream(os, data);
    return os.str();
}

// Reads `text`; returns the code of the archive error it raised, or -1 when it read.
int ReadErrorCode(const std::string& text)
{
    PresetData data;
    std::istringstream is(text);
    try {
        ReadPresetDataFromStream(data, is);
    } catch (const archive_exception& error) {
        return error.code;
    }
    return -1;
}

} // namespace

TEST(PresetArchiveBadInput, EveryTruncationFailsCleanly)
{
    const std::string full = Write(RichRecord());
    for (std::size_t length = 0; length + 1 < full.size(); ++length) {
        PresetData data;
        std::istringstream is(full.substr(0, length));
        try {
            ReadPresetDataFromStream(data, is);
            // Only a cut inside the last number can still read as a whole archive.
            EXPECT_GE(length, full.size() - 3) << length;
        } catch (const std::exception&) {
        }
    }
}

TEST(PresetArchiveBadInput, EveryByteFlipFailsCleanlyOrReads)
{
    const std::string full = Write(RichRecord());
    for (std::size_t i = 0; i < full.size(); ++i) {
        for (char replacement : {'9', ' ', 'x', '-', '\0'}) {
            std::string damaged = full;
            damaged[i] = replacement;
            PresetData data;
            std::istringstream is(damaged);
            try {
                ReadPresetDataFromStream(data, is);
            } catch (const std::exception&) {
            }
        }
    }
}

TEST(PresetArchiveBadInput, HugeStringSizeIsAStreamError)
{
    ArchiveText text;
    text.Preamble(7).Preamble(7).Token("18446744073709551615 abc");
    EXPECT_EQ(ReadErrorCode(text.Text()), archive_exception::input_stream_error);
    EXPECT_EQ(ReadErrorCode("999999999999 serialization::archive 10"), archive_exception::input_stream_error);
}

TEST(PresetArchiveBadInput, HugeCollectionCountIsAStreamError)
{
    // An identity vector announcing 10^12 slots.
    ArchiveText text;
    text.Preamble(7).Preamble(7).Str("").Str("").Num(0).Str("").Str("Unknown").Preamble(0).Num(0).Num(0);
    text.Num(0).Num(0).Str("").Num(0).Str("").Num(0).Num(0).Num(0).Num(0).Num(-1).Num(0).Num(0).Str("");
    text.Preamble(0).Num(0).Num(0);
    text.Preamble(0).Token("1000000000000").Num(7);
    EXPECT_EQ(ReadErrorCode(text.Text()), archive_exception::input_stream_error);
}

TEST(PresetArchiveBadInput, ModestCountBeyondTheInputFailsAtTheEnd)
{
    // 60000 announced slots fit the fixed allowance but not the input.
    ArchiveText text;
    text.Preamble(7).Preamble(7).Str("").Str("").Num(0).Str("").Str("Unknown").Preamble(0).Num(0).Num(0);
    text.Num(0).Num(0).Str("").Num(0).Str("").Num(0).Num(0).Num(0).Num(0).Num(-1).Num(0).Num(0).Str("");
    text.Preamble(0).Num(0).Num(0);
    text.Preamble(0).Num(60000).Num(7);
    EXPECT_EQ(ReadErrorCode(text.Text()), archive_exception::input_stream_error);
}

TEST(PresetArchiveBadInput, NonNumbersWhereNumbersBelong)
{
    const std::string cases[] = {
        ArchiveText().Preamble(7).Token("x").Text(),
        ArchiveText().Preamble(7).Preamble(7).Str("").Str("").Token("nan").Text(),
        ArchiveText().Preamble(7).Preamble(7).Str("").Str("").Token("99999999999").Text(),
        ArchiveText().Token("0").Token("-").Text(),
    };
    for (const std::string& text : cases)
        EXPECT_EQ(ReadErrorCode(text), archive_exception::input_stream_error) << text;
}

TEST(PresetArchiveBadInput, InvalidFloatTokensAreRefused)
{
    for (const char* token : {"nan", "inf", "-inf", "1e999", "abc"}) {
        PresetData data;
        data.mParameters["P"] = 0.5f;
        std::string text = Write(data);
        text.replace(text.find("0.5"), 3, token);
        EXPECT_EQ(ReadErrorCode(text), archive_exception::input_stream_error) << token;
    }
}
