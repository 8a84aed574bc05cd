#pragma once
// One central-directory record of a zip archive, field for field as it is
// stored; ZipFile keeps one per file, in archive order.
#include <cstdint>
#include <string>

namespace Velbrin::zip {

struct ZipDirectoryEntry {
    uint16_t mVersionMadeBy = 0;
    uint16_t mVersionNeeded = 0;
    uint16_t mFlags = 0;
    uint16_t mMethod = 0;
    uint16_t mModTime = 0;
    uint16_t mModDate = 0;
    uint32_t mCrc32 = 0;
    uint32_t mCompressedSize = 0;
    uint32_t mUncompressedSize = 0;
    uint16_t mDiskNumberStart = 0;
    uint16_t mInternalAttributes = 0;
    uint32_t mExternalAttributes = 0;
    uint32_t mLocalHeaderOffset = 0;
    std::string mName;
    std::string mExtraField;
    std::string mComment;

    bool operator==(const ZipDirectoryEntry&) const = default;
};

} // namespace Velbrin::zip
