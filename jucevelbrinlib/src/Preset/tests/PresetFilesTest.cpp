// Preset files: writing with read-back verification, reading with the file-system
// check, side files of factory presets, upgrade on request, and the preset folders.
#include "jucevelbrinlib/src/Preset/PresetData.h"
#include "jucevelbrinlib/src/Preset/PresetDataStream.h"
#include "jucevelbrinlib/src/Preset/PresetFiles.h"

#include "ArchiveText.h"
#include "PresetTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Velbrin::JuceVelbrinLib;
using Velbrin::JuceVelbrinLib::Test::LogLine;
using Velbrin::Testing::ReadFile;
using Velbrin::Testing::WriteFile;
namespace fs = std::filesystem;

namespace {

PresetData Lead(const std::string& name = "Lead", const std::string& pack = "Bank A")
{
    PresetData data;
    data.mId.mName = name;
    data.mId.mPack = pack;
    data.mId.mInstrumentId = 48;
    data.mId.mVariationIndex = 0;
    data.mId.mTypeV2 = "Lead";
    data.mParameters = {{"Cutoff", 0.25f}, {"Res", 0.30000001f}};
    data.mStringParameters = {{"__HW_Mapped__0", std::string("\x03\0\0\0", 4)}};
    return data;
}

class PresetFiles : public Test::PresetFolderFixture {
protected:
    // A presets tree in the temporary folder: root / instrument / kind / pack / name.
    std::string PresetPath(const std::string& kind, const std::string& pack, const std::string& name) const
    {
        return (mRoot.Path() / "presets" / "Quarvel Connect" / kind / pack / name).string();
    }
    std::string Write(PresetData data, const std::string& path)
    {
        EXPECT_TRUE(PresetData::WritePresetFile(path, data));
        TakeLines();
        return path;
    }
    // The files of a folder, to see that no temporary file stayed behind.
    static std::vector<std::string> FilesIn(const fs::path& folder)
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

} // namespace

TEST_F(PresetFiles, WriteAndReadBack)
{
    PresetData data = Lead();
    const std::string path = PresetPath("User", "Bank A", "Lead");
    ASSERT_TRUE(PresetData::WritePresetFile(path, data));
    EXPECT_EQ(TakeLines(), (std::vector<LogLine>{{"preset", "notice", "", "save preset to file : " + path}}));
    const std::string text = ReadFile(path);
    EXPECT_EQ(text.substr(0, 31), "22 serialization::archive 10 0 ");
    EXPECT_EQ(text[31], '7');
    EXPECT_EQ(FilesIn(fs::path(path).parent_path()), (std::vector<std::string>{"Lead"}));

    PresetData back;
    ASSERT_TRUE(PresetData::ReadPresetFile(path, back, kReadPlain));
    EXPECT_TRUE(back == data);
    EXPECT_EQ(back.mStringParameters, data.mStringParameters);
    EXPECT_EQ(TakeLines(), (std::vector<LogLine>{
                               {"preset", "info", "", "+ preset Lead in bank Bank A from file " + path}}));

    PresetDataId id;
    ASSERT_TRUE(PresetData::ReadPresetId(path, id, kReadPlain));
    EXPECT_EQ(id, data.mId);
}

TEST_F(PresetFiles, OverwriteIsLoggedWithTheQuotedPath)
{
    const std::string path = PresetPath("User", "A&B", "Lead \"1\"");
    Write(Lead(), path);
    PresetData second = Lead();
    second.mParameters["Cutoff"] = 0.75f;
    ASSERT_TRUE(PresetData::WritePresetFile(path, second));
    const std::string quoted = "\"" + path.substr(0, path.find("A&B")) + "A&&B/Lead &\"1&\"\"";
    EXPECT_EQ(TakeLines(), (std::vector<LogLine>{
                               {"preset", "info", "WritePresetFile", "Writing preset to a file that already exists." + quoted},
                               {"preset", "notice", "", "save preset to file : " + path},
                           }));
    PresetData back;
    ASSERT_TRUE(PresetData::ReadPresetFile(path, back, kReadPlain));
    EXPECT_EQ(back.mParameters.at("Cutoff"), 0.75f);
}

TEST_F(PresetFiles, InvalidFloatsAreWrittenAsZero)
{
    PresetData data = Lead();
    data.mParameters["Nan"] = std::numeric_limits<float>::quiet_NaN();
    data.mParameters["Inf"] = -std::numeric_limits<float>::infinity();
    const std::string path = PresetPath("User", "Bank A", "Lead");
    ASSERT_TRUE(PresetData::WritePresetFile(path, data));
    EXPECT_EQ(data.mParameters.at("Nan"), 0.0f);
    EXPECT_EQ(data.mParameters.at("Inf"), 0.0f);
    PresetData back;
    ASSERT_TRUE(PresetData::ReadPresetFile(path, back, kReadPlain));
    EXPECT_EQ(back.mParameters.at("Nan"), 0.0f);
}

TEST_F(PresetFiles, LargeValuesSaveAndReadWithinTheirPrecision)
{
    // Eight significant digits bring 15000.0205 back as the next float up, a step far
    // above the record comparison's tolerance; the save must still succeed.
    PresetData data = Lead();
    data.mParameters["Tempo"] = 15000.0205078125f;
    data.mParameters["Samples"] = 98765432.0f;
    const std::string path = PresetPath("User", "Bank A", "Large");
    ASSERT_TRUE(PresetData::WritePresetFile(path, data));
    PresetData back;
    ASSERT_TRUE(PresetData::ReadPresetFile(path, back, kReadPlain));
    EXPECT_NEAR(back.mParameters.at("Tempo"), 15000.0205f, 2e-3f);
    EXPECT_NEAR(back.mParameters.at("Samples"), 98765432.0f, 10.0f);
}

TEST_F(PresetFiles, WriteFailuresKeepTheOldFile)
{
    PresetData empty = Lead();
    EXPECT_FALSE(PresetData::WritePresetFile("", empty));
    EXPECT_EQ(TakeLines(), (std::vector<LogLine>{{"preset", "error", "WritePresetFile",
                                                 "Couldn't write preset file, empty path"}}));

    // A record that does not read back as written (a category name holding the
    // separator of the characteristics text) is refused and the good file stays.
    const std::string path = Write(Lead(), PresetPath("User", "Bank A", "Lead"));
    const std::string good = ReadFile(path);
    PresetData odd = Lead();
    odd.mId.mCharacteristics = {{"Mood,Odd", {"Dark"}}};
    EXPECT_FALSE(PresetData::WritePresetFile(path, odd));
    auto lines = TakeLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), (LogLine{"preset", "error", "WritePresetFile", "error while writing preset " + odd.mId.ToString()}));
    EXPECT_EQ(ReadFile(path), good);
    EXPECT_EQ(FilesIn(fs::path(path).parent_path()), (std::vector<std::string>{"Lead"}));

    // A file that cannot be opened: its folder is a file.
    WriteFile(mRoot.Path() / "file", "x");
    const std::string blocked = (mRoot.Path() / "file" / "Lead").string();
    PresetData data = Lead();
    EXPECT_FALSE(PresetData::WritePresetFile(blocked, data));
    EXPECT_EQ(TakeLines(), (std::vector<LogLine>{
                               {"preset", "error", "WritePresetFile",
                                "could not reopen preset for save for error checking permissions: " + blocked},
                               {"preset", "error", "WritePresetFile",
                                "Failed to write data to \"" + blocked + "\" with error : output stream error"},
                           }));
    // A folder that cannot be made.
    const std::string deeper = (mRoot.Path() / "file" / "Bank" / "Lead").string();
    EXPECT_FALSE(PresetData::WritePresetFile(deeper, data));
    lines = TakeLines();
    ASSERT_EQ(lines.size(), 1u) << ::testing::PrintToString(lines);
    EXPECT_EQ(lines[0].mFunction, "WritePresetFile");
    EXPECT_EQ(lines[0].mMessage.rfind("Failed to write data to \"" + deeper + "\" with error : ", 0), 0u)
        << lines[0].mMessage;

    // A target that is a folder cannot be replaced; it stays as it was.
    const fs::path folder = mRoot.Path() / "folder";
    WriteFile(folder / "inside", "keep");
    EXPECT_FALSE(PresetData::WritePresetFile(folder.string(), data));
    lines = TakeLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().mMessage.rfind("Failed to write data to \"" + folder.string() + "\" with error : ", 0), 0u);
    EXPECT_EQ(ReadFile(folder / "inside"), "keep");
    EXPECT_EQ(FilesIn(mRoot.Path()), (std::vector<std::string>{"file", "folder", "home", "log.conf", "maker", "out.log", "presets"}));
}

