#pragma once
// A table of at most 16 normalised paths that gives each distinct path a small
// index that stays the same for the table's life (the samples' folders).
#include <array>
#include <string>

namespace Velbrin {

class FilePathIndexer {
public:
    static constexpr int kCapacity = 16;
    // Longest path accepted, in bytes.
    static constexpr std::size_t kMaxPathBytes = 258;

    virtual ~FilePathIndexer() = default;

    // Sets the index of the path's slot, giving it the first free slot when it
    // has none. False with -1 when the path is longer than 258 bytes or all
    // slots are used. Paths compare after lexical normalisation, byte-wise and
    // case-sensitively ("/" and "\" both separate). Malformed UTF-8 throws
    // std::range_error.
    bool GetPathIndex(const std::string& utf8Path, int& index);

    // The normalised path of a slot; empty for a free or invalid index.
    std::string GetPath(int index) const;
    int GetUsedCount() const { return mUsedCount; }

private:
    int mUsedCount = 0;
    int mCapacity = kCapacity;
    std::array<std::string, kCapacity> mSlots;
};

} // namespace Velbrin
