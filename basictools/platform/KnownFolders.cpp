#include "basictools/platform/KnownFolders.h"

#include "basictools/StringHelpers.h"

#include <fcntl.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

extern char** environ;

namespace Velbrin {

namespace {

std::string Env(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

std::string WithoutTrailingSlashes(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

std::string HomeFolder()
{
    std::string home = Env("HOME");
    if (!home.empty() && home.front() == '/')
        return WithoutTrailingSlashes(home);
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir)
        return WithoutTrailingSlashes(found->pw_dir);
    return {};
}

// An XDG variable holds an absolute path; anything else counts as unset.
std::string XdgFolder(const char* variable, const char* homeRelativeDefault)
{
    const std::string value = Env(variable);
    if (!value.empty() && value.front() == '/')
        return WithoutTrailingSlashes(value);
    const std::string home = HomeFolder();
    return home.empty() ? std::string() : home + "/" + homeRelativeDefault;
}

// Runs "xdg-user-dir NAME" (no shell) and returns its first output line.
std::string RunXdgUserDir(const char* name)
{
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    char program[] = "xdg-user-dir";
    std::string argument = name;
    char* argv[] = {program, argument.data(), nullptr};
    pid_t child = -1;
    const int spawned = posix_spawnp(&child, program, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    std::string output;
    if (spawned == 0) {
        char chunk[512];
        ssize_t count;
        while ((count = read(pipeEnds[0], chunk, sizeof(chunk))) != 0) {
            if (count < 0) {
                if (errno == EINTR)
                    continue;
                break;
            }
            output.append(chunk, static_cast<std::size_t>(count));
        }
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }
    close(pipeEnds[0]);
    const auto end = output.find('\n');
    if (end != std::string::npos)
        output.resize(end);
    return output;
}

std::string UserDirectory(const char* xdgName, const char* fallbackName)
{
    const std::string fromTool = RunXdgUserDir(xdgName);
    if (!fromTool.empty() && fromTool.front() == '/')
        return WithoutTrailingSlashes(fromTool);
    const std::string home = HomeFolder();
    return home.empty() ? std::string() : home + "/" + fallbackName;
}

bool Exists(const std::string& path)
{
    std::error_code error;
    return std::filesystem::exists(path, error);
}

} // namespace

bool GetKnownFolderPath(KnownFolder folder, std::string& out)
{
    std::string path;
    switch (folder) {
    case KnownFolder::Desktop: path = UserDirectory("DESKTOP", "Desktop"); break;
    case KnownFolder::Documents: path = UserDirectory("DOCUMENTS", "Documents"); break;
    case KnownFolder::Home: path = HomeFolder(); break;
    case KnownFolder::UserData: path = XdgFolder("XDG_DATA_HOME", ".local/share"); break;
    case KnownFolder::UserConfig: path = XdgFolder("XDG_CONFIG_HOME", ".config"); break;
    case KnownFolder::UserCache: path = XdgFolder("XDG_CACHE_HOME", ".cache"); break;
    }
    if (path.empty())
        return false;
    out = path;
    return true;
}

bool GetKnownFolderPathW(KnownFolder folder, std::wstring& out)
{
    std::string path;
    if (!GetKnownFolderPath(folder, path))
        return false;
    try {
        out = Utf8ToWide(path);
    } catch (const std::range_error&) {
        return false;
    }
    return true;
}

std::string GetMakerDataFolder()
{
    const std::string fromEnvironment = Env("VELBRIN_DATA_DIR");
    if (!fromEnvironment.empty() && fromEnvironment.front() == '/')
        return WithoutTrailingSlashes(fromEnvironment);

    const std::string dataHome = XdgFolder("XDG_DATA_HOME", ".local/share");
    const std::string userCandidate = dataHome.empty() ? std::string() : dataHome + "/" + kMakerFolderName;
    if (!userCandidate.empty() && Exists(userCandidate))
        return userCandidate;

    std::string dataDirs = Env("XDG_DATA_DIRS");
    if (dataDirs.empty())
        dataDirs = "/usr/local/share/:/usr/share/";
    for (const auto& entry : SplitString(dataDirs, ":")) {
        if (entry.front() != '/')
            continue;
        const std::string candidate = WithoutTrailingSlashes(entry) + "/" + kMakerFolderName;
        if (Exists(candidate))
            return candidate;
    }
    return userCandidate;
}

std::string GetUserDataFolder(const std::string& product)
{
    const std::string root = XdgFolder("XDG_DATA_HOME", ".local/share");
    return root.empty() ? std::string() : root + "/" + kMakerFolderName + "/" + product;
}

std::string GetUserConfigFolder(const std::string& product)
{
    const std::string root = XdgFolder("XDG_CONFIG_HOME", ".config");
    return root.empty() ? std::string() : root + "/" + kMakerFolderName + "/" + product;
}

} // namespace Velbrin
