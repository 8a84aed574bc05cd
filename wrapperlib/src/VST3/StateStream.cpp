#include "wrapperlib/src/VST3/StateStream.h"

#include <algorithm>

namespace Velbrin::WrapperLib {

using namespace Steinberg;

bool StateStream::ReadAll(IBStream* stream, std::string& bytes, std::size_t maxSize)
{
    bytes.clear();
    if (stream == nullptr)
        return false;
    char chunk[16384];
    for (;;) {
        int32 read = 0;
        const tresult result = stream->read(chunk, static_cast<int32>(sizeof chunk), &read);
        // The end of the stream: no bytes, answered with ok or (by some hosts) false.
        if (read <= 0)
            return result == kResultOk || result == kResultFalse;
        if (read > static_cast<int32>(sizeof chunk))
            return false;
        if (bytes.size() + static_cast<std::size_t>(read) > maxSize)
            return false;
        bytes.append(chunk, static_cast<std::size_t>(read));
    }
}

bool StateStream::WriteAll(IBStream* stream, const std::string& bytes)
{
    if (stream == nullptr)
        return false;
    std::size_t done = 0;
    while (done < bytes.size()) {
        const auto part = static_cast<int32>(std::min<std::size_t>(bytes.size() - done, std::size_t{1} << 30));
        int32 written = 0;
        if (stream->write(const_cast<char*>(bytes.data() + done), part, &written) != kResultOk || written <= 0)
            return false;
        done += static_cast<std::size_t>(written);
    }
    return true;
}

} // namespace Velbrin::WrapperLib
