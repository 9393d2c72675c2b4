/*
 * Builds and frees the units of scan work and answers for the root they belong to. A task owns its
 * path, its file names and its file-system block, while a sub-task merely points at its root and
 * reads through it, so the root must outlive its sub-tasks. The constructors mark the object valid
 * as their last step, so a creator has to test IsObjectValid before using a task.
 */
#include "scan/TRV_FileScanTask.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "fs/TRV_Path.h"

namespace {

// The copy comes from malloc and must be released with free, not delete[]. The text must not be
// null; a null result means memory ran out.
char* CopyText(const char* text)
{
    const size_t length = strlen(text) + 1;
    char* copy = static_cast<char*>(malloc(length));
    if (copy)
        memcpy(copy, text, length);
    return copy;
}

}  // namespace

TRV_FileScanTask::TRV_FileScanTask(const char* path)
{
    if (path) {
        m_Path = CopyText(path);
        if (!m_Path) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_FileScanTask::TRV_FileScanTask: cannot alloc path buffer");
            return;
        }
    }
    SetObjectValid(1);
}

TRV_FileScanTask::TRV_FileScanTask(const char* path, TRV_FileScanTask* root, uint32_t depth)
    : m_Parent(root), m_Depth(depth)
{
    // A null path becomes an empty text here, so a null m_Path in a sub-task can only mean a
    // failed copy.
    m_Path = CopyText(path ? path : "");
    if (!m_Path) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_FileScanTask::TRV_FileScanTask: cannot alloc path buffer");
        return;
    }
    SetObjectValid(1);
}

TRV_FileScanTask::~TRV_FileScanTask()
{
    ClearFileList();
    free(m_Path);
    delete m_FileSystemInfo;
}

void TRV_FileScanTask::ClearFileList()
{
    if (!m_FileList)
        return;
    char* file = nullptr;
    // The list holds bare pointers, so each name is freed here; deleting the list alone would leak
    // them.
    while (m_FileList->GetHeadItem(&file)) {
        free(file);
        m_FileList->DeleteHeadItem();
    }
    delete m_FileList;
    m_FileList = nullptr;
}

int TRV_FileScanTask::AddInputFile(const char* path)
{
    // Normalising never lengthens a path; a path too long for the system is
    // kept as it is, so that the worker reports it when it comes to it.
    const size_t capacity = path ? strlen(path) + 1 : 0;
    // A null path gives 0 and an empty one gives 1, so one test refuses both. The upper limit
    // keeps the cast to 32 bits below from losing digits.
    if (capacity <= 1 || capacity > UINT32_MAX) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_FileScanTask::AddInputFile: invalid file path");
        return 0;
    }
    char* normal = static_cast<char*>(malloc(capacity));
    if (!normal) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_FileScanTask::AddInputFile: cannot alloc file list");
        return 0;
    }
    if (!TRV_NormalizePath(path, normal, static_cast<uint32_t>(capacity), 0)) {
        free(normal);
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_FileScanTask::AddInputFile: invalid file path - %.256s", path);
        return 0;
    }
    // Created with the first file, because the scanner takes a task that has a path and no list
    // for a directory.
    if (!m_FileList)
        m_FileList = new (std::nothrow) TRV_List<char*>();
    // The list takes over the name only when the add succeeds; until then it is freed here.
    if (!m_FileList || !m_FileList->AddItemToTail(normal)) {
        free(normal);
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_FileScanTask::AddInputFile: cannot alloc file list");
        return 0;
    }
    return 1;
}

int TRV_FileScanTask::UpdateFileSystemInfo(uint32_t* error)
{
    if (!m_Path || !*m_Path) {
        if (error)
            *error = TRV_ERR_INVALID_PARAM;
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_FileScanTask::UpdateFileSystemInfo: scan task path is not set");
        return 0;
    }
    // A later call refills the same block. It also stays after a failed read, so a non-null
    // pointer alone does not prove that the information was read.
    if (!m_FileSystemInfo) {
        m_FileSystemInfo = new (std::nothrow) tagTRV_FILE_SYSTEM_INFO{};
        if (!m_FileSystemInfo) {
            if (error)
                *error = TRV_ERR_NO_MEMORY;
            TRV_REPORT(TRV_LEVEL_ERROR,
                       "TRV_FileScanTask::UpdateFileSystemInfo: cannot alloc file system info buffer.");
            return 0;
        }
    }
    uint32_t code = TRV_ERR_NONE;
    if (!TRV_GetFileSystemInfo(m_Path, m_FileSystemInfo, &code)) {
        if (error)
            *error = code;
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_FileScanTask::UpdateFileSystemInfo: cannot update file system info");
        return 0;
    }
    if (error)
        *error = TRV_ERR_NONE;
    return 1;
}

const char* TRV_FileScanTask::GetRootPath() const
{
    // One step up is enough: the scanner gives a sub-task the root itself as parent, even when
    // another sub-task found the directory.
    const TRV_FileScanTask* root = m_Parent ? m_Parent : this;
    return root->m_Path ? root->m_Path : "";
}

const tagTRV_FILE_SYSTEM_INFO* TRV_FileScanTask::GetRootFileSystemInfo() const
{
    return m_Parent ? m_Parent->m_FileSystemInfo : m_FileSystemInfo;
}
