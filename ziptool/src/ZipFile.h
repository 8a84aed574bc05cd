#pragma once
// An in-memory zip archive: the files it holds by name and their directory
// records. It writes single-disk archives of stored entries and reads stored
// or deflated ones back, refusing anything it cannot read faithfully.
#include "ziptool/src/ZipDirectoryEntry.h"

#include <ctime>
#include <istream>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace Velbrin::zip {

class ZipFile {
public:
    ZipFile() = default;

    // Adds a file whose content is the whole stream (read from its start),
    // stamped with the current local time. False, and nothing changes, when the
    // name is already held (a warning on "common"), when the local time cannot
    // be read, when an entry has lost its content, or when the file would not
    // fit a zip record (name over 65535 bytes, content of 4 GiB or more, more
    // than 65535 files).
    bool AddFile(const std::string& name, std::istream& in);
    // The same with the time stamp given, for reproducible archives.
    bool AddFile(const std::string& name, std::istream& in, const std::tm& localTime);

    // Reads a whole archive from the start of the stream into this (empty)
    // archive. A stream that does not begin with a local header holds no data:
    // a warning and nothing read. A malformed, truncated or unsupported archive
    // (encrypted, ZIP64, spanned, a method other than stored or deflated) and a
    // content whose CRC or size is wrong throw CException; what was read before
    // the fault stays. Entry names are kept as they are: see UnsafeEntryNames.
    ZipFile& Read(std::istream& in);

    // Writes the whole archive from position 0 of the stream: every file as a
    // stored entry in the order of mEntries, then the central directory and the
    // end record. Throws CException when an entry has no content in mFiles or
    // the archive exceeds what a zip record holds; nothing is written then.
    friend std::ostream& operator<<(std::ostream& out, const ZipFile& zip);

    // The content of a file, or null when the archive holds no such name.
    const std::string* FindFile(const std::string& name) const;
    bool HasFile(const std::string& name) const { return mFiles.count(name) != 0; }

    // The names of the held files that must not be turned into paths as they
    // are (see IsSafeEntryName); unpack files with ResolveEntryPath.
    std::vector<std::string> UnsafeEntryNames() const;

    // File name -> content, in name order.
    std::map<std::string, std::string> mFiles;
    // One record per file, in the order added or read.
    std::vector<ZipDirectoryEntry> mEntries;
};

std::ostream& operator<<(std::ostream& out, const ZipFile& zip);

} // namespace Velbrin::zip
