#include "platform/TRV_ConsoleTextFilter.h"

#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>

namespace {

// Line ends and tabs pass, and backspaces: the progress line is redrawn
// with them, and they only move the cursor back along its line.
bool IsControl(unsigned char c)
{
    return (c < 0x20 && c != '\n' && c != '\t' && c != '\b') || c == 0x7f;
}

// The stream's write: the whole text reaches the descriptor, or the stream
// is told of the error.
ssize_t WriteFiltered(void* cookie, const char* buffer, size_t size)
{
    const int fd = static_cast<int>(reinterpret_cast<intptr_t>(cookie));
    const std::string text = TRV_ConsoleTextFilter::Filter(buffer, size);
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return done ? static_cast<ssize_t>(size) : -1;
        done += static_cast<size_t>(n);
    }
    return static_cast<ssize_t>(size);
}

FILE* OpenFiltered(int fd, int buffering)
{
    cookie_io_functions_t functions{};
    functions.write = WriteFiltered;
    FILE* stream = fopencookie(reinterpret_cast<void*>(static_cast<intptr_t>(fd)), "w", functions);
    if (stream)
        setvbuf(stream, nullptr, buffering, BUFSIZ);
    return stream;
}

}  // namespace

std::string TRV_ConsoleTextFilter::Filter(const char* text, size_t size)
{
    std::string out(text, size);
    for (char& c : out) {
        if (IsControl(static_cast<unsigned char>(c)))
            c = '?';
    }
    return out;
}

void TRV_ConsoleTextFilter::Install()
{
    if (isatty(STDOUT_FILENO)) {
        fflush(stdout);
        if (FILE* filtered = OpenFiltered(STDOUT_FILENO, _IOLBF))
            stdout = filtered;
    }
    if (isatty(STDERR_FILENO)) {
        fflush(stderr);
        if (FILE* filtered = OpenFiltered(STDERR_FILENO, _IONBF))
            stderr = filtered;
    }
}
