#include "wrapperlib/src/VST3/StateStream.h"

#include "jucevelbrinlib/src/Preset/PresetDataStream.h"

#include "basictools/CLog.h"
#include "basictools/FileHelpers.h"
#include "basictools/Resources.h"

#include <algorithm>
#include <sstream>
#include <vector>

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

std::string StateStream::ArchiveText(JuceVelbrinLib::PresetData& record)
{
    std::ostringstream text;
    JuceVelbrinLib::WritePresetDataToStream(text, record);
    return text.str();
}

void StateStream::ParseArchiveText(const std::string& text, JuceVelbrinLib::PresetData& record)
{
    std::istringstream input(text);
    JuceVelbrinLib::ReadPresetDataFromStream(record, input);
}

void StateStream::WritePresetData(IBStream& stream, JuceVelbrinLib::PresetData& record)
{
    const std::string text = ArchiveText(record);
    int32 written = 0;
    stream.write(const_cast<char*>(text.data()), static_cast<int32>(text.size()), &written);
    if (written < 0 || static_cast<std::size_t>(written) != text.size())
        VELBRIN_LOG_ERROR("preset", "error while writing in IBstream");
}

namespace {

// The bytes from the current position to the end; the position ends at the end.
std::string ReadRest(IBStream& stream)
{
    int64 position = 0;
    stream.tell(&position);
    int64 end = 0;
    stream.seek(0, IBStream::kIBSeekEnd, &end);
    stream.seek(position, IBStream::kIBSeekSet, nullptr);
    const int64 length = std::max<int64>(0, std::min<int64>(end - position, StateStream::kMaxStateSize));
    std::string bytes(static_cast<std::size_t>(length), '\0');
    int32 read = 0;
    if (length > 0)
        stream.read(bytes.data(), static_cast<int32>(length), &read);
    if (read < length) {
        VELBRIN_LOG_ERROR("preset", "error while reading in IBstream");
        bytes.resize(static_cast<std::size_t>(std::max<int32>(read, 0)));
    }
    return bytes;
}

} // namespace

void StateStream::ReadPresetData(JuceVelbrinLib::PresetData& record, IBStream& stream)
{
    ParseArchiveText(ReadRest(stream), record);
}

bool StateStream::StartsWithArchiveSignature(IBStream& stream)
{
    int64 position = 0;
    stream.tell(&position);
    int64 end = 0;
    stream.seek(0, IBStream::kIBSeekEnd, &end);
    stream.seek(position, IBStream::kIBSeekSet, nullptr);
    bool found = false;
    if (end - position > static_cast<int64>(kArchiveSignature.size())) {
        char head[32] = {};
        int32 read = 0;
        stream.read(head, static_cast<int32>(kArchiveSignature.size()), &read);
        found = read == static_cast<int32>(kArchiveSignature.size()) &&
                std::string_view(head, kArchiveSignature.size()) == kArchiveSignature;
    }
    stream.seek(position, IBStream::kIBSeekSet, nullptr);
    return found;
}

std::vector<std::size_t> StateStream::FindSignatures(std::string_view bytes)
{
    std::vector<std::size_t> offsets;
    for (std::size_t at = bytes.find(kArchiveSignature); at != std::string_view::npos;
         at = bytes.find(kArchiveSignature, at + 1))
        offsets.push_back(at);
    return offsets;
}

void StateStream::SeekToArchiveSignature(IBStream& stream)
{
    const std::vector<std::size_t> offsets = FindSignatures(ReadRest(stream));
    int64 target = 0;
    if (offsets.size() == 1)
        target = static_cast<int64>(offsets[0]);
    else if (offsets.size() >= 2)
        target = static_cast<int64>(offsets[1]);
    else
        VELBRIN_LOG_ERROR("preset", "No VST3 State found in IBstream");
    stream.seek(target, IBStream::kIBSeekSet, nullptr);
}

namespace {

bool DumpsWanted()
{
    return VELBRIN_LOGGER()->IsEnabled("state", LogLevel::Debug);
}

std::string DumpPath(const std::string& fileName)
{
    const std::string folder = CSingleton<Resources>::GetInstance()->PeekResourcesFolder();
    if (folder.empty())
        return {};
    return folder + (folder.back() == '/' ? "" : "/") + fileName;
}

} // namespace

void StateStream::DumpStreamToFile(IBStream& stream, const std::string& fileName)
{
    if (!DumpsWanted())
        return;
    int64 position = 0;
    stream.tell(&position);
    int64 end = 0;
    stream.seek(0, IBStream::kIBSeekEnd, &end);
    stream.seek(position, IBStream::kIBSeekSet, nullptr);
    if (end == 0) {
        VELBRIN_LOG_ERROR("state", "Error when writing file to stream");
        return;
    }
    const std::string bytes = ReadRest(stream);
    stream.seek(position, IBStream::kIBSeekSet, nullptr);
    const std::string path = DumpPath(fileName);
    if (!path.empty())
        WriteFileAtomically(path, bytes);
}

void StateStream::DumpPresetDataToFile(const JuceVelbrinLib::PresetData& record, const std::string& fileName)
{
    if (!DumpsWanted())
        return;
    JuceVelbrinLib::PresetData copy = record;
    const std::string path = DumpPath(fileName);
    if (!path.empty())
        WriteFileAtomically(path, ArchiveText(copy));
}

} // namespace Velbrin::WrapperLib
