// TRV_CmpWorker: one compare thread of a directory compare
// (TRV_CmpManager). It takes directory pairs from the manager's queue,
// lists the source directory, compares every source entry with the
// destination entry of the same name (attributes, dates, owner, size,
// contents by signature, as the compare flags ask), queues a pair for each
// source subdirectory, optionally lists the destination for entries the
// source lacks, and adds its counters to the manager. Differences become
// changes of the report's change list; problems that are not changes go to
// the manager's process log.
//
// Names compare byte for byte (case-sensitively). A creation time that the
// file system does not record is no difference. An empty file has the
// signature of no data. An excluded source subdirectory is skipped, not
// missing: its destination twin is not an extra one.
//
// Threads: its own; the manager starts and stops it. Shared with the other
// workers: the queue, the change list, the counters and the process log
// (each locks itself); the settings and rules are read only.
#pragma once

#include <cstdint>
#include <set>
#include <string>

#include "fs/TRV_ExcludeList.h"
#include "threads/TRV_ThreadObj.h"

class TRV_CmpList;
class TRV_CmpManager;
class TRV_CmpOperation;
class TRV_Event;
class TRV_ProcessLog;
struct tagTRV_CMP_ACTION;
struct tagTRV_DIR_ITEM;
struct tagTRV_FILE_INFO;

// Compare flags (TRV_CmpOperation::GetCompareFlags).
constexpr uint32_t TRV_CMP_DIRS = 0x0001;
constexpr uint32_t TRV_CMP_DEXT = 0x0002;
constexpr uint32_t TRV_CMP_FEXT = 0x0004;
constexpr uint32_t TRV_CMP_SIZE = 0x0008;
constexpr uint32_t TRV_CMP_ATTRS = 0x0010;
constexpr uint32_t TRV_CMP_CDATE = 0x0020;
constexpr uint32_t TRV_CMP_MDATE = 0x0040;
constexpr uint32_t TRV_CMP_DIRCD = 0x0080;
constexpr uint32_t TRV_CMP_DIRMD = 0x0100;
constexpr uint32_t TRV_CMP_OWNER = 0x0200;
constexpr uint32_t TRV_CMP_DATA = 0x0400;
constexpr uint32_t TRV_CMP_RDIRS = 0x0800;
constexpr uint32_t TRV_CMP_FAERRS = 0x1000;
constexpr uint32_t TRV_CMP_DAERRS = 0x2000;

// Process-log operation kinds of the compare ("CMP" and "SCAN").
constexpr uint32_t TRV_CMP_LOG_COMPARE = 14;
constexpr uint32_t TRV_CMP_LOG_SCAN = 11;
// Bytes read at a time for a signature.
constexpr uint32_t TRV_CMP_SIGNATURE_BLOCK = 0x40000;

class TRV_CmpWorker : public TRV_ThreadObj {
public:
    TRV_CmpWorker(TRV_CmpManager* manager, TRV_CmpOperation* settings, TRV_Event* pauseEvent, TRV_ProcessLog* log);
    ~TRV_CmpWorker() override;
    TRV_CmpWorker(const TRV_CmpWorker&) = delete;
    TRV_CmpWorker& operator=(const TRV_CmpWorker&) = delete;

    // Loads the excluded directories and starts the thread. 0 when it runs
    // already ("TRV_CmpWorker::Start: Already running") or cannot start.
    int Start();
    // Ends the thread and waits for it. 1.
    int Stop();
    // The loop: pairs until a cancel action or the stop event. 0 for an
    // action of an unknown type (which is released first, so the run can
    // still end).
    uint32_t ThreadFunc() override;

    int GetIndex() const { return m_Index; }
    void SetIndex(int index) { m_Index = index; }
    int GetStatus() const { return m_Status; }

    // 1 when the path's last component occurs, counting itself, at least
    // three times among its components and depth is three or more: the
    // suspicion of a loop, which a directory's identity then confirms.
    static int IsRecursiveDir(uint32_t depth, const char* path);
    // The signature text of the file by the settings' signature type; an
    // empty file gives the signature of no data. 0 with the error: 100120
    // when stopped, 100137 no memory, 100138 a signature failure, else the
    // system's.
    int CalcFileSignature(const char* path, char* output, uint32_t outputLength, uint32_t* error);

private:
    struct Counters {
        uint32_t SourceDirs = 0;
        uint32_t SourceFiles = 0;
        uint64_t SourceSpace = 0;
        uint32_t ProcessedDirs = 0;
        uint32_t ProcessedFiles = 0;
        uint64_t ProcessedSpace = 0;
        uint32_t Changes = 0;
        uint32_t ChangedDirs = 0;
        uint32_t ChangedFiles = 0;
        uint64_t ChangedSpace = 0;
    };

    int ProcessAction(const tagTRV_CMP_ACTION* action);
    int ProcessSourceEntry(const tagTRV_CMP_ACTION* action, const tagTRV_DIR_ITEM* item, int isDir,
                           uint32_t* error);
    int ProcessDestEntry(const tagTRV_CMP_ACTION* action, const tagTRV_DIR_ITEM* item, int isDir, uint32_t* error);
    int CompareDir(const tagTRV_DIR_ITEM* item, const char* sourcePath, const char* destPath, uint32_t* error);
    int CompareFile(const tagTRV_DIR_ITEM* item, const char* sourcePath, const char* destPath, uint32_t* error);
    // The attribute, date and owner tests the flags ask for, common to
    // files and directories; *changed set when one found a difference. 0
    // when a change cannot be added.
    int CompareMetadata(const tagTRV_DIR_ITEM* item, const tagTRV_FILE_INFO& info, uint32_t objectType,
                        const char* sourcePath, const char* destPath, int* changed);
    int CompareContents(const char* sourcePath, const char* destPath, int* changed, uint32_t* error);
    int HandleDirError(const char* path, uint32_t code, uint32_t* error);
    int IsFileIncluded(const tagTRV_DIR_ITEM* item, const char* sourcePath);
    int ListDirectory(const tagTRV_CMP_ACTION* action, int source, uint32_t* error);
    int WaitFileDelay(uint32_t* error);
    int DateText(uint64_t absTime, char* buffer, uint32_t size) const;

    int m_Index = -1;
    int m_Status = 10;
    uint32_t m_CompareFlags;
    uint32_t m_MaxPathLength;
    uint32_t m_LastDirError = 0;
    Counters m_Counters;
    TRV_CmpManager* m_Manager;
    TRV_CmpOperation* m_Settings;
    TRV_CmpList* m_Changes;
    TRV_ProcessLog* m_ProcessLog;
    TRV_Event* m_PauseEvent;
    TRV_ExcludeList m_ExcludeList;
    std::set<std::string> m_SourceDirs;
    std::set<std::string> m_SourceFiles;
};
