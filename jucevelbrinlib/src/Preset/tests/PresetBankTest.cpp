// Preset banks: export into a zip archive (with the bank picture and carried files),
// import back (names trimmed and cut, carried files and picture written), and the
// refusals that keep names inside their folders.
#include "jucevelbrinlib/src/Preset/PresetBank.h"
#include "jucevelbrinlib/src/Preset/PresetDataStream.h"
#include "jucevelbrinlib/src/Preset/PresetSerialization.h"

#include "PresetTestSupport.h"

#include "basictools/CException.h"
#include "basictools/StringHelpers.h"
#include "ziptool/src/ZipFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace Velbrin::JuceVelbrinLib;
using Velbrin::JuceVelbrinLib::Test::LogLine;
using Velbrin::Testing::ReadFile;
using Velbrin::Testing::WriteFile;
namespace fs = std::filesystem;

namespace {

PresetData Preset(const std::string& name, const std::string& pack, int32_t instrument = 48)
{
    PresetData data;
    data.mId.mName = name;
    data.mId.mPack = pack;
    data.mId.mInstrumentId = instrument;
    data.mParameters = {{"Cutoff", 0.25f}};
    return data;
}

std::string PresetText(PresetData data)
{
    std::ostringstream text;
    WritePresetDataToStream(text, data);
    return text.str();
}

std::string FilesText(const std::vector<FileToImport>& files)
{
    std::ostringstream text;
    WriteArchive(text, files);
    return text.str();
}

Velbrin::zip::ZipFile ReadZip(const fs::path& path)
{
    Velbrin::zip::ZipFile zip;
    std::ifstream in(path, std::ios::binary);
    zip.Read(in);
    return zip;
}

class PresetBank : public Test::PresetFolderFixture {
protected:
    std::wstring Bank(const std::string& name = "bank.qvbank") const
    {
        return Velbrin::Utf8ToWide((mRoot.Path() / name).string());
    }
    fs::path BankPath(const std::string& name = "bank.qvbank") const { return mRoot.Path() / name; }

    // Writes a bank holding the given entries (in the given order).
    std::wstring MakeBank(const std::vector<std::pair<std::string, std::string>>& entries,
                          const std::string& name = "in.qvbank")
    {
        Velbrin::zip::ZipFile zip;
        for (const auto& [entry, content] : entries) {
            std::istringstream in(content);
            EXPECT_TRUE(zip.AddFile(entry, in));
        }
        std::ofstream out(BankPath(name), std::ios::binary);
        out << zip;
        return Bank(name);
    }

    // Each carried file is redirected below `folder` (as the samples manager does).
    ImportHook RedirectTo(const fs::path& folder)
    {
        return [folder](PresetData&, std::vector<FileToImport>& files) {
            for (FileToImport& file : files)
                file.mPath = Velbrin::Utf8ToWide((folder / Velbrin::WideToUtf8(file.mPath)).string());
        };
    }
};

} // namespace

TEST_F(PresetBank, ExportFactoryPresetAsUserPreset)
{
    PackImages();
    std::vector<PresetData> presets{Preset("Lead", "Bank A")};
    presets[0].mId.mIsFactory = true;
    const ExportResult result = Export(Bank(), presets, nullptr);
    EXPECT_TRUE(result.mSuccess);
    EXPECT_EQ(result.mMessage, "");
    EXPECT_TRUE(TakeLines().empty());

    const PresetDataId& id = presets[0].mId;
    EXPECT_FALSE(id.mIsFactory);
    EXPECT_TRUE(id.mOriginalFactory);
    EXPECT_EQ(id.mOriginalPackName, "Bank A");
    EXPECT_EQ(id.mOriginalPresetName, "Lead");

    const auto zip = ReadZip(BankPath());
    ASSERT_EQ(zip.mFiles.size(), 1u);
    const std::string* entry = zip.FindFile("Quarvel Connect/User/Bank A/Lead");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(*entry, PresetText(presets[0]));
    EXPECT_EQ(fs::directory_iterator(mRoot.Path()) != fs::directory_iterator(), true);

    std::vector<PresetData> imported;
    std::vector<PresetDataId> failed;
    ASSERT_TRUE(Import(Bank(), imported, failed, nullptr));
    ASSERT_EQ(imported.size(), 1u);
    // Imported identities are brought to the current vocabulary.
    PresetData expected = presets[0];
    expected.mId.UpdateToCurrentVersion();
    EXPECT_EQ(imported[0].mId.mTypeV2, "Unknown");
    EXPECT_TRUE(imported[0] == expected);
    EXPECT_TRUE(imported[0].mId.mOriginalFactory);
    EXPECT_TRUE(failed.empty());
}

