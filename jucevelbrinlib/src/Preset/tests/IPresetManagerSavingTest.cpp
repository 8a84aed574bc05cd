// Saving with the preset manager base: the checks before a save, preset files and their
// database records, imports under a free bank name, exports, temporary preset files and
// the marker files of the hidden modes.
#include "PresetManagerDoubles.h"

#include "jucevelbrinlib/src/Preset/FileToExport.h"
#include "jucevelbrinlib/src/Preset/InstrumentTables.h"
#include "jucevelbrinlib/src/Preset/PresetBank.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace Velbrin::JuceVelbrinLib::Test {
namespace {

using ::testing::ElementsAre;
namespace fs = std::filesystem;
using Velbrin::Testing::WriteFile;

// Records the presets whose sample files an export collects.
class CollectingManager : public ManagerDouble {
public:
    void CollectSampleFiles(const PresetData& preset, std::vector<FileToExport>&, int flag) override
    {
        mCollected.push_back(preset.mId.mName + "/" + std::to_string(flag));
    }
    std::vector<std::string> mCollected;
};

class PresetManagerSavingTest : public PresetManagerFixture {
protected:
    void SetUp() override
    {
        PresetManagerFixture::SetUp();
        mManager.SetPresetsRootFolder((mRoot.Path() / "presets").string());
    }

    BrowserDouble& AddBrowser()
    {
        auto browser = std::make_unique<BrowserDouble>();
        BrowserDouble& ref = *browser;
        ref.mDatabasePath = (mRoot.Path() / "db" / "presets.db").string();
        mManager.SetPresetBrowserController(std::move(browser));
        ref.mCalls.clear();
        return ref;
    }

    static PresetDataId Complete(const std::string& name, const std::string& pack)
    {
        PresetDataId id = MakeId(name, pack, 48);
        id.mSoundDesigner = "Designer";
        id.mTypeV2 = "Bass";
        return id;
    }

    fs::path UserFile(const std::string& pack, const std::string& name) const
    {
        return mRoot.Path() / "presets" / GetInstrumentFullName(48, true) / "User" / pack / name;
    }

