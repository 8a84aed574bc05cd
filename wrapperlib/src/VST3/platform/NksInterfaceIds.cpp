// Storage of the NKS interface ids declared in NksInterfaces.h.
#include "wrapperlib/src/VST3/platform/NksInterfaces.h"

namespace Velbrin::WrapperLib::nks {
DEF_CLASS_IID(INKSHost)
DEF_CLASS_IID(INKS1Plugin)
DEF_CLASS_IID(INKSMetadataPlugin)
} // namespace Velbrin::WrapperLib::nks