TEST_F(PresetBank, SameEntryTwice)
{
    PackImages();
    std::vector<PresetData> presets{Preset("Lead", "Bank A"), Preset("Lead", "Bank A")};
    presets[1].mParameters["Cutoff"] = 0.75f;
    EXPECT_TRUE(Export(Bank(), presets, nullptr).mSuccess);
    const LogLine warning{"common", "warning", "", "This file Quarvel Connect/User/Bank A/Lead is already in the ZipFile"};
    EXPECT_EQ(TakeLines(), (std::vector<LogLine>{warning, warning}));
    const auto zip = ReadZip(BankPath());
    ASSERT_EQ(zip.mFiles.size(), 1u);
    EXPECT_EQ(zip.mFiles.begin()->second, PresetText(presets[0]));
}

TEST_F(PresetBank, BankPicture)
{
    std::vector<PresetData> presets{Preset("Lead", "Bank A"), Preset("Pad", "Bank B")};
    // No pack-images folder at all: a debug line, no picture.
    EXPECT_TRUE(Export(Bank(), presets, nullptr).mSuccess);
    EXPECT_EQ(TakeLines(), (std::vector<LogLine>{{"preset", "debug", "",
                                                 "No bank image found in path : Bank A.png. error : ERROR : unable to "
                                                 "find pack image folder"}}));
    EXPECT_EQ(ReadZip(BankPath()).mFiles.size(), 2u);

    // The folder without the pack's picture: no line either.
    const fs::path images = PackImages();
    WriteFile(images / "Bank B.png", "other");
    EXPECT_TRUE(Export(Bank(), presets, nullptr).mSuccess);
    auto lines = TakeLines();
    EXPECT_EQ(lines.size(), 1u); // the existing bank only
    EXPECT_EQ(lines[0].mMessage, "This file is already existing, delete it before exporting: " + BankPath().string());

    const std::string picture("\x89PNG\r\n\x1a\n\0bytes", 14);
    WriteFile(images / "Bank A.png", picture);
    presets[0].mId.mIsFactory = true;
    EXPECT_TRUE(Export(Bank(), presets, nullptr).mSuccess);
    const auto zip = ReadZip(BankPath());
    ASSERT_EQ(zip.mFiles.size(), 3u);
    ASSERT_NE(zip.FindFile("Bank A.png"), nullptr);
    EXPECT_EQ(*zip.FindFile("Bank A.png"), FilesText({FileToImport{L"Bank A.png", picture}}));
    // Entries keep the order they were added in.
    EXPECT_EQ(zip.mEntries.back().mName, "Bank A.png");

    // Importing writes the picture under the fixed name.
    std::vector<PresetData> imported;
    std::vector<PresetDataId> failed;
    fs::remove(images / "Bank A.png");
    ASSERT_TRUE(Import(Bank(), imported, failed, nullptr));
    EXPECT_EQ(imported.size(), 2u);
    EXPECT_EQ(ReadFile(images / "__Bank_Image"), picture);
}

