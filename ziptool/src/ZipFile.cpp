#include "ziptool/src/ZipFile.h"

#include "basictools/CException.h"
#include "basictools/CLog.h"
#include "ziptool/src/Crc32.h"
#include "ziptool/src/ZipEntryName.h"
#include "ziptool/src/ZipInflate.h"

#include <algorithm>
#include <array>

namespace Velbrin::zip {

namespace {

constexpr uint32_t kLocalHeaderSignature = 0x04034B50;
constexpr uint32_t kCentralHeaderSignature = 0x02014B50;
constexpr uint32_t kEndRecordSignature = 0x06054B50;
constexpr uint32_t kZip64LocatorSignature = 0x07064B50;

constexpr size_t kLocalHeaderSize = 30;
constexpr size_t kCentralHeaderSize = 46;
constexpr size_t kEndRecordSize = 22;
constexpr size_t kMaxCommentSize = 0xFFFF;

constexpr uint16_t kFlagEncrypted = 0x0001;
constexpr uint16_t kFlagDataDescriptor = 0x0008;
constexpr uint16_t kMethodStored = 0;
constexpr uint16_t kMethodDeflated = 8;

// Logs the text on "common" at error level, then throws it.
[[noreturn]] void Fail(const std::string& text, int line)
{
    VELBRIN_LOG_TEXT("common", LogLevel::Error, text);
    throw CException(text, __FILE__, line);
}

#define ZIP_FAIL(text) Fail((text), __LINE__)

// Little-endian reading from an archive held in memory; callers check bounds.
uint16_t Get16(const std::string& data, size_t pos)
{
    return static_cast<uint16_t>(static_cast<unsigned char>(data[pos]) |
                                 (static_cast<unsigned char>(data[pos + 1]) << 8));
}

uint32_t Get32(const std::string& data, size_t pos)
{
    return static_cast<uint32_t>(Get16(data, pos)) | (static_cast<uint32_t>(Get16(data, pos + 2)) << 16);
}

// The 4 bytes at pos, or 0 where the data ends first.
uint32_t SignatureAt(const std::string& data, size_t pos)
{
    return pos <= data.size() && data.size() - pos >= 4 ? Get32(data, pos) : 0;
}

void Put16(std::string& out, uint16_t value)
{
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>(value >> 8));
}

void Put32(std::string& out, uint32_t value)
{
    Put16(out, static_cast<uint16_t>(value & 0xFFFF));
    Put16(out, static_cast<uint16_t>(value >> 16));
}

// The fields that local headers and directory records share, in their order:
// version needed, flags, method, time, date, CRC, both sizes, name length. The
// writer stores content uncompressed, without a data descriptor.
void PutSharedFields(std::string& out, const ZipDirectoryEntry& entry, const std::string& content)
{
    Put16(out, entry.mVersionNeeded);
    Put16(out, static_cast<uint16_t>(entry.mFlags & ~kFlagDataDescriptor));
    Put16(out, kMethodStored);
    Put16(out, entry.mModTime);
    Put16(out, entry.mModDate);
    Put32(out, Crc32(content));
    Put32(out, static_cast<uint32_t>(content.size()));
    Put32(out, static_cast<uint32_t>(content.size()));
    Put16(out, static_cast<uint16_t>(entry.mName.size()));
}

// Reads the shared fields starting at pos, then the extra field length.
void GetSharedFields(const std::string& data, size_t pos, ZipDirectoryEntry& entry, size_t& nameLength,
                     size_t& extraLength)
{
    entry.mVersionNeeded = Get16(data, pos);
    entry.mFlags = Get16(data, pos + 2);
    entry.mMethod = Get16(data, pos + 4);
    entry.mModTime = Get16(data, pos + 6);
    entry.mModDate = Get16(data, pos + 8);
    entry.mCrc32 = Get32(data, pos + 10);
    entry.mCompressedSize = Get32(data, pos + 14);
    entry.mUncompressedSize = Get32(data, pos + 18);
    nameLength = Get16(data, pos + 22);
    extraLength = Get16(data, pos + 24);
}

// Everything from the start of the stream; a failed stream gives what it gives.
std::string ReadWholeStream(std::istream& in)
{
    std::string data;
    in.seekg(0, std::ios::beg);
    std::array<char, 64 * 1024> chunk;
    while (in) {
        in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        data.append(chunk.data(), static_cast<size_t>(in.gcount()));
    }
    return data;
}

// The position of the end record: searched back from the end over a trailing
// comment. A record whose comment ends exactly at the end of the data wins;
// failing that, the last one whose comment fits inside the data.
size_t FindEndRecord(const std::string& data)
{
    if (data.size() < kEndRecordSize)
        return std::string::npos;
    const size_t last = data.size() - kEndRecordSize;
    const size_t lowest = last > kMaxCommentSize ? last - kMaxCommentSize : 0;
    size_t fallback = std::string::npos;
    for (size_t pos = last + 1; pos-- > lowest;) {
        if (Get32(data, pos) != kEndRecordSignature)
            continue;
        const size_t end = pos + kEndRecordSize + Get16(data, pos + 20);
        if (end == data.size())
            return pos;
        if (end < data.size() && fallback == std::string::npos)
            fallback = pos;
    }
    return fallback;
}

// Keeps the byte ranges of the entries read so far, so that no two entries
// share bytes: overlapping entries are the classic way of multiplying a small
// archive into an enormous amount of output.
class SpanSet {
public:
    bool Insert(size_t begin, size_t end)
    {
        auto next = mSpans.lower_bound(begin);
        if (next != mSpans.end() && next->first < end)
            return false;
        if (next != mSpans.begin() && std::prev(next)->second > begin)
            return false;
        mSpans.emplace(begin, end);
        return true;
    }

private:
    std::map<size_t, size_t> mSpans;
};

std::string LocalHeaderMismatchText(const ZipDirectoryEntry& local, const ZipDirectoryEntry& central)
{
    std::string text = "incorrect local header always <local value>[<directory value>]\n";
    text.append(284, ' ');
    text += "crc32, compressedsize, uncompressed, compressmethod, filename \n";
    auto line = [&text](const std::string& localValue, const std::string& centralValue) {
        text += localValue + "[" + centralValue + "]\n";
    };
    line(std::to_string(local.mCrc32), std::to_string(central.mCrc32));
    line(std::to_string(local.mCompressedSize), std::to_string(central.mCompressedSize));
    line(std::to_string(local.mUncompressedSize), std::to_string(central.mUncompressedSize));
    line(std::to_string(local.mMethod), std::to_string(central.mMethod));
    line(local.mName, central.mName);
    return text;
}

} // namespace

