// The read-only gate: what the file verbs that change files ask before they
// act. The server installs one gate for its whole process
// (TRV_SetProcessGate); while it is closed (the server's read-only mode is
// on) removing, renaming or moving, writing or creating, truncating, wiping
// and changing the metadata of a file, and running a program, are refused
// with EROFS and the reason on every thread, except the files the calling
// thread holds an own-state scope for (TRV_OwnStateScope: the server's
// configuration, state, report store and log files, named exactly, never a
// user's home directory) and the temporaries the process made itself. A
// program is refused wherever it is. A task's threads hold a gate of their
// own besides (TRV_ThreadGateScope): it names the task in the refusal and
// keeps its first refusal, so that the task can be stopped with it. The
// utility installs no gate: nothing is refused there. Thread-safe.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// The refusal (who, the verb, the path).
constexpr const char* TRV_MSG_READ_ONLY_GATE = "the server is in read-only mode: %s may not %s - %s";

// The verbs, as the refusal names them.
constexpr const char* TRV_GATE_REMOVE = "remove";
constexpr const char* TRV_GATE_RENAME = "rename or move";
constexpr const char* TRV_GATE_WRITE = "write";
constexpr const char* TRV_GATE_WIPE = "wipe";
constexpr const char* TRV_GATE_METADATA = "change the metadata of";
constexpr const char* TRV_GATE_RUN = "run the program";

class TRV_ReadOnlyGate {
public:
    // closed answers 1 while changes are refused; owner names who holds the
    // gate in the refusal ("the server", "the task Purge"); reportEach: every
    // refusal is an error in the log, not only the first (the process's).
    TRV_ReadOnlyGate(std::function<int()> closed, std::string owner, int reportEach = 0);

    TRV_ReadOnlyGate(const TRV_ReadOnlyGate&) = delete;
    TRV_ReadOnlyGate& operator=(const TRV_ReadOnlyGate&) = delete;

    // 1 while changes are refused.
    int IsClosed() const { return m_Closed && m_Closed() ? 1 : 0; }
    // 1 when the verb may not act on the path now on the calling thread (a
    // null or relative path that cannot be made absolute counts as outside
    // the thread's own state); the refusal is reported (the first as an
    // error, later ones in the debug log unless reportEach). A program is
    // refused whatever its path.
    int Refuses(const char* verb, const char* path);
    // 1 once a change was refused; the refusal's text.
    int IsTripped() const { return m_Tripped.load(); }
    std::string GetRefusal() const;

private:
    std::function<int()> m_Closed;
    std::string m_Owner;
    int m_ReportEach = 0;
    std::atomic<int> m_Tripped{0};
    mutable std::mutex m_Lock;
    std::string m_Refusal;
};

// The process's gate (null: none, as in the utility); every thread that
// holds no gate of its own asks it.
void TRV_SetProcessGate(std::shared_ptr<TRV_ReadOnlyGate> gate);
std::shared_ptr<TRV_ReadOnlyGate> TRV_GetProcessGate();
// 1 while the process's gate is closed (a deletion that can wait, as the
// report store's trimming, waits until it opens).
int TRV_ProcessIsReadOnly();

// The calling thread's own gate (null: none).
std::shared_ptr<TRV_ReadOnlyGate> TRV_GetThreadGate();
// 1 when a gate applies to the calling thread (its own or the process's).
int TRV_GateApplies();

// Holds the gate on the calling thread until it ends (null: no gate), then
// puts back the one before.
class TRV_ThreadGateScope {
public:
    explicit TRV_ThreadGateScope(std::shared_ptr<TRV_ReadOnlyGate> gate);
    ~TRV_ThreadGateScope();
    TRV_ThreadGateScope(const TRV_ThreadGateScope&) = delete;
    TRV_ThreadGateScope& operator=(const TRV_ThreadGateScope&) = delete;

private:
    std::shared_ptr<TRV_ReadOnlyGate> m_Outer;
};

// The server's own state: the files and directories whose changes a thread
// may make under a closed gate while it holds an own-state scope (its
// configuration and state directories, its report store). Each is made
// absolute and normalised; "/", a user's home directory and any directory
// that holds one are left out, whatever the configuration says. The list
// as kept is returned.
std::vector<std::string> TRV_SetOwnState(const std::vector<std::string>& paths);
std::vector<std::string> TRV_GetOwnState();
// 1 when the path is "/", a user's home directory or one that holds a home
// directory (never an own-state entry).
int TRV_IsHomeOrAbove(const char* path);

// While it lives the calling thread may change the process's own state
// (the default) or the exact files and directories named (a log file),
// besides the scopes it already holds. Threads it makes hold none.
class TRV_OwnStateScope {
public:
    TRV_OwnStateScope();
    explicit TRV_OwnStateScope(const std::vector<std::string>& paths);
    ~TRV_OwnStateScope();
    TRV_OwnStateScope(const TRV_OwnStateScope&) = delete;
    TRV_OwnStateScope& operator=(const TRV_OwnStateScope&) = delete;

private:
    size_t m_Outer = 0;
    int m_OuterState = 0;
};

// While it lives the calling thread holds no own-state scope (a task's own
// steps, run by a thread that keeps the server's state); the scopes before
// come back after it.
class TRV_NoOwnStateScope {
public:
    TRV_NoOwnStateScope();
    ~TRV_NoOwnStateScope();
    TRV_NoOwnStateScope(const TRV_NoOwnStateScope&) = delete;
    TRV_NoOwnStateScope& operator=(const TRV_NoOwnStateScope&) = delete;

private:
    std::vector<std::string> m_OuterPaths;
    int m_OuterState = 0;
};

// While it lives the calling thread may run the server's own programs (a
// disk's health query, a network share's mount) under a closed gate; no
// program a user names runs under it.
class TRV_OwnProgramScope {
public:
    TRV_OwnProgramScope();
    ~TRV_OwnProgramScope();
    TRV_OwnProgramScope(const TRV_OwnProgramScope&) = delete;
    TRV_OwnProgramScope& operator=(const TRV_OwnProgramScope&) = delete;
};

// The process's own temporaries (TRV_MakeTempDir, TRV_MakeTempFile in the
// temporary directory): every gate lets their files change, on every
// thread. Forgotten when removed by TRV_DeleteFile or
// TRV_RemoveDirectory; the oldest are forgotten beyond a few thousand.
void TRV_GateOwnTemporary(const char* path);
void TRV_GateForgetTemporary(const char* path);

// The verbs' check: 1 with the error EROFS (as an OS error) when the gate
// that applies to the calling thread refuses the verb on the path; 0
// otherwise.
int TRV_GateRefuses(const char* verb, const char* path, uint32_t* error);
// The same for an entry named in an open directory (a null or negative
// descriptor: the name is the path).
int TRV_GateRefusesAt(const char* verb, int dirFd, const char* name, uint32_t* error);
// The same for a file open as the descriptor.
int TRV_GateRefusesFd(const char* verb, int fd, uint32_t* error);
// The text of the calling thread's last refusal ("" when none since the
// last call), taken: what a reply to a client says with the error.
std::string TRV_GateTakeRefusal();