TEST_F(PresetBank, ExportFailuresKeepTheOldBank)
{
    WriteFile(BankPath(), "old bank");
    std::vector<PresetData> none;
    const ExportResult empty = Export(Bank(), none, nullptr);
    EXPECT_FALSE(empty.mSuccess);
    EXPECT_EQ(empty.mMessage, "Cannot export an empty preset list");
    EXPECT_EQ(TakeMessages(), (std::vector<std::string>{
                                  "This file is already existing, delete it before exporting: " + BankPath().string(),
                                  "Cannot export an empty preset list" + BankPath().string()}));
    EXPECT_EQ(ReadFile(BankPath()), "old bank");

    // A preset whose name would leave its folder.
    std::vector<PresetData> escaping{Preset("Lead", "Bank A"), Preset("../x", "Bank A")};
    const ExportResult unsafe = Export(Bank(), escaping, nullptr);
    EXPECT_FALSE(unsafe.mSuccess);
    EXPECT_EQ(unsafe.mMessage, "Cannot export preset ../x");
    EXPECT_EQ(ReadFile(BankPath()), "old bank");

    // A bank file that cannot be created is reported.
    std::vector<PresetData> presets{Preset("Lead", "Bank A")};
    TakeLines();
    const ExportResult missing = Export(Bank("no/such/folder.qvbank"), presets, nullptr);
    EXPECT_FALSE(missing.mSuccess);
    EXPECT_EQ(missing.mMessage, "Cannot write the bank file " + BankPath("no/such/folder.qvbank").string());
    EXPECT_FALSE(fs::exists(mRoot.Path() / "no"));

    // Over a folder: nothing is replaced.
    fs::create_directories(mRoot.Path() / "dir.qvbank" / "sub");
    EXPECT_FALSE(Export(Bank("dir.qvbank"), presets, nullptr).mSuccess);
    EXPECT_TRUE(fs::is_directory(mRoot.Path() / "dir.qvbank" / "sub"));

    // A good export replaces the old bank, leaving no temporary file.
    EXPECT_TRUE(Export(Bank(), presets, nullptr).mSuccess);
    EXPECT_EQ(ReadZip(BankPath()).mFiles.size(), 1u);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(mRoot.Path()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"bank.qvbank", "dir.qvbank", "home", "log.conf", "maker", "out.log"}));
}

TEST_F(PresetBank, SingleModeContainerIsReducedToItsFirstSlot)
{
    PresetData single = Preset("Lead", "Bank A", 12);
    single.ConvertPresetToSonalithSlot(1, 0);
    std::vector<PresetData> presets{single};
    ASSERT_TRUE(Export(Bank(), presets, nullptr).mSuccess);
    EXPECT_EQ(presets[0].mId.mInstrumentId, 12);
    EXPECT_NE(ReadZip(BankPath()).FindFile("Trissa/User/Bank A/Lead"), nullptr);
}

TEST_F(PresetBank, CarriedFilesTravelWithTheirPreset)
{
    PackImages();
    const fs::path source = mRoot.Path() / "samples" / "kick.wav";
    WriteFile(source, std::string("RIFF\0\0data", 10));
    std::vector<PresetData> presets{Preset("Drums", "Bank A")};
    const ExportHook exportHook = [&](PresetData& record, std::vector<FileToExport>& files) {
        EXPECT_EQ(record.mId.mName, "Drums");
        files.push_back({Velbrin::Utf8ToWide(source.string()), L"Samples\\Bank A\\kick.wav", L""});
        files.push_back({L"/no/such/file.wav", L"Samples/missing.wav", L""});
    };
    ASSERT_TRUE(Export(Bank(), presets, exportHook).mSuccess);
    EXPECT_EQ(TakeMessages(), (std::vector<std::string>{"Couldn't find file to export: /no/such/file.wav"}));
    const auto zip = ReadZip(BankPath());
    EXPECT_EQ(*zip.FindFile("Quarvel Connect/User/Bank A/Drums"),
              PresetText(presets[0]) + FilesText({FileToImport{L"Samples/Bank A/kick.wav", std::string("RIFF\0\0data", 10)}}));

    const fs::path target = mRoot.Path() / "restored";
    std::vector<PresetData> imported;
    std::vector<PresetDataId> failed;
    ASSERT_TRUE(Import(Bank(), imported, failed, RedirectTo(target)));
    ASSERT_EQ(imported.size(), 1u);
    EXPECT_EQ(ReadFile(target / "Samples" / "Bank A" / "kick.wav"), std::string("RIFF\0\0data", 10));
    EXPECT_EQ(std::distance(fs::directory_iterator(target / "Samples" / "Bank A"), fs::directory_iterator()), 1);
}

