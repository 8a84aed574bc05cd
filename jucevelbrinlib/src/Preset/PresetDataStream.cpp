#include "jucevelbrinlib/src/Preset/PresetDataStream.h"

#include "jucevelbrinlib/src/Preset/PresetSerialization.h"

namespace Velbrin::JuceVelbrinLib {

std::ostream& WritePresetDataToStream(std::ostream& os, PresetData& data)
{
    WriteArchive(os, data);
    return os;
}

PresetData& ReadPresetDataFromStream(PresetData& data, std::istream& is)
{
    std::istream input(is.rdbuf());
    ReadArchive(input, data);
    return data;
}

PresetDataId ReadPresetDataIdFromStream(std::istream& is)
{
    std::istream input(is.rdbuf());
    PresetDataParseHelper helper;
    ReadArchive(input, helper);
    return helper.mId;
}

} // namespace Velbrin::JuceVelbrinLib