bool ZipFile::AddFile(const std::string& name, std::istream& in)
{
    if (mFiles.count(name) != 0) {
        VELBRIN_LOG_TEXT("common", LogLevel::Warning, "This file ", name, " is already in the ZipFile");
        return false;
    }
    const std::time_t now = std::time(nullptr);
    std::tm localTime{};
    if (now == static_cast<std::time_t>(-1) || localtime_r(&now, &localTime) == nullptr) {
        VELBRIN_LOG_TEXT("internal", LogLevel::Error, "error retrieving localtime ",
                         SourcePrefix{SourceFileName(__FILE__), __LINE__, __func__});
        return false;
    }
    return AddFile(name, in, localTime);
}

bool ZipFile::AddFile(const std::string& name, std::istream& in, const std::tm& localTime)
{
    if (mFiles.count(name) != 0) {
        VELBRIN_LOG_TEXT("common", LogLevel::Warning, "This file ", name, " is already in the ZipFile");
        return false;
    }
    if (name.size() > 0xFFFF || mEntries.size() >= 0xFFFF) {
        VELBRIN_LOG_TEXT("common", LogLevel::Error, "This file ", name,
                         " cannot be added: a zip holds 65535 files with names of 65535 bytes at most");
        return false;
    }

    // The whole stream from its start; a stream that cannot seek gives what is
    // left of it. A stream that fails to read is refused rather than stored empty.
    if (!in) {
        VELBRIN_LOG_TEXT("common", LogLevel::Error, "This file ", name, " cannot be added: its stream cannot be read");
        return false;
    }
    std::string content;
    in.seekg(0, std::ios::end);
    const std::streamoff length = in ? static_cast<std::streamoff>(in.tellg()) : -1;
    in.seekg(0, std::ios::beg);
    if (!in)
        in.clear();
    if (length > 0 && length <= 0xFFFFFFFF)
        content.reserve(static_cast<size_t>(length));
    std::array<char, 64 * 1024> chunk;
    while (in && content.size() <= 0xFFFFFFFF) {
        in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        content.append(chunk.data(), static_cast<size_t>(in.gcount()));
    }
    if (in.bad()) {
        VELBRIN_LOG_TEXT("common", LogLevel::Error, "This file ", name, " cannot be added: its stream cannot be read");
        return false;
    }

    // The local header offset is the size of everything written before it.
    uint64_t offset = 0;
    for (const ZipDirectoryEntry& entry : mEntries) {
        const auto file = mFiles.find(entry.mName);
        if (file == mFiles.end()) {
            VELBRIN_LOG_TEXT("common", LogLevel::Warning, "This file ", entry.mName,
                             " is in the directories entry but not in the data map");
            return false;
        }
        offset += kLocalHeaderSize + entry.mName.size() + file->second.size();
    }
    if (offset + kLocalHeaderSize + name.size() + content.size() > 0xFFFFFFFF) {
        VELBRIN_LOG_TEXT("common", LogLevel::Error, "This file ", name, " cannot be added: a zip holds 4 GiB at most");
        return false;
    }

    ZipDirectoryEntry entry;
    entry.mModTime = static_cast<uint16_t>(localTime.tm_hour * 2048 + localTime.tm_min * 32 + localTime.tm_sec / 2);
    entry.mModDate = static_cast<uint16_t>((localTime.tm_year + 1900 - 1980) * 512 + (localTime.tm_mon + 1) * 32 +
                                           localTime.tm_mday);
    entry.mCrc32 = Crc32(content);
    entry.mCompressedSize = static_cast<uint32_t>(content.size());
    entry.mUncompressedSize = static_cast<uint32_t>(content.size());
    entry.mLocalHeaderOffset = static_cast<uint32_t>(offset);
    entry.mName = name;

    mFiles.emplace(name, std::move(content));
    mEntries.push_back(std::move(entry));
    return true;
}

