#pragma once
// Decompression of a deflated zip entry (raw deflate stream, method 8) with
// zlib, into exactly the size its directory record announces.
#include <cstdint>
#include <string>
#include <string_view>

namespace Velbrin::zip {

// Inflates the raw deflate stream into out. The output grows only as data
// arrives, so a false size field costs no memory. False, with the reason in
// error, when the stream is corrupt, ends early, or yields more or fewer than
// expectedSize bytes.
bool InflateRaw(std::string_view compressed, uint32_t expectedSize, std::string& out, std::string& error);

} // namespace Velbrin::zip
