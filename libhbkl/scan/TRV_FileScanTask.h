// One unit of work of the file scanner: a directory to walk (a root
// directory task), the single files of an input (a files task), or, in the
// high-performance scan mode, one directory found below a root (a sub-task,
// which points at its root task; a part task is a sub-task too: a share of
// the entries of one wide directory, listed by name). The scanner owns the root tasks in its
// task list and the sub-tasks while they wait in its queue; a worker holds a
// task while it processes it. The pending count of a root task is changed
// only under the scanner's lock.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "containers/TRV_List.h"
#include "core/TRV_Object.h"
#include "fs/TRV_FileSystem.h"

// What the parts of one wide directory share: whether a part already
// counted the directory as incompletely read.
struct TRV_ScanPartShare {
    std::atomic<int> UnreadCounted{0};
    // The directory the first part listed (device, inode): each later part
    // lists that one or none.
    uint64_t Device = 0;
    uint64_t Inode = 0;
};

class TRV_FileScanTask : public TRV_Object {
public:
    // A directory task for the path, or a files task without one. A path
    // that cannot be copied leaves the task invalid (reported).
    explicit TRV_FileScanTask(const char* path = nullptr);
    // A sub-task: the directory path below the root task at a depth.
    TRV_FileScanTask(const char* path, TRV_FileScanTask* root, uint32_t depth);
    ~TRV_FileScanTask() override;
    TRV_FileScanTask(const TRV_FileScanTask&) = delete;
    TRV_FileScanTask& operator=(const TRV_FileScanTask&) = delete;

    // Appends a single file (normalised) to the files of the task; 0 when
    // the path is empty, does not fit or memory runs out (reported).
    int AddInputFile(const char* path);
    // Reads the file-system information of the task's path into the task's
    // own block: 1, or 0 with the error (100119 without a path, 100137 out
    // of memory, the system's code when it cannot be read).
    int UpdateFileSystemInfo(uint32_t* error);

    // The root's path and file-system information (a root answers with its
    // own: "" without a path, null before UpdateFileSystemInfo).
    const char* GetRootPath() const;
    const tagTRV_FILE_SYSTEM_INFO* GetRootFileSystemInfo() const;

    TRV_FileScanTask* GetParent() const { return m_Parent; }
    int IsRootTask() const { return m_Parent == nullptr; }
    // The directory, or null for a files task.
    const char* GetPath() const { return m_Path; }
    // The single files, or null before the first AddInputFile.
    TRV_List<char*>* GetFileList() const { return m_FileList; }
    const tagTRV_FILE_SYSTEM_INFO* GetFileSystemInfo() const { return m_FileSystemInfo; }

    // 10 created, 11 being processed, 1 completed, 0 failed.
    uint32_t GetStatus() const { return m_Status; }
    void SetStatus(uint32_t status) { m_Status = status; }
    uint32_t GetStatusCode() const { return m_StatusCode; }
    void SetStatusCode(uint32_t code) { m_StatusCode = code; }
    uint32_t GetDepth() const { return m_Depth; }
    void SetDepth(uint32_t depth) { m_Depth = depth; }

    // A sub-task's own attributes and times as its parent's listing read
    // them, so that listing the directory needs no read of its own.
    void SetDirInfo(uint32_t attributes, const tagTRV_FILE_DATE& date)
    {
        m_DirAttributes = attributes;
        m_DirDate = date;
        m_HasDirInfo = 1;
    }
    int HasDirInfo() const { return m_HasDirInfo; }
    // The device and inode of the directory's entry in its parent's
    // listing (0 and 0: unknown), which its own listing is checked against.
    void SetDirIdentity(uint64_t device, uint64_t inode)
    {
        m_DirDevice = device;
        m_DirInode = inode;
    }
    uint64_t GetDirDevice() const { return m_DirDevice; }
    uint64_t GetDirInode() const { return m_DirInode; }
    uint32_t GetDirAttributes() const { return m_DirAttributes; }
    const tagTRV_FILE_DATE& GetDirDate() const { return m_DirDate; }

    // A part task: the names of the directory's entries it lists (each
    // followed by a zero byte), whether they end the directory's listing,
    // and the state its directory's parts share.
    void SetPart(std::string names, int lastPart, std::shared_ptr<TRV_ScanPartShare> share)
    {
        m_PartNames = std::move(names);
        m_LastPart = lastPart;
        m_PartShare = std::move(share);
    }
    int IsLastPart() const { return m_LastPart; }
    int IsPartTask() const { return m_PartShare != nullptr; }
    const std::string& GetPartNames() const { return m_PartNames; }
    TRV_ScanPartShare* GetPartShare() const { return m_PartShare.get(); }

    // Sub-tasks of a root that were created and not yet released.
    uint32_t GetPendingSubTasks() const { return m_PendingSubTasks; }
    void AddPendingSubTask() { ++m_PendingSubTasks; }
    void DelPendingSubTask()
    {
        if (m_PendingSubTasks > 0)
            --m_PendingSubTasks;
    }

private:
    void ClearFileList();

    TRV_FileScanTask* m_Parent = nullptr;
    char* m_Path = nullptr;
    TRV_List<char*>* m_FileList = nullptr;
    uint32_t m_Status = 10;
    uint32_t m_StatusCode = 1;
    uint32_t m_Depth = 0;
    uint32_t m_PendingSubTasks = 0;
    uint32_t m_DirAttributes = 0;
    int32_t m_HasDirInfo = 0;
    uint64_t m_DirDevice = 0;
    uint64_t m_DirInode = 0;
    tagTRV_FILE_DATE m_DirDate = {0, 0, 0};
    tagTRV_FILE_SYSTEM_INFO* m_FileSystemInfo = nullptr;
    std::string m_PartNames;
    int32_t m_LastPart = 0;
    std::shared_ptr<TRV_ScanPartShare> m_PartShare;
};