TEST_F(PresetBank, NamesAreTrimmedAndCut)
{
    PresetData blanks = Preset(" \tLead\r\n", "  Bank A  ");
    PresetData longPack = Preset("Long", std::string(30, 'p'));
    PresetData shortPack = Preset("Short", std::string(30, 'q'), 66);
    // 23 bytes and a two-byte character: the cut may not split it.
    PresetData wide = Preset("Wide", std::string(23, 'w') + "\xC3\xA9" + "x");
    PresetData empty = Preset("   ", "Bank A");
    PresetData noPack = Preset("Name", " ");
    const std::wstring bank = MakeBank({{"a", PresetText(blanks)},
                                        {"b", PresetText(longPack)},
                                        {"c", PresetText(shortPack)},
                                        {"d", PresetText(wide)},
                                        {"e", PresetText(empty)},
                                        {"f", PresetText(noPack)}});
    std::vector<PresetData> imported{Preset("Given", "Mine")};
    std::vector<PresetDataId> failed;
    ASSERT_TRUE(Import(bank, imported, failed, nullptr));
    EXPECT_TRUE(TakeLines().empty());
    ASSERT_EQ(imported.size(), 5u);
    EXPECT_EQ(imported[0].mId.mName, "Given");
    EXPECT_EQ(imported[1].mId.mName, "Lead");
    EXPECT_EQ(imported[1].mId.mPack, "Bank A");
    EXPECT_EQ(imported[2].mId.mPack, std::string(24, 'p'));
    EXPECT_EQ(imported[3].mId.mPack, std::string(20, 'q'));
    EXPECT_EQ(imported[4].mId.mPack, std::string(23, 'w'));
}

TEST_F(PresetBank, UnreadableEntries)
{
    const std::string picture = "\x89PNG\r\n";
    const std::wstring bank = MakeBank({{"Good", PresetText(Preset("Good", "Bank"))}, {"Cover.PNG", picture}});
    std::vector<PresetData> imported{Preset("Given", "Mine")};
    std::vector<PresetDataId> failed;
    EXPECT_FALSE(Import(bank, imported, failed, nullptr));
    ASSERT_EQ(imported.size(), 2u);
    EXPECT_EQ(imported[1].mId.mName, "Good");
    const auto lines = TakeLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].mFunction, "Import");
    EXPECT_EQ(lines[0].mMessage.rfind("Couldn't import file: Cover.PNG With error : ", 0), 0u) << lines[0].mMessage;

    const std::wstring bad = MakeBank({{"x", "garbage"}, {"y", ""}}, "bad.qvbank");
    std::vector<PresetData> unchanged{Preset("Given", "Mine")};
    EXPECT_FALSE(Import(bad, unchanged, failed, nullptr));
    ASSERT_EQ(unchanged.size(), 1u);
    EXPECT_TRUE(failed.empty());
    EXPECT_EQ(TakeLines().size(), 2u);
}

