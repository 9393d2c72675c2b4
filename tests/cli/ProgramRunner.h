// Runs the harbrook program as a user would: an argument vector (no shell),
// a private environment (configuration, state and home directories of the
// test), standard input from a pipe holding a text or from /dev/null, standard output and error
// captured together. Optionally sends SIGINT once the output holds a
// marker. Test helper of tests/cli.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "support/SpawnProgram.h"

struct ProgramResult {
    int ExitCode = -1;
    std::string Output;
};

struct ProgramRun {
    std::vector<std::string> Args;              // without the program
    std::map<std::string, std::string> Env;     // added to (or replacing in) the environment
    std::string InterruptAfter;                 // send SIGINT once the output holds this
    std::function<void()> BeforeInterrupt;      // runs then, before the signal
    int TimeoutSeconds = 60;
    std::string WorkDir;                        // the working directory (the test's own when empty)
    std::string Input;                          // standard input through a pipe (/dev/null when empty)
};

inline ProgramResult RunProgram(const std::string& program, const ProgramRun& run)
{
    ProgramResult result;
    int outFd = -1;
    int in[2] = {-1, -1};
    if (!run.Input.empty()) {
        // A short text fits the pipe: written and closed before the start.
        if (pipe2(in, O_CLOEXEC) != 0)
            return result;
        const ssize_t written = write(in[1], run.Input.data(), run.Input.size());
        close(in[1]);
        if (written != static_cast<ssize_t>(run.Input.size())) {
            close(in[0]);
            return result;
        }
    }
    const pid_t pid = SpawnCapturing(program, run.Args, run.Env, {}, &outFd, run.WorkDir, false, in[0]);
    if (in[0] >= 0)
        close(in[0]);
    if (pid < 0)
        return result;
    bool interrupted = false;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(run.TimeoutSeconds);
    char buffer[4096];
    for (;;) {
        struct pollfd fd = {outFd, POLLIN, 0};
        int ready = poll(&fd, 1, 100);
        if (ready > 0) {
            ssize_t n = read(outFd, buffer, sizeof(buffer));
            if (n <= 0)
                break;
            result.Output.append(buffer, static_cast<size_t>(n));
        }
        if (!interrupted && !run.InterruptAfter.empty() &&
            result.Output.find(run.InterruptAfter) != std::string::npos) {
            if (run.BeforeInterrupt)
                run.BeforeInterrupt();
            kill(pid, SIGINT);
            interrupted = true;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            break;
        }
    }
    close(outFd);
    int status = 0;
    waitpid(pid, &status, 0);
    result.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}