TEST_F(PresetFiles, UnreadableFiles)
{
    PresetData data;
    EXPECT_FALSE(PresetData::ReadPresetFile(PresetPath("User", "Bank A", "Missing"), data, kReadPlain));
    EXPECT_EQ(TakeLines(), (std::vector<LogLine>{{"preset", "error", "ReadPresetFile",
                                                 "Could not read preset. File not found: "
                                                     + PresetPath("User", "Bank A", "Missing")}}));
    PresetDataId id;
    EXPECT_FALSE(PresetData::ReadPresetId(PresetPath("User", "Bank A", "Missing"), id, kReadPlain));
    auto lines = TakeLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].mFunction, "ReadPresetId");
    EXPECT_EQ(lines[0].mMessage.rfind("Invalid preset : could not read data \"" + PresetPath("User", "Bank A", "Missing")
                                          + "\" with error : ",
                                      0),
              0u);

    const struct {
        const char* what;
        std::string content;
        std::string error;
    } cases[] = {
        {"empty", "", "input stream error"},
        {"text", "hello world", "input stream error"},
        {"other signature", "3 abc 10 0 7", "invalid signature"},
        {"version too high", Velbrin::JuceVelbrinLib::Test::ArchiveText().Preamble(12).Text(), "PresetData version 12 is too high. Can't read preset."},
        {"identity version too high", Velbrin::JuceVelbrinLib::Test::ArchiveText().Preamble(7).Preamble(10).Text(),
         "PresetDataId version 10 is too high. Can't read preset."},
    };
    for (const auto& c : cases) {
        const std::string path = PresetPath("User", "Bank A", "Bad");
        WriteFile(path, c.content);
        EXPECT_FALSE(PresetData::ReadPresetFile(path, data, kReadPlain)) << c.what;
        EXPECT_FALSE(PresetData::ReadPresetId(path, id, kReadPlain)) << c.what;
        lines = TakeLines();
        ASSERT_EQ(lines.size(), 2u) << c.what;
        const std::string expected = "Invalid preset : could not read data \"" + path + "\" with error : " + c.error;
        EXPECT_EQ(lines[0], (LogLine{"preset", "error", "ReadPresetFile", expected}));
        EXPECT_EQ(lines[1], (LogLine{"preset", "error", "ReadPresetId", expected}));
    }
}

