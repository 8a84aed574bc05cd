// Feeds arbitrary bytes to every preset archive reader. Reading may fail, but only
// with an exception; whatever reads must write, read back and settle on one text.
#include "jucevelbrinlib/src/Preset/PresetDataStream.h"
#include "jucevelbrinlib/src/Preset/PresetSerialization.h"

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

using namespace Velbrin::JuceVelbrinLib;

namespace {

template <class T>
bool TryRead(const std::string& text, T& object)
{
    std::istringstream is(text);
    try {
        ReadArchive(is, object);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

template <class T>
std::string Write(T& object)
{
    std::ostringstream os;
    WriteArchive(os, object);
    return os.str();
}

// Written text reads back; after one more round the text no longer changes (the
// first write may still normalise floats and attributes).
template <class T>
void CheckRoundTrip(T& object)
{
    const std::string first = Write(object);
    T once;
    if (!TryRead(first, once))
        std::abort();
    const std::string second = Write(once);
    T twice;
    if (!TryRead(second, twice))
        std::abort();
    if (Write(twice) != second)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);

    PresetData preset;
    if (TryRead(text, preset))
        CheckRoundTrip(preset);

    PresetDataParseHelper identity;
    TryRead(text, identity);

    PresetDataFactoryModified favourite;
    if (TryRead(text, favourite))
        CheckRoundTrip(favourite);

    std::vector<FileToImport> files;
    if (TryRead(text, files))
        CheckRoundTrip(files);
    return 0;
}
