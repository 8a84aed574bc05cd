#pragma once
// The items of a discrete parameter: the texts the editor and the host show and the
// integer value the processor receives for each. Owned by the instrument's descriptors.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Velbrin::WrapperLib {

class ItemList {
public:
    static constexpr std::size_t kMaxItemTextLength = 256;

    // Appends the other list's items; each value is shifted by the number of values this
    // list had. Both lists must have implicit values (CException otherwise).
    void Append(const ItemList& other);

    std::size_t GetNbItems() const { return mTexts.size(); }

    std::vector<std::string> mTexts;
    std::vector<std::int32_t> mProcessorValues;
    // No item has an explicit "processorvalue"; the first one that has clears it.
    bool mImplicitValues = true;
};

} // namespace Velbrin::WrapperLib
