// The read-only gate: what the file verbs that change files ask before they
// act on a thread that holds one. The server hands each task it starts a
// gate (its engine's thread and every thread made from it hold it too, see
// TRV_VirtualThread); while the gate is closed (the server's read-only mode
// is on) removing, renaming or moving, writing, wiping and changing the
// metadata of a file, and running a program, are refused with EROFS and the
// reason, except under the server's own directories (its configuration,
// state, reports and logs) and the temporaries the process made itself.
// The first refusal is reported and kept: the
// task is then stopped with it. A thread without a gate (the utility, the
// server's own threads) is never refused here. Thread-safe.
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
    // closed answers 1 while changes are refused; ownDirs are the
    // directories whose files stay changeable (normalised here, their real
    // paths too); owner names who holds the gate in the refusal ("the task
    // Purge").
    TRV_ReadOnlyGate(std::function<int()> closed, const std::vector<std::string>& ownDirs, std::string owner);

    TRV_ReadOnlyGate(const TRV_ReadOnlyGate&) = delete;
    TRV_ReadOnlyGate& operator=(const TRV_ReadOnlyGate&) = delete;

    // 1 when the verb may not act on the path now (a null or relative path
    // that cannot be made absolute counts as outside the own directories);
    // the first refusal is reported. A program is refused whatever its path.
    int Refuses(const char* verb, const char* path);
    // 1 once a change was refused; the refusal's text.
    int IsTripped() const { return m_Tripped.load(); }
    std::string GetRefusal() const;

private:
    int IsOwnPath(const std::string& path) const;

    std::function<int()> m_Closed;
    std::vector<std::string> m_OwnDirs;
    std::string m_Owner;
    std::atomic<int> m_Tripped{0};
    mutable std::mutex m_Lock;
    std::string m_Refusal;
};

// The calling thread's gate (null: none).
std::shared_ptr<TRV_ReadOnlyGate> TRV_GetThreadGate();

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

// The process's own temporaries (TRV_MakeTempDir, TRV_MakeTempFile in the
// temporary directory): every gate lets their files change, as its own
// directories'. Forgotten when removed by TRV_DeleteFile or
// TRV_RemoveDirectory; the oldest are forgotten beyond a few thousand.
void TRV_GateOwnTemporary(const char* path);
void TRV_GateForgetTemporary(const char* path);

// The verbs' check: 1 with the error EROFS (as an OS error) when the calling
// thread's gate refuses the verb on the path; 0 otherwise.
int TRV_GateRefuses(const char* verb, const char* path, uint32_t* error);
// The same for an entry named in an open directory (a null or negative
// descriptor: the name is the path).
int TRV_GateRefusesAt(const char* verb, int dirFd, const char* name, uint32_t* error);
// The same for a file open as the descriptor.
int TRV_GateRefusesFd(const char* verb, int fd, uint32_t* error);
