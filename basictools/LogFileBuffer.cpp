#include "basictools/LogFileBuffer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace Velbrin {

std::unique_ptr<LogFileBuffer> LogFileBuffer::Create(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return nullptr;
    return std::unique_ptr<LogFileBuffer>(new LogFileBuffer(fd));
}

LogFileBuffer::LogFileBuffer(int fd)
    : mFd(fd)
{
}

LogFileBuffer::~LogFileBuffer()
{
    Close();
}

void LogFileBuffer::Close()
{
    std::lock_guard lock(mMutex);
    if (mFd >= 0)
        ::close(mFd);
    mFd = -1;
}

void LogFileBuffer::WriteText(std::string_view text)
{
    std::lock_guard lock(mMutex);
    while (mFd >= 0 && !text.empty()) {
        const ssize_t written = ::write(mFd, text.data(), text.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return; // a full disk loses log lines, never the process
        }
        text.remove_prefix(static_cast<std::size_t>(written));
    }
}

LogFileBuffer::int_type LogFileBuffer::overflow(int_type c)
{
    if (traits_type::eq_int_type(c, traits_type::eof()))
        return traits_type::not_eof(c);
    const char character = traits_type::to_char_type(c);
    WriteText(std::string_view(&character, 1));
    return c;
}

std::streamsize LogFileBuffer::xsputn(const char* text, std::streamsize count)
{
    if (count > 0)
        WriteText(std::string_view(text, static_cast<std::size_t>(count)));
    return count;
}

} // namespace Velbrin
