#include "process/TRV_DetachedProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "core/TRV_Errors.h"
#include "fs/TRV_ReadOnlyGate.h"

namespace {

void CloseQuietly(int fd)
{
    if (fd >= 0)
        close(fd);
}

// Writes all of the bytes, retrying on interruption; 0 on failure.
int WriteAll(int fd, const char* data, size_t length)
{
    while (length > 0) {
        const ssize_t written = write(fd, data, length);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return 0;
        }
        data += written;
        length -= static_cast<size_t>(written);
    }
    return 1;
}

int64_t NowMilliseconds()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

}  // namespace

int TRV_StartDetachedProcess(const std::vector<std::string>& argv, const std::string& inputLine, uint32_t* error)
{
    if (!argv.empty() && TRV_GateRefuses(TRV_GATE_RUN, argv[0].c_str(), error))
        return 0;
    if (error)
        *error = 0;
    if (argv.empty() || argv[0].empty()) {
        if (error)
            *error = TRV_ERR_INVALID_PARAM;
        return 0;
    }
    // Everything the children use is made before the fork: after it only
    // async-signal-safe calls run.
    std::vector<char*> words;
    words.reserve(argv.size() + 1);
    for (const std::string& word : argv)
        words.push_back(const_cast<char*>(word.c_str()));
    words.push_back(nullptr);
    int input[2] = {-1, -1};
    int status[2] = {-1, -1};
    if (pipe2(input, O_CLOEXEC) != 0 || pipe2(status, O_CLOEXEC) != 0) {
        const int saved = errno;
        CloseQuietly(input[0]);
        CloseQuietly(input[1]);
        if (error)
            *error = TRV_TranslateOsError(saved);
        return 0;
    }
    const pid_t first = fork();
    if (first < 0) {
        const int saved = errno;
        CloseQuietly(input[0]);
        CloseQuietly(input[1]);
        CloseQuietly(status[0]);
        CloseQuietly(status[1]);
        if (error)
            *error = TRV_TranslateOsError(saved);
        return 0;
    }
    if (first == 0) {
        // The middle process: a new session, then the program's process,
        // which init adopts when the middle one ends at once.
        setsid();
        const pid_t second = fork();
        if (second != 0)
            _exit(second < 0 ? 1 : 0);
        if (dup2(input[0], 0) < 0)
            _exit(127);
        if (strchr(words[0], '/'))
            execv(words[0], words.data());
        else
            execvp(words[0], words.data());
        const int saved = errno;
        ssize_t ignored = write(status[1], &saved, sizeof(saved));
        (void)ignored;
        _exit(127);
    }
    close(input[0]);
    close(status[1]);
    int middleStatus = 0;
    while (waitpid(first, &middleStatus, 0) < 0 && errno == EINTR) {
    }
    // The status pipe closes on a successful exec (close-on-exec) and
    // carries errno when the exec failed.
    int childError = 0;
    ssize_t got = 0;
    do {
        got = read(status[0], &childError, sizeof(childError));
    } while (got < 0 && errno == EINTR);
    close(status[0]);
    if (got == static_cast<ssize_t>(sizeof(childError)) ||
        !WIFEXITED(middleStatus) || WEXITSTATUS(middleStatus) != 0) {
        close(input[1]);
        if (error)
            *error = TRV_TranslateOsError(childError ? childError : ECHILD);
        return 0;
    }
    // A short line fits the pipe's buffer: the write never waits for the
    // program to read.
    const std::string line = inputLine + "\n";
    WriteAll(input[1], line.data(), line.size());
    close(input[1]);
    return 1;
}

int TRV_IsStdinPipe()
{
    struct stat info {};
    return fstat(0, &info) == 0 && S_ISFIFO(info.st_mode) ? 1 : 0;
}

int TRV_ReadStdinLine(char* buffer, uint32_t capacity, uint32_t timeout)
{
    if (!buffer || capacity == 0)
        return 0;
    *buffer = '\0';
    if (!TRV_IsStdinPipe())
        return 0;
    uint32_t length = 0;
    const int64_t end = NowMilliseconds() + timeout;
    for (;;) {
        const int64_t left = end - NowMilliseconds();
        if (left <= 0)
            break;
        pollfd waited {0, POLLIN, 0};
        const int ready = poll(&waited, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            break;
        char c = 0;
        const ssize_t got = read(0, &c, 1);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0 || c == '\n')
            break;
        if (length + 1 < capacity)
            buffer[length++] = c;
    }
    if (length > 0 && buffer[length - 1] == '\r')
        --length;
    buffer[length] = '\0';
    return length > 0 ? 1 : 0;
}
