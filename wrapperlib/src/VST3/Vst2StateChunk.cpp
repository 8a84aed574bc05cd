#include "wrapperlib/src/VST3/Vst2StateChunk.h"

#include "wrapperlib/src/VST3/StateStream.h"
#include "wrapperlib/src/VST3/platform/Vst2Interface.h"

#include <limits>
#include <stdexcept>

namespace Velbrin::WrapperLib {

using namespace Steinberg;

namespace {

constexpr std::int32_t kWrapperMagic = Vst2::FourCC('V', 's', 't', 'W');
constexpr std::int32_t kChunkMagic = Vst2::FourCC('C', 'c', 'n', 'K');
constexpr std::int32_t kParamBankMagic = Vst2::FourCC('F', 'x', 'B', 'k');
constexpr std::int32_t kChunkBankMagic = Vst2::FourCC('F', 'B', 'C', 'h');
constexpr std::int32_t kParamProgramMagic = Vst2::FourCC('F', 'x', 'C', 'k');
constexpr std::int32_t kChunkProgramMagic = Vst2::FourCC('F', 'P', 'C', 'h');

constexpr std::int32_t kWrapperHeaderSize = 8; // version and bypass
constexpr std::int32_t kWrapperVersion = 1;
constexpr std::int32_t kBankVersion = 2;
constexpr std::size_t kBankReservedBytes = 128; // current program (version 2) and reserved
constexpr std::size_t kProgramNameBytes = 28;
// Bytes of a bank after its byte-size field and before the chunk: type, version,
// unique id, plug-in version, program count, reserved block, chunk size.
constexpr std::size_t kBankFixedBytes = 5 * 4 + kBankReservedBytes + 4;

// Reads big-endian numbers from the front of a byte view; every read checks the length.
class BigEndianReader {
public:
    explicit BigEndianReader(std::string_view bytes) : mBytes(bytes) {}

    bool ReadInt32(std::int32_t& value)
    {
        if (mBytes.size() - mPosition < 4)
            return false;
        std::uint32_t number = 0;
        for (int i = 0; i < 4; ++i)
            number = (number << 8) | static_cast<unsigned char>(mBytes[mPosition++]);
        value = static_cast<std::int32_t>(number);
        return true;
    }

    bool Skip(std::size_t count)
    {
        if (mBytes.size() - mPosition < count)
            return false;
        mPosition += count;
        return true;
    }

    bool ReadBytes(std::size_t count, std::string& out)
    {
        if (mBytes.size() - mPosition < count)
            return false;
        out.assign(mBytes.substr(mPosition, count));
        mPosition += count;
        return true;
    }

    // The next four bytes as a number, without moving on.
    bool PeekInt32(std::int32_t& value) const
    {
        BigEndianReader copy = *this;
        return copy.ReadInt32(value);
    }

    std::size_t Position() const { return mPosition; }

private:
    std::string_view mBytes;
    std::size_t mPosition = 0;
};

void AppendInt32(std::string& out, std::int32_t value)
{
    const auto number = static_cast<std::uint32_t>(value);
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>((number >> shift) & 0xFF));
}

// One program record of a parameter bank: checked and skipped.
bool SkipProgram(BigEndianReader& reader)
{
    std::int32_t magic = 0, byteSize = 0, type = 0, version = 0, uniqueId = 0, pluginVersion = 0, count = 0;
    if (!reader.ReadInt32(magic) || magic != kChunkMagic || !reader.ReadInt32(byteSize) || byteSize < 0 ||
        !reader.ReadInt32(type) || !reader.ReadInt32(version) || !reader.ReadInt32(uniqueId) ||
        !reader.ReadInt32(pluginVersion) || !reader.ReadInt32(count) || count < 0 || !reader.Skip(kProgramNameBytes))
        return false;
    if (type == kParamProgramMagic)
        return reader.Skip(static_cast<std::size_t>(count) * 4);
    if (type == kChunkProgramMagic) {
        std::int32_t size = 0;
        return reader.ReadInt32(size) && size >= 0 && reader.Skip(static_cast<std::size_t>(size));
    }
    return false;
}

} // namespace

