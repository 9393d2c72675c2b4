// Runs the harbrook program as a user would: an argument vector (no shell),
// a private environment (configuration, state and home directories of the
// test), standard input from a text or closed, standard output and error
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
#include <map>
#include <string>
#include <vector>

extern char** environ;

struct ProgramResult {
    int ExitCode = -1;
    std::string Output;
};

struct ProgramRun {
    std::vector<std::string> Args;              // without the program
    std::map<std::string, std::string> Env;     // added to (or replacing in) the environment
    std::string InterruptAfter;                 // send SIGINT once the output holds this
    int TimeoutSeconds = 60;
};

inline ProgramResult RunProgram(const std::string& program, const ProgramRun& run)
{
    ProgramResult result;
    int out[2];
    if (pipe(out) != 0)
        return result;
    std::vector<std::string> argvText{program};
    argvText.insert(argvText.end(), run.Args.begin(), run.Args.end());
    std::vector<char*> argv;
    for (std::string& word : argvText)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    std::map<std::string, std::string> env;
    for (char** item = environ; *item; ++item) {
        const char* eq = strchr(*item, '=');
        if (eq)
            env[std::string(*item, static_cast<size_t>(eq - *item))] = eq + 1;
    }
    for (const auto& [key, value] : run.Env)
        env[key] = value;
    std::vector<std::string> envText;
    for (const auto& [key, value] : env)
        envText.push_back(key + "=" + value);
    std::vector<char*> envp;
    for (std::string& item : envText)
        envp.push_back(item.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, out[1], 2);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, out[1]);
    pid_t pid = -1;
    int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return result;
    }
    bool interrupted = false;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(run.TimeoutSeconds);
    char buffer[4096];
    for (;;) {
        struct pollfd fd = {out[0], POLLIN, 0};
        int ready = poll(&fd, 1, 100);
        if (ready > 0) {
            ssize_t n = read(out[0], buffer, sizeof(buffer));
            if (n <= 0)
                break;
            result.Output.append(buffer, static_cast<size_t>(n));
        }
        if (!interrupted && !run.InterruptAfter.empty() &&
            result.Output.find(run.InterruptAfter) != std::string::npos) {
            kill(pid, SIGINT);
            interrupted = true;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            break;
        }
    }
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    result.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}