const std::string* ZipFile::FindFile(const std::string& name) const
{
    const auto file = mFiles.find(name);
    return file == mFiles.end() ? nullptr : &file->second;
}

std::vector<std::string> ZipFile::UnsafeEntryNames() const
{
    std::vector<std::string> names;
    for (const auto& [name, content] : mFiles)
        if (!IsSafeEntryName(name))
            names.push_back(name);
    return names;
}

std::ostream& operator<<(std::ostream& out, const ZipFile& zip)
{
    if (zip.mEntries.size() > 0xFFFF)
        ZIP_FAIL("ZipFile cannot be written: a zip holds 65535 files at most");

    // The whole archive is built first, so that a fault writes nothing. The
    // records describe the bytes written: stored content, its CRC and size,
    // and the offset where its header really lands.
    std::string archive;
    std::vector<std::pair<const std::string*, uint32_t>> written; // content, local header offset
    written.reserve(zip.mEntries.size());
    for (const ZipDirectoryEntry& entry : zip.mEntries) {
        const auto file = zip.mFiles.find(entry.mName);
        if (file == zip.mFiles.end())
            ZIP_FAIL("ZipFile is corrupted, a directory entry does not exist in datas");
        const std::string& content = file->second;
        if (entry.mName.size() > 0xFFFF || entry.mExtraField.size() > 0xFFFF || entry.mComment.size() > 0xFFFF ||
            archive.size() + kLocalHeaderSize + entry.mName.size() + content.size() > 0xFFFFFFFF)
            ZIP_FAIL("ZipFile cannot be written: " + entry.mName + " does not fit a zip of 4 GiB");
        written.emplace_back(&content, static_cast<uint32_t>(archive.size()));
        Put32(archive, kLocalHeaderSignature);
        PutSharedFields(archive, entry, content);
        Put16(archive, 0);
        archive += entry.mName;
        archive += content;
    }

    const size_t directoryStart = archive.size();
    for (size_t i = 0; i < zip.mEntries.size(); ++i) {
        const ZipDirectoryEntry& entry = zip.mEntries[i];
        const std::string& content = *written[i].first;
        Put32(archive, kCentralHeaderSignature);
        Put16(archive, entry.mVersionMadeBy);
        PutSharedFields(archive, entry, content);
        Put16(archive, static_cast<uint16_t>(entry.mExtraField.size()));
        Put16(archive, static_cast<uint16_t>(entry.mComment.size()));
        Put16(archive, entry.mDiskNumberStart);
        Put16(archive, entry.mInternalAttributes);
        Put32(archive, entry.mExternalAttributes);
        Put32(archive, written[i].second);
        archive += entry.mName;
        archive += entry.mExtraField;
        archive += entry.mComment;
    }
    const size_t directoryEnd = archive.size();
    if (directoryEnd > 0xFFFFFFFF)
        ZIP_FAIL("ZipFile cannot be written: its central directory does not fit a zip of 4 GiB");

    Put32(archive, kEndRecordSignature);
    Put16(archive, 0);
    Put16(archive, 0);
    Put16(archive, static_cast<uint16_t>(zip.mEntries.size()));
    Put16(archive, static_cast<uint16_t>(zip.mEntries.size()));
    Put32(archive, static_cast<uint32_t>(directoryEnd - directoryStart));
    Put32(archive, static_cast<uint32_t>(directoryStart));
    Put16(archive, 0);

    // A stream that cannot seek is written where it stands.
    const bool wasGood = out.good();
    out.seekp(0, std::ios::beg);
    if (wasGood && out.fail())
        out.clear();
    out.write(archive.data(), static_cast<std::streamsize>(archive.size()));
    return out;
}

