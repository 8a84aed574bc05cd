#include "wrapperlib/src/Params/ParamDescriptor.h"

#include "wrapperlib/src/Params/InstrumentParamDesc.h"
#include "wrapperlib/src/Params/ItemList.h"

namespace Velbrin::WrapperLib {

ParamDescriptor::ParamDescriptor()
{
    mFlags.set(ParamFlag::kSavedInState);
    mFlags.set(ParamFlag::kSavedInPreset);
    mFlags.set(ParamFlag::kMidiAssignable);
}

ItemList& ParamDescriptor::CreateItemList(InstrumentParamDesc& container)
{
    ItemList& list = container.AddItemList();
    mItemList = &list;
    return list;
}

std::size_t ParamDescriptor::GetNbItems() const
{
    return mItemList ? mItemList->GetNbItems() : 0;
}

} // namespace Velbrin::WrapperLib
