/*
 * Starts a child program in its own process group, optionally captures its output through a pipe,
 * and waits for it or kills it. Execute spawns the child and sets m_Running, which stays set until
 * Reap has collected the exit status; Wait, IsRunning, Terminate and ReadOutput all get to that
 * point through Reap. Until then the process id cannot be reused, which is what makes signalling
 * it by number valid. One object runs one child at a time and can be used again after the child
 * was reaped.
 */
#include "platform/TRV_VirtualProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <memory>
#include <new>

#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"
#include "process/TRV_CommandLine.h"
#include "threads/TRV_Event.h"
#include "fs/TRV_ReadOnlyGate.h"

extern char** environ;

namespace {

void SetError(uint32_t* error, uint32_t value)
{
    if (error)
        *error = value;
}

// A descriptor that becomes readable when the process exits, so that Wait can poll with a
// time-out. -1 where the kernel or the headers lack the call; Wait then looks in steps.
int OpenPidFd(pid_t pid)
{
#ifdef SYS_pidfd_open
    long fd = syscall(SYS_pidfd_open, pid, 0);
    if (fd >= 0) {
        fcntl(static_cast<int>(fd), F_SETFD, FD_CLOEXEC);
        return static_cast<int>(fd);
    }
#else
    (void)pid;
#endif
    return -1;
}

using Clock = std::chrono::steady_clock;

// Milliseconds left until the deadline (0 when it passed); TRV_INFINITE
// without a deadline.
uint32_t Remaining(bool limited, Clock::time_point deadline)
{
    if (!limited)
        return TRV_INFINITE;
    // Rounded down to whole milliseconds: with 0.9 ms left the result is 0, which callers take as
    // time run out.
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left <= 0 ? 0 : static_cast<uint32_t>(left);
}

bool IsSignalled(TRV_Event* event)
{
    return event && event->Wait(0) == TRV_WAIT_OBJECT;
}

// Spawn settings released on every path.
struct SpawnSetup {
    // The flags record which of the two was initialised, as only those may be destroyed.
    posix_spawn_file_actions_t Actions;
    posix_spawnattr_t Attributes;
    bool HaveActions = false;
    bool HaveAttributes = false;
    ~SpawnSetup()
    {
        if (HaveActions)
            posix_spawn_file_actions_destroy(&Actions);
        if (HaveAttributes)
            posix_spawnattr_destroy(&Attributes);
    }
};

}  // namespace

TRV_VirtualProcess::TRV_VirtualProcess()
{
    SetObjectValid(1);
}

TRV_VirtualProcess::~TRV_VirtualProcess()
{
    // A child does not outlive its object: it is killed and reaped here, so no zombie remains.
    if (m_Running)
        Terminate();
    CloseDescriptors();
}

void TRV_VirtualProcess::CloseDescriptors()
{
    if (m_OutputFd >= 0) {
        close(m_OutputFd);
        m_OutputFd = -1;
    }
    if (m_PidFd >= 0) {
        close(m_PidFd);
        m_PidFd = -1;
    }
}

int TRV_VirtualProcess::Execute(const char* commandLine, const char* workDir, uint32_t flags, uint32_t* error)
{
    std::vector<std::string> words;
    char reason[TRV_MAX_NAME];
    if (!TRV_SplitCommandLine(commandLine, &words, reason, sizeof(reason))) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_VirtualProcess::Execute: Invalid command line (%s) - %s", reason,
                   commandLine);
        SetError(error, TRV_ERR_INVALID_PARAM);
        return 0;
    }
    return Execute(words, workDir, flags, error);
}

