#pragma once
// Reads and writes on a host's VST3 state stream: whole-stream transfers, the plug-in
// state as the text archive of one preset record, the search for the archive's
// signature in a stream that holds more than the archive, and debug copies.
#include "pluginterfaces/base/ibstream.h"

#include "jucevelbrinlib/src/Preset/PresetData.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace Velbrin::WrapperLib {

class StateStream {
public:
    // States larger than this are refused rather than read into memory.
    static constexpr std::size_t kMaxStateSize = std::size_t{256} << 20;
    // The text archive's own header text (length prefix "22" included).
    static constexpr std::string_view kArchiveSignature = "22 serialization::archive";

    // Reads from the stream's current position to its end. False when the stream is
    // null, a read fails or the state exceeds maxSize.
    static bool ReadAll(Steinberg::IBStream* stream, std::string& bytes, std::size_t maxSize = kMaxStateSize);

    // Writes all bytes; false when the stream is null or takes fewer bytes.
    static bool WriteAll(Steinberg::IBStream* stream, const std::string& bytes);

    // The record's archive text.
    static std::string ArchiveText(JuceVelbrinLib::PresetData& record);
    // Parses an archive text into the record (archive errors throw).
    static void ParseArchiveText(const std::string& text, JuceVelbrinLib::PresetData& record);

    // Writes the record's archive with one write; a short write is logged ("error
    // while writing in IBstream") and otherwise ignored.
    static void WritePresetData(Steinberg::IBStream& stream, JuceVelbrinLib::PresetData& record);
    // Reads from the current position to the end (a short read is logged "error while
    // reading in IBstream") and parses the bytes as one archive; archive errors throw;
    // bytes after the archive are ignored.
    static void ReadPresetData(JuceVelbrinLib::PresetData& record, Steinberg::IBStream& stream);

    // More than 25 bytes remain and the next 25 are the signature; the position is
    // restored either way.
    static bool StartsWithArchiveSignature(Steinberg::IBStream& stream);
    // Reads everything from the current position and seeks (from the start) to the
    // only occurrence of the signature, to the second when there are several, or to 0
    // when there is none ("No VST3 State found in IBstream").
    static void SeekToArchiveSignature(Steinberg::IBStream& stream);

    // Debug copies in the resources folder, written only while the "state" channel
    // logs at debug level.
    static void DumpStreamToFile(Steinberg::IBStream& stream, const std::string& fileName);
    static void DumpPresetDataToFile(const JuceVelbrinLib::PresetData& record, const std::string& fileName);

    // The offsets of every occurrence of the signature in the bytes.
    static std::vector<std::size_t> FindSignatures(std::string_view bytes);
};

} // namespace Velbrin::WrapperLib
