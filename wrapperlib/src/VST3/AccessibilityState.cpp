#include "wrapperlib/src/VST3/AccessibilityState.h"

#include "basictools/FileHelpers.h"
#include "basictools/platform/KnownFolders.h"

#include <atomic>
#include <filesystem>
#include <fstream>

namespace Velbrin::WrapperLib {

namespace {

std::atomic<bool> gAccessibilityEnabled{false};

} // namespace

bool IsAccessibilityEnabled()
{
    return gAccessibilityEnabled.load();
}

void SetAccessibilityEnabled(bool on)
{
    gAccessibilityEnabled = on;
}

std::string AccessibilityStateFilePath()
{
    std::string config;
    if (!GetKnownFolderPath(KnownFolder::UserConfig, config))
        return {};
    return config + "/" + kMakerFolderName + "/AccessibilityState.txt";
}

void WriteAccessibilityState(const std::string& path, bool on)
{
    if (!path.empty())
        WriteFileAtomically(path, on ? "1" : "0");
    SetAccessibilityEnabled(on);
}

std::optional<bool> ReadAccessibilityState(const std::string& path)
{
    std::error_code error;
    if (path.empty() || !std::filesystem::is_regular_file(path, error))
        return std::nullopt;
    std::ifstream file(path);
    if (!file.is_open())
        return std::nullopt;
    std::string line;
    std::getline(file, line);
    // A file written with Windows line ends reads the same.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line == "1";
}

std::optional<bool> RestoreAccessibilityState(const std::string& path, std::optional<double> parameterValue)
{
    if (const auto stored = ReadAccessibilityState(path)) {
        SetAccessibilityEnabled(*stored);
        return stored;
    }
    WriteAccessibilityState(path, parameterValue.has_value() && *parameterValue > 0.5);
    return std::nullopt;
}

} // namespace Velbrin::WrapperLib
