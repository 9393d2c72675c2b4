// TRV_PerfTask: one test of the disk benchmark - its name, whether it is
// selected, its kind (sequential or random, write or read), its block size,
// its status and the MB/s of its last run - with its settings form (a
// configuration object with the keys "Selected", "TaskType", "BlockSize").
// A new test is selected. Owned by the benchmark settings' test list; the
// benchmark thread writes status and result while owners may read them.
#pragma once

#include <atomic>
#include <cstdint>

#include "core/TRV_Object.h"
#include "core/TRV_Types.h"

class TRV_ConfigObj;

// Test kinds.
constexpr uint32_t TRV_PERF_SEQ_WRITE = 0;
constexpr uint32_t TRV_PERF_SEQ_READ = 1;
constexpr uint32_t TRV_PERF_RANDOM_WRITE = 2;
constexpr uint32_t TRV_PERF_RANDOM_READ = 3;

class TRV_PerfTask : public TRV_Object {
public:
    TRV_PerfTask(const char* name, uint32_t type, uint32_t blockSize);
    ~TRV_PerfTask() override = default;
    TRV_PerfTask(const TRV_PerfTask&) = delete;
    TRV_PerfTask& operator=(const TRV_PerfTask&) = delete;

    // The keys above into the object (the name is the object's name).
    int Serialize(TRV_ConfigObj* object) const;
    // Reads the keys present; 0 for a kind outside 0-3 or a block size of 0.
    int Deserialize(const TRV_ConfigObj* object);

    const char* GetTaskName() const { return m_Name; }
    int IsSelected() const { return m_Selected; }
    void SetSelected(int selected) { m_Selected = selected ? 1 : 0; }
    uint32_t GetTaskType() const { return m_Type; }
    void SetTaskType(uint32_t type) { m_Type = type; }
    uint32_t GetBlockSize() const { return m_BlockSize; }
    void SetBlockSize(uint32_t size) { m_BlockSize = size; }
    uint32_t GetStatus() const { return m_Status.load(); }
    void SetStatus(uint32_t status) { m_Status.store(status); }
    double GetResult() const { return m_Result.load(); }
    void SetResult(double result) { m_Result.store(result); }

private:
    char m_Name[TRV_MAX_NAME];
    int m_Selected;
    uint32_t m_Type;
    uint32_t m_BlockSize;
    std::atomic<uint32_t> m_Status;
    std::atomic<double> m_Result;
};