TEST_F(PresetFiles, FileSystemCheckPutsNameAndPackRight)
{
    PresetData stored = Lead("Lead", "Old Pack");
    const std::string path = Write(stored, PresetPath("User", "Bank A", "Lead 2"));

    PresetData plain;
    ASSERT_TRUE(PresetData::ReadPresetFile(path, plain, kReadPlain));
    EXPECT_EQ(plain.mId.mName, "Lead");
    TakeLines();

    PresetData checked;
    ASSERT_TRUE(PresetData::ReadPresetFile(path, checked, kReadCheckFileSystem));
    EXPECT_EQ(checked.mId.mName, "Lead 2");
    EXPECT_EQ(checked.mId.mPack, "Bank A");
    EXPECT_EQ(TakeLines(), (std::vector<LogLine>{
                               {"preset", "notice", "", "save preset to file : " + path},
                               {"preset", "info", "", "+ preset Lead 2 in bank Bank A from file " + path},
                           }));
    PresetDataId id;
    ASSERT_TRUE(PresetData::ReadPresetId(path, id, kReadPlain));
    EXPECT_EQ(id.mName, "Lead 2");
    EXPECT_EQ(id.mPack, "Bank A");
    EXPECT_EQ(FilesIn(fs::path(path).parent_path()), (std::vector<std::string>{"Lead 2"}));

    // A playlist preset keeps its pack; an extension becomes part of the name.
    PresetData playlist = Lead("Lead", "Playlist Pack");
    playlist.mId.mPlaylistPreset = 3;
    const std::string copied = Write(playlist, PresetPath("User", "Bank A", "Lead.bak"));
    ASSERT_TRUE(PresetData::ReadPresetId(copied, id, kReadCheckFileSystem));
    EXPECT_EQ(id.mName, "Lead.bak");
    EXPECT_EQ(id.mPack, "Playlist Pack");

    // Nothing to correct: the file is not touched.
    const auto before = fs::last_write_time(path);
    TakeLines();
    ASSERT_TRUE(PresetData::ReadPresetId(path, id, kReadCheckFileSystem));
    EXPECT_TRUE(TakeLines().empty());
    EXPECT_EQ(fs::last_write_time(path), before);
}

