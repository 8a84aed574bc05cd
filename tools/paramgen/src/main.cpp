// paramgen: builds the Quarvel's parameter description XML, its NRPN table header
// and CSV from the parameter list, or checks a committed description against it.
//
//   paramgen [--xml FILE] [--header FILE] [--csv FILE]   write the files
//   paramgen --check FILE                                 exit 1 when FILE differs

#include "tools/paramgen/src/Description.h"
#include "tools/paramgen/src/DescriptionXml.h"
#include "tools/paramgen/src/NrpnTables.h"
#include "tools/paramgen/src/SourceList.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>

namespace
{

namespace fs = std::filesystem;

// Written beside the target under a temporary name, then renamed over it, so a
// failed run never leaves a half-written file behind.
bool WriteFile(const fs::path& path, const std::string& text)
{
    std::error_code error;
    if (path.has_parent_path())
        fs::create_directories(path.parent_path(), error);
    const fs::path temporary = path.string() + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out.flush())
        {
            std::cerr << "paramgen: cannot write " << temporary << "\n";
            fs::remove(temporary, error);
            return false;
        }
    }
    fs::rename(temporary, path, error);
    if (error)
    {
        std::cerr << "paramgen: cannot replace " << path << ": " << error.message() << "\n";
        fs::remove(temporary, error);
        return false;
    }
    return true;
}

int Check(const fs::path& path, const std::string& expected)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
    {
        std::cerr << "paramgen: cannot read " << path << "\n";
        return 1;
    }
    const std::string actual((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (actual == expected)
        return 0;
    // The root line carries a digest of the whole file, so show a few differing
    // lines: the one after it is usually the change itself.
    std::istringstream a(actual);
    std::istringstream b(expected);
    std::string lineA;
    std::string lineB;
    int shown = 0;
    for (int line = 1; shown < 3; ++line)
    {
        const bool moreA = static_cast<bool>(std::getline(a, lineA));
        const bool moreB = static_cast<bool>(std::getline(b, lineB));
        if (!moreA && !moreB)
            break;
        if (moreA != moreB || lineA != lineB)
        {
            std::cerr << path.string() << ":" << line << ": differs from the parameter list\n"
                      << "  committed: " << (moreA ? lineA : "<end of file>") << "\n"
                      << "  generated: " << (moreB ? lineB : "<end of file>") << "\n";
            ++shown;
        }
    }
    std::cerr << "Rebuild the target update_parameter_description and commit the file.\n";
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    std::map<std::string, std::string> options;
    for (int i = 1; i + 1 < argc; i += 2)
        options[argv[i]] = argv[i + 1];
    if (argc < 3 || argc % 2 == 0)
    {
        std::cerr << "usage: paramgen [--xml FILE] [--header FILE] [--csv FILE] | --check FILE\n";
        return 2;
    }
    for (const auto& [option, value] : options)
    {
        if (option != "--xml" && option != "--header" && option != "--csv" && option != "--check")
        {
            std::cerr << "paramgen: unknown option " << option << "\n";
            return 2;
        }
    }

    using namespace Velbrin::ParamGen;
    Description description;
    try
    {
        description = BuildDescription(ReadQuarvelSourceList(), ReadQuarvelProcessorNames());
    }
    catch (const DescriptionError& error)
    {
        std::cerr << "paramgen: " << error.what() << "\n";
        return 1;
    }

    const std::string xml = WriteDescriptionXml(description);
    if (const auto check = options.find("--check"); check != options.end())
        return Check(check->second, xml);

    bool written = true;
    if (const auto path = options.find("--xml"); path != options.end())
        written = WriteFile(path->second, xml) && written;
    if (const auto path = options.find("--header"); path != options.end())
        written = WriteFile(path->second, WriteNrpnHeader(description)) && written;
    if (const auto path = options.find("--csv"); path != options.end())
        written = WriteFile(path->second, WriteNrpnCsv(description)) && written;
    return written ? 0 : 1;
}
