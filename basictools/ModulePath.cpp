#include "basictools/ModulePath.h"

#include "basictools/StringHelpers.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

namespace Velbrin {

namespace {

bool IsSeparator(char c)
{
    return c == '/' || c == '\\';
}

std::size_t LastSeparator(std::string_view path)
{
    return path.find_last_of("/\\");
}

// Anchor for dladdr: an address inside this module's code.
void ModuleAnchor() {}

// The absolute path of the file mapped at an address, from the kernel's list of
// this process's mappings; empty when none holds it.
std::string MappedFileAt(const void* address)
{
    const auto target = reinterpret_cast<std::uintptr_t>(address);
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        // "start-end perms offset device inode   /path"
        unsigned long long start = 0;
        unsigned long long end = 0;
        if (std::sscanf(line.c_str(), "%llx-%llx", &start, &end) != 2 || target < start || target >= end)
            continue;
        const auto slash = line.find('/');
        if (slash == std::string::npos)
            return {};
        std::string path = line.substr(slash);
        constexpr std::string_view kDeleted = " (deleted)";
        if (path.ends_with(kDeleted))
            path.resize(path.size() - kDeleted.size());
        return path;
    }
    return {};
}

} // namespace

std::string GetHostFullPath()
{
    std::error_code error;
    const auto path = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        std::fputs("GetHostFullPath failed\n", stderr);
        return {};
    }
    return path.string();
}

std::string GetDllFullPath()
{
    Dl_info info{};
    std::string path;
    if (dladdr(reinterpret_cast<void*>(&ModuleAnchor), &info) == 0 || info.dli_fname == nullptr) {
        std::fputs("dladdr found no module for this code\n", stderr);
    } else {
        path = info.dli_fname;
    }
    // A module (or the program) loaded by a relative name is reported by that
    // name: the kernel's list of mappings has the full path.
    if (path.empty() || path.front() != '/')
        path = MappedFileAt(reinterpret_cast<void*>(&ModuleAnchor));
    if (path.empty())
        path = GetHostFullPath();
    UppercaseDriveLetter(path);
    return path;
}

char PathSeparatorFor(std::string_view path)
{
    const bool driveLetter = path.size() >= 2 && path[1] == ':';
    const bool backslashOnly = path.find('\\') != std::string_view::npos && path.find('/') == std::string_view::npos;
    return (driveLetter || backslashOnly) ? '\\' : '/';
}

std::string UniformSeparators(std::string_view path)
{
    const char separator = PathSeparatorFor(path);
    std::string result(path);
    for (char& c : result) {
        if (IsSeparator(c))
            c = separator;
    }
    return result;
}

std::string ToGenericPath(std::string_view path)
{
    std::string result(path);
    for (char& c : result) {
        if (c == '\\')
            c = '/';
    }
    return result;
}

std::string WithTrailingSeparator(std::string_view folder)
{
    std::string result(folder);
    if (result.empty() || !IsSeparator(result.back()))
        result += PathSeparatorFor(folder);
    return result;
}

bool IsAbsolutePath(std::string_view path)
{
    return !path.empty() && (IsSeparator(path[0]) || (path.size() >= 2 && path[1] == ':'));
}

std::string GetParentFolder(std::string_view path)
{
    while (!path.empty() && IsSeparator(path.back()))
        path.remove_suffix(1);
    if (path.empty())
        return {};
    const std::string uniform = UniformSeparators(path);
    const auto last = LastSeparator(uniform);
    if (last == std::string::npos)
        return {};
    return uniform.substr(0, last);
}

std::string GetFileName(std::string_view path)
{
    const auto last = LastSeparator(path);
    return std::string(last == std::string_view::npos ? path : path.substr(last + 1));
}

namespace {

// Position of the dot that starts the last component's extension, or npos.
std::size_t ExtensionDot(std::string_view path)
{
    const auto dot = path.rfind('.');
    if (dot == std::string_view::npos)
        return dot;
    const auto separator = LastSeparator(path);
    if (separator != std::string_view::npos && separator > dot)
        return std::string_view::npos;
    return dot;
}

} // namespace

std::string RemoveExtension(std::string_view path)
{
    const auto dot = ExtensionDot(path);
    return std::string(dot == std::string_view::npos ? path : path.substr(0, dot));
}

std::string GetExtension(std::string_view path)
{
    const auto dot = ExtensionDot(path);
    return dot == std::string_view::npos ? std::string() : std::string(path.substr(dot));
}

std::string BackslashText()
{
    return "\\";
}

bool GetFileVersion(const std::string& path, std::string& out)
{
    std::error_code error;
    const auto resolved = std::filesystem::canonical(ToGenericPath(path), error);
    if (error)
        return false;
    const std::string name = resolved.filename().string();
    const auto so = name.find(".so.");
    if (so == std::string::npos)
        return false;
    std::vector<std::string> numbers = SplitString(std::string_view(name).substr(so + 4), ".", true);
    if (numbers.empty() || numbers.size() > 4)
        return false;
    for (const auto& n : numbers) {
        if (n.empty() || n.find_first_not_of("0123456789") != std::string::npos)
            return false;
    }
    while (numbers.size() < 4)
        numbers.emplace_back("0");
    out = numbers[0] + "." + numbers[1] + "." + numbers[2] + "." + numbers[3];
    return true;
}

} // namespace Velbrin
