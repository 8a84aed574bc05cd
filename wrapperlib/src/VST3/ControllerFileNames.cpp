#include "wrapperlib/src/VST3/ControllerFileNames.h"

#include "basictools/CLog.h"
#include "basictools/ModulePath.h"
#include "basictools/Resources.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace Velbrin::WrapperLib {

namespace fs = std::filesystem;

namespace {

// Subfolder levels a recursive search descends.
constexpr int kMaxSearchDepth = 6;

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

bool IsRegularFile(const fs::path& path)
{
    std::error_code error;
    return fs::is_regular_file(path, error);
}

// The entry of the folder whose name equals `lowerName` in lower case.
bool FindInFolder(const fs::path& folder, const std::string& name, const std::string& lowerName, fs::path& found)
{
    if (IsRegularFile(folder / name)) {
        found = folder / name;
        return true;
    }
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (Lower(it->path().filename().string()) == lowerName && IsRegularFile(it->path())) {
            found = it->path();
            return true;
        }
    }
    return false;
}

bool FindBelow(const fs::path& folder, const std::string& name, const std::string& lowerName, fs::path& found,
               int depth)
{
    if (FindInFolder(folder, name, lowerName, found))
        return true;
    if (depth >= kMaxSearchDepth)
        return false;
    std::vector<fs::path> subfolders;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::error_code typeError;
        if (it->is_directory(typeError) && !it->is_symlink(typeError))
            subfolders.push_back(it->path());
    }
    std::sort(subfolders.begin(), subfolders.end());
    for (const fs::path& subfolder : subfolders) {
        if (FindBelow(subfolder, name, lowerName, found, depth + 1))
            return true;
    }
    return false;
}

void LogFileNotFound(int line, const char* what, const std::string& searched, const char* member)
{
    CLog* log = CSingleton<CLog>::GetInstance();
    if (!log->IsEnabled("description", LogLevel::Error))
        return;
    log->Log("description", LogLevel::Error, "assert fail  => fileStatus\nat file : ", VELBRIN_SOURCE_FILE, " +",
             line, "\n[XML] File not found, unlock and exit.\n[LOG] ## ", what, " = ", searched, "\n[LOG] ## ",
             member, " = ");
}

} // namespace

bool FindFileAnyCase(const std::vector<std::string>& folders, const std::string& name, std::string& fullPath,
                     bool recursive)
{
    const std::string lowerName = Lower(name);
    for (const std::string& folder : folders) {
        if (folder.empty() || !IsAbsolutePath(folder))
            continue;
        const fs::path root(ToGenericPath(folder));
        std::error_code error;
        if (!fs::is_directory(root, error))
            continue;
        fs::path found;
        if (recursive ? FindBelow(root, name, lowerName, found, 0) : FindInFolder(root, name, lowerName, found)) {
            fullPath = found.lexically_normal().string();
            return true;
        }
    }
    return false;
}

bool FindResourceFileAnyCase(const std::string& name, std::string& fullPath, bool recursive)
{
    Resources* resources = CSingleton<Resources>::GetInstance();
    resources->InitSearchPaths();
    std::vector<std::string> folders;
    const std::string current = resources->PeekResourcesFolder();
    if (!current.empty())
        folders.push_back(current);
    for (const std::string& folder : resources->GetSearchPaths())
        folders.push_back(folder);
    return FindFileAnyCase(folders, name, fullPath, recursive);
}

std::string GetProductBaseName()
{
    std::string path = GetDllFullPath();
    std::transform(path.begin(), path.end(), path.begin(), [](unsigned char c) { return std::toupper(c); });
    return path;
}

ControllerFileNames ControllerFileNames::Compose(const std::string& baseName)
{
    ControllerFileNames names;
    const std::string stem = RemoveExtension(GetFileName(baseName));

    const std::string paramName = stem + ".xml";
    if (!FindResourceFileAnyCase(paramName, names.mParamXML, true))
        LogFileNotFound(__LINE__, "filename", paramName, "mParamXML");

    if (!FindResourceFileAnyCase(stem + "_actions.xml", names.mActionsXML, false))
        VELBRIN_LOG_NOTICE("description", "There's no parameter actions XML.");

    if (!names.mParamXML.empty()) {
        const std::string folder = GetParentFolder(names.mParamXML);
        for (const char* candidate : {"/controllers/controllers.prefmidi.xml", "/controllers/controllers-common.prefmidi.xml"}) {
            if (IsRegularFile(fs::path(folder + candidate))) {
                names.mControllerMapXML = folder + candidate;
                break;
            }
        }
    }

    const std::string guiName = stem + "_gui.xml";
    if (!FindResourceFileAnyCase(guiName, names.mGUIXML, true))
        LogFileNotFound(__LINE__, "filename_gui", guiName, "mGUIXML");
    return names;
}

} // namespace Velbrin::WrapperLib
