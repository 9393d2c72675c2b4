// The scan worker of the high-performance scan mode (1): takes one task at
// a time from the scanner's shared queue (a root, or a directory found
// below one), lists it, queues its subdirectories as new tasks and hands
// out its files, so that all workers share the directories of all inputs.
// A worker runs until the scanner stops it, even when no directory is left.
// Created, started, stopped and deleted by the scanner.
#pragma once

#include <cstdint>
#include <memory>

#include "scan/TRV_FileScanTask.h"
#include "scan/TRV_FileScannerW.h"

class TRV_FileScannerW2 : public TRV_FileScannerW {
public:
    TRV_FileScannerW2(TRV_FastDataQueue<TRV_FileTask*>* inputQueue, TRV_FastDataQueue<TRV_FileTask*>* outputQueue,
                      TRV_FileScanner* scanner);
    ~TRV_FileScannerW2() override;

    uint32_t ThreadFunc() override;
    int Start() override;
    int Stop() override;
    uint32_t GetProcessStatus() override { return GetThreadStatus(); }
    uint32_t GetStatusCode() override { return m_StatusCode.load(); }
    uint32_t GetFileTaskCount() override { return m_FileTaskCount.load(); }

    // 1 when the directory's own name (its last component) occurs at least
    // the repeat threshold times among the components of its path, itself
    // included; names compare byte for byte.
    static int IsRecursivePath(const char* path, uint32_t repeat);

protected:
    int ProcessTask(TRV_FileScanTask* task, uint32_t* code);
    // One directory: its entry task, a queued task per subdirectory, its
    // files and its completion task. 1, or 0 with the code that ends it.
    int ProcessDirectoryTask(TRV_FileScanTask* task, uint32_t* code);
    // One part of a wide directory: its entries listed by name, then as a
    // directory's (ProduceEntries).
    int ProcessPartTask(TRV_FileScanTask* task, uint32_t* code);

private:
    // The names a wide directory's listing kept unread, queued in parts of
    // m_PartNames names for every worker.
    int QueueParts(TRV_FileScanTask* task, const TRV_Directory& listing,
                   const std::shared_ptr<TRV_ScanPartShare>& share, uint32_t* code);
    // The listed entries: a queued task per subdirectory, the files, and
    // the completion task.
    int ProduceEntries(TRV_FileScanTask* task, const ScanDir& dir, const TRV_Directory& listing, uint32_t* code);

    uint32_t m_RecursionDepth = TRV_SCAN_RECURSION_DEPTH;
    uint32_t m_RecursionRepeat = TRV_SCAN_RECURSION_REPEAT;
    uint32_t m_PartNames = 0;  // names of each queued part of a directory
    // Reused for every directory, so that a steady scan allocates nothing
    // per directory but the queued tasks.
    std::unique_ptr<TRV_Directory> m_Listing;
    // The watch for listings read from the disk (ProcessDirectoryTask): the
    // thread's count of blocks read after its last listing, and how many of
    // its listings in a row read none (the watch ends at the limit).
    static constexpr uint32_t kCachedListingsWatched = 64;
    uint64_t m_DiskReads = 0;
    bool m_DiskReadsKnown = false;
    uint32_t m_CachedListings = 0;
};