    CollectingManager mManager;
};

TEST_F(PresetManagerSavingTest, ChecksBeforeASaveInTheirOrder)
{
    struct Case {
        PresetDataId mId;
        std::string mTitle;
        std::string mMessage;
    };
    PresetDataId noNameNoAuthor = Complete("", "Mine");
    noNameNoAuthor.mSoundDesigner.clear();
    PresetDataId noAuthor = Complete("Pad", "Mine");
    noAuthor.mSoundDesigner.clear();
    PresetDataId noType = Complete("Pad", "Mine");
    noType.mTypeV2.clear();
    const Case cases[] = {
        {noNameNoAuthor, "Missing information", "Preset's name is mandatory"},
        {noAuthor, "Missing information", "Author's name is mandatory"},
        {Complete("Pad", ""), "Missing information", "Bank's name is mandatory"},
        {noType, "Missing information", "Type's name is mandatory"},
        {Complete("Pad", "FACTORY"), "Reserved bank name", "FACTORY is a reserved bank name"},
        {Complete("Pad", "Factory"), "Reserved bank name", "Factory is a reserved bank name"},
        {Complete("Pad", " Mine"), "Action canceled", "This bank name cannot start or end with a space."},
        {Complete("Pad.", "Mine"), "Action canceled", "This preset name cannot start or end with a dot."},
    };
    for (const Case& test : cases) {
        const auto result = mManager.CheckPresetBeforeSave(test.mId);
        EXPECT_FALSE(result.mOk) << test.mMessage;
        EXPECT_EQ(result.mTitle, test.mTitle);
        EXPECT_EQ(result.mMessage, test.mMessage);
    }
    const auto ok = mManager.CheckPresetBeforeSave(Complete("Pad", "Mine"));
    EXPECT_TRUE(ok.mOk);
    EXPECT_TRUE(ok.mTitle.empty() && ok.mMessage.empty());
    mManager.mSoundDesign = true;
    EXPECT_TRUE(mManager.CheckPresetBeforeSave(Complete("Pad", "Factory")).mOk);
}

TEST_F(PresetManagerSavingTest, ASaveWritesTheFileRecordsItAndRefreshesTheLists)
{
    BrowserDouble& browser = AddBrowser();
    PresetData preset(Complete("Pad", "Mine"));
    preset.mId.mArtist = "Someone";
    mManager.mWrapper->Add(0, 0, "Volume", 0, 0.75f);
    ASSERT_TRUE(mManager.SavePresetFileAndUpdatePresetList(preset, 0, false, true));

    const fs::path file = UserFile("Mine", "Pad");
    ASSERT_TRUE(fs::exists(file));
    PresetData written;
    ASSERT_TRUE(PresetData::ReadPresetFile(file.string(), written, kReadPlain));
    EXPECT_EQ(written.mId.mArtist, "Someone"); // a direct save keeps the artist
    EXPECT_FALSE(written.mId.mIsFactory);
    EXPECT_EQ(written.mId.mVersion, "3.1.1.1188");
    ASSERT_EQ(browser.mAdded.size(), 1u);
    EXPECT_EQ(fs::path(browser.mAdded[0].second), file);
    EXPECT_THAT(browser.mCalls, ElementsAre("add in transaction", "refresh", "list 11"));
}

TEST_F(PresetManagerSavingTest, SoundDesignSavesGoToTheFactoryPresets)
{
    AddBrowser();
    mManager.mSoundDesign = true;
    ASSERT_TRUE(mManager.SavePresetFileAndUpdatePresetList(PresetData(Complete("Pad", "Core")), 0, false, false));
    EXPECT_TRUE(fs::exists(mRoot.Path() / "presets" / GetInstrumentFullName(48, true) / "Factory" / "Core" / "Pad"));
}

TEST_F(PresetManagerSavingTest, SavingThroughTheManagerTakesTheLiveValuesAndDropsTheArtist)
{
    BrowserDouble& browser = AddBrowser();
    browser.mSaveHookText = "hooked";
    mManager.mWrapper->Add(0, 0, "Volume", 0, 0.75f);
    PresetData preset(Complete("Pad", "Mine"));
    preset.mId.mArtist = "Someone";
    ASSERT_TRUE(mManager.SavePreset(preset, 0, false));
    PresetData written;
    ASSERT_TRUE(PresetData::ReadPresetFile(UserFile("Mine", "Pad").string(), written, kReadPlain));
    EXPECT_EQ(written.mId.mArtist, "");
    EXPECT_FLOAT_EQ(written.mParameters.at("Volume"), 0.75f);
    EXPECT_EQ(written.mStringParameters.at("FromHook"), "hooked");
    EXPECT_EQ(mManager.mWrapper->mFilters, std::vector<std::string>{"save"});
}

TEST_F(PresetManagerSavingTest, ASaveWithReloadRecordsAPresetChangeOnlyUnderAnotherName)
{
    AddBrowser();
    mManager.ReplaceSlotWithPreset(PresetData(Complete("Pad", "Mine")), 0);
    ASSERT_TRUE(mManager.SavePreset(PresetData(Complete("Pad", "Mine")), 0, true));
    EXPECT_TRUE(mManager.mCalls.empty());
    ASSERT_TRUE(mManager.SavePreset(PresetData(Complete("Pad 2", "Mine")), 0, true));
    EXPECT_THAT(mManager.mCalls, ElementsAre("begin record 0", "end record"));
    EXPECT_EQ(mManager.GetCurrentPreset().mId.mName, "Pad 2");
}

TEST_F(PresetManagerSavingTest, AFailedWriteLogsAndLeavesTheDatabaseAlone)
{
    BrowserDouble& browser = AddBrowser();
    mManager.SetSkipListRefresh(true);
    TakeLines();
    EXPECT_FALSE(mManager.SavePresetFileAndUpdatePresetList(PresetData(Complete("../x", "Mine")), 0, false, false));
    EXPECT_TRUE(browser.mAdded.empty());
    EXPECT_TRUE(browser.mCalls.empty());
    EXPECT_TRUE(mManager.GetSkipListRefresh()); // left set by a failed save
    const auto messages = TakeMessages();
    EXPECT_EQ(messages.back().rfind("could not save to file ", 0), 0u);
}

TEST_F(PresetManagerSavingTest, ThePlaylistCopyOfAPresetGoesToItsPlaylistItemsFile)
{
    BrowserDouble& browser = AddBrowser();
    const fs::path target = mRoot.Path() / "playlist" / "item.preset";
    fs::create_directories(target.parent_path());
    browser.mPlaylist.mCurrent.mFilePath = target.string();
    PresetData preset(Complete("Pad", "Mine"));
    preset.mId.mPlaylistPreset = 3;
    ASSERT_TRUE(mManager.SavePresetFileAndUpdatePresetList(preset, 0, true, false));
    PresetData written;
    ASSERT_TRUE(PresetData::ReadPresetFile(target.string(), written, kReadPlain));
    EXPECT_TRUE(written.mId.mPlaylistPresetMappingInitialized);
    EXPECT_EQ(browser.mAdded.at(0).second, target.string());
}

TEST_F(PresetManagerSavingTest, ImportsTakeAFreeBankName)
{
    BrowserDouble& browser = AddBrowser();
    browser.mPresets = {"Existing"};
    browser.mBanks = {"Bass"};
    std::vector<PresetData> presets{PresetData(Complete("Existing", "Bass")), PresetData(Complete("New", "Bass"))};
    mManager.AddPresetsToDataBase(presets, true);
    EXPECT_EQ(presets[0].mId.mPack, "Bass_1");
    EXPECT_EQ(presets[1].mId.mPack, "Bass_1");
    EXPECT_TRUE(fs::exists(UserFile("Bass_1", "New")));
    // One refresh at the end, none per preset.
    EXPECT_EQ(std::count(browser.mCalls.begin(), browser.mCalls.end(), "refresh refilter"), 1);
    EXPECT_EQ(std::count(browser.mCalls.begin(), browser.mCalls.end(), "refresh"), 0);
    EXPECT_FALSE(mManager.GetSkipListRefresh());

    browser.mBanks = {"Bass", "Bass_1"};
    EXPECT_EQ(mManager.MakeUniqueBankName(48, "Bass"), "Bass_2");
}

TEST_F(PresetManagerSavingTest, UniqueBankNamesAreCutToTheInstrumentsLimit)
{
    BrowserDouble& browser = AddBrowser();
    const std::string nineteen = "ABCDEFGHIJKLMNOPQRS";
    browser.mBanks = {nineteen};
    EXPECT_EQ(mManager.MakeUniqueBankName(66, nineteen), "ABCDEFGHIJKLMNOPQR_1");
    EXPECT_EQ(mManager.MakeUniqueBankName(48, nineteen), nineteen + "_1");
    // The base name of "Bass_7" is "Bass"; the suffix goes after the given name.
    browser.mBanks = {"Bass"};
    EXPECT_EQ(mManager.MakeUniqueBankName(48, "Bass_7"), "Bass_7_1");
}

TEST_F(PresetManagerSavingTest, ImportedPresetsThatExistTakeAFreeName)
{
    BrowserDouble& browser = AddBrowser();
    browser.mPresetsFactoryCondition = {"Lead_3"};
    browser.mPresetNames = {"Lead", "Lead_3_1"};
    std::vector<PresetData> presets{PresetData(Complete("Lead_3", "Mine"))};
    mManager.AddPresetsToDataBase(presets, true);
    EXPECT_EQ(presets[0].mId.mName, "Lead_3_2");
    browser.mPresetNames = {};
    presets = {PresetData(Complete("Lead_3", "Mine"))};
    mManager.AddPresetsToDataBase(presets, true);
    EXPECT_EQ(presets[0].mId.mName, "Lead");
}

TEST_F(PresetManagerSavingTest, AnEmptyImportDoesNothing)
{
    BrowserDouble& browser = AddBrowser();
    std::vector<PresetData> none;
    mManager.AddPresetsToDataBase(none, false);
    EXPECT_TRUE(browser.mCalls.empty());
}

TEST_F(PresetManagerSavingTest, TheImportedBanksPictureTakesTheBanksName)
{
    AddBrowser();
    const fs::path images = PackImages();
    WriteFile(images / "__Bank_Image", "png");
    std::vector<PresetData> presets{PresetData(Complete("One", "Keys"))};
    mManager.AddPresetsToDataBase(presets, true);
    EXPECT_TRUE(fs::exists(images / "Keys.png"));
    EXPECT_FALSE(fs::exists(images / "__Bank_Image"));

    // A second import finds the picture taken: a warning, and the import goes on.
    WriteFile(images / "__Bank_Image", "png");
    TakeLines();
    presets = {PresetData(Complete("Two", "Keys"))};
    mManager.AddPresetsToDataBase(presets, true);
    EXPECT_TRUE(fs::exists(UserFile("Keys", "Two")));
    const auto lines = TakeLines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const LogLine& line) {
        return line.mLevel == "warning" && line.mMessage.rfind("new pack image already existing ", 0) == 0;
    }));
}