int TRV_VirtualProcess::Execute(const std::vector<std::string>& argv, const char* workDir, uint32_t flags,
                                uint32_t* error)
{
    // The refusals down to the m_Running check come before any member changes, so the exit code of
    // an earlier run stays readable after them.
    if (!argv.empty() && TRV_GateRefuses(TRV_GATE_RUN, argv[0].c_str(), error))
        return 0;
    if (argv.empty() || argv[0].empty()) {
        SetError(error, TRV_ERR_INVALID_PARAM);
        return 0;
    }
    // A child that has exited but was not reaped yet still counts as running; Wait or IsRunning
    // clears that.
    if (m_Running) {
        SetError(error, TRV_ERR_INVALID);
        return 0;
    }
    // From here the earlier run is forgotten, its unread output and exit code included, even if
    // the spawn below fails.
    CloseDescriptors();
    m_Pid = 0;
    m_ExitCode = 0;

    // The pointers lead into argv's own strings, which live until the spawn returns. The list must
    // end with a null pointer.
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);

    const bool readOutput = (flags & (TRV_PROCESS_FLAG_READ_OUTPUT | TRV_PROCESS_FLAG_READ_ALL_OUTPUT)) != 0;
    int pipeFds[2] = {-1, -1};
    if (readOutput && pipe2(pipeFds, O_CLOEXEC) != 0) {
        SetError(error, TRV_TranslateOsError(errno));
        return 0;
    }

    SpawnSetup setup;
    // The posix_spawn functions return their error number instead of setting errno, so rc carries
    // the first failure past all later steps to the one exit below.
    int rc = posix_spawn_file_actions_init(&setup.Actions);
    setup.HaveActions = rc == 0;
    if (rc == 0) {
        rc = posix_spawnattr_init(&setup.Attributes);
        setup.HaveAttributes = rc == 0;
    }
    // File actions run in the child in the order they are added. Standard input reads as empty, so
    // the program cannot wait for a terminal.
    if (rc == 0)
        rc = posix_spawn_file_actions_addopen(&setup.Actions, 0, "/dev/null", O_RDONLY, 0);
    if (rc == 0 && readOutput) {
        // The copy made by dup2 loses close-on-exec, so descriptor 1 survives into the program
        // while the pipe's own descriptors do not. Without either output flag, 1 and 2 are
        // inherited from this process.
        rc = posix_spawn_file_actions_adddup2(&setup.Actions, pipeFds[1], 1);
        if (rc == 0) {
            if (flags & TRV_PROCESS_FLAG_READ_ALL_OUTPUT)
                rc = posix_spawn_file_actions_adddup2(&setup.Actions, pipeFds[1], 2);
            else
                rc = posix_spawn_file_actions_addopen(&setup.Actions, 2, "/dev/null", O_WRONLY, 0);
        }
    }
    // Nothing of ours beyond the standard descriptors reaches the program,
    // whether or not it was opened close-on-exec.
    if (rc == 0)
        rc = posix_spawn_file_actions_addclosefrom_np(&setup.Actions, 3);
    // The change of directory happens before the program is started, so a relative path such as
    // "./tool" is looked up from workDir.
    if (rc == 0 && workDir && *workDir)
        rc = posix_spawn_file_actions_addchdir_np(&setup.Actions, workDir);
    sigset_t signals;
    if (rc == 0) {
        // An empty mask: signals blocked in the calling thread would otherwise stay blocked in the
        // program.
        sigemptyset(&signals);
        rc = posix_spawnattr_setsigmask(&setup.Attributes, &signals);
    }
    if (rc == 0) {
        // Signals the parent ignores (SIGPIPE in servers) are default again.
        sigfillset(&signals);
        // The actions of SIGKILL and SIGSTOP cannot be set, so they are left out.
        sigdelset(&signals, SIGKILL);
        sigdelset(&signals, SIGSTOP);
        rc = posix_spawnattr_setsigdefault(&setup.Attributes, &signals);
    }
    // Group 0 means a new group whose id is the child's own pid; KillGroup relies on this to reach
    // the child's descendants too.
    if (rc == 0)
        rc = posix_spawnattr_setpgroup(&setup.Attributes, 0);
    if (rc == 0) {
        rc = posix_spawnattr_setflags(&setup.Attributes,
                                      POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    }
    pid_t pid = 0;
    if (rc == 0)
        rc = posix_spawnp(&pid, args[0], &setup.Actions, &setup.Attributes, args.data(), environ);
    // Our copy of the write end has to go, or ReadOutput would never see the end of the output.
    if (pipeFds[1] >= 0)
        close(pipeFds[1]);
    if (rc != 0) {
        if (pipeFds[0] >= 0)
            close(pipeFds[0]);
        SetError(error, TRV_TranslateOsError(rc));
        return 0;
    }
    m_Pid = pid;
    m_Running = true;
    // Stays -1 when no output was asked for, which is how ReadOutput knows to refuse.
    m_OutputFd = pipeFds[0];
    m_PidFd = OpenPidFd(pid);
    SetError(error, TRV_ERR_NONE);
    return 1;
}

