// TRV_FileComparator: compares the contents of two files on its own thread
// and keeps a list of change regions in file order. The files are read in
// regions of 1 MiB, each made of disk blocks of 4 KiB; a region with
// changed bytes gets its own record, consecutive regions without changes
// share one record that grows as the comparison goes on. Where one file is
// longer, the bytes past the end of the other count as changed.
//
// Readers poll the status, progress and update id from any thread; the
// change list is read only between Wait on the ready event and Set of it
// again (the comparison thread holds it the same way while it changes the
// list). The update id grows with every change of the list, and each record
// carries the id of its last change, so a reader can refresh only what
// changed. The view's row pointer of a record is the reader's and is never
// touched here.
#pragma once

#include <atomic>
#include <cstdint>

#include "containers/TRV_List.h"
#include "threads/TRV_Event.h"
#include "threads/TRV_ThreadObj.h"

struct tagTRV_FILE_CHANGES {
    uint64_t Position;       // offset of the region in both files
    uint64_t DataLength;     // bytes of the region (the longer file's)
    uint64_t ChangedBytes;   // bytes that differ; 0: a region without changes
    uint32_t DiskBlocks;     // blocks of the region
    uint32_t ChangedBlocks;  // blocks with at least one changed byte
    uint32_t UpdateId;       // the comparator's update id at the last change
    double Similarity;       // unchanged share of the region, per cent
    void* Row;               // the reader's row of the record; null at first
};

class TRV_FileComparator : public TRV_ThreadObj {
public:
    static constexpr uint64_t kRegionSize = 1024 * 1024;
    static constexpr uint32_t kBlockSize = 4096;

    TRV_FileComparator();
    ~TRV_FileComparator() override;
    TRV_FileComparator(const TRV_FileComparator&) = delete;
    TRV_FileComparator& operator=(const TRV_FileComparator&) = delete;

    // Clears the earlier results and starts comparing the two files; 1 when
    // the thread started (status 11). 0 with TRV_ERR_INVALID_PARAM for a
    // missing or too long name, or while a comparison runs.
    int CompareFiles(const char* path1, const char* path2, uint32_t* error);
    // Stops a running comparison and waits for its thread; the status
    // becomes 17 (stopped) when it was running. 1.
    int StopAll();
    // Stops, empties the change list and resets the results (status 10).
    int ClearAll();

    uint32_t ThreadFunc() override;

    // 10 idle, 11 running, 1 completed, 0 failed, 17 stopped.
    uint32_t GetProcessStatus() const { return m_ProcessStatus.load(); }
    // The error number of a failed comparison.
    uint32_t GetStatusCode() const { return m_StatusCode.load(); }
    uint64_t GetTotalChanges() const { return m_TotalChanges.load(); }
    // Unchanged share of the longer file, per cent (100 for two empty files).
    double GetSimilarity() const { return m_Similarity.load(); }
    uint32_t GetProgress() const { return m_Progress.load(); }
    uint32_t GetUpdateId() const { return m_UpdateId.load(); }
    TRV_List<tagTRV_FILE_CHANGES*>* GetChangeList() { return &m_Changes; }
    TRV_Event* GetReady() { return &m_Ready; }

private:
    int Compare();
    // Adds the region's figures to the list under the ready event.
    int AddRegion(uint64_t position, uint64_t length, uint64_t changed, uint32_t blocks, uint32_t changedBlocks);
    void FreeChanges();

    char m_Path1[4096] = {};
    char m_Path2[4096] = {};
    std::atomic<uint32_t> m_ProcessStatus{10};
    std::atomic<uint32_t> m_StatusCode{0};
    std::atomic<uint64_t> m_TotalChanges{0};
    std::atomic<double> m_Similarity{0.0};
    std::atomic<uint32_t> m_Progress{0};
    std::atomic<uint32_t> m_UpdateId{0};
    TRV_Event m_Ready{0, 1};
    TRV_List<tagTRV_FILE_CHANGES*> m_Changes;
};
