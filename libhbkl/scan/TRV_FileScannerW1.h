// The scan worker of the fault-tolerant scan mode (0): takes whole root
// scan tasks from the scanner one after the other and walks each directory
// tree depth-first on its own thread, so that a directory's files follow its
// whole subtree. Created, started, stopped and deleted by the scanner.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "scan/TRV_FileScannerW.h"

class TRV_FileScannerW1 : public TRV_FileScannerW {
public:
    TRV_FileScannerW1(TRV_FastDataQueue<TRV_FileTask*>* inputQueue, TRV_FastDataQueue<TRV_FileTask*>* outputQueue,
                      TRV_FileScanner* scanner);
    ~TRV_FileScannerW1() override;

    uint32_t ThreadFunc() override;
    int Start() override;
    int Stop() override;
    uint32_t GetProcessStatus() override { return GetThreadStatus(); }
    uint32_t GetStatusCode() override { return m_StatusCode.load(); }
    uint32_t GetFileTaskCount() override { return m_FileTaskCount.load(); }

    // The root of the task being walked.
    const char* GetScanRoot() const { return m_ScanRoot; }

protected:
    // One root scan task: 1, or 0 with the code it failed with.
    int ProcessTask(TRV_FileScanTask* task, uint32_t* code);
    int ProcessDirectoryTask(TRV_FileScanTask* task, uint32_t* code);
    // One directory and, depth-first, everything below it: 1 to go on with
    // the next item, 0 with the code that ends the task. readOwn: read the
    // directory's own times (a followed link), else take those given.
    int WalkDirectory(const char* path, uint32_t attributes, const tagTRV_FILE_DATE& date, uint32_t depth,
                      int readOwn, uint64_t device, uint64_t inode, uint32_t* code);

private:
    // The listing for a depth, linked to the one above it; null when it
    // cannot be made.
    TRV_Directory* GetListing(uint32_t depth);

    // A whole path: roots may be longer than the classic 260 characters.
    char m_ScanRoot[TRV_MAX_PATH] = {};
    tagTRV_FILE_SYSTEM_INFO m_FileSystemInfo = {};
    const tagTRV_FILE_SYSTEM_INFO* m_RootFileSystem = nullptr;
    // One listing per depth of the walk, reused from one directory to the
    // next: a depth-first walk needs only the listings of the current path.
    std::vector<std::unique_ptr<TRV_Directory>> m_Listings;
};
