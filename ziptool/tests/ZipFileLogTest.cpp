#include "ZipTestUtil.h"

#include "basictools/tests/LogTestSupport.h"

#include <gtest/gtest.h>

using namespace ZipTest;
using Velbrin::zip::ZipFile;

namespace {

// Logs to a file in a temporary folder and collects (channel, level, message).
class ZipFileLog : public Velbrin::Testing::LogFixture {
protected:
    struct Line {
        std::string mChannel;
        std::string mLevel;
        std::string mMessage;
        bool operator==(const Line&) const = default;
    };

    void SetUp() override
    {
        LogFixture::SetUp();
        Configure(FileConfiguration("common debug\ninternal debug\n"));
        Log()->SetOutput(&mSink);
    }
    void TearDown() override
    {
        Log()->SetOutput(nullptr);
        LogFixture::TearDown();
    }

    // "| ms | Ttid | channel | level | message\n", columns padded with blanks.
    std::vector<Line> Lines()
    {
        std::vector<Line> lines;
        for (const std::string& text : mSink.Lines()) {
            std::vector<std::string> columns;
            size_t at = text.find('|') + 1;
            for (int column = 0; column < 4; ++column) {
                const size_t bar = text.find('|', at);
                columns.push_back(text.substr(at, bar - at));
                at = bar + 1;
            }
            auto trim = [](std::string s) {
                s.erase(0, s.find_first_not_of(' '));
                s.erase(s.find_last_not_of(' ') + 1);
                return s;
            };
            lines.push_back({trim(columns[2]), trim(columns[3]), text.substr(at + 1, text.size() - at - 2)});
        }
        return lines;
    }

    Velbrin::Testing::CollectingSink mSink;
};

} // namespace

TEST_F(ZipFileLog, SameNameTwiceWarnsOnCommon)
{
    ZipFile zip = Build({{"Bank/Lead", "abc"}});
    std::istringstream again("x");
    EXPECT_FALSE(zip.AddFile("Bank/Lead", again));
    EXPECT_EQ(Lines(), (std::vector<Line>{{"common", "warning", "This file Bank/Lead is already in the ZipFile"}}));
}

TEST_F(ZipFileLog, NoDataWarns)
{
    ReadBytes("no zip");
    EXPECT_EQ(Lines(), (std::vector<Line>{{"common", "warning", "there is no data in this zip, or it is corrupted"}}));
}

TEST_F(ZipFileLog, ReadErrorsAreLoggedWithTheirText)
{
    std::string bytes = Bytes(Build({{"a", "abc"}}));
    Set16(bytes, bytes.size() - 22 + 4, 1);
    const std::string error = ReadError(bytes);
    ASSERT_NE(error, "");
    EXPECT_EQ(Lines(), (std::vector<Line>{{"common", "error", error}}));
}

TEST_F(ZipFileLog, WrongDirectoryOffsetIsLoggedAndOvercome)
{
    std::string bytes = Bytes(Build({{"a", "abc"}}));
    Set32(bytes, bytes.size() - 22 + 16, 3);
    EXPECT_EQ(ReadBytes(bytes).mFiles.size(), 1u);
    EXPECT_EQ(Lines(), (std::vector<Line>{{"common", "error",
                                           "the position of the central directory computed by parsing the file "
                                           "and the one using the end central dir are different"}}));
}

TEST_F(ZipFileLog, UnsafeNamesAreFlagged)
{
    ReadBytes(Bytes(Build({{"../up", "x"}})));
    EXPECT_EQ(Lines(), (std::vector<Line>{{"common", "warning", "Unsafe entry name in zip file: ../up"}}));
}

TEST_F(ZipFileLog, WriterErrorIsLogged)
{
    ZipFile zip = Build({{"a", "abc"}});
    zip.mFiles.clear();
    std::ostringstream out;
    EXPECT_THROW(out << zip, Velbrin::CException);
    EXPECT_EQ(Lines(), (std::vector<Line>{
                           {"common", "error", "ZipFile is corrupted, a directory entry does not exist in datas"}}));
}

TEST_F(ZipFileLog, EntryWithoutContentWarnsOnAdd)
{
    ZipFile zip = Build({{"a", "abc"}});
    zip.mFiles.clear();
    std::istringstream in("x");
    EXPECT_FALSE(zip.AddFile("b", in, FixedTime()));
    EXPECT_EQ(Lines(), (std::vector<Line>{{"common", "warning",
                                           "This file a is in the directories entry but not in the data map"}}));
}
