#include "ZipTestUtil.h"

#include "ziptool/src/Crc32.h"
#include "ziptool/src/ZipEntryName.h"

#include <zlib.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

using namespace ZipTest;
using Velbrin::zip::ZipFile;

namespace {

using Files = std::map<std::string, std::string>;

std::string Notes()
{
    std::string notes;
    for (int i = 0; i < 200; ++i)
        notes += "Line " + std::to_string(i) + " of the notes, repeated to compress well.\n";
    return notes;
}

std::string AllBytes()
{
    std::string bytes;
    for (int i = 0; i < 256; ++i)
        bytes.push_back(static_cast<char>(i));
    return bytes;
}

// Two small files, the archive every corruption below starts from.
// Layout: "a" at 0 (31 + 3), "bb" at 34 (32 + 4), directory at 70.
const std::string& TwoFiles()
{
    static const std::string bytes = Bytes(Build({{"a", "abc"}, {"bb", "defg"}}));
    return bytes;
}
constexpr size_t kSecondLocal = 34;
constexpr size_t kDirectory = 70;
constexpr size_t kSecondCentral = kDirectory + 47;

size_t EndRecord(const std::string& bytes)
{
    return bytes.size() - 22;
}

// Raw deflate of a text, as zip entries carry it.
std::string Deflate(const std::string& text)
{
    z_stream s{};
    EXPECT_EQ(deflateInit2(&s, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY), Z_OK);
    std::string out(deflateBound(&s, text.size()), '\0');
    s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    s.avail_in = static_cast<uInt>(text.size());
    s.next_out = reinterpret_cast<Bytef*>(out.data());
    s.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&s, Z_FINISH), Z_STREAM_END);
    out.resize(s.total_out);
    deflateEnd(&s);
    return out;
}

// An archive of one deflated entry, written by hand around the given data.
std::string DeflatedArchive(const std::string& name, const std::string& compressed, uint32_t crc, uint32_t size)
{
    ZipFile zip = Build({{name, compressed}});
    std::string bytes = Bytes(zip);
    for (size_t header : {size_t{0}, 30 + name.size() + compressed.size()}) {
        const size_t shift = header == 0 ? 0 : 2; // the central record has two more fields in front
        Set16(bytes, header + 8 + shift, 8);
        Set32(bytes, header + 14 + shift, crc);
        Set32(bytes, header + 22 + shift, size);
    }
    return bytes;
}

} // namespace

TEST(ZipFileRead, RoundTripKeepsFilesAndEntries)
{
    const ZipFile zip = Build({{"presets/Lead.qvp", "22 serialization::archive 10 0 7"},
                               {"empty", ""},
                               {"binary.bin", AllBytes()},
                               {"big", std::string(300000, 'q')},
                               {"Bank A.png", "picture"}});
    const std::string bytes = Bytes(zip);
    const ZipFile back = ReadBytes(bytes);
    EXPECT_EQ(back.mFiles, zip.mFiles);
    EXPECT_EQ(back.mEntries, zip.mEntries);
    EXPECT_EQ(Bytes(back), bytes);
    EXPECT_TRUE(back.UnsafeEntryNames().empty());
    ASSERT_NE(back.FindFile("binary.bin"), nullptr);
    EXPECT_EQ(*back.FindFile("binary.bin"), AllBytes());
    EXPECT_EQ(back.FindFile("missing"), nullptr);
    EXPECT_TRUE(back.HasFile("empty"));
}

TEST(ZipFileRead, ArchivesOfOtherTools)
{
    const Files three = {{"hello.txt", "Hello, zip!\n"}, {"folder/notes.txt", Notes()}, {"empty.txt", ""}};
    Files withFolder = three;
    withFolder["folder/"] = "";
    const Files two = {{"hello.txt", "Hello, zip!\n"}, {"folder/notes.txt", Notes()}};
    const std::vector<std::pair<std::string, Files>> cases = {
        {"zip_stored.zip", withFolder},           // Debian's zip -0: extra fields of other lengths in the local headers
        {"zip_deflated_comment.zip", withFolder}, // zip -9 with an archive comment
        {"zip_streamed.zip", two},                // zip to a pipe: data descriptors
        {"py_stored.zip", three},
        {"py_deflated_comment.zip", three},
        {"py_streamed.zip", two},
    };
    for (const auto& [file, expected] : cases) {
        SCOPED_TRACE(file);
        ZipFile zip;
        const std::string bytes = LoadData(file);
        ASSERT_EQ(ReadError(bytes, &zip), "");
        EXPECT_EQ(zip.mFiles, expected);
        ASSERT_EQ(zip.mEntries.size(), expected.size());
        EXPECT_EQ(zip.mEntries[0].mName, "hello.txt");
        EXPECT_EQ(zip.mEntries[0].mModDate, 0x56CF);
        // Written again, an archive of other tools becomes a stored one that reads back the same.
        const ZipFile again = ReadBytes(Bytes(zip));
        EXPECT_EQ(again.mFiles, expected);
        for (const auto& entry : again.mEntries)
            EXPECT_EQ(entry.mMethod, 0);
    }
}

