// Preset files: reading (whole or identity only, with the file-system check, the
// favourite side file and the upgrade), writing with read-back verification, and the
// folders they lie in.
#include "jucevelbrinlib/src/Preset/PresetFiles.h"

#include "jucevelbrinlib/src/Preset/InstrumentTables.h"
#include "jucevelbrinlib/src/Preset/PresetClassification.h"
#include "jucevelbrinlib/src/Preset/PresetKeys.h"
#include "jucevelbrinlib/src/Preset/PresetData.h"
#include "jucevelbrinlib/src/Preset/PresetDataStream.h"
#include "jucevelbrinlib/src/Preset/PresetLog.h"
#include "jucevelbrinlib/src/Preset/PresetSerialization.h"

#include "basictools/CLog.h"
#include "basictools/FileHelpers.h"
#include "basictools/ModulePath.h"
#include "basictools/Resources.h"

#include <boost/archive/archive_exception.hpp>

#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>

namespace Velbrin::JuceVelbrinLib {

namespace fs = std::filesystem;

namespace {

fs::path FileSystemPath(const std::string& path)
{
    return fs::path(ToGenericPath(path));
}

// The path as the write messages quote it: in double quotes, with a double quote or an
// ampersand inside preceded by an ampersand.
std::string QuotedPath(const std::string& path)
{
    std::ostringstream text;
    text << std::quoted(path, '"', '&');
    return text.str();
}

[[noreturn]] void ThrowOutputStreamError()
{
    throw boost::archive::archive_exception(boost::archive::archive_exception::output_stream_error);
}

// A preset file being replaced: the record goes to a temporary file in the target's
// folder, is read back and compared, and only then renamed over the target. Until
// Commit() the target is untouched; the temporary file never outlives this object.
class StagedPresetFile {
public:
    StagedPresetFile(const std::string& pathText, const char* function)
        : mPathText(pathText), mFunction(function), mTarget(FileSystemPath(pathText)),
          mTemporary(TemporarySiblingPath(mTarget))
    {
    }
    ~StagedPresetFile()
    {
        if (!mCommitted) {
            std::error_code ignored;
            fs::remove(mTemporary, ignored);
        }
    }
    StagedPresetFile(const StagedPresetFile&) = delete;
    StagedPresetFile& operator=(const StagedPresetFile&) = delete;

    // Writes the record; archive errors (a file that cannot be created among them)
    // throw.
    void Write(PresetData& data)
    {
        std::ofstream out(mTemporary, std::ios::binary | std::ios::trunc);
        if (!out)
            PRESET_LOG_AS(LogLevel::Error, mFunction,
                            "could not reopen preset for save for error checking permissions: ", mPathText);
        else
            VELBRIN_LOG_TEXT("preset", LogLevel::Notice, "save preset to file : ", mPathText);
        if (!out)
            ThrowOutputStreamError();
        std::ostringstream text;
        WritePresetDataToStream(text, data);
        mWritten = std::move(text).str();
        out.write(mWritten.data(), static_cast<std::streamsize>(mWritten.size()));
        out.close();
        if (out.fail())
            ThrowOutputStreamError();
    }

