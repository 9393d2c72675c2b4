// TRV_SsyncScanner: a scan worker of the secure sync. Over its own
// connection it takes source directories from the engine's scan list,
// lists each one and its remote counterpart, pairs the entries by name
// (exactly, case-sensitive) and queues the actions the sync mode asks for;
// subdirectories found on both sides go back to the scan list one level
// deeper. A failing directory is an error of the run, not its end.
//
// Threads: its own; StartProcess and StopProcess from the engine thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "net/TRV_NetTransport.h"
#include "rts/TRV_SecureTransfer.h"
#include "threads/TRV_ThreadObj.h"

class TRV_Directory;
class TRV_SsyncManager;

class TRV_SsyncScanner : public TRV_ThreadObj {
public:
    explicit TRV_SsyncScanner(TRV_SsyncManager* engine);
    ~TRV_SsyncScanner() override;

    // Connects and starts the thread; 0 with the error.
    int StartProcess(uint32_t* error);
    int StopProcess();
    uint32_t ThreadFunc() override;
    void SetWorkerId(uint32_t id) { m_WorkerId = id; }

    // One scan directory; 1, or 0 with the error.
    int DoScan(const std::string& source, uint32_t depth, uint32_t* error);

private:
    int SyncDirectory(const std::string& source, const std::string& dest, uint32_t depth, uint32_t* error);
    // Two-way: 1 when the last completed run left the tree below the path
    // on both sides as it is now on this side (the local one, or the
    // destination's when remote), each file with its size and time: its
    // deletion on the other side may go on to this one. A file changed or
    // made since, or a tree that cannot be read, keeps it.
    int IsTreeUnchanged(const std::string& local, const std::string& remote, int remoteSide, uint32_t depth);
    // Two-way: a tree copied whole is on both sides after this run, each
    // file with the size and time it has on this side.
    void RecordTree(const std::string& local, const std::string& remote, int remoteSide, uint32_t depth);
    // Each synchronized item below the path on one side, by its local path,
    // until the visit gives 0 (then 0, as for a tree that cannot be read).
    int VisitTree(const std::string& local, const std::string& remote, int remoteSide, uint32_t depth,
                  const std::function<int(const std::string& from, int directory, uint64_t size, uint64_t time)>& visit);

    TRV_SsyncManager* m_Engine;
    TRV_SecureTransfer m_Transfer;
    uint32_t m_WorkerId = 0;
    uint32_t m_SyncMode;
    uint32_t m_Status = 10;
};
