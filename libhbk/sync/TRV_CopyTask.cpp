/*
 * Holds the state of one file copy and works out where the copy goes. The source, scan root and
 * destination must be set before BuildDestFileName joins them into a path, and Reset clears them
 * between files so that nothing of one file reaches the next.
 */
#include "sync/TRV_CopyTask.h"

#include <cstring>
#include <string_view>

#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "fs/TRV_CompressedFile.h"
#include "fs/TRV_Path.h"
#include "options/TRV_ProcessOptions.h"
#include "settings/TRV_CopyOperation.h"

namespace {

constexpr uint32_t kDescriptionSize = TRV_MAX_NAME;

}  // namespace

TRV_CopyTask::TRV_CopyTask(uint32_t taskType) : m_TaskType(taskType), m_ProcessStatus(TRV_STATUS_IDLE)
{
    SetObjectValid(1);
}

TRV_CopyTask::~TRV_CopyTask() = default;

// A field added to the class has to be cleared here too, or a reused task carries the last file's
// value. m_Built is left out because BuildDestFileName assigns it before reading it.
void TRV_CopyTask::Reset(uint32_t taskType)
{
    m_TaskId = 0;
    m_TaskType = taskType;
    m_ProcessStatus = TRV_STATUS_IDLE;
    m_StatusCode = 0;
    m_ProcessTime = 0.0;
    m_Performance = 0.0;
    m_CriticalError = 0;
    m_FileSize = 0;
    m_ScanRoot.clear();
    m_ScanRootLength = 0;
    m_DirectScan = 0;
    m_SourceDirName.clear();
    m_SourceFileName.clear();
    m_SourceCheck = {0, 0, 0, 0, 0};
    m_DestDirectory.clear();
    m_ErrorDescription.clear();
    m_ErrorObjectName.clear();
    m_CompressedFile = 0;
    m_DestFileName.clear();
    m_SourceMoved = 0;
    m_NextFree = nullptr;
    SetObjectValid(1);
}

void TRV_CopyTask::SetScanRoot(const char* root)
{
    m_ScanRoot = root ? root : "";
}

void TRV_CopyTask::SetErrorDescription(const char* text)
{
    m_ErrorDescription = text ? text : "";
    // Cut to kDescriptionSize - 1 characters, so that the text and its terminating null fit in
    // kDescriptionSize bytes.
    if (m_ErrorDescription.size() >= kDescriptionSize)
        m_ErrorDescription.resize(kDescriptionSize - 1);
}

const char* TRV_CopyTask::GetStatusString(uint32_t status)
{
    switch (status) {
    case TRV_STATUS_FAILED:
        return "ERROR";
    case TRV_STATUS_COMPLETED:
        return "READY";
    case TRV_STATUS_IDLE:
        return "IDLE";
    default:
        return "INV";
    }
}

const char* TRV_CopyTask::GetStatusString() const
{
    return GetStatusString(m_ProcessStatus);
}

int TRV_CopyTask::BuildDestFileName(const TRV_CopyOperation* operation, char* buffer, uint32_t length)
{
    if (!buffer || !length)
        return 0;
    buffer[0] = '\0';
    const char* name = TRV_GetFileName(m_SourceFileName.c_str());
    const int zip = operation && operation->GetProcessOptions()->IsCompressedCopy() ? 1 : 0;
    // Kept in the task because the copy worker reads it afterwards to choose between zipping and a
    // plain copy; a file already compressed is copied as it is.
    m_CompressedFile = zip ? (TRV_IsCompressedFile(name) ? 1 : 0) : 0;
    // Built in the task's own string, whose room serves the next file too.
    std::string& path = m_Built;
    path.assign(m_DestDirectory);
    if (path.size() > 1 && path.back() == '/')
        path.pop_back();
    const bool rootDest = path == "/";
    // The mount table is looked at only for a file straight inside its
    // input.
    if (m_DirectScan || (m_SourceDirName == m_ScanRoot && TRV_IsDiskRoot(m_SourceDirName.c_str()))) {
        // A file of a direct scan, or straight inside a file-system root
        // (no directory name to recreate).
        if (!rootDest)
            path.push_back('/');
        path.append(name);
    } else {
        char own[TRV_MAX_PATH] = "";
        if (!TRV_GetSubDirName(m_ScanRoot.c_str(), own, sizeof(own)))
            own[0] = '\0';
        std::string_view below;
        // With root /data (length 5) and directory /data/docs this leaves "/docs", then "docs"
        // once the slash is gone. A file straight inside the root leaves it empty. The length is
        // set apart from the root and must match it.
        if (m_SourceDirName.size() > m_ScanRootLength)
            below = std::string_view(m_SourceDirName).substr(m_ScanRootLength);
        if (!below.empty() && below[0] == '/')
            below.remove_prefix(1);
        // The input's own name and the directories below it.
        if (own[0] || !below.empty()) {
            if (!rootDest)
                path.push_back('/');
            path.append(own);
            if (own[0] && !below.empty())
                path.push_back('/');
            path.append(below);
        }
        // The path is still "/" only when the destination is the root and no directory was added;
        // another slash would give "//name".
        if (path != "/")
            path.push_back('/');
        path.append(name);
    }
    // Added before the comparison below, so a.txt zipped beside itself becomes a.txt.zip and is
    // not taken for its source.
    if (zip && !m_CompressedFile)
        path.append(".zip");
    if (path == m_SourceFileName) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_CopyTask::BuildDestFileName: destination is the source - %s", path.c_str());
        return 0;
    }
    // A path of exactly length characters is refused, as its null would not fit; the buffer then
    // stays empty.
    if (path.size() >= length)
        return 0;
    memcpy(buffer, path.c_str(), path.size() + 1);
    return 1;
}