TEST_F(PresetManagerSavingTest, NameBases)
{
    EXPECT_EQ(IPresetManager::GetNameBase("Pad_12"), "Pad");
    TakeLines();
    EXPECT_EQ(IPresetManager::GetNameBase("Pad"), "Pad");
    EXPECT_EQ(IPresetManager::GetNameBase("Pad_x"), "Pad_x");
    const auto lines = TakeLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].mFunction, "GetNameBase");
    EXPECT_EQ(lines[0].mLevel, "error");
    EXPECT_EQ(lines[0].mMessage, "invalid stoi argument");
}

TEST_F(PresetManagerSavingTest, VersionComparison)
{
    EXPECT_FALSE(IPresetManager::IsVersionOlder("2.8", "2.10"));
    EXPECT_TRUE(IPresetManager::IsVersionOlder("3", "2.9"));
    EXPECT_TRUE(IPresetManager::IsVersionOlder("3.2", "3.1.1.1188"));
    EXPECT_FALSE(IPresetManager::IsVersionOlder("3.1.5", "3.1.1.1188"));
    EXPECT_FALSE(IPresetManager::IsVersionOlder("", "3.1.1.1188"));
}

TEST_F(PresetManagerSavingTest, MarkerFilesOfTheHiddenModes)
{
    const fs::path folder = Maker();
    EXPECT_FALSE(mManager.ReadModeMarkerFiles().mSoundDesignAvailable);
    WriteFile(folder / "validatormode.txt", "");
    auto markers = mManager.ReadModeMarkerFiles();
    EXPECT_TRUE(markers.mValidatorMode);
    EXPECT_FALSE(markers.mSoundDesignAvailable);

    WriteFile(folder / "sounddesignmode.txt", "0");
    markers = mManager.ReadModeMarkerFiles();
    EXPECT_TRUE(markers.mSoundDesignAvailable);
    EXPECT_FALSE(markers.mSoundDesignOn);
    EXPECT_FALSE(markers.mValidatorMode); // not consulted beside the sound-design marker

    WriteFile(folder / "sounddesignmode.txt", "");
    EXPECT_TRUE(mManager.ReadModeMarkerFiles().mSoundDesignOn);
    WriteFile(folder / "sounddesignmode.txt", "1");
    EXPECT_TRUE(mManager.ReadModeMarkerFiles().mSoundDesignOn);
}

