// Feeds arbitrary bytes to the zip reader. Any input must end in a clean read
// or a CException; a clean read must survive a write and a second read
// unchanged, and every name must go through the path check without harm.
#include "basictools/CException.h"
#include "ziptool/src/ZipEntryName.h"
#include "ziptool/src/ZipFile.h"

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using Velbrin::zip::ZipFile;
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    ZipFile zip;
    try {
        zip.Read(in);
    } catch (const Velbrin::CException&) {
        return 0;
    }
    for (const auto& entry : zip.mEntries)
        if (!zip.HasFile(entry.mName))
            std::abort(); // a clean read gives every entry its content

    std::ostringstream out;
    out << zip;
    std::istringstream again(out.str());
    ZipFile copy;
    copy.Read(again); // our own output must read back without error
    if (copy.mFiles != zip.mFiles)
        std::abort();

    for (const auto& [name, content] : zip.mFiles) {
        try {
            const auto path = Velbrin::zip::ResolveEntryPath("/unpack", name);
            if (!Velbrin::zip::IsSafeEntryName(name))
                std::abort();
            const auto relative = path.lexically_normal().lexically_relative("/unpack");
            if (relative.empty() || *relative.begin() == "..")
                std::abort();
        } catch (const Velbrin::CException&) {
            if (Velbrin::zip::IsSafeEntryName(name))
                std::abort();
        }
    }
    return 0;
}