ZipFile& ZipFile::Read(std::istream& in)
{
    const std::string data = ReadWholeStream(in);
    if (SignatureAt(data, 0) != kLocalHeaderSignature) {
        VELBRIN_LOG_TEXT("common", LogLevel::Warning, "there is no data in this zip, or it is corrupted");
        return *this;
    }

    // The end record, then the central directory it points to.
    const size_t endRecord = FindEndRecord(data);
    if (endRecord == std::string::npos) {
        const size_t expected = data.size() >= kEndRecordSize ? data.size() - kEndRecordSize : data.size();
        ZIP_FAIL("incorrect file format, signature of end dir central in zip file is " +
                 std::to_string(SignatureAt(data, expected)));
    }
    const uint16_t diskNumber = Get16(data, endRecord + 4);
    const uint16_t directoryDisk = Get16(data, endRecord + 6);
    if (diskNumber != 0 || directoryDisk != 0)
        ZIP_FAIL("We dont support more than one disk, this disk id is " + std::to_string(diskNumber) +
                 "the central dir records start on disk " + std::to_string(directoryDisk));
    const uint16_t entriesOnDisk = Get16(data, endRecord + 8);
    const uint16_t entriesTotal = Get16(data, endRecord + 10);
    if (entriesOnDisk != entriesTotal)
        ZIP_FAIL("We dont support more than one disk, this disk id is ");
    const uint32_t directorySize = Get32(data, endRecord + 12);
    const uint32_t directoryOffset = Get32(data, endRecord + 16);
    if ((endRecord >= 20 && Get32(data, endRecord - 20) == kZip64LocatorSignature) || directorySize == 0xFFFFFFFF ||
        directoryOffset == 0xFFFFFFFF)
        ZIP_FAIL("incorrect file format, zip64 archives are not supported");

    // The directory ends where the end record starts; its size field gives its
    // start. When that disagrees with the offset field, the place that holds a
    // directory record wins.
    size_t directoryStart = endRecord;
    if (entriesOnDisk > 0) {
        const size_t fromSize = directorySize <= endRecord ? endRecord - directorySize : std::string::npos;
        if (fromSize != std::string::npos && SignatureAt(data, fromSize) == kCentralHeaderSignature)
            directoryStart = fromSize;
        else if (directoryOffset < endRecord && SignatureAt(data, directoryOffset) == kCentralHeaderSignature)
            directoryStart = directoryOffset;
        else
            directoryStart = fromSize != std::string::npos ? fromSize : directoryOffset;
        if (directoryStart != directoryOffset)
            VELBRIN_LOG_TEXT("common", LogLevel::Error,
                             "the position of the central directory computed by parsing the file and the one using "
                             "the end central dir are different");
    }

    const size_t firstEntry = mEntries.size();
    mEntries.reserve(firstEntry + std::min<size_t>(entriesOnDisk, (endRecord - std::min(directoryStart, endRecord)) /
                                                                      kCentralHeaderSize));
    size_t pos = directoryStart;
    for (uint16_t i = 0; i < entriesOnDisk; ++i) {
        const uint32_t signature = SignatureAt(data, pos);
        if (signature != kCentralHeaderSignature)
            ZIP_FAIL("incorrect file format, signature of dir central in zip file is " + std::to_string(signature));
        if (pos > endRecord || endRecord - pos < kCentralHeaderSize)
            ZIP_FAIL("incorrect file format, central directory record " + std::to_string(i) + " is truncated");
        ZipDirectoryEntry entry;
        entry.mVersionMadeBy = Get16(data, pos + 4);
        size_t nameLength = 0;
        size_t extraLength = 0;
        GetSharedFields(data, pos + 6, entry, nameLength, extraLength);
        const size_t commentLength = Get16(data, pos + 32);
        entry.mDiskNumberStart = Get16(data, pos + 34);
        entry.mInternalAttributes = Get16(data, pos + 36);
        entry.mExternalAttributes = Get32(data, pos + 38);
        entry.mLocalHeaderOffset = Get32(data, pos + 42);
        pos += kCentralHeaderSize;
        if (endRecord - pos < nameLength + extraLength + commentLength)
            ZIP_FAIL("incorrect file format, central directory record " + std::to_string(i) + " is truncated");
        entry.mName = data.substr(pos, nameLength);
        entry.mExtraField = data.substr(pos + nameLength, extraLength);
        entry.mComment = data.substr(pos + nameLength + extraLength, commentLength);
        pos += nameLength + extraLength + commentLength;
        mEntries.push_back(std::move(entry));
    }

    // The content of each entry, behind its local header. Entries lie before
    // the central directory and never share bytes.
    SpanSet spans;
    for (size_t index = firstEntry; index < mEntries.size(); ++index) {
        const ZipDirectoryEntry& entry = mEntries[index];
        const size_t offset = entry.mLocalHeaderOffset;
        const uint32_t signature = SignatureAt(data, offset);
        if (signature != kLocalHeaderSignature)
            ZIP_FAIL("incorrect file format, signature of local header in zip file is " + std::to_string(signature));
        if (offset > directoryStart || directoryStart - offset < kLocalHeaderSize)
            ZIP_FAIL("incorrect file format, the local header of " + entry.mName + " lies outside the file data");
        ZipDirectoryEntry local;
        size_t nameLength = 0;
        size_t extraLength = 0;
        GetSharedFields(data, offset + 4, local, nameLength, extraLength);
        const size_t dataStart = offset + kLocalHeaderSize + nameLength + extraLength;
        if (dataStart > directoryStart)
            ZIP_FAIL("incorrect file format, the local header of " + entry.mName + " lies outside the file data");
        local.mName = data.substr(offset + kLocalHeaderSize, nameLength);
        local.mExtraField = data.substr(offset + kLocalHeaderSize + nameLength, extraLength);

        // With a data descriptor the header may leave CRC and sizes at zero:
        // the directory record then holds the real values.
        ZipDirectoryEntry compared = local;
        if (((entry.mFlags | local.mFlags) & kFlagDataDescriptor) != 0) {
            if (compared.mCrc32 == 0)
                compared.mCrc32 = entry.mCrc32;
            if (compared.mCompressedSize == 0)
                compared.mCompressedSize = entry.mCompressedSize;
            if (compared.mUncompressedSize == 0)
                compared.mUncompressedSize = entry.mUncompressedSize;
        }
        if (compared.mCrc32 != entry.mCrc32 || compared.mCompressedSize != entry.mCompressedSize ||
            compared.mUncompressedSize != entry.mUncompressedSize || compared.mMethod != entry.mMethod ||
            compared.mName != entry.mName)
            ZIP_FAIL(LocalHeaderMismatchText(local, entry));

        if (((entry.mFlags | local.mFlags) & kFlagEncrypted) != 0)
            ZIP_FAIL("unsupported zip entry " + entry.mName + ": it is encrypted");
        if (entry.mCompressedSize == 0xFFFFFFFF || entry.mUncompressedSize == 0xFFFFFFFF)
            ZIP_FAIL("unsupported zip entry " + entry.mName + ": zip64 sizes");
        if (entry.mMethod != kMethodStored && entry.mMethod != kMethodDeflated)
            ZIP_FAIL("unsupported zip entry " + entry.mName + ": compression method " + std::to_string(entry.mMethod));
        if (directoryStart - dataStart < entry.mCompressedSize)
            ZIP_FAIL("incorrect file format, the data of " + entry.mName + " runs past the file data");
        if (!spans.Insert(offset, dataStart + entry.mCompressedSize))
            ZIP_FAIL("incorrect file format, the data of " + entry.mName + " overlaps another entry");
        if (mFiles.count(entry.mName) != 0)
            continue; // a repeated name keeps its first content

        const std::string_view stored(data.data() + dataStart, entry.mCompressedSize);
        std::string content;
        if (entry.mMethod == kMethodStored) {
            if (entry.mCompressedSize != entry.mUncompressedSize)
                ZIP_FAIL("incorrect file format, the stored entry " + entry.mName +
                         " has a compressed size unlike its size");
            content.assign(stored);
        } else {
            std::string error;
            if (!InflateRaw(stored, entry.mUncompressedSize, content, error))
                ZIP_FAIL("incorrect deflated data in zip entry " + entry.mName + ": " + error);
        }
        const uint32_t crc = Crc32(content);
        if (crc != entry.mCrc32)
            ZIP_FAIL("CRC mismatch in zip entry " + entry.mName + ": recorded " + std::to_string(entry.mCrc32) +
                     ", computed " + std::to_string(crc));
        if (!IsSafeEntryName(entry.mName))
            VELBRIN_LOG_TEXT("common", LogLevel::Warning, "Unsafe entry name in zip file: ", entry.mName);
        mFiles.emplace(entry.mName, std::move(content));
    }
    return *this;
}

} // namespace Velbrin::zip
