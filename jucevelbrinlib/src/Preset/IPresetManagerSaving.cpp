// Saving presets with IPresetManager: the checks before a save, preset files and the
// database, imports under a free bank name, exports, temporary preset files, and the
// hidden modes' marker files.
#include "jucevelbrinlib/src/Preset/IPresetManager.h"

#include "jucevelbrinlib/src/Preset/IPresetParamWrapper.h"
#include "jucevelbrinlib/src/Preset/InstrumentTables.h"
#include "jucevelbrinlib/src/Preset/PresetBank.h"
#include "jucevelbrinlib/src/Preset/PresetFiles.h"
#include "jucevelbrinlib/src/Preset/PresetNameRules.h"
#include "jucevelbrinlib/src/Preset/PresetPathNames.h"
#include "jucevelbrinlib/src/PresetBrowser/IPresetBrowserController.h"
#include "jucevelbrinlib/src/UserPresets/IPlaylistController.h"

#include "basictools/CLog.h"
#include "basictools/ModulePath.h"
#include "basictools/Resources.h"
#include "basictools/StringHelpers.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <system_error>

namespace Velbrin::JuceVelbrinLib {

namespace {

constexpr const char* kChannel = "preset";
constexpr const char* kSoundDesignMarker = "sounddesignmode.txt";
constexpr const char* kValidatorMarker = "validatormode.txt";

bool SameNameBankAndInstrument(const PresetDataId& first, const PresetDataId& second)
{
    return first.mName == second.mName && first.mPack == second.mPack && first.mInstrumentId == second.mInstrumentId;
}

std::string ToLowerDefaultLocale(const std::string& text)
{
    std::string lower = text;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

std::string InstrumentFolder(const std::string& root, int32_t instrumentId)
{
    return root + "/" + GetInstrumentFullName(static_cast<uint32_t>(instrumentId), true);
}

bool FileExists(const std::string& path)
{
    std::error_code error;
    return !path.empty() && std::filesystem::exists(path, error);
}

} // namespace

IPresetManager::SaveCheckResult IPresetManager::CheckPresetBeforeSave(const PresetDataId& id)
{
    SaveCheckResult result;
    const auto refuse = [&result](std::string title, std::string message) {
        result.mTitle = std::move(title);
        result.mMessage = std::move(message);
        return result;
    };
    if (id.mName.empty())
        return refuse("Missing information", "Preset's name is mandatory");
    if (id.mSoundDesigner.empty())
        return refuse("Missing information", "Author's name is mandatory");
    if (id.mPack.empty())
        return refuse("Missing information", "Bank's name is mandatory");
    if (id.mTypeV2.empty())
        return refuse("Missing information", "Type's name is mandatory");
    if (!IsSoundDesignModeOn() && ToLowerDefaultLocale(id.mPack) == "factory")
        return refuse("Reserved bank name", id.mPack + " is a reserved bank name");
    if (const int32_t code = CheckNameValidity(id.mPack); code != 0)
        return refuse("Action canceled", GetNameValidityMessage(code, "bank"));
    if (const int32_t code = CheckNameValidity(id.mName); code != 0)
        return refuse("Action canceled", GetNameValidityMessage(code, "preset"));
    result.mOk = true;
    return result;
}

bool IPresetManager::SavePreset(const PresetData& preset, int slot, bool reload)
{
    IPresetParamWrapper& wrapper = RequirePresetParamWrapper();
    wrapper.UsePresetSaveFilter();
    PresetData data = wrapper.BuildPresetData(slot, 0);
    data.mId = preset.mId;
    if (mPresetBrowserController)
        mPresetBrowserController->PrepareSave(data);
    if (!IsSoundDesignModeOn())
        data.mId.mArtist.clear();
    data.mSlots = preset.mSlots;
    data.mSlotParts = preset.mSlotParts;
    if (!SavePresetFileAndUpdatePresetList(data, slot, false, reload))
        return false;
    if (reload) {
        if (SameNameBankAndInstrument(data.mId, mState.mCurrentPreset.mId)) {
            ReplaceSlotWithPreset(data, slot);
        } else {
            // Saving under another name loads the saved preset: an undoable preset change.
            BeginPresetUndoRecord(0);
            ReplaceSlotWithPreset(data, slot);
            EndPresetUndoRecord();
        }
    }
    return true;
}

bool IPresetManager::SavePresetFileAndUpdatePresetList(const PresetData& preset, int slot, bool skipVersionStamp,
                                                       bool reload)
{
    PresetData copy = preset;
    copy.mId.mIsFactory = IsSoundDesignModeOn();
    if (slot >= 1)
        copy.ConvertSonalithSlotToPluginSingle(static_cast<uint32_t>(slot), false);
    copy.UpdateVariationIndexFromParameter();
    if (IsMultiCapableInstrument(copy.mId.mInstrumentId)) {
        copy.mId.mInstrumentPart1 = copy.GetSlotInstrumentId(1);
        copy.mId.mInstrumentPart2 = copy.GetSlotInstrumentId(2);
        copy.mId.mInstrumentPart1VariationIdx = copy.GetSlotVariationIndex(1);
        copy.mId.mInstrumentPart2VariationIdx = copy.GetSlotVariationIndex(2);
    }
    if (!skipVersionStamp)
        RequirePresetParamWrapper().StampVersions(copy);

    bool written = false;
    if (copy.mId.mPlaylistPreset != 0) {
        // A playlist's own copy of a preset goes back to the file of its playlist item.
        copy.mId.mPlaylistPresetMappingInitialized = true;
        IPlaylistController* playlists = GetPresetBrowserController().GetPlaylistController();
        const std::string path = playlists ? playlists->GetCurrentPreset().mFilePath : std::string();
        written = !path.empty() && copy.SaveToFileFromFullPath(path);
        if (written && mPresetBrowserController)
            mPresetBrowserController->AddPreset(copy.mId, path, 0, true);
    } else {
        const std::string folder = InstrumentFolder(mPresetsRootFolder, copy.mId.mInstrumentId);
        written = copy.SaveToFile(folder);
        if (written && mPresetBrowserController)
            mPresetBrowserController->AddPreset(copy.mId, copy.mId.BuildPresetPath(folder, copy.mId.mIsFactory), 0,
                                                true);
    }
    if (!written) {
        VELBRIN_LOG_ERROR(kChannel, "could not save to file ", copy.mId.ToString());
        return false;
    }
    if (!mSkipListRefresh) {
        IPresetBrowserController& browser = GetPresetBrowserController();
        browser.Refresh(false);
        browser.UpdatePresetList(true, reload);
    }
    mSkipListRefresh = false;
    return true;
}

void IPresetManager::AddPresetsToDataBase(std::vector<PresetData>& presets, bool skipVersionStamp)
{
    if (presets.empty())
        return;
    std::string bank = presets.front().mId.mPack;
    if (mPresetBrowserController) {
        const bool anyPresent = std::any_of(presets.begin(), presets.end(), [this](const PresetData& preset) {
            return mPresetBrowserController->PresetExists(preset.mId, false);
        });
        if (anyPresent)
            bank = MakeUniqueBankName(kQuarvelConnectInstrumentId, bank);
    }

    try {
        const std::filesystem::path images = GetPackImagesFolder();
        const std::filesystem::path oldImage = images / mBankImageKey;
        const std::filesystem::path newImage = images / (bank + ".png");
        if (!IsSafePathComponent(bank + ".png")) {
            VELBRIN_LOG_WARNING(kChannel, "could not rename bank png file to ", bank, ".png : not a file name");
        } else if (std::filesystem::exists(newImage)) {
            VELBRIN_LOG_WARNING(kChannel, "new pack image already existing ", newImage.string());
        } else if (!std::filesystem::exists(oldImage)) {
            VELBRIN_LOG_WARNING(kChannel, "could not find old pack image ", oldImage.string());
        } else {
            std::error_code error;
            std::filesystem::rename(oldImage, newImage, error);
            if (error) {
                // Across volumes a rename cannot work: copy, then remove the old picture.
                std::filesystem::copy_file(oldImage, newImage, std::filesystem::copy_options::overwrite_existing);
                std::filesystem::remove(oldImage);
            }
        }
    } catch (const std::exception& error) {
        VELBRIN_LOG_ERROR(kChannel, "could not rename bank png file to ", bank, ".png ", error.what());
    }

    for (PresetData& preset : presets) {
        preset.mId.mPack = bank;
        if (mPresetBrowserController && mPresetBrowserController->PresetExists(preset.mId, true)) {
            std::string candidate = GetNameBase(preset.mId.mName);
            for (int n = 1; mPresetBrowserController->PresetNameExists(candidate); ++n)
                candidate = preset.mId.mName + "_" + std::to_string(n);
            preset.mId.mName = candidate;
        }
        preset.mId.mIsFactory = false;
        mSkipListRefresh = true;
        if (!SavePresetFileAndUpdatePresetList(preset, 0, skipVersionStamp, false))
            VELBRIN_LOG_ERROR(kChannel, "Import : could not save to file ", preset.mId.ToString());
    }
    mSkipListRefresh = false;
    if (mPresetBrowserController)
        mPresetBrowserController->Refresh(true);
}

ExportResult IPresetManager::ExportPresets(const std::string& path, std::vector<PresetData>& presets)
{
    if (mPresetParamWrapper) {
        mPresetParamWrapper->UsePresetSaveFilter();
        const PresetDataId& current = mState.mCurrentPreset.mId;
        const auto live = std::find_if(presets.begin(), presets.end(), [&current](const PresetData& preset) {
            return preset.mId.mPack == current.mPack && preset.mId.mName == current.mName;
        });
        if (live != presets.end())
            *live = mPresetParamWrapper->BuildPresetData(0, 0);
    }
    return Export(std::filesystem::u8path(path).wstring(), presets,
                  [this](PresetData& preset, std::vector<FileToExport>& files) { CollectSampleFiles(preset, files, 0); });
}

std::string IPresetManager::GetPresetFolder() const
{
    if (mPresetBrowserController)
        return GetParentFolder(mPresetBrowserController->GetDatabaseFilePath());
    return GetPresetsFolder();
}

std::string IPresetManager::GetTemporaryFolder() const
{
    return GetPresetFolder() + "/tmp/";
}

namespace {

// Writes the preset under its name in the temporary folder. The name must be a plain
// file name: it may not lead the file anywhere else.
bool WriteTemporaryPresetFile(const std::string& folder, std::string& path, PresetData& data)
{
    if (!IsSafePathComponent(data.mId.mName)) {
        VELBRIN_LOG_ERROR(kChannel, "Invalid preset name for a temporary preset file: '", data.mId.mName, "'");
        return false;
    }
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    const std::string target = folder + data.mId.mName;
    if (!PresetData::WritePresetFile(target, data))
        return false;
    path = target;
    return true;
}

} // namespace

bool IPresetManager::SaveCurrentToTemporaryFile(std::string& path)
{
    PresetData data = RequirePresetParamWrapper().BuildPresetData(0, 0);
    return WriteTemporaryPresetFile(GetTemporaryFolder(), path, data);
}

bool IPresetManager::SaveSlotToTemporaryFile(std::string& path, int slot)
{
    PresetData data = RequirePresetParamWrapper().BuildPresetData(slot, 0);
    if (slot >= 1)
        data.ConvertSonalithSlotToPluginSingle(static_cast<uint32_t>(slot), false);
    return WriteTemporaryPresetFile(GetTemporaryFolder(), path, data);
}

bool IPresetManager::SavePresetToTemporaryFile(std::string& path, const PresetData& preset)
{
    PresetData data = preset;
    return WriteTemporaryPresetFile(GetTemporaryFolder(), path, data);
}

bool IPresetManager::ConvertFileToTemporaryFile(std::string& path, int slot, const std::string& sourceFile,
                                                int /*part*/)
{
    PresetData data;
    if (!PresetData::ReadPresetFile(sourceFile, data, kReadCheckFileSystem | kReadUpdateToCurrentVersion))
        return false;
    if (slot >= 1)
        data.ConvertSonalithSlotToPluginSingle(static_cast<uint32_t>(slot), false);
    return WriteTemporaryPresetFile(GetTemporaryFolder(), path, data);
}

bool IPresetManager::ClearTemporaryFolder()
{
    std::error_code error;
    const auto removed = std::filesystem::remove_all(GetTemporaryFolder(), error);
    return !error && removed != static_cast<std::uintmax_t>(-1) && removed > 0;
}

bool IPresetManager::IsPresetOnDisk(const PresetDataId& id) const
{
    const std::string folder = InstrumentFolder(GetPresetFolder(), id.mInstrumentId);
    return FileExists(id.BuildPresetPath(folder, id.mIsFactory));
}

std::string IPresetManager::GetModeMarkerFolder() const
{
    return CSingleton<Resources>::GetInstance()->GetMakerDataFolder();
}

IPresetManager::ModeMarkers IPresetManager::ReadModeMarkerFiles() const
{
    ModeMarkers markers;
    const std::string folder = GetModeMarkerFolder() + "/";
    const std::string soundDesign = folder + kSoundDesignMarker;
    if (FileExists(soundDesign)) {
        markers.mSoundDesignAvailable = true;
        markers.mSoundDesignOn = true; // an empty file counts as on
        if (std::FILE* file = std::fopen(soundDesign.c_str(), "r")) {
            const int first = std::fgetc(file);
            markers.mSoundDesignOn = first != '0';
            std::fclose(file);
        }
        return markers;
    }
    markers.mValidatorMode = FileExists(folder + kValidatorMarker);
    return markers;
}

std::string IPresetManager::GetNameBase(const std::string& name)
{
    const auto last = name.rfind('_');
    const std::string number = last == std::string::npos ? name : name.substr(last + 1);
    try {
        ParseDecimalInt(number);
    } catch (const std::exception& error) {
        VELBRIN_LOG_ERROR(kChannel, error.what());
        return name;
    }
    return last == std::string::npos ? name : name.substr(0, last);
}

std::string IPresetManager::MakeUniqueBankName(int instrumentId, const std::string& bankName)
{
    std::string result = GetNameBase(bankName);
    const std::size_t limit = instrumentId == static_cast<int>(kTessavaneInstrumentId) ? 20 : 24;
    for (int n = 1; mPresetBrowserController && mPresetBrowserController->BankExists(result); ++n) {
        const std::string suffix = "_" + std::to_string(n);
        const std::size_t room = limit > suffix.size() ? limit - suffix.size() : 0;
        result = CutToByteLimit(bankName, std::min(bankName.size(), room)) + suffix;
    }
    return result;
}

bool IPresetManager::IsVersionOlder(const std::string& reference, const std::string& candidate)
{
    const auto parse = [](const std::string& text) {
        const auto dot = text.find('.');
        const int major = std::atoi(text.c_str());
        const int minor = dot == std::string::npos ? 0 : std::atoi(text.c_str() + dot + 1);
        return std::pair{major, minor};
    };
    const auto [referenceMajor, referenceMinor] = parse(reference);
    const auto [candidateMajor, candidateMinor] = parse(candidate);
    return candidateMajor < referenceMajor || (candidateMajor == referenceMajor && candidateMinor < referenceMinor);
}

} // namespace Velbrin::JuceVelbrinLib
