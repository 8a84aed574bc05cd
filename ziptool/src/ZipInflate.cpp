#include "ziptool/src/ZipInflate.h"

#include <zlib.h>

#include <algorithm>

namespace Velbrin::zip {

namespace {

// Owns a zlib inflate stream for the length of one call.
class InflateStream {
public:
    InflateStream() { mOk = inflateInit2(&mStream, -MAX_WBITS) == Z_OK; }
    ~InflateStream()
    {
        if (mOk)
            inflateEnd(&mStream);
    }
    InflateStream(const InflateStream&) = delete;
    InflateStream& operator=(const InflateStream&) = delete;

    bool IsOk() const { return mOk; }
    z_stream& Get() { return mStream; }

private:
    z_stream mStream{};
    bool mOk = false;
};

constexpr size_t kFirstChunk = 64 * 1024;

} // namespace

bool InflateRaw(std::string_view compressed, uint32_t expectedSize, std::string& out, std::string& error)
{
    out.clear();
    InflateStream holder;
    if (!holder.IsOk()) {
        error = "zlib could not be initialised";
        return false;
    }
    z_stream& stream = holder.Get();
    // A zip entry is below 4 GiB, so its size fits zlib's 32-bit counters.
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
    stream.avail_in = static_cast<uInt>(compressed.size());

    size_t produced = 0;
    out.resize(std::min<size_t>(expectedSize, kFirstChunk));
    for (;;) {
        if (produced == out.size()) {
            if (out.size() < expectedSize) {
                out.resize(std::min<size_t>(expectedSize, out.size() * 2 + kFirstChunk));
            } else {
                // Full: the stream must end here without a further byte.
                unsigned char probe = 0;
                stream.next_out = &probe;
                stream.avail_out = 1;
                // Blocks without output may still come before the end.
                int ret = inflate(&stream, Z_NO_FLUSH);
                while (ret == Z_OK && stream.avail_out == 1)
                    ret = inflate(&stream, Z_NO_FLUSH);
                if (ret == Z_STREAM_END && stream.avail_out == 1)
                    return true;
                error = stream.avail_out == 0 ? "the data is larger than its recorded size"
                        : ret == Z_BUF_ERROR                 ? "the data ends before the deflate stream does"
                                                             : (stream.msg ? stream.msg : "corrupt deflate data");
                out.clear();
                return false;
            }
        }
        stream.next_out = reinterpret_cast<Bytef*>(out.data() + produced);
        stream.avail_out = static_cast<uInt>(out.size() - produced);
        const int ret = inflate(&stream, Z_NO_FLUSH);
        produced = out.size() - stream.avail_out;
        if (ret == Z_STREAM_END) {
            if (produced == expectedSize)
                return true;
            error = "the data is smaller than its recorded size";
            out.clear();
            return false;
        }
        if (ret == Z_BUF_ERROR && stream.avail_in == 0) {
            error = "the data ends before the deflate stream does";
            out.clear();
            return false;
        }
        if (ret != Z_OK && ret != Z_BUF_ERROR) {
            error = stream.msg ? stream.msg : "corrupt deflate data";
            out.clear();
            return false;
        }
    }
}

} // namespace Velbrin::zip
