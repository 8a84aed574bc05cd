#pragma once
// Whole-stream reads and writes on a host's VST3 state stream: the plug-in state
// goes out and comes back as one block of bytes.
#include "pluginterfaces/base/ibstream.h"

#include <cstddef>
#include <string>

namespace Velbrin::WrapperLib {

class StateStream {
public:
    // States larger than this are refused rather than read into memory.
    static constexpr std::size_t kMaxStateSize = std::size_t{256} << 20;

    // Reads from the stream's current position to its end. False when the stream is
    // null, a read fails or the state exceeds maxSize.
    static bool ReadAll(Steinberg::IBStream* stream, std::string& bytes, std::size_t maxSize = kMaxStateSize);

    // Writes all bytes; false when the stream is null or takes fewer bytes.
    static bool WriteAll(Steinberg::IBStream* stream, const std::string& bytes);
};

} // namespace Velbrin::WrapperLib