TEST_F(PresetBank, PictureEntries)
{
    const fs::path images = PackImages();
    const std::wstring bank = MakeBank({{"Bank.png", FilesText({{L"first.png", "one"}, {L"second.png", "two"}})},
                                        {"Quarvel Connect/User/Bank/Lead", PresetText(Preset("Lead", "Bank"))}});
    std::vector<PresetData> imported;
    std::vector<PresetDataId> failed;
    ASSERT_TRUE(Import(bank, imported, failed, nullptr));
    EXPECT_EQ(ReadFile(images / "__Bank_Image"), "two");
    EXPECT_FALSE(fs::exists(images / "first.png"));

    // A picture that is not a file list is skipped; the import still succeeds.
    const std::wstring broken = MakeBank({{"Bank.png", "\x89PNG"}, {"Lead", PresetText(Preset("Lead", "Bank"))}}, "b2");
    EXPECT_TRUE(Import(broken, imported, failed, nullptr));
    EXPECT_EQ(ReadFile(images / "__Bank_Image"), "two");
    const auto lines = TakeLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].mFunction, "operator ()");
    EXPECT_EQ(lines[0].mMessage.rfind("Failed to read bank image in imported archive. With error : ", 0), 0u);

    // A bank that brings nothing in leaves the picture alone.
    const std::wstring nothing = MakeBank({{"Bank.png", FilesText({{L"x.png", "three"}})}, {"Lead", "garbage"}}, "b3");
    EXPECT_FALSE(Import(nothing, imported, failed, nullptr));
    EXPECT_EQ(ReadFile(images / "__Bank_Image"), "two");
}

TEST_F(PresetBank, ImportRefusals)
{
    std::vector<PresetData> imported;
    std::vector<PresetDataId> failed;
    EXPECT_FALSE(Import(Bank("missing"), imported, failed, nullptr));
    fs::create_directories(BankPath("folder"));
    EXPECT_FALSE(Import(Bank("folder"), imported, failed, nullptr));
    EXPECT_EQ(TakeLines(), (std::vector<LogLine>{
                               {"preset", "error", "Import", "can only import regular files : " + BankPath("missing").string()},
                               {"preset", "error", "Import", "can only import regular files : " + BankPath("folder").string()},
                           }));

    // A damaged zip file: the reader's error reaches the caller, nothing changes.
    WriteFile(BankPath("damaged"), std::string("PK\x03\x04", 4) + std::string(40, '\0'));
    std::vector<PresetData> given{Preset("Given", "Mine")};
    EXPECT_THROW(Import(Bank("damaged"), given, failed, nullptr), Velbrin::CException);
    EXPECT_EQ(given.size(), 1u);
}

TEST_F(PresetBank, NamesThatWouldLeaveTheirFolderAreRefused)
{
    const fs::path target = mRoot.Path() / "restored";
    const std::string content = "payload";
    PresetData carrying = Preset("Carry", "Bank");
    const std::wstring bank = MakeBank({
        {"../evil", PresetText(Preset("Evil", "Bank"))},
        {"Pack", PresetText(Preset("Lead", "../../outside"))},
        {"Name", PresetText(Preset("..", "Bank"))},
        {"Slash", PresetText(Preset("a/b", "Bank"))},
        {"Carry", PresetText(carrying) + FilesText({{L"../../escape.txt", content}})},
        {"Absolute", PresetText(Preset("Abs", "Bank")) + FilesText({{L"/etc/escape.txt", content}})},
        {"Good", PresetText(Preset("Good", "Bank"))},
    });
    std::vector<PresetData> imported;
    std::vector<PresetDataId> failed;
    EXPECT_FALSE(Import(bank, imported, failed, RedirectTo(target)));
    ASSERT_EQ(imported.size(), 1u);
    EXPECT_EQ(imported[0].mId.mName, "Good");
    ASSERT_EQ(failed.size(), 2u);
    EXPECT_EQ(failed[0].mName, "Abs");
    EXPECT_EQ(failed[1].mName, "Carry");
    EXPECT_FALSE(fs::exists(target));
    EXPECT_FALSE(fs::exists(mRoot.Path() / "escape.txt"));

    std::vector<std::string> messages = TakeMessages();
    std::sort(messages.begin(), messages.end());
    EXPECT_EQ(messages, (std::vector<std::string>{
                            "Couldn't import file: ../evil With error : the entry name could leave the folder it is unpacked into",
                            "Couldn't import file: Absolute With error : a carried file could leave its folder: /etc/escape.txt",
                            "Couldn't import file: Carry With error : a carried file could leave its folder: ../../escape.txt",
                            "Couldn't import file: Name With error : the pack or preset name could leave its folder",
                            "Couldn't import file: Pack With error : the pack or preset name could leave its folder",
                            "Couldn't import file: Slash With error : the pack or preset name could leave its folder",
                            "Unsafe entry name in zip file: ../evil",
                        }));
}

