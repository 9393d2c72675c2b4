// Test helper: starts a program as a user would, from an argument vector (no
// shell), with this process's environment less some variables and plus
// others, standard input from /dev/null (or a descriptor of the caller's)
// and standard output and error
// together on a pipe whose read end the caller gets (and closes).
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

extern char** environ;

// The child's id, or -1 when it could not be started (*outFd is then -1).
inline pid_t SpawnCapturing(const std::string& program, const std::vector<std::string>& args,
                            const std::map<std::string, std::string>& setEnv,
                            const std::vector<std::string>& removeEnv, int* outFd,
                            const std::string& workDir = std::string(), bool ownProcessGroup = false,
                            int inFd = -1)
{
    *outFd = -1;
    int out[2];
    if (pipe(out) != 0)
        return -1;
    std::vector<std::string> argvText{program};
    argvText.insert(argvText.end(), args.begin(), args.end());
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
    for (const std::string& name : removeEnv)
        env.erase(name);
    for (const auto& [key, value] : setEnv)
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
    if (inFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, inFd, 0);
    else
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, out[1], 2);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, out[1]);
    if (!workDir.empty())
        posix_spawn_file_actions_addchdir_np(&actions, workDir.c_str());
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    if (ownProcessGroup) {
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
        posix_spawnattr_setpgroup(&attributes, 0);
    }
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), envp.data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return -1;
    }
    *outFd = out[0];
    return pid;
}
