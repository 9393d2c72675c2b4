// The ready-made progress object: process status, progress (percent) and a
// 260-character status text. The working thread writes them, any thread reads
// them: the numbers are atomic, the text is guarded by a small lock and read
// as a copy.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

#include "core/TRV_Object.h"
#include "core/TRV_Types.h"
#include "threads/TRV_ProgressObj.h"

class TRV_ProgressObjEx : public TRV_ProgressObj, public TRV_Object {
public:
    TRV_ProgressObjEx();
    ~TRV_ProgressObjEx() override;
    TRV_ProgressObjEx(const TRV_ProgressObjEx& other);
    TRV_ProgressObjEx& operator=(const TRV_ProgressObjEx& other);

    uint32_t GetProgress() override { return m_Progress.load(std::memory_order_relaxed); }
    void SetProgress(uint32_t progress) override { m_Progress.store(progress, std::memory_order_relaxed); }
    uint32_t GetProcessStatus() override { return m_ProcessStatus.load(std::memory_order_relaxed); }
    void SetProcessStatus(uint32_t status) override { m_ProcessStatus.store(status, std::memory_order_relaxed); }
    // A copy of the text, in a buffer of the calling thread that stays valid
    // until that thread has read eight more status texts.
    const char* GetStatusString() override;
    // Keeps at most 259 bytes (never cutting a UTF-8 character); null is "".
    void SetStatusString(const char* text) override;
    void Destroy() override { delete this; }

private:
    std::atomic<uint32_t> m_ProcessStatus{TRV_STATUS_IDLE};
    std::atomic<uint32_t> m_Progress{0};
    mutable std::mutex m_TextLock;
    char m_StatusString[TRV_MAX_NAME] = {};
};
