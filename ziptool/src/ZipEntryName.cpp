#include "ziptool/src/ZipEntryName.h"

#include "basictools/CException.h"

#include <string>
#include <vector>

namespace Velbrin::zip {

namespace {

bool IsSeparator(char c)
{
    return c == '/' || c == '\\';
}

// A component Windows would read as the parent folder: trailing dots and
// blanks are dropped there, so "..", "...", ".. " all climb one level.
bool IsClimbingComponent(std::string_view component)
{
    if (component.empty() || component == ".")
        return false;
    const size_t last = component.find_last_not_of(". ");
    return last == std::string_view::npos;
}

// The components that make up the path, or false when the name is unsafe.
bool SplitSafe(std::string_view name, std::vector<std::string_view>& components)
{
    if (name.empty() || name.find('\0') != std::string_view::npos)
        return false;
    if (IsSeparator(name.front()))
        return false; // absolute, or a "\\server" share
    if (name.size() >= 2 && name[1] == ':') {
        const char drive = name[0];
        if ((drive >= 'A' && drive <= 'Z') || (drive >= 'a' && drive <= 'z'))
            return false; // "C:\x" and the drive-relative "C:x"
    }
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = start;
        while (end < name.size() && !IsSeparator(name[end]))
            ++end;
        const std::string_view component = name.substr(start, end - start);
        if (IsClimbingComponent(component))
            return false;
        if (!component.empty() && component != ".")
            components.push_back(component);
        start = end + 1;
    }
    return !components.empty();
}

// The name as it can stand in a message: control bytes (a NUL would cut the
// text short) written as "\xNN".
std::string Printable(std::string_view name)
{
    static const char* const kDigits = "0123456789ABCDEF";
    std::string text;
    for (char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            text += "\\x";
            text += kDigits[byte >> 4];
            text += kDigits[byte & 0xF];
        } else {
            text += c;
        }
    }
    return text;
}

} // namespace

bool IsSafeEntryName(std::string_view name)
{
    std::vector<std::string_view> components;
    return SplitSafe(name, components);
}

bool IsFolderEntryName(std::string_view name)
{
    return !name.empty() && IsSeparator(name.back());
}

std::filesystem::path ResolveEntryPath(const std::filesystem::path& folder, std::string_view name)
{
    std::vector<std::string_view> components;
    if (!SplitSafe(name, components))
        VELBRIN_THROW("Unsafe entry name in zip file: " + Printable(name));
    std::filesystem::path path = folder;
    for (std::string_view component : components)
        path /= std::filesystem::path(std::string(component));
    return path;
}

} // namespace Velbrin::zip