TEST_F(PresetManagerSavingTest, TemporaryPresetFilesLieInTheDatabasesFolderAndAreCleared)
{
    AddBrowser();
    std::string path;
    PresetData preset(Complete("Temp Pad", "Mine"));
    preset.mParameters["Volume"] = 0.5f;
    ASSERT_TRUE(mManager.SavePresetToTemporaryFile(path, preset));
    EXPECT_EQ(fs::path(path), mRoot.Path() / "db" / "tmp" / "Temp Pad");
    PresetData read;
    ASSERT_TRUE(PresetData::ReadPresetFile(path, read, kReadPlain));
    EXPECT_EQ(read.mParameters, preset.mParameters);

    std::string slotPath;
    mManager.mWrapper->Add(0, 0, "Volume", 0, 0.25f);
    mManager.GetCurrentPreset().mId = Complete("Current", "Mine");
    ASSERT_TRUE(mManager.SaveCurrentToTemporaryFile(slotPath));
    EXPECT_EQ(fs::path(slotPath).filename(), "Current");

    EXPECT_TRUE(mManager.ClearTemporaryFolder());
    EXPECT_FALSE(fs::exists(mRoot.Path() / "db" / "tmp"));
    EXPECT_FALSE(mManager.ClearTemporaryFolder());
}

