#include "ZipTestUtil.h"

#include "ziptool/src/Crc32.h"

#include <gtest/gtest.h>

using namespace ZipTest;
using Velbrin::zip::ZipDirectoryEntry;
using Velbrin::zip::ZipFile;

namespace {

std::string Hex(std::initializer_list<int> bytes)
{
    std::string out;
    for (int b : bytes)
        out.push_back(static_cast<char>(b));
    return out;
}

} // namespace

TEST(ZipFileWrite, EmptyArchiveIsTheBareEndRecord)
{
    const std::string expected = Hex({0x50, 0x4B, 0x05, 0x06, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(Bytes(ZipFile{}), expected);
}

TEST(ZipFileWrite, OneFileMatchesTheHandBuiltArchive)
{
    const ZipFile zip = Build({{"a", "abc"}});
    // clang-format off
    const std::string expected =
        // local header at 0, content at 31
        Hex({0x50, 0x4B, 0x03, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xBD, 0x6D, 0xCF, 0x56,
             0xC2, 0x41, 0x24, 0x35, 0x03, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00})
        + "a" + "abc" +
        // central directory at 34
        Hex({0x50, 0x4B, 0x01, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xBD, 0x6D, 0xCF, 0x56,
             0xC2, 0x41, 0x24, 0x35, 0x03, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00,
             0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00})
        + "a" +
        // end record: one entry, directory of 47 bytes at 34
        Hex({0x50, 0x4B, 0x05, 0x06, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00,
             0x2F, 0x00, 0x00, 0x00, 0x22, 0x00, 0x00, 0x00, 0x00, 0x00});
    // clang-format on
    EXPECT_EQ(Bytes(zip), expected);
}

TEST(ZipFileWrite, EntriesOfAddFile)
{
    const ZipFile zip = Build({{"a", "abc"}, {"dir/b.txt", ""}, {"c", std::string(1000, 'x')}});
    ASSERT_EQ(zip.mEntries.size(), 3u);
    ZipDirectoryEntry second;
    second.mModTime = 0x6DBD; // 13 * 2048 + 45 * 32 + 58 / 2
    second.mModDate = 0x56CF; // (2023 - 1980) * 512 + 6 * 32 + 15
    second.mCrc32 = 0;
    second.mLocalHeaderOffset = 31 + 3;
    second.mName = "dir/b.txt";
    EXPECT_EQ(zip.mEntries[1], second);
    EXPECT_EQ(zip.mEntries[0].mLocalHeaderOffset, 0u);
    EXPECT_EQ(zip.mEntries[2].mLocalHeaderOffset, 34u + 30 + 9);
    EXPECT_EQ(zip.mEntries[2].mCrc32, Velbrin::zip::Crc32(std::string(1000, 'x')));
    EXPECT_EQ(zip.mEntries[2].mCompressedSize, 1000u);
    EXPECT_EQ(zip.mEntries[2].mUncompressedSize, 1000u);
    EXPECT_EQ(zip.mFiles.at("c"), std::string(1000, 'x'));

    // Layout: records in the order added, end record pointing at the directory.
    const std::string bytes = Bytes(zip);
    const size_t directory = 34 + 39 + 1031;
    EXPECT_EQ(Get32(bytes, 34), 0x04034B50u);
    EXPECT_EQ(Get32(bytes, 73), 0x04034B50u);
    EXPECT_EQ(Get32(bytes, directory), 0x02014B50u);
    EXPECT_EQ(bytes.substr(directory + 46, 1), "a");
    const size_t end = bytes.size() - 22;
    EXPECT_EQ(Get32(bytes, end + 12), end - directory);
    EXPECT_EQ(Get32(bytes, end + 16), directory);
    EXPECT_EQ(Get16(bytes, end + 8), 3u);
}

TEST(ZipFileWrite, AddFileStampsTheLocalTime)
{
    ZipFile zip;
    std::istringstream in("x");
    const std::time_t before = std::time(nullptr);
    ASSERT_TRUE(zip.AddFile("x", in));
    const std::time_t after = std::time(nullptr);
    std::tm t{};
    bool matched = false;
    for (std::time_t now = before; now <= after && !matched; ++now) {
        localtime_r(&now, &t);
        matched = zip.mEntries[0].mModTime == t.tm_hour * 2048 + t.tm_min * 32 + t.tm_sec / 2 &&
                  zip.mEntries[0].mModDate == (t.tm_year - 80) * 512 + (t.tm_mon + 1) * 32 + t.tm_mday;
    }
    EXPECT_TRUE(matched);
}

TEST(ZipFileWrite, SameNameTwiceIsRefusedAndChangesNothing)
{
    ZipFile zip = Build({{"a", "abc"}});
    const std::string before = Bytes(zip);
    std::istringstream again("other");
    EXPECT_FALSE(zip.AddFile("a", again, FixedTime()));
    std::istringstream againNow("other");
    EXPECT_FALSE(zip.AddFile("a", againNow));
    EXPECT_EQ(zip.mFiles.at("a"), "abc");
    EXPECT_EQ(zip.mEntries.size(), 1u);
    EXPECT_EQ(Bytes(zip), before);
}

TEST(ZipFileWrite, AddFileReadsTheWholeStreamFromItsStart)
{
    ZipFile zip;
    std::istringstream in("0123456789");
    in.seekg(4);
    ASSERT_TRUE(zip.AddFile("n", in, FixedTime()));
    EXPECT_EQ(zip.mFiles.at("n"), "0123456789");
}

TEST(ZipFileWrite, AddFileRefusesAFailedStream)
{
    ZipFile zip;
    std::istringstream in("data");
    in.setstate(std::ios::failbit);
    EXPECT_FALSE(zip.AddFile("f", in, FixedTime()));
    EXPECT_TRUE(zip.mFiles.empty());
    EXPECT_TRUE(zip.mEntries.empty());
}

TEST(ZipFileWrite, AddFileRefusesWhatNoZipRecordHolds)
{
    ZipFile zip;
    std::istringstream in("x");
    EXPECT_FALSE(zip.AddFile(std::string(0x10000, 'n'), in, FixedTime()));
    EXPECT_TRUE(zip.mFiles.empty());

    // The end record counts 65535 entries at most.
    ZipFile full;
    full.mEntries.resize(0xFFFF);
    std::istringstream more("x");
    EXPECT_FALSE(full.AddFile("one too many", more, FixedTime()));
    EXPECT_EQ(full.mEntries.size(), 0xFFFFu);
}

TEST(ZipFileWrite, AddFileRefusesAnArchiveThatLostAContent)
{
    ZipFile zip = Build({{"a", "abc"}, {"b", "def"}});
    zip.mFiles.erase("a");
    std::istringstream in("x");
    EXPECT_FALSE(zip.AddFile("c", in, FixedTime()));
    EXPECT_EQ(zip.mEntries.size(), 2u);
    EXPECT_EQ(zip.mFiles.count("c"), 0u); // nothing half-added
}

TEST(ZipFileWrite, MissingContentThrowsAndWritesNothing)
{
    ZipFile zip = Build({{"a", "abc"}, {"b", "def"}});
    zip.mFiles.erase("b");
    std::ostringstream out;
    try {
        out << zip;
        FAIL() << "no exception";
    } catch (const Velbrin::CException& e) {
        const std::string expected = "ZipFile is corrupted, a directory entry does not exist in datas(";
        EXPECT_EQ(std::string(e.what()).rfind(expected, 0), 0u) << e.what();
    }
    EXPECT_TRUE(out.str().empty());
}

TEST(ZipFileWrite, WritesFromTheStartOfTheStream)
{
    std::ostringstream out;
    out << std::string(200, 'z');
    out << ZipFile{};
    EXPECT_EQ(out.str().substr(0, 4), "PK\x05\x06");
    EXPECT_EQ(out.str().substr(22), std::string(200 - 22, 'z'));
}

TEST(ZipFileWrite, ChangedContentIsWrittenWithItsOwnChecksumAndSize)
{
    ZipFile zip = Build({{"a", "abc"}, {"b", "def"}});
    zip.mFiles["a"] = "a longer content";
    const ZipFile back = ReadBytes(Bytes(zip));
    EXPECT_EQ(back.mFiles, zip.mFiles);
    EXPECT_EQ(back.mEntries[0].mCrc32, Velbrin::zip::Crc32("a longer content"));
    EXPECT_EQ(back.mEntries[1].mLocalHeaderOffset, 31u + 16);
}
