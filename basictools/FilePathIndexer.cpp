#include "basictools/FilePathIndexer.h"

#include "basictools/ModulePath.h"
#include "basictools/PathNormalization.h"
#include "basictools/StringHelpers.h"

namespace Velbrin {

bool FilePathIndexer::GetPathIndex(const std::string& utf8Path, int& index)
{
    index = -1;
    if (utf8Path.size() > kMaxPathBytes || mUsedCount >= mCapacity)
        return false;
    Utf8ToWide(utf8Path); // rejects malformed text
    std::string normalised = NormalizePath(std::filesystem::path(ToGenericPath(utf8Path))).string();
    if (normalised.empty())
        normalised.push_back('.'); // an empty text marks a free slot
    if (normalised.size() <= kMaxPathBytes + 2) {
        for (int i = 0; i < mCapacity; ++i) {
            if (!mSlots[i].empty() && mSlots[i] == normalised) {
                index = i;
                return true;
            }
        }
    }
    for (int i = 0; i < mCapacity; ++i) {
        if (mSlots[i].empty()) {
            mSlots[i] = normalised;
            ++mUsedCount;
            index = i;
            return true;
        }
    }
    return false;
}

std::string FilePathIndexer::GetPath(int index) const
{
    if (index < 0 || index >= mCapacity)
        return {};
    return mSlots[index];
}

} // namespace Velbrin
