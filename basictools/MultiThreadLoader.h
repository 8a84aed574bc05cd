#pragma once
// Base of the content loaders that read one file once per process, however many
// instances and threads ask for it at the same time.
#include <string>

namespace Velbrin {

class MultiThreadLoader {
public:
    // Loader statuses: 0 not read yet; ReadContent returns 1 when it read the content and
    // 2 when it failed.
    static constexpr int kNotRead = 0;
    static constexpr int kRead = 1;
    static constexpr int kFailed = 2;

    virtual ~MultiThreadLoader() = default;

    // Reads the file's content through ReadContent unless a loader already did so in this
    // process, and returns the stored status. Loaders asking for the same file while it
    // is read wait for that read. An exception of ReadContent is logged and gives 2. A
    // status of 0 is not kept: the next Load reads again.
    int Load(const std::string& fileName, const std::string& argument);

    // Forgets every file read so far: the next Load of a file reads it again. For the
    // owner of the process-wide objects, once it has released them (no load may be
    // running).
    static void ForgetReadFiles();

protected:
    // Reads the file named by mFileName; what it reads must live in process-wide objects.
    virtual int ReadContent(const std::string& argument) = 0;

    // The file being loaded, set just before ReadContent is called.
    std::string mFileName;
};

} // namespace Velbrin
