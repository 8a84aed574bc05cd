#pragma once
// The log's output file: an unbuffered stream buffer over a file descriptor that
// writes each piece in one locked call, so that lines from different threads,
// and text that the process writes to the redirected standard output, never
// mix inside a piece.
#include <memory>
#include <mutex>
#include <streambuf>
#include <string>
#include <string_view>

namespace Velbrin {

class LogFileBuffer : public std::streambuf {
public:
    // Creates or truncates the file; null when it cannot be opened.
    static std::unique_ptr<LogFileBuffer> Create(const std::string& path);
    ~LogFileBuffer() override;

    LogFileBuffer(const LogFileBuffer&) = delete;
    LogFileBuffer& operator=(const LogFileBuffer&) = delete;

    // Writes the whole text at once (nothing is kept in memory); nothing once closed.
    void WriteText(std::string_view text);
    // Closes the file. Writes that come later, from threads that took this buffer
    // from standard output before it was handed back, are dropped.
    void Close();

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* text, std::streamsize count) override;

private:
    explicit LogFileBuffer(int fd);

    int mFd;
    std::mutex mMutex;
};

} // namespace Velbrin
