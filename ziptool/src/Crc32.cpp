#include "ziptool/src/Crc32.h"

#include <zlib.h>

#include <algorithm>

namespace Velbrin::zip {

uint32_t Crc32Update(uint32_t crc, std::string_view data)
{
    // zlib takes at most a uInt of length per call.
    uLong c = crc;
    const auto* bytes = reinterpret_cast<const Bytef*>(data.data());
    size_t left = data.size();
    while (left > 0) {
        const uInt chunk = static_cast<uInt>(std::min<size_t>(left, 1u << 30));
        c = crc32(c, bytes, chunk);
        bytes += chunk;
        left -= chunk;
    }
    return static_cast<uint32_t>(c);
}

uint32_t Crc32(std::string_view data)
{
    return Crc32Update(0, data);
}

} // namespace Velbrin::zip
