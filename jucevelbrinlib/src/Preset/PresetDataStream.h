#pragma once
// Preset records to and from byte streams, one text archive per record: what preset
// files, the plug-in state and the preset browser read and write.
#include "jucevelbrinlib/src/Preset/PresetData.h"

#include <istream>
#include <ostream>

namespace Velbrin::JuceVelbrinLib {

// Writes `data` as one archive (header, record, final line feed). Zeroes NaN and
// infinite float parameters and refreshes the attribute maps in `data` itself. Stream
// failures throw boost::archive::archive_exception.
std::ostream& WritePresetDataToStream(std::ostream& os, PresetData& data);

// Reads one archive from the stream's buffer into `data` and returns it; the stream's
// read position moves past what was read. A bad header, a malformed or truncated
// archive or a version too high throws (boost::archive::archive_exception,
// std::runtime_error, std::invalid_argument or std::out_of_range); `data` is then
// partly loaded.
PresetData& ReadPresetDataFromStream(PresetData& data, std::istream& is);

// Reads only the identity at the start of a preset archive; the rest of the stream is
// not consumed. Throws as ReadPresetDataFromStream does.
PresetDataId ReadPresetDataIdFromStream(std::istream& is);

} // namespace Velbrin::JuceVelbrinLib
