#pragma once
// Helpers for the foundation tests: a temporary folder removed afterwards, an
// environment variable set for one scope, and small file helpers.
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace Velbrin::Testing {

class TempFolder {
public:
    TempFolder()
    {
        std::random_device device;
        const auto base = std::filesystem::temp_directory_path();
        do {
            mPath = base / ("qvcore-" + std::to_string(device()));
        } while (std::filesystem::exists(mPath));
        std::filesystem::create_directories(mPath);
        mPath = std::filesystem::canonical(mPath);
    }
    ~TempFolder()
    {
        std::error_code error;
        std::filesystem::remove_all(mPath, error);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return mPath; }
    std::string Str() const { return mPath.string(); }
    std::string operator/(const std::string& name) const { return (mPath / name).string(); }

private:
    std::filesystem::path mPath;
};

class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::optional<std::string>& value)
        : mName(name)
    {
        if (const char* old = std::getenv(name))
            mOld = old;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv()
    {
        if (mOld)
            setenv(mName.c_str(), mOld->c_str(), 1);
        else
            unsetenv(mName.c_str());
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string mName;
    std::optional<std::string> mOld;
};

inline void WriteFile(const std::filesystem::path& path, const std::string& text)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
}

inline std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

inline std::vector<std::string> ReadLines(const std::filesystem::path& path)
{
    std::ifstream file(path);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(file, line))
        lines.push_back(line);
    return lines;
}

// Switches LC_NUMERIC to a German locale (decimal comma) for one scope, compiling it
// once per process into a temporary folder. IsActive is false when that failed.
class ScopedCommaLocale {
public:
    ScopedCommaLocale()
    {
        static TempFolder folder;
        static const bool compiled = std::system(("localedef -i de_DE -f UTF-8 '" + (folder / "de_DE.UTF-8") +
                                                  "' > /dev/null 2>&1")
                                                     .c_str()) == 0;
        const char* previous = std::setlocale(LC_NUMERIC, nullptr);
        mPrevious = previous ? previous : "C";
        if (!compiled)
            return;
        setenv("LOCPATH", folder.Str().c_str(), 1);
        mActive = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    }
    ~ScopedCommaLocale()
    {
        std::setlocale(LC_NUMERIC, mPrevious.c_str());
        unsetenv("LOCPATH");
    }
    ScopedCommaLocale(const ScopedCommaLocale&) = delete;
    ScopedCommaLocale& operator=(const ScopedCommaLocale&) = delete;

    bool IsActive() const { return mActive; }

private:
    std::string mPrevious;
    bool mActive = false;
};

} // namespace Velbrin::Testing