TEST(ZipFileRead, OtherCompressionMethodsAreRefused)
{
    EXPECT_EQ(ReadError(LoadData("py_bzip2.zip")), "unsupported zip entry hello.txt: compression method 12");
}

TEST(ZipFileRead, StreamsWithoutALocalHeaderHoldNoData)
{
    for (const std::string& bytes : {std::string(), std::string("PK"), std::string("not a zip at all"),
                                     Bytes(ZipFile{}), std::string("\x50\x4B\x03", 3)}) {
        ZipFile zip;
        EXPECT_EQ(ReadError(bytes, &zip), "");
        EXPECT_TRUE(zip.mFiles.empty());
        EXPECT_TRUE(zip.mEntries.empty());
    }
    ZipFile zip;
    std::istringstream failed(TwoFiles());
    failed.setstate(std::ios::failbit);
    zip.Read(failed);
    EXPECT_TRUE(zip.mFiles.empty());
}

TEST(ZipFileRead, MalformedArchives)
{
    struct Case {
        const char* what;
        std::function<void(std::string&)> damage;
        std::string error;
    };
    const std::string mismatch = "incorrect local header always <local value>[<directory value>]\n" +
                                 std::string(284, ' ') +
                                 "crc32, compressedsize, uncompressed, compressmethod, filename \n"
                                 "1[" + std::to_string(Velbrin::zip::Crc32("defg")) + "]\n"
                                 "4[4]\n4[4]\n0[0]\nbb[bb]\n";
    const std::vector<Case> cases = {
        {"end record signature", [](std::string& b) { Set32(b, EndRecord(b), 0x01020304); },
         "incorrect file format, signature of end dir central in zip file is 16909060"},
        {"disk number", [](std::string& b) { Set16(b, EndRecord(b) + 4, 1); },
         "We dont support more than one disk, this disk id is 1the central dir records start on disk 0"},
        {"directory disk", [](std::string& b) { Set16(b, EndRecord(b) + 6, 2); },
         "We dont support more than one disk, this disk id is 0the central dir records start on disk 2"},
        {"entry counts", [](std::string& b) { Set16(b, EndRecord(b) + 10, 3); },
         "We dont support more than one disk, this disk id is "},
        {"directory signature", [](std::string& b) { Set32(b, kSecondCentral, 7); },
         "incorrect file format, signature of dir central in zip file is 7"},
        {"local signature", [](std::string& b) { Set32(b, kSecondLocal, 8); },
         "incorrect file format, signature of local header in zip file is 8"},
        {"local CRC", [](std::string& b) { Set32(b, kSecondLocal + 14, 1); }, mismatch},
        {"content (CRC mismatch)", [](std::string& b) { b[kSecondLocal + 32] = 'X'; },
         "CRC mismatch in zip entry bb: recorded " + std::to_string(Velbrin::zip::Crc32("defg")) + ", computed " +
             std::to_string(Velbrin::zip::Crc32("Xefg"))},
        {"stored sizes differ",
         [](std::string& b) {
             Set32(b, kSecondLocal + 22, 3);
             Set32(b, kSecondCentral + 24, 3);
         },
         "incorrect file format, the stored entry bb has a compressed size unlike its size"},
        {"size past the data",
         [](std::string& b) {
             Set32(b, kSecondLocal + 18, 40);
             Set32(b, kSecondLocal + 22, 40);
             Set32(b, kSecondCentral + 20, 40);
             Set32(b, kSecondCentral + 24, 40);
         },
         "incorrect file format, the data of bb runs past the file data"},
        {"local header offset past the end", [](std::string& b) { Set32(b, kSecondCentral + 42, 0x7FFFFFF0); },
         "incorrect file format, signature of local header in zip file is 0"},
        {"local header inside the directory", [](std::string& b) { Set32(b, kSecondCentral + 42, kDirectory); },
         "incorrect file format, signature of local header in zip file is 33639248"},
        {"overlapping entries",
         [](std::string& b) {
             // the second record names "a" at offset 0, like the first
             b.erase(kSecondCentral + 46, 1);
             b[kSecondCentral + 46] = 'a';
             Set16(b, kSecondCentral + 28, 1);
             Set32(b, kSecondCentral + 16, Velbrin::zip::Crc32("abc"));
             Set32(b, kSecondCentral + 20, 3);
             Set32(b, kSecondCentral + 24, 3);
             Set32(b, kSecondCentral + 42, 0);
             Set32(b, EndRecord(b) + 12, 93);
         },
         "incorrect file format, the data of a overlaps another entry"},
        {"entry count beyond the directory",
         [](std::string& b) {
             Set16(b, EndRecord(b) + 8, 0xFFFF);
             Set16(b, EndRecord(b) + 10, 0xFFFF);
         },
         "incorrect file format, signature of dir central in zip file is 101010256"},
        {"name length beyond the directory", [](std::string& b) { Set16(b, kSecondCentral + 28, 0xFFFF); },
         "incorrect file format, central directory record 1 is truncated"},
        {"encrypted",
         [](std::string& b) {
             Set16(b, kSecondLocal + 6, 1);
             Set16(b, kSecondCentral + 8, 1);
         },
         "unsupported zip entry bb: it is encrypted"},
        {"zip64 sizes",
         [](std::string& b) {
             Set32(b, kSecondLocal + 18, 0xFFFFFFFF);
             Set32(b, kSecondCentral + 20, 0xFFFFFFFF);
         },
         "unsupported zip entry bb: zip64 sizes"},
        {"zip64 end", [](std::string& b) { Set32(b, EndRecord(b) + 16, 0xFFFFFFFF); },
         "incorrect file format, zip64 archives are not supported"},
        {"method",
         [](std::string& b) {
             Set16(b, kSecondLocal + 8, 14);
             Set16(b, kSecondCentral + 10, 14);
         },
         "unsupported zip entry bb: compression method 14"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string bytes = TwoFiles();
        c.damage(bytes);
        ZipFile zip;
        EXPECT_EQ(ReadError(bytes, &zip), c.error);
        // Whatever went before the fault stays read; nothing is invented.
        for (const auto& [name, content] : zip.mFiles)
            EXPECT_EQ(content, name == "a" ? "abc" : "defg") << name;
    }
}

TEST(ZipFileRead, KeepsWhatWasReadBeforeAFault)
{
    std::string bytes = TwoFiles();
    Set32(bytes, kSecondLocal, 0);
    ZipFile zip;
    EXPECT_NE(ReadError(bytes, &zip), "");
    EXPECT_EQ(zip.mFiles, (Files{{"a", "abc"}}));
    EXPECT_EQ(zip.mEntries.size(), 2u);
}

TEST(ZipFileRead, WrongDirectoryOffsetOrSizeIsOvercome)
{
    for (size_t field : {size_t{16}, size_t{12}}) {
        std::string bytes = TwoFiles();
        Set32(bytes, EndRecord(bytes) + field, 5);
        ZipFile zip;
        EXPECT_EQ(ReadError(bytes, &zip), "") << field;
        EXPECT_EQ(zip.mFiles, (Files{{"a", "abc"}, {"bb", "defg"}}));
    }
}

TEST(ZipFileRead, CommentAfterTheEndRecord)
{
    const std::vector<std::string> comments = {
        "A comment", std::string("fake end PK\x05\x06 inside", 21) + std::string(18, '\0'),
        std::string(0xFFFF, 'c')};
    for (const std::string& comment : comments) {
        std::string bytes = TwoFiles();
        Set16(bytes, EndRecord(bytes) + 20, static_cast<uint16_t>(comment.size()));
        bytes += comment;
        ZipFile zip;
        EXPECT_EQ(ReadError(bytes, &zip), "") << comment.size();
        EXPECT_EQ(zip.mFiles, (Files{{"a", "abc"}, {"bb", "defg"}}));
    }
    // A comment longer than its length field says is still found.
    std::string bytes = TwoFiles() + "trailing bytes";
    EXPECT_EQ(ReadError(bytes), "");
}

TEST(ZipFileRead, EveryTruncationIsRefused)
{
    const std::string& whole = TwoFiles();
    for (size_t length = 4; length < whole.size(); ++length) {
        ZipFile zip;
        EXPECT_NE(ReadError(whole.substr(0, length), &zip), "") << length;
        for (const auto& [name, content] : zip.mFiles)
            EXPECT_EQ(content, name == "a" ? "abc" : "defg");
    }
}

TEST(ZipFileRead, NoSingleByteChangeYieldsWrongContent)
{
    const std::string& whole = TwoFiles();
    for (size_t pos = 0; pos < whole.size(); ++pos) {
        for (int bit = 0; bit < 8; ++bit) {
            std::string bytes = whole;
            bytes[pos] = static_cast<char>(bytes[pos] ^ (1 << bit));
            ZipFile zip;
            const std::string error = ReadError(bytes, &zip);
            for (const auto& [name, content] : zip.mFiles)
                EXPECT_EQ(content, name == "a" ? "abc" : "defg") << pos << ":" << bit << " " << error;
        }
    }
}

TEST(ZipFileRead, DeflatedEntries)
{
    const std::string text = Notes();
    const std::string packed = Deflate(text);
    const uint32_t crc = Velbrin::zip::Crc32(text);
    const auto size = static_cast<uint32_t>(text.size());

    ZipFile zip;
    EXPECT_EQ(ReadError(DeflatedArchive("n", packed, crc, size), &zip), "");
    EXPECT_EQ(zip.mFiles.at("n"), text);

    EXPECT_EQ(ReadError(DeflatedArchive("n", packed, crc, size + 1)),
              "incorrect deflated data in zip entry n: the data is smaller than its recorded size");
    EXPECT_EQ(ReadError(DeflatedArchive("n", packed, crc, size - 1)),
              "incorrect deflated data in zip entry n: the data is larger than its recorded size");
    EXPECT_EQ(ReadError(DeflatedArchive("n", packed.substr(0, packed.size() / 2), crc, size)),
              "incorrect deflated data in zip entry n: the data ends before the deflate stream does");
    // A false size field costs no memory: the output grows with the data.
    EXPECT_EQ(ReadError(DeflatedArchive("n", packed, crc, 0xFFFFFFF0)),
              "incorrect deflated data in zip entry n: the data is smaller than its recorded size");
    EXPECT_NE(ReadError(DeflatedArchive("n", std::string(20, '\xFF'), crc, size)), "");
    std::string corrupt = packed;
    corrupt[corrupt.size() / 2] = static_cast<char>(corrupt[corrupt.size() / 2] ^ 0x55);
    EXPECT_NE(ReadError(DeflatedArchive("n", corrupt, crc, size)), "");
    EXPECT_EQ(ReadError(DeflatedArchive("e", Deflate(""), 0, 0)), "");
}

TEST(ZipFileRead, RepeatedNameKeepsTheFirstContent)
{
    // Two entries of their own, the second renamed "a" in both its records.
    std::string bytes = Bytes(Build({{"a", "abc"}, {"b", "xyz"}}));
    bytes[34 + 30] = 'a';          // local header of the second at 34
    bytes[68 + 47 + 46] = 'a';     // its directory record, after the first at 68
    ZipFile back;
    EXPECT_EQ(ReadError(bytes, &back), "");
    EXPECT_EQ(back.mFiles, (Files{{"a", "abc"}}));
    EXPECT_EQ(back.mEntries.size(), 2u);
}

TEST(ZipFileRead, ZipSlipNamesAreKeptButFlagged)
{
    const std::vector<std::string> evil = {"../evil.txt", "/etc/passwd", "C:\\Windows\\evil.dll",
                                           "presets\\..\\..\\evil", "ok/../../evil"};
    std::vector<std::pair<std::string, std::string>> files = {{"good/file.txt", "fine"}};
    for (const std::string& name : evil)
        files.emplace_back(name, "bad");
    const ZipFile zip = ReadBytes(Bytes(Build(files)));
    EXPECT_EQ(zip.mFiles.size(), evil.size() + 1);
    std::vector<std::string> flagged = zip.UnsafeEntryNames();
    std::vector<std::string> expected = evil;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(flagged, expected);
    for (const std::string& name : evil)
        EXPECT_THROW(Velbrin::zip::ResolveEntryPath("/tmp/unpack", name), Velbrin::CException);
    EXPECT_EQ(Velbrin::zip::ResolveEntryPath("/tmp/unpack", "good/file.txt"),
              std::filesystem::path("/tmp/unpack/good/file.txt"));
}

// The archives this class writes open in Info-ZIP's unzip, when it is installed.
TEST(ZipFileRead, UnzipAcceptsOurArchives)
{
    if (std::system("unzip -v >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "unzip is not installed";
    const auto path = std::filesystem::temp_directory_path() / ("ziptool_" + std::to_string(::getpid()) + ".zip");
    {
        std::ofstream out(path, std::ios::binary);
        out << Build({{"a", "abc"}, {"dir/b.bin", AllBytes()}, {"empty", ""}});
    }
    EXPECT_EQ(std::system(("unzip -tq " + path.string() + " >/dev/null").c_str()), 0);
    std::filesystem::remove(path);
}