void TRV_VirtualProcess::KillGroup()
{
    // The child is not reaped yet, so its id still names it and its group.
    if (m_Running && m_Pid > 0) {
        // A negative id addresses the whole group, for example -1234 for child 1234. The second
        // call reaches the child itself should the group signal fail.
        kill(-m_Pid, SIGKILL);
        kill(m_Pid, SIGKILL);
    }
}

// Collects the exit status once and is the one place that clears m_Running. 1 means that the child
// is gone, 0 that it still runs, which only the non-blocking form can answer.
int TRV_VirtualProcess::Reap(bool block)
{
    if (!m_Running)
        return 1;
    int status = 0;
    pid_t done;
    do {
        done = waitpid(m_Pid, &status, block ? 0 : WNOHANG);
    } while (done < 0 && errno == EINTR);
    if (done == 0)
        return 0;
    if (done < 0) {
        // Reaped elsewhere (a SIGCHLD handler): nothing is left to wait for.
        m_ExitCode = -1;
    } else if (WIFEXITED(status)) {
        m_ExitCode = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        // The shell's convention: a child ended by SIGKILL (9) gives 137.
        m_ExitCode = 128 + WTERMSIG(status);
    }
    m_Running = false;
    if (m_PidFd >= 0) {
        close(m_PidFd);
        m_PidFd = -1;
    }
    return 1;
}

uint32_t TRV_VirtualProcess::Wait(uint32_t milliseconds)
{
    if (!m_Running)
        return TRV_WAIT_OBJECT;
    if (Reap(false))
        return TRV_WAIT_OBJECT;
    const bool limited = milliseconds != TRV_INFINITE;
    // Fixed once, so that interrupted or repeated polls do not lengthen the wait.
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(limited ? milliseconds : 0);
    for (;;) {
        uint32_t left = Remaining(limited, deadline);
        if (m_PidFd >= 0) {
            pollfd pfd = {m_PidFd, POLLIN, 0};
            int timeout = left == TRV_INFINITE ? -1 : static_cast<int>(left);
            // If the descriptor cannot be polled it is given up, and the next rounds use the short
            // steps below. An interrupted poll just goes round again.
            if (poll(&pfd, 1, timeout) < 0 && errno != EINTR) {
                close(m_PidFd);
                m_PidFd = -1;
            }
        } else {
            // No process descriptor on this kernel: look again in short steps.
            uint32_t step = left < 5 ? left : 5;
            usleep(step * 1000);
        }
        if (Reap(false))
            return TRV_WAIT_OBJECT;
        // Tested after Reap, so a child that ends right at the deadline is reported as finished; a
        // wait of 0 still makes one full round.
        if (limited && Remaining(limited, deadline) == 0)
            return TRV_WAIT_TIMEOUT;
    }
}

int TRV_VirtualProcess::Terminate()
{
    if (!m_Running)
        return 1;
    KillGroup();
    // Blocks until the kernel has ended the child, so on return m_Running is clear and the exit
    // code is set.
    Reap(true);
    return 1;
}

int TRV_VirtualProcess::IsRunning()
{
    if (m_Running)
        Reap(false);
    return m_Running ? 1 : 0;
}

int TRV_VirtualProcess::GetExitCode(int32_t* code)
{
    // Pid 0 means that nothing was started. The pid is kept after the exit, so the code can be
    // read repeatedly until the next Execute.
    if (m_Pid == 0 || IsRunning())
        return 0;
    if (code)
        *code = m_ExitCode;
    return 1;
}