    // Reads the written file back; true when it holds exactly the bytes written and they
    // read as a preset. (Comparing the values read with the record instead would call a
    // good save failed for values of 1000 and more, whose eight significant digits
    // cannot come within the record comparison's tolerance.) Read errors throw.
    bool Verify(const PresetData& data) const
    {
        std::ifstream in(mTemporary, std::ios::binary);
        if (!in)
            PRESET_LOG_AS(LogLevel::Error, mFunction, "could not reopen preset after save for error checking: ",
                            mPathText);
        const std::string back((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (back != mWritten) {
            PRESET_LOG_AS(LogLevel::Error, mFunction, "the preset file does not hold what was written: ", mPathText);
            return false;
        }
        std::istringstream reread(back);
        PresetData record;
        ReadPresetDataFromStream(record, reread);
        return record.mId == data.mId;
    }

    // Renames the written file over the target; throws fs::filesystem_error.
    void Commit()
    {
        fs::rename(mTemporary, mTarget);
        mCommitted = true;
    }

private:
    std::string mPathText;
    const char* mFunction;
    fs::path mTarget;
    fs::path mTemporary;
    std::string mWritten;
    bool mCommitted = false;
};

// Derived part fields of a container whose file has none.
void FillPartFields(PresetData& data)
{
    PresetDataId& id = data.mId;
    if (!IsContainerInstrument(static_cast<uint32_t>(id.mInstrumentId)) || id.mInstrumentPart1 != 0 || id.mInstrumentPart2 != 0)
        return;
    id.mInstrumentPart1 = data.GetSlotInstrumentId(1);
    id.mInstrumentPart2 = data.GetSlotInstrumentId(2);
    id.mInstrumentPart1VariationIdx = data.GetSlotVariationIndex(1);
    id.mInstrumentPart2VariationIdx = data.GetSlotVariationIndex(2);
}

// Runs a reading step; an error it raises is logged as an unreadable preset and gives
// false.
template <class Step>
bool ReadGuarded(const std::string& path, const char* function, Step step)
{
    try {
        step();
        return true;
    } catch (const std::exception& e) {
        PRESET_LOG_AS(LogLevel::Error, function, "Invalid preset : could not read data \"", path,
                      "\" with error : ", e.what());
    } catch (...) {
        PRESET_LOG_AS(LogLevel::Error, function, "Invalid preset : could not read data \"", path, "\"");
    }
    return false;
}

} // namespace

bool PresetData::ReadPresetFile(const std::string& path, PresetData& data, unsigned options)
{
    std::ifstream in(FileSystemPath(path), std::ios::binary);
    if (!in) {
        VELBRIN_LOG_ERROR("preset", "Could not read preset. File not found: ", path);
        return false;
    }
    return ReadGuarded(path, "ReadPresetFile", [&] {
        ReadPresetDataFromStream(data, in);
        in.close();
        if (options & kReadCheckFileSystem)
            CheckPresetDataAgainstFileSystem(path, data.mId);
        if (data.mId.mIsFactory)
            ReadFactoryModifiedInfo(path, data.mId);
        if (data.mId.mVariationIndex == -1)
            data.UpdateVariationIndexFromParameter();
        FillPartFields(data);
        if (options & kReadUpdateToCurrentVersion)
            data.UpdateToCurrentVersion();
        VELBRIN_LOG_TEXT("preset", LogLevel::Info, "+ preset ", data.mId.mName, " in bank ", data.mId.mPack,
                         " from file ", path);
    });
}

bool PresetData::ReadPresetId(const std::string& path, PresetDataId& id, unsigned options)
{
    return ReadGuarded(path, "ReadPresetId", [&] {
        {
            std::ifstream in(FileSystemPath(path), std::ios::binary);
            PresetData record;
            ReadPresetDataFromStream(record, in);
            id = record.mId;
        }
        if (options & kReadCheckFileSystem)
            CheckPresetDataAgainstFileSystem(path, id);
        if (id.mIsFactory)
            ReadFactoryModifiedInfo(path, id);
        if (options & kReadUpdateToCurrentVersion)
            id.UpdateToCurrentVersion();
    });
}

void PresetData::CheckPresetDataAgainstFileSystem(const std::string& path, PresetDataId& id)
{
    const std::string fileName = GetFileName(path);
    const std::string folderName = GetFileName(GetParentFolder(path));
    if (id.mName == fileName && (id.mPlaylistPreset != 0 || id.mPack == folderName))
        return;

    PresetData record;
    {
        std::ifstream in(FileSystemPath(path), std::ios::binary);
        ReadPresetDataFromStream(record, in);
    }
    record.mId.mName = fileName;
    if (id.mPlaylistPreset == 0)
        record.mId.mPack = folderName;

    StagedPresetFile file(path, "CheckPresetDataAgainstFileSystem");
    file.Write(record);
    if (!file.Verify(record))
        throw std::runtime_error("the corrected preset file does not read back as written");
    file.Commit();

    id.mName = record.mId.mName;
    id.mPack = record.mId.mPack;
}

bool PresetData::ReadFactoryModifiedInfo(const std::string& path, PresetDataId& id)
{
    std::ifstream in(FileSystemPath(GetFactoryModifiedInfoPath(path)), std::ios::binary);
    if (!in)
        return false;
    try {
        PresetDataFactoryModified modified;
        ReadArchive(in, modified);
        id.mIsFavorite = modified.mIsFavorite;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool PresetData::WriteFactoryModifiedInfo(const std::string& path, const PresetDataId& id)
{
    try {
        const fs::path infoPath = FileSystemPath(GetFactoryModifiedInfoPath(path));
        if (infoPath.has_parent_path() && !fs::exists(infoPath.parent_path()))
            fs::create_directories(infoPath.parent_path());
        PresetDataFactoryModified modified;
        modified.mIsFavorite = id.mIsFavorite;
        std::ostringstream text;
        WriteArchive(text, modified);
        return WriteFileAtomically(infoPath, text.str());
    } catch (const std::exception&) {
        return false;
    }
}

bool PresetData::WritePresetFile(const std::string& path, PresetData& data)
{
    if (path.empty()) {
        VELBRIN_LOG_ERROR("preset", "Couldn't write preset file, empty path");
        return false;
    }
    const fs::path target = FileSystemPath(path);
    std::error_code error;
    if (fs::exists(target, error))
        VELBRIN_LOG_INFO("preset", "Writing preset to a file that already exists.", QuotedPath(path));

    std::optional<StagedPresetFile> file;
    try {
        if (target.has_parent_path() && !fs::exists(target.parent_path()))
            fs::create_directories(target.parent_path());
        file.emplace(path, "WritePresetFile");
        file->Write(data);
    } catch (const std::exception& e) {
        VELBRIN_LOG_ERROR("preset", "Failed to write data to ", QuotedPath(path), " with error : ", e.what());
        return false;
    } catch (...) {
        VELBRIN_LOG_ERROR("preset", "Failed to write data to ", QuotedPath(path));
        return false;
    }

    try {
        if (!file->Verify(data)) {
            VELBRIN_LOG_ERROR("preset", "error while writing preset ", data.mId.ToString());
            return false;
        }
    } catch (const std::exception& e) {
        VELBRIN_LOG_ERROR("preset", "Failed to check for errors in file ", QuotedPath(path), " with error : ",
                          e.what());
        return false;
    } catch (...) {
        VELBRIN_LOG_ERROR("preset", "Failed to check for errors in file ", QuotedPath(path));
        return false;
    }

    try {
        file->Commit();
    } catch (const std::exception& e) {
        VELBRIN_LOG_ERROR("preset", "Failed to write data to ", QuotedPath(path), " with error : ", e.what());
        return false;
    }
    return true;
}

bool PresetData::SaveToFile(const std::string& folder)
{
    if (mId.mName.empty() || mId.mPack.empty()) {
        VELBRIN_LOG_ERROR("preset", "can not save a preset that has no pack nor preset name : ", mId.ToString());
        return false;
    }
    return WritePresetFile(mId.BuildPresetPath(folder, mId.mIsFactory), *this);
}

bool PresetData::SaveToFileFromFullPath(const std::string& path)
{
    if (mId.mName.empty() || mId.mPack.empty()) {
        VELBRIN_LOG_ERROR("preset", "can not save a preset that has no pack nor preset name : ", mId.ToString());
        return false;
    }
    if (path.empty()) {
        VELBRIN_LOG_ERROR("preset", "can not save a preset with an empty path");
        return false;
    }
    return WritePresetFile(path, *this);
}

std::string GetPresetsFolder()
{
    Resources* resources = CSingleton<Resources>::GetInstance();
    // Beside the resources folder only once one is set: an unset folder would put the
    // presets at the file-system root.
    const std::string resourcesFolder = resources->GetResourcesFolder();
    const std::string besideResources =
        resourcesFolder.empty() ? std::string() : GetParentFolder(resourcesFolder) + "/preset";
    const std::string makerPresets = resources->GetMakerDataFolder() + "/Presets";

    std::string folder;
    if (!besideResources.empty() && fs::exists(FileSystemPath(besideResources)))
        folder = besideResources;
    else if (fs::exists(FileSystemPath(makerPresets)))
        folder = makerPresets;
    else {
        folder = besideResources.empty() ? makerPresets : besideResources;
        fs::create_directories(FileSystemPath(folder));
    }
    VELBRIN_LOG_TEXT("description", LogLevel::Info, "[CONF] Presets located on ", folder);
    return folder;
}

std::string GetDefaultPresetPath(const std::string& variationName)
{
    Resources* resources = CSingleton<Resources>::GetInstance();
    const std::string resourcesFolder = resources->PeekResourcesFolder();
    const std::string base =
        resourcesFolder.empty() ? resources->GetMakerDataFolder() : GetParentFolder(resourcesFolder);
    const bool variesByName =
        IsEffectInstrument(kQuarvelInstrumentId) && FindInstrumentVariations(kQuarvelInstrumentId) != nullptr;
    return base + "/tmp/defaultpreset" + (variesByName ? variationName : std::string()) + ".pref";
}

std::string GetFactoryModifiedInfoPath(const std::string& presetPath)
{
    const fs::path file = FileSystemPath(presetPath);
    const fs::path packFolder = file.parent_path();
    const fs::path kindFolder = packFolder.parent_path();
    const fs::path instrumentFolder = kindFolder.parent_path();
    const fs::path root = instrumentFolder.parent_path();
    fs::path pack = packFolder.filename();
    if (pack == VintageFactoryPackName)
        pack = FactoryPackName;
    fs::path info = root / kFactoryEditFolderName / instrumentFolder.filename() / kindFolder.filename() / pack;
    info /= file.filename().string() + ".info";
    return info.generic_string();
}

} // namespace Velbrin::JuceVelbrinLib
