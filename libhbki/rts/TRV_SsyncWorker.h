// TRV_SsyncWorker: a sync worker of the secure sync. Over its own
// connection it carries out the engine's actions in arrival order: files
// and whole trees uploaded (the server keeps each file only when complete,
// with the source's time and permission bits) or downloaded (a temporary
// file beside the target, renamed when complete; every local path checked
// to stay inside the source root), and deletions on either side (a remote
// deletion that fails is an error). In a preview it carries nothing out
// and lists the action instead.
//
// Threads: its own; StartProcess and StopAll from the engine thread.
#pragma once

#include <cstdint>
#include <string>

#include "rts/TRV_SecureTransfer.h"
#include "threads/TRV_ThreadObj.h"

class TRV_SsyncAction;
class TRV_SsyncManager;

class TRV_SsyncWorker : public TRV_ThreadObj {
public:
    explicit TRV_SsyncWorker(TRV_SsyncManager* engine);
    ~TRV_SsyncWorker() override;

    int StartProcess(uint32_t* error);
    int StopAll();
    uint32_t ThreadFunc() override;
    void SetWorkerId(uint32_t id) { m_WorkerId = id; }

    // 1 done, 0 failed (the process log says why).
    int ExecuteSyncAction(TRV_SsyncAction* action);

private:
    int DoUploadDirectory(uint32_t actionId, const std::string& local, const std::string& remote, uint64_t* bytes);
    int DoDownloadDirectory(uint32_t actionId, const std::string& local, const std::string& remote,
                            uint64_t* bytes);
    int DoUploadFile(const std::string& local, const std::string& remote, uint64_t size);
    int DoDownloadFile(const std::string& local, const std::string& remote, uint64_t size);
    int DoDeleteDestDir(const std::string& remote, uint64_t* bytes);
    int DoDeleteDestFile(const std::string& remote);
    int DoDeleteSourceDir(const std::string& local, uint64_t* bytes);
    int DoDeleteSourceFile(const std::string& local, uint64_t size);
    int IsStopped();

    TRV_SsyncManager* m_Engine;
    TRV_SecureTransfer m_Transfer;
    uint32_t m_WorkerId = 0;
    uint32_t m_Status = 10;
};