TEST_F(PresetManagerSavingTest, ATemporaryFileIsNeverWrittenOutsideItsFolder)
{
    AddBrowser();
    std::string path = "unchanged";
    for (const std::string name : {"../escape", "a/b", "..", ""}) {
        PresetData preset(Complete(name, "Mine"));
        EXPECT_FALSE(mManager.SavePresetToTemporaryFile(path, preset)) << name;
        EXPECT_EQ(path, "unchanged");
    }
    EXPECT_FALSE(fs::exists(mRoot.Path() / "db" / "escape"));
}

TEST_F(PresetManagerSavingTest, ConvertingAFileToATemporaryFileNeedsAReadableSource)
{
    AddBrowser();
    std::string path = "unchanged";
    EXPECT_FALSE(mManager.ConvertFileToTemporaryFile(path, 1, (mRoot.Path() / "missing").string(), 0));
    EXPECT_EQ(path, "unchanged");

    PresetData multi(Complete("Multi", "Mine"));
    multi.mId.mInstrumentId = 60;
    multi.mId.mMode = 1;
    multi.mSlots = {Complete("Child", "Mine"), PresetDataId()};
    multi.mSlotParts.resize(2);
    multi.mParameters["_Slot1_Cutoff"] = 0.4f;
    const std::string source = (mRoot.Path() / "Multi").string();
    ASSERT_TRUE(PresetData::WritePresetFile(source, multi));
    ASSERT_TRUE(mManager.ConvertFileToTemporaryFile(path, 1, source, 0));
    PresetData read;
    ASSERT_TRUE(PresetData::ReadPresetFile(path, read, kReadPlain));
    EXPECT_EQ(read.mId.mName, "Child");
    EXPECT_FLOAT_EQ(read.mParameters.at("Cutoff"), 0.4f);
}

TEST_F(PresetManagerSavingTest, APresetIsOnDiskWhenItsFileExists)
{
    AddBrowser();
    const PresetDataId id = Complete("Disk", "Mine");
    EXPECT_FALSE(mManager.IsPresetOnDisk(id));
    PresetData preset(id);
    ASSERT_TRUE(preset.SaveToFile((mRoot.Path() / "db" / GetInstrumentFullName(48, true)).string()));
    EXPECT_TRUE(mManager.IsPresetOnDisk(id));
}

TEST_F(PresetManagerSavingTest, AnExportTakesTheLiveStateOfTheCurrentPresetAndItsSamples)
{
    mManager.mWrapper->Add(0, 0, "Volume", 0, 0.9f);
    mManager.GetCurrentPreset().mId = Complete("Live", "Mine");
    std::vector<PresetData> presets{PresetData(Complete("Other", "Mine")), PresetData(Complete("Live", "Mine"))};
    presets[1].mParameters["Volume"] = 0.1f;
    const std::string bank = (mRoot.Path() / "bank.zip").string();
    ASSERT_TRUE(mManager.ExportPresets(bank, presets).mSuccess);
    EXPECT_FLOAT_EQ(presets[1].mParameters.at("Volume"), 0.9f);
    EXPECT_THAT(mManager.mCollected, ElementsAre("Other/0", "Live/0"));

    std::vector<PresetData> imported;
    std::vector<PresetDataId> failed;
    ASSERT_TRUE(Import(fs::path(bank).wstring(), imported, failed, {}));
    ASSERT_EQ(imported.size(), 2u);
    const auto live = std::find_if(imported.begin(), imported.end(),
                                   [](const PresetData& preset) { return preset.mId.mName == "Live"; });
    ASSERT_NE(live, imported.end());
    EXPECT_FLOAT_EQ(live->mParameters.at("Volume"), 0.9f);
}

} // namespace
} // namespace Velbrin::JuceVelbrinLib::Test
