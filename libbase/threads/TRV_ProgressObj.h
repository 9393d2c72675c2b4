// The progress and status interface of everything that runs on its own
// thread (engine managers, reporters, loaders, analyzers): the working thread
// writes status and progress, user interfaces poll them. No data of its own;
// TRV_ProgressObjEx is the ready-made implementation.
#pragma once

#include <cstdint>

class TRV_ProgressObj {
public:
    TRV_ProgressObj() = default;
    TRV_ProgressObj(const TRV_ProgressObj&) = default;
    TRV_ProgressObj& operator=(const TRV_ProgressObj&) = default;
    virtual ~TRV_ProgressObj();

    virtual uint64_t GetStartTime() { return 0; }
    virtual const char* GetStatusStringEx() { return ""; }
    virtual uint32_t GetTotalFiles() { return 0; }
    virtual uint64_t GetTotalSpace() { return 0; }
    virtual uint32_t GetProgress() = 0;
    virtual void SetProgress(uint32_t progress) = 0;
    virtual uint32_t GetProcessStatus() = 0;
    virtual void SetProcessStatus(uint32_t) {}
    virtual const char* GetStatusString() = 0;
    virtual void SetStatusString(const char*) {}
    virtual void Destroy() { delete this; }
    virtual uint32_t GetStageProgress() { return 0; }
    virtual int IsStageProgressReported() { return 0; }
    virtual int IsReady() { return GetProcessStatus() == 1 ? 1 : 0; }
    virtual int IsCompleted() { return GetProcessStatus() == 1 ? 1 : 0; }
    // Display class of the status: 1 done (1), 3 idle (10), 4 in progress or
    // finished with a remark (11, 17, 22), 5 error (every other status).
    virtual uint32_t GetRepStatus();
};

// The text of a process status shown in task lists ("INV" for an unknown one).
const char* TRV_GetProcessStatusText(uint32_t status);
