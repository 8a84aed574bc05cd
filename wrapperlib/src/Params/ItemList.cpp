#include "wrapperlib/src/Params/ItemList.h"

#include "basictools/CException.h"

namespace Velbrin::WrapperLib {

void ItemList::Append(const ItemList& other)
{
    if (!mImplicitValues || !other.mImplicitValues)
        VELBRIN_THROW("Can't use item_list with processor_value attributes when it's not the only node.");
    const auto offset = static_cast<std::int32_t>(mProcessorValues.size());
    // A list appended to itself must read its sizes before growing.
    const std::size_t textCount = other.mTexts.size();
    const std::size_t valueCount = other.mProcessorValues.size();
    mTexts.reserve(mTexts.size() + textCount);
    for (std::size_t i = 0; i < textCount; ++i)
        mTexts.push_back(other.mTexts[i]);
    mProcessorValues.reserve(mProcessorValues.size() + valueCount);
    for (std::size_t i = 0; i < valueCount; ++i)
        mProcessorValues.push_back(other.mProcessorValues[i] + offset);
}

} // namespace Velbrin::WrapperLib