TEST_F(PresetBank, CarriedFilesAreWrittenAllOrNone)
{
    const fs::path target = mRoot.Path() / "restored";
    WriteFile(mRoot.Path() / "restored" / "blocked", "a file where a folder is wanted");
    WriteFile(target / "first.txt", "old");
    const std::wstring bank = MakeBank({
        {"Broken", PresetText(Preset("Broken", "Bank")) + FilesText({{L"first.txt", "new"}, {L"deep/x.txt", "x"},
                                                                      {L"blocked/second.txt", "new"}})},
        {"Fine", PresetText(Preset("Fine", "Bank")) + FilesText({{L"fine/a.txt", "a"}})},
    });
    std::vector<PresetData> imported;
    std::vector<PresetDataId> failed;
    EXPECT_TRUE(Import(bank, imported, failed, RedirectTo(target)));
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0].mName, "Broken");
    ASSERT_EQ(imported.size(), 1u);
    EXPECT_EQ(imported[0].mId.mName, "Fine");
    EXPECT_EQ(ReadFile(target / "first.txt"), "old");
    EXPECT_FALSE(fs::exists(target / "deep"));
    EXPECT_EQ(ReadFile(target / "fine" / "a.txt"), "a");
    const auto lines = TakeLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], (LogLine{"preset", "error", "operator ()",
                                 "Couldn't import additional file: " + (target / "blocked" / "second.txt").string()}));
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(target))
        names.push_back(fs::relative(entry.path(), target).string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"blocked", "fine", "fine/a.txt", "first.txt"}));
}

TEST_F(PresetBank, CarriedFileHelpers)
{
    // Without a folder, or relative to whatever the working folder is: not written.
    EXPECT_FALSE(WriteAdditionalFiles({{L"alone.txt", "x"}, {L"relative/x.txt", "x"}}));
    EXPECT_EQ(TakeLines(), (std::vector<LogLine>{
                               {"preset", "error", "operator ()", "Additional file: alone.txt has an empty parent directory"},
                               {"preset", "error", "operator ()", "Additional file: relative/x.txt is not an absolute path"},
                           }));
    EXPECT_FALSE(fs::exists("alone.txt"));
    EXPECT_FALSE(fs::exists("relative"));

    const fs::path file = mRoot.Path() / "a" / "b.txt";
    EXPECT_FALSE(WriteAdditionalFiles({{Velbrin::Utf8ToWide(file.string()), "content"}}));
    EXPECT_EQ(ReadFile(file), "content");

    std::istringstream stream(std::string(20000, 'z'));
    EXPECT_EQ(ReadStreamToString(stream), std::string(20000, 'z'));
    std::istringstream empty("");
    EXPECT_EQ(ReadStreamToString(empty), "");

    std::ostringstream out;
    AddFilesToStream(out, {{L"/no/file", L"x", L""}});
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(TakeMessages(), (std::vector<std::string>{"Couldn't find file to export: /no/file"}));

    std::istringstream notAList("garbage");
    std::vector<FileToImport> files;
    EXPECT_FALSE(ReadAdditionalFiles(notAList, files));
}
