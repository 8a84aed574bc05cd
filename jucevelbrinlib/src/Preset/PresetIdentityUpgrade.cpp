// The identity step of the version upgrade. Until the classification vocabulary is in
// place it leaves the identity as it is.
#include "jucevelbrinlib/src/Preset/PresetDataId.h"

namespace Velbrin::JuceVelbrinLib {

bool PresetDataId::UpdateToCurrentVersion()
{
    return true;
}

} // namespace Velbrin::JuceVelbrinLib
