// TRV_ScopyWorker: an upload worker of the secure copy: over its own
// connection it sends the files the engine hands it, each with the
// overwrite mode, and gives each back as copied, kept (the destination
// holds it and the mode keeps it) or failed ("Cannot Copy File").
//
// Threads: its own; Start and Stop from the engine.
#pragma once

#include <cstdint>

#include "rts/TRV_SecureTransfer.h"
#include "threads/TRV_ThreadObj.h"

class TRV_ScopyManager;
struct tagTRV_SCOPY_TASK;

class TRV_ScopyWorker : public TRV_ThreadObj {
public:
    explicit TRV_ScopyWorker(TRV_ScopyManager* manager);
    ~TRV_ScopyWorker() override;

    int Connect(uint32_t* error);
    int Start();
    int Stop();
    uint32_t ThreadFunc() override;
    int UploadFile(const tagTRV_SCOPY_TASK& task, uint32_t* error);
    void SetIndex(int32_t index) { m_Index = index; }

private:
    static void OnUploadProgress(uint64_t done, uint64_t total, void* data);

    TRV_ScopyManager* m_Manager;
    TRV_SecureTransfer m_Transfer;
    int32_t m_Index = -1;
    uint32_t m_Status = 10;
    uint64_t m_Reported = 0;
};