std::optional<Vst2BankState> ReadVst2BankState(std::string_view bytes, std::optional<std::int32_t> uniqueId)
{
    BigEndianReader reader(bytes);
    Vst2BankState state;

    std::int32_t magic = 0;
    if (!reader.PeekInt32(magic))
        return std::nullopt;
    if (magic == kWrapperMagic) {
        std::int32_t headerSize = 0, version = 0, bypass = 0;
        if (!reader.ReadInt32(magic) || !reader.ReadInt32(headerSize) || headerSize < kWrapperHeaderSize ||
            !reader.ReadInt32(version) || !reader.ReadInt32(bypass) ||
            !reader.Skip(static_cast<std::size_t>(headerSize - kWrapperHeaderSize)))
            return std::nullopt;
        state.mHasWrapperHeader = true;
        state.mBypassed = bypass != 0;
    }

    std::int32_t byteSize = 0, type = 0, version = 0;
    if (!reader.ReadInt32(magic) || magic != kChunkMagic || !reader.ReadInt32(byteSize) || byteSize < 0 ||
        !reader.ReadInt32(type) || (type != kParamBankMagic && type != kChunkBankMagic) ||
        !reader.ReadInt32(version) || !reader.ReadInt32(state.mUniqueId) ||
        !reader.ReadInt32(state.mPluginVersion) || !reader.ReadInt32(state.mProgramCount) ||
        state.mProgramCount < 0)
        return std::nullopt;
    // Version 1 banks leave the whole reserved block empty.
    if (version >= 2) {
        if (!reader.ReadInt32(state.mCurrentProgram) || !reader.Skip(kBankReservedBytes - 4))
            return std::nullopt;
    } else if (!reader.Skip(kBankReservedBytes)) {
        return std::nullopt;
    }
    if (uniqueId && *uniqueId != state.mUniqueId)
        return std::nullopt;

    if (type == kChunkBankMagic) {
        std::int32_t chunkSize = 0;
        if (!reader.ReadInt32(chunkSize) || chunkSize < 0 ||
            !reader.ReadBytes(static_cast<std::size_t>(chunkSize), state.mChunk))
            return std::nullopt;
        state.mIsOpaqueChunk = true;
    } else {
        for (std::int32_t i = 0; i < state.mProgramCount; ++i) {
            if (!SkipProgram(reader))
                return std::nullopt;
        }
    }
    state.mByteCount = reader.Position();
    return state;
}

std::optional<std::string> ReadVst2ChunkPayload(std::string_view bytes)
{
    auto state = ReadVst2BankState(bytes);
    if (!state)
        return std::nullopt;
    return std::move(state->mChunk);
}

std::optional<std::string> ReadVst2ChunkPayload(IBStream& stream)
{
    int64 start = 0;
    if (stream.tell(&start) != kResultOk)
        return std::nullopt;
    std::string bytes;
    std::optional<Vst2BankState> state;
    if (StateStream::ReadAll(&stream, bytes))
        state = ReadVst2BankState(bytes);
    int64 position = 0;
    const int64 target = state ? start + static_cast<int64>(state->mByteCount) : start;
    stream.seek(target, IBStream::kIBSeekSet, &position);
    if (!state)
        return std::nullopt;
    return std::move(state->mChunk);
}

std::string WriteVst2ChunkState(std::string_view chunk, std::int32_t uniqueId, std::int32_t pluginVersion,
                                bool bypassed)
{
    constexpr auto kLimit = static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max());
    if (chunk.size() > kLimit - kBankFixedBytes)
        throw std::length_error("VST 2 chunk too large");
    std::string out;
    out.reserve(16 + 8 + kBankFixedBytes + chunk.size());
    AppendInt32(out, kWrapperMagic);
    AppendInt32(out, kWrapperHeaderSize);
    AppendInt32(out, kWrapperVersion);
    AppendInt32(out, bypassed ? 1 : 0);
    AppendInt32(out, kChunkMagic);
    AppendInt32(out, static_cast<std::int32_t>(kBankFixedBytes + chunk.size()));
    AppendInt32(out, kChunkBankMagic);
    AppendInt32(out, kBankVersion);
    AppendInt32(out, uniqueId);
    AppendInt32(out, pluginVersion);
    AppendInt32(out, 1); // one program
    AppendInt32(out, 0); // current program
    out.append(kBankReservedBytes - 4, '\0');
    AppendInt32(out, static_cast<std::int32_t>(chunk.size()));
    out.append(chunk);
    return out;
}

} // namespace Velbrin::WrapperLib
