// Preset bank import and export over the in-memory zip archive.
#include "jucevelbrinlib/src/Preset/PresetBank.h"

#include "jucevelbrinlib/src/Preset/InstrumentTables.h"
#include "jucevelbrinlib/src/Preset/PresetKeys.h"
#include "jucevelbrinlib/src/Preset/PresetNameRules.h"
#include "jucevelbrinlib/src/Preset/PresetDataStream.h"
#include "jucevelbrinlib/src/Preset/PresetLog.h"
#include "jucevelbrinlib/src/Preset/PresetPathNames.h"
#include "jucevelbrinlib/src/Preset/PresetSerialization.h"

#include "basictools/CLog.h"
#include "basictools/FileHelpers.h"
#include "basictools/Resources.h"
#include "basictools/StringHelpers.h"
#include "ziptool/src/ZipEntryName.h"
#include "ziptool/src/ZipFile.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <system_error>

// The carried-file helpers log under the name their lines have always carried.
#define CARRIED_FILE_LOG_ERROR(...) PRESET_LOG_AS(::Velbrin::LogLevel::Error, "operator ()", __VA_ARGS__)

namespace Velbrin::JuceVelbrinLib {

namespace fs = std::filesystem;

namespace {

constexpr const char* kChannel = "preset";
constexpr const char* kPictureExtension = ".png";
constexpr std::size_t kPackNameMaxBytes = 24;
// Instrument 66 shows pack names in a narrower field.
constexpr std::size_t kShortPackNameMaxBytes = 20;
constexpr std::size_t kReadChunkSize = 8192;

// A wide path as UTF-8 with forward slashes, as the log lines give it.
std::string PathText(const std::wstring& path)
{
    std::string text = WideToUtf8(path);
    for (char& c : text)
        if (c == '\\')
            c = '/';
    return text;
}

bool EndsWith(const std::string& text, const std::string& tail)
{
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Files written beside their targets and renamed over them together. Until Commit(),
// the destructor removes the written files and the folders made for them.
class StagedFiles {
public:
    ~StagedFiles()
    {
        std::error_code ignored;
        for (const Entry& entry : mEntries)
            if (!entry.mCommitted)
                fs::remove(entry.mTemporary, ignored);
        if (!mCommitted)
            for (auto it = mCreatedFolders.rbegin(); it != mCreatedFolders.rend(); ++it)
                fs::remove(*it, ignored); // only removes a folder left empty
    }

    // Creates the missing folders of `folder`, remembering which ones were made.
    bool MakeFolder(const fs::path& folder)
    {
        std::vector<fs::path> missing;
        for (fs::path f = folder; !f.empty() && !fs::exists(f); f = f.parent_path()) {
            missing.push_back(f);
            if (f == f.parent_path())
                break;
        }
        const bool created = fs::create_directories(folder);
        mCreatedFolders.insert(mCreatedFolders.end(), missing.rbegin(), missing.rend());
        return created;
    }

    // Writes the bytes beside the target; false when that file cannot be written.
    bool Stage(const fs::path& target, const std::string& content)
    {
        Entry entry{target, TemporarySiblingPath(target), false};
        std::ofstream out(entry.mTemporary, std::ios::binary | std::ios::trunc);
        if (!out)
            return false;
        mEntries.push_back(entry);
        out.write(content.data(), static_cast<std::streamsize>(content.size()));
        out.close();
        return !out.fail();
    }

    // Renames every written file over its target; false when one could not be.
    bool Commit()
    {
        mCommitted = true;
        bool all = true;
        for (Entry& entry : mEntries) {
            std::error_code error;
            fs::rename(entry.mTemporary, entry.mTarget, error);
            entry.mCommitted = !error;
            all = all && !error;
        }
        return all;
    }

private:
    struct Entry {
        fs::path mTarget;
        fs::path mTemporary;
        bool mCommitted;
    };
    std::vector<Entry> mEntries;
    std::vector<fs::path> mCreatedFolders;
    bool mCommitted = false;
};

// The first carried file whose archive path could leave the folder it is unpacked
// into, or none.
std::optional<std::string> FindUnsafeCarriedPath(const std::vector<FileToImport>& files)
{
    for (const FileToImport& file : files) {
        const std::string path = PathText(file.mPath);
        if (!zip::IsSafeEntryName(path))
            return path;
    }
    return std::nullopt;
}

// The bank written beside its target, checked by reading it back, then renamed over
// the target. The reason of a failure, or empty.
std::string WriteBankFile(const fs::path& target, const zip::ZipFile& zip)
{
    const fs::path temporary = TemporarySiblingPath(target);
    std::string reason;
    try {
        {
            std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
            if (!out)
                throw std::runtime_error("cannot create the file");
            out << zip;
            out.close();
            if (out.fail())
                throw std::runtime_error("cannot write the file");
        }
        zip::ZipFile back;
        {
            std::ifstream in(temporary, std::ios::binary);
            back.Read(in);
        }
        if (back.mFiles != zip.mFiles)
            throw std::runtime_error("the written bank does not read back as built");
        fs::rename(temporary, target);
        return {};
    } catch (const std::exception& e) {
        reason = e.what();
    }
    std::error_code ignored;
    fs::remove(temporary, ignored);
    return reason.empty() ? std::string("unknown error") : reason;
}

} // namespace

std::string ReadStreamToString(std::istream& stream)
{
    stream.seekg(0, std::ios::end);
    const std::streamoff size = stream.tellg();
    stream.seekg(0, std::ios::beg);
    if (size < 0 || !stream)
        throw std::runtime_error("Failed to read file.");
    std::string content(static_cast<std::size_t>(size), '\0');
    std::size_t done = 0;
    while (done < content.size() && stream) {
        const std::size_t chunk = std::min(kReadChunkSize, content.size() - done);
        stream.read(content.data() + done, static_cast<std::streamsize>(chunk));
        if (static_cast<std::size_t>(stream.gcount()) < chunk)
            throw std::runtime_error("Failed to read file.");
        done += chunk;
    }
    return content;
}

void AddFilesToStream(std::ostream& stream, const std::vector<FileToExport>& files)
{
    std::vector<FileToImport> carried;
    for (const FileToExport& file : files) {
        const std::string source = PathText(file.mSourcePath);
        std::error_code error;
        if (!fs::exists(fs::path(source), error))
            VELBRIN_LOG_ERROR(kChannel, "Couldn't find file to export: ", source);
        std::ifstream in(fs::path(source), std::ios::binary);
        if (!in)
            continue;
        try {
            carried.push_back(FileToImport{file.mArchivePath, ReadStreamToString(in)});
        } catch (const std::exception&) {
            VELBRIN_LOG_ERROR(kChannel, "Failed to read file for export: ", source);
        }
    }
    if (!carried.empty())
        WriteArchive(stream, carried);
}

bool ReadAdditionalFiles(std::istream& stream, std::vector<FileToImport>& files)
{
    try {
        ReadArchive(stream, files);
        return true;
    } catch (const std::exception& e) {
        CARRIED_FILE_LOG_ERROR("Failed to read bank image in imported archive. With error : ", e.what());
        return false;
    }
}

bool WriteAdditionalFiles(const std::vector<FileToImport>& files)
{
    StagedFiles staged;
    bool failed = false;
    for (const FileToImport& file : files) {
        const std::string pathText = PathText(file.mPath);
        const fs::path target(pathText);
        if (!target.has_parent_path()) {
            CARRIED_FILE_LOG_ERROR("Additional file: ", pathText, " has an empty parent directory");
            continue;
        }
        // A relative path would land in whatever the working folder is.
        if (!target.is_absolute()) {
            CARRIED_FILE_LOG_ERROR("Additional file: ", pathText, " is not an absolute path");
            continue;
        }
        if (!fs::exists(target.parent_path()) && !staged.MakeFolder(target.parent_path())) {
            CARRIED_FILE_LOG_ERROR("Additional file: could not creat folder for : ", pathText);
            continue;
        }
        if (!staged.Stage(target, file.mContent)) {
            CARRIED_FILE_LOG_ERROR("Couldn't import additional file: ", pathText);
            failed = true;
        }
    }
    if (failed)
        return true;
    if (!staged.Commit()) {
        CARRIED_FILE_LOG_ERROR("Couldn't import additional file: a file could not be put in place");
        return true;
    }
    return false;
}

bool Import(const std::wstring& bankPath, std::vector<PresetData>& presets, std::vector<PresetDataId>& failed,
            const ImportHook& hook)
{
    const std::string pathText = PathText(bankPath);
    std::error_code error;
    if (!fs::is_regular_file(fs::path(pathText), error)) {
        VELBRIN_LOG_ERROR(kChannel, "can only import regular files : ", pathText);
        return false;
    }
    zip::ZipFile zip;
    {
        std::ifstream in(fs::path(pathText), std::ios::binary);
        zip.Read(in);
    }

    std::vector<PresetData> imported = presets;
    const std::size_t given = imported.size();
    bool result = true;
    std::optional<std::string> picture;
    std::string pictureEntry;

    for (const auto& [name, content] : zip.mFiles) {
        try {
            if (!zip::IsSafeEntryName(name))
                throw std::runtime_error("the entry name could leave the folder it is unpacked into");
            if (EndsWith(name, kPictureExtension)) {
                std::istringstream stream(content);
                std::vector<FileToImport> files;
                if (ReadAdditionalFiles(stream, files) && !files.empty()) {
                    // Each file of the list replaces the one before.
                    picture = files.back().mContent;
                    pictureEntry = name;
                }
                continue;
            }

            std::istringstream stream(content);
            PresetData record;
            ReadPresetDataFromStream(record, stream);
            PresetDataId& id = record.mId;
            id.mPack = TrimBlankCharacters(id.mPack);
            id.mName = TrimBlankCharacters(id.mName);
            id.mPack = CutToByteLimit(id.mPack, id.mInstrumentId == 66 ? kShortPackNameMaxBytes : kPackNameMaxBytes);
            if (id.mPack.empty() || id.mName.empty())
                continue;
            if (!IsSafePathComponent(id.mPack) || !IsSafePathComponent(id.mName))
                throw std::runtime_error("the pack or preset name could leave its folder");

            std::vector<FileToImport> files;
            const std::streamoff position = stream.rdbuf()->pubseekoff(0, std::ios::cur, std::ios::in);
            if (position >= 0 && content.size() - static_cast<std::size_t>(position) >= 2
                && !ReadAdditionalFiles(stream, files))
                result = false;
            if (const auto unsafe = FindUnsafeCarriedPath(files)) {
                VELBRIN_LOG_ERROR(kChannel, "Couldn't import file: ", name,
                                  " With error : a carried file could leave its folder: ", *unsafe);
                failed.push_back(id);
                continue;
            }
            if (hook)
                hook(record, files);
            // The upgrade runs before any file is written, so that a preset it refuses
            // leaves nothing behind.
            const PresetDataId original = record.mId;
            record.mId.UpdateToCurrentVersion();
            if (WriteAdditionalFiles(files)) {
                failed.push_back(original);
                continue;
            }
            imported.push_back(std::move(record));
        } catch (const std::exception& e) {
            VELBRIN_LOG_ERROR(kChannel, "Couldn't import file: ", name, " With error : ", e.what());
            result = false;
        } catch (...) {
            VELBRIN_LOG_ERROR(kChannel, "Couldn't import file: ", name);
            result = false;
        }
    }

    // A bank that brought nothing in leaves the picture of the last one in place.
    if (picture && (result || imported.size() > given)) {
        try {
            const fs::path target = fs::path(GetPackImagesFolder()) / kBankImageName;
            if (!WriteFileAtomically(target, *picture))
                throw std::runtime_error("cannot write " + target.string());
        } catch (const std::exception& e) {
            VELBRIN_LOG_ERROR(kChannel, "Couldn't import file: ", pictureEntry, " With error : ", e.what());
            result = false;
        }
    }
    presets = std::move(imported);
    return result;
}

ExportResult Export(const std::wstring& bankPath, std::vector<PresetData>& presets, const ExportHook& hook)
{
    const std::string pathText = PathText(bankPath);
    const fs::path target(pathText);
    std::error_code error;
    if (fs::exists(target, error))
        VELBRIN_LOG_ERROR(kChannel, "This file is already existing, delete it before exporting: ", pathText);
    if (presets.empty()) {
        VELBRIN_LOG_ERROR(kChannel, "Cannot export an empty preset list", pathText);
        return {false, "Cannot export an empty preset list"};
    }

    zip::ZipFile zip;
    for (PresetData& record : presets) {
        PresetDataId& id = record.mId;
        if (id.mInstrumentId == 60 && id.mMode == 0)
            record.ConvertSonalithSlotToPluginSingle(1, false);
        if (id.mIsFactory) {
            id.mOriginalFactory = true;
            id.mOriginalPackName = id.mPack;
            id.mOriginalPresetName = id.mName;
            id.mIsFactory = false;
        }
        const std::string entryName = id.BuildPresetPath(GetInstrumentName(static_cast<uint32_t>(id.mInstrumentId)), false);
        if (entryName.empty()) {
            VELBRIN_LOG_ERROR(kChannel, "Preset ", id.mName, " could not be exported in the zip");
            return {false, "Cannot export preset " + id.mName};
        }
        std::vector<FileToExport> files;
        if (hook)
            hook(record, files);
        std::stringstream stream;
        WritePresetDataToStream(stream, record);
        AddFilesToStream(stream, files);
        if (!zip.AddFile(entryName, stream)) {
            if (!zip.HasFile(entryName)) {
                VELBRIN_LOG_ERROR(kChannel, "Preset ", entryName, " could not be exported in the zip");
                return {false, "Cannot export preset " + id.mName};
            }
            VELBRIN_LOG_TEXT("common", LogLevel::Warning, "This file ", entryName, " is already in the ZipFile");
        }
    }

    const std::string pack = presets.front().mId.mPack;
    const std::string pictureName = pack + kPictureExtension;
    // A pack name that could leave the pictures folder has no picture.
    if (IsSafePathComponent(pack)) {
        try {
            const fs::path pictureFile = fs::path(GetPackImagesFolder()) / pictureName;
            if (fs::exists(pictureFile)) {
                std::stringstream stream;
                AddFilesToStream(stream, {FileToExport{Utf8ToWide(pictureFile.string()), Utf8ToWide(pictureName), L""}});
                if (!zip.AddFile(pictureName, stream))
                    VELBRIN_LOG_ERROR(kChannel, "Bank image ", pictureName, " could not be exported in the zip");
            }
        } catch (const std::exception& e) {
            VELBRIN_LOG_TEXT(kChannel, LogLevel::Debug, "No bank image found in path : ", pictureName,
                             ". error : ", e.what());
        }
    }

    const std::string reason = WriteBankFile(target, zip);
    if (!reason.empty()) {
        VELBRIN_LOG_ERROR(kChannel, "Could not write the bank file ", pathText, " : ", reason);
        return {false, "Cannot write the bank file " + pathText};
    }
    return {true, std::string()};
}

} // namespace Velbrin::JuceVelbrinLib
