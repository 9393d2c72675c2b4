// Test helper for the kill tests: a child process (fork) that runs a piece
// of work and is killed with SIGKILL at a chosen moment, found by watching
// directories with inotify (the n-th change in them), never by sleeping;
// and a tmpfs mounted for a test (root only), for moves across file
// systems.
#pragma once

#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/ScratchMount.h"

// Runs body in a child process that ends with _exit(0) (1 when the body
// returned 0); the child's pid.
inline pid_t StartChild(const std::function<int()>& body)
{
    const pid_t pid = fork();
    if (pid == 0)
        _exit(body() ? 0 : 1);
    return pid;
}

// Kills (SIGKILL) and reaps the child; its wait status.
inline int KillChild(pid_t pid)
{
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

// Watches directories for created, written, renamed and deleted entries.
class ChangeWatch {
public:
    explicit ChangeWatch(const std::vector<std::string>& directories)
    {
        m_Fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        for (const std::string& dir : directories)
            inotify_add_watch(m_Fd, dir.c_str(),
                              IN_CREATE | IN_MODIFY | IN_MOVED_TO | IN_MOVED_FROM | IN_DELETE | IN_CLOSE_WRITE);
    }
    ~ChangeWatch()
    {
        if (m_Fd >= 0)
            close(m_Fd);
    }
    ChangeWatch(const ChangeWatch&) = delete;
    ChangeWatch& operator=(const ChangeWatch&) = delete;

    uint32_t Seen() const { return m_Seen; }

    // Waits until count changes were seen since the watch began, or the
    // child ended, or the time is up; true when the count was reached.
    bool WaitChanges(uint32_t count, pid_t child, int seconds = 10)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        char buffer[16384] __attribute__((aligned(__alignof__(struct inotify_event))));
        while (m_Seen < count) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            struct pollfd fd = {m_Fd, POLLIN, 0};
            if (poll(&fd, 1, 20) > 0) {
                const ssize_t n = read(m_Fd, buffer, sizeof(buffer));
                for (ssize_t at = 0; n > 0 && at < n;) {
                    const auto* event = reinterpret_cast<const struct inotify_event*>(buffer + at);
                    ++m_Seen;
                    at += static_cast<ssize_t>(sizeof(struct inotify_event) + event->len);
                }
            } else if (child > 0 && Ended(child)) {
                return m_Seen >= count;
            }
        }
        return true;
    }

private:
    // The child has ended (it stays to be reaped).
    static bool Ended(pid_t child)
    {
        siginfo_t info{};
        return waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
               info.si_pid == child;
    }

    int m_Fd = -1;
    uint32_t m_Seen = 0;
};

// A tmpfs mounted on a fresh directory for the test's life; empty Path()
// when the process may not mount (the test then skips).
class TmpfsMount {
public:
    TmpfsMount()
    {
        char pattern[] = "/tmp/hbk_tmpfs_XXXXXX";
        const char* made = mkdtemp(pattern);
        if (!made)
            return;
        if (geteuid() == 0)
            m_Mount = std::make_unique<ScratchMount>(made, "tmpfs", "size=128m", MS_NOSUID | MS_NODEV);
        if (m_Mount && m_Mount->Mounted()) {
            m_Path = made;
        } else {
            m_Mount.reset();
            rmdir(made);
        }
    }
    ~TmpfsMount()
    {
        if (!m_Path.empty()) {
            m_Mount->Unmount();
            rmdir(m_Path.c_str());
        }
    }
    TmpfsMount(const TmpfsMount&) = delete;
    TmpfsMount& operator=(const TmpfsMount&) = delete;

    const std::string& Path() const { return m_Path; }

private:
    std::unique_ptr<ScratchMount> m_Mount;
    std::string m_Path;
};
