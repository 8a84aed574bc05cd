#pragma once
// The VST 2 bank form of a plug-in state, as the VST 2 layer hands it to a host
// and as VST3 hosts pass on states saved by the VST 2 plug-in: an optional
// "VstW" header (size, version, bypass), then a "CcnK" bank of type "FBCh"
// (opaque chunk) or "FxBk" (programs of float parameters). All numbers are
// 32-bit big-endian.
//
//   "VstW" | header size (8) | version (1) | bypass (0/1)
//   "CcnK" | byte size of the rest | "FBCh" | version (2) | unique id | plug-in version
//          | program count | current program | 124 reserved bytes | chunk size | chunk
#include "pluginterfaces/base/ibstream.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Velbrin::WrapperLib {

// What a VST 2 bank holds; the chunk is empty for a bank of parameter programs.
struct Vst2BankState {
    bool mHasWrapperHeader = false; // "VstW" came first
    bool mBypassed = false;
    bool mIsOpaqueChunk = false; // "FBCh" rather than "FxBk"
    std::int32_t mUniqueId = 0;
    std::int32_t mPluginVersion = 0;
    std::int32_t mProgramCount = 0;
    std::int32_t mCurrentProgram = 0;
    std::string mChunk;
    std::size_t mByteCount = 0; // bytes of the input the state took
};

// Recognises a VST 2 bank at the start of the bytes. Empty when the bytes are not
// one (wrong magic, truncated, inconsistent sizes), or when a unique id is asked
// for and the bank names another.
std::optional<Vst2BankState> ReadVst2BankState(std::string_view bytes,
                                               std::optional<std::int32_t> uniqueId = std::nullopt);

// The chunk of a VST 2 bank (empty for a parameter bank); empty optional when the
// bytes hold no VST 2 bank. No unique-id filter.
std::optional<std::string> ReadVst2ChunkPayload(std::string_view bytes);

// The same from the stream's current position. When a bank is recognised the
// position is left after it; otherwise it is put back where it was.
std::optional<std::string> ReadVst2ChunkPayload(Steinberg::IBStream& stream);

// The header and an opaque-chunk bank around the chunk, as the VST 2 layer
// answers a host's chunk request. Throws std::length_error for a chunk that does
// not fit the 32-bit sizes.
std::string WriteVst2ChunkState(std::string_view chunk, std::int32_t uniqueId, std::int32_t pluginVersion,
                                bool bypassed = false);

} // namespace Velbrin::WrapperLib