TEST_F(PresetFiles, FavouriteOfFactoryPresetsLivesInSideFiles)
{
    PresetData factory = Lead("Lead", "Vintage Factory");
    factory.mId.mIsFactory = true;
    factory.mId.mIsFavorite = true;
    const std::string path = Write(factory, PresetPath("Factory", "Vintage Factory", "Lead"));
    const std::string info = (mRoot.Path() / "presets" / "FactoryEdit" / "Quarvel Connect" / "Factory" / "Factory" / "Lead.info").string();
    EXPECT_EQ(GetFactoryModifiedInfoPath(path), info);

    PresetDataId id;
    EXPECT_FALSE(PresetData::ReadFactoryModifiedInfo(path, id));
    ASSERT_TRUE(PresetData::ReadPresetId(path, id, kReadPlain));
    EXPECT_TRUE(id.mIsFavorite); // no side file: the file's own flag

    id.mIsFavorite = true;
    ASSERT_TRUE(PresetData::WriteFactoryModifiedInfo(path, id));
    EXPECT_EQ(ReadFile(info), "22 serialization::archive 10 0 7 1\n");
    id.mIsFavorite = false;
    ASSERT_TRUE(PresetData::WriteFactoryModifiedInfo(path, id));
    EXPECT_EQ(ReadFile(info), "22 serialization::archive 10 0 7 0\n");
    ASSERT_TRUE(PresetData::ReadPresetId(path, id, kReadPlain));
    EXPECT_FALSE(id.mIsFavorite); // the side file wins
    PresetData whole;
    ASSERT_TRUE(PresetData::ReadPresetFile(path, whole, kReadPlain));
    EXPECT_FALSE(whole.mId.mIsFavorite);

    WriteFile(info, "broken");
    id.mIsFavorite = true;
    EXPECT_FALSE(PresetData::ReadFactoryModifiedInfo(path, id));
    EXPECT_TRUE(id.mIsFavorite);

    // A side file that cannot be written: its folder is a file.
    WriteFile(mRoot.Path() / "blocked" / "FactoryEdit", "x");
    EXPECT_FALSE(PresetData::WriteFactoryModifiedInfo((mRoot.Path() / "blocked" / "I" / "Factory" / "P" / "Lead").string(), id));
}

TEST_F(PresetFiles, ContainerPartsFromChildren)
{
    PresetData container;
    container.mId.mName = "Multi";
    container.mId.mPack = "Bank A";
    container.mId.mInstrumentId = 60;
    container.mId.mVariationIndex = 0;
    container.mSlots.resize(2);
    container.mSlots[0].mInstrumentId = 12;
    container.mSlots[0].mVariationIndex = 2;
    container.mSlots[1].mInstrumentId = 9;
    const std::string path = Write(container, PresetPath("User", "Bank A", "Multi"));
    PresetData back;
    ASSERT_TRUE(PresetData::ReadPresetFile(path, back, kReadPlain));
    EXPECT_EQ(back.mId.mInstrumentPart1, 12);
    EXPECT_EQ(back.mId.mInstrumentPart2, 9);
    EXPECT_EQ(back.mId.mInstrumentPart1VariationIdx, 2);
    EXPECT_EQ(back.mId.mInstrumentPart2VariationIdx, 0);

    container.mSlots.pop_back();
    Write(container, path);
    ASSERT_TRUE(PresetData::ReadPresetFile(path, back, kReadPlain));
    EXPECT_EQ(back.mId.mInstrumentPart1, 12);
    EXPECT_EQ(back.mId.mInstrumentPart2, 0);
    EXPECT_EQ(back.mId.mInstrumentPart2VariationIdx, -1);
    const LogLine missing{"preset", "info", "", "Cannot get instrument on slot 2 - only 1 slots availables"};
    const auto lines = TakeLines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), missing), 2);
}