int32_t TRV_VirtualProcess::GetProcessId()
{
    return m_Pid;
}

// Passes the child's output to the callback piece by piece until the pipe ends, then waits for the
// exit. One deadline covers both phases. Abort event and deadline are looked at between polls, so
// pollInterval bounds how late an abort is noticed while the pipe is quiet.
int TRV_VirtualProcess::ReadOutput(uint32_t bufferSize, uint32_t pollInterval, uint32_t timeout,
                                   TRV_ProcessOutputCallback callback, void* callbackData, void* context,
                                   TRV_Event* abortEvent, uint64_t* count, uint32_t* error)
{
    if (count)
        *count = 0;
    if (m_OutputFd < 0) {
        SetError(error, TRV_ERR_INVALID);
        return 0;
    }
    // A read of 0 bytes returns 0 and would look like the end of the output.
    if (bufferSize == 0)
        bufferSize = 1;
    if (pollInterval == 0)
        pollInterval = 1;
    std::unique_ptr<char[]> buffer(new (std::nothrow) char[bufferSize]);
    if (!buffer) {
        Terminate();
        SetError(error, TRV_ERR_NO_MEMORY);
        return 0;
    }
    const bool limited = timeout != TRV_INFINITE;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(limited ? timeout : 0);
    // The common way out of the reading phase: kills the child, closes the pipe and returns 0 with
    // the reason. Output already delivered stays counted in *count.
    auto stop = [&](uint32_t reason) {
        Terminate();
        close(m_OutputFd);
        m_OutputFd = -1;
        SetError(error, reason);
        return 0;
    };

    uint64_t total = 0;
    for (;;) {
        if (IsSignalled(abortEvent))
            return stop(TRV_ERR_STOPPED);
        uint32_t left = Remaining(limited, deadline);
        if (left == 0)
            return stop(TRV_ERR_PROCESS_TIMEOUT);
        pollfd pfd = {m_OutputFd, POLLIN, 0};
        // Sleeps for the shorter of the two times: with 50 ms left and an interval of 200 it polls
        // for 50.
        int n = poll(&pfd, 1, static_cast<int>(left < pollInterval ? left : pollInterval));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return stop(TRV_TranslateOsError(errno));
        }
        if (n == 0)
            continue;
        ssize_t got = read(m_OutputFd, buffer.get(), bufferSize);
        if (got < 0) {
            if (errno == EINTR || errno == EAGAIN)
                continue;
            return stop(TRV_TranslateOsError(errno));
        }
        // The end comes when every holder of the write end has closed it, including programs the
        // child itself started.
        if (got == 0)
            break;
        total += static_cast<uint64_t>(got);
        if (count)
            *count = total;
        // A piece is cut wherever the read ended, possibly inside a line, and has no terminating
        // zero. A callback result of 0 stops the child.
        if (callback && !callback(buffer.get(), static_cast<uint32_t>(got), callbackData, context))
            return stop(TRV_ERR_STOPPED);
    }
    close(m_OutputFd);
    m_OutputFd = -1;

    // The output is complete; let the child finish within the time left.
    while (m_Running) {
        if (IsSignalled(abortEvent)) {
            Terminate();
            SetError(error, TRV_ERR_STOPPED);
            return 0;
        }
        uint32_t left = Remaining(limited, deadline);
        // Unlike a time-out while reading, this one is no error: the output is complete, so the
        // child is killed and the call succeeds. If the kill ended it, GetExitCode gives 137.
        if (left == 0) {
            Terminate();
            break;
        }
        // Reaps the child when it ends, which clears m_Running and so ends the loop.
        Wait(left < pollInterval ? left : pollInterval);
    }
    SetError(error, TRV_ERR_NONE);
    return 1;
}

TRV_VirtualProcess* TRV_CreateProcess()
{
    TRV_VirtualProcess* process = new (std::nothrow) TRV_VirtualProcess();
    // Gives null both for lack of memory and for an object that did not become valid; otherwise
    // the caller owns the result.
    if (process && !process->IsObjectValid()) {
        delete process;
        return nullptr;
    }
    return process;
}
