#include "wrapperlib/src/VelbrinProcessor/ProcessDataStorage.h"

namespace Velbrin::WrapperLib
{

ProcessDataStorage::ProcessDataStorage() = default;

} // namespace Velbrin::WrapperLib