TEST_F(PresetFiles, VariationIndexAndUpgradeOnReading)
{
    PresetData data = Lead();
    data.mId.mInstrumentId = 79;
    data.mId.mVariationIndex = -1;
    data.mParameters["Variations"] = 0.9f;
    const std::string path = Write(data, PresetPath("User", "Bank A", "Lead"));
    PresetData back;
    ASSERT_TRUE(PresetData::ReadPresetFile(path, back, kReadPlain));
    EXPECT_EQ(back.mId.mVariationIndex, 2);

    PresetData factory = Lead();
    factory.mId.mInstrumentId = 28;
    factory.mId.mIsFactory = true;
    factory.mParameters.clear();
    Write(factory, path);
    ASSERT_TRUE(PresetData::ReadPresetFile(path, back, kReadPlain));
    EXPECT_TRUE(back.mParameters.empty());
    ASSERT_TRUE(PresetData::ReadPresetFile(path, back, kReadUpdateToCurrentVersion));
    EXPECT_EQ(back.mParameters.at("Equalizer Low Shelf Active"), 1.0f);
    // The file itself is not changed by the upgrade.
    ASSERT_TRUE(PresetData::ReadPresetFile(path, back, kReadPlain));
    EXPECT_TRUE(back.mParameters.empty());
}

TEST_F(PresetFiles, SaveOperations)
{
    const std::string folder = (mRoot.Path() / "presets" / "Quarvel Connect").string();
    PresetData noPack = Lead("Lead", "");
    EXPECT_FALSE(noPack.SaveToFile(folder));
    EXPECT_FALSE(noPack.SaveToFileFromFullPath(folder + "/x"));
    const std::string message = "can not save a preset that has no pack nor preset name : " + noPack.mId.ToString();
    EXPECT_EQ(TakeLines(), (std::vector<LogLine>{{"preset", "error", "SaveToFile", message},
                                                 {"preset", "error", "SaveToFileFromFullPath", message}}));
    EXPECT_FALSE(fs::exists(mRoot.Path() / "presets"));

    PresetData data = Lead();
    EXPECT_FALSE(data.SaveToFileFromFullPath(""));
    EXPECT_EQ(TakeLines(), (std::vector<LogLine>{{"preset", "error", "SaveToFileFromFullPath",
                                                 "can not save a preset with an empty path"}}));
    ASSERT_TRUE(data.SaveToFile(folder));
    EXPECT_TRUE(fs::exists(PresetPath("User", "Bank A", "Lead")));
    data.mId.mIsFactory = true;
    ASSERT_TRUE(data.SaveToFile(folder));
    EXPECT_TRUE(fs::exists(PresetPath("Factory", "Bank A", "Lead")));
    ASSERT_TRUE(data.SaveToFileFromFullPath((mRoot.Path() / "elsewhere").string()));
    EXPECT_TRUE(fs::exists(mRoot.Path() / "elsewhere"));

    // A name that would leave the presets folder is not saved anywhere.
    PresetData escaping = Lead("../../../escaped", "Bank A");
    EXPECT_FALSE(escaping.SaveToFile(folder));
    EXPECT_FALSE(fs::exists(mRoot.Path() / "escaped"));
    EXPECT_FALSE(fs::exists(mRoot.Path() / "presets" / "escaped"));
}

TEST_F(PresetFiles, PresetsFolder)
{
    const fs::path install = mRoot.Path() / "install";
    fs::create_directories(install / "resources");
    Res()->SetResourcesFolder((install / "resources").string());
    TakeLines();

    // Neither folder exists: the one beside the resources is made.
    EXPECT_EQ(GetPresetsFolder(), (install / "preset").string());
    EXPECT_TRUE(fs::is_directory(install / "preset"));
    EXPECT_EQ(TakeLines(), (std::vector<LogLine>{{"description", "info", "",
                                                 "[CONF] Presets located on " + (install / "preset").string()}}));
    // The maker's folder serves when the one beside the resources is missing.
    fs::remove(install / "preset");
    fs::create_directories(Maker() / "Presets");
    EXPECT_EQ(GetPresetsFolder(), (Maker() / "Presets").string());
    fs::create_directories(install / "preset");
    EXPECT_EQ(GetPresetsFolder(), (install / "preset").string());

    EXPECT_EQ(GetDefaultPresetPath("Stereo"), (install / "tmp" / "defaultpreset.pref").string());
}

TEST_F(PresetFiles, FoldersWithoutResourcesFolder)
{
    // Never the file-system root: the maker's folder stands in.
    EXPECT_EQ(GetPresetsFolder(), (Maker() / "Presets").string());
    EXPECT_TRUE(fs::is_directory(Maker() / "Presets"));
    EXPECT_EQ(GetDefaultPresetPath(""), (Maker() / "tmp" / "defaultpreset.pref").string());
}
