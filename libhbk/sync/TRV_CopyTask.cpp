#include "sync/TRV_CopyTask.h"

#include <cstring>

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

void TRV_CopyTask::SetScanRoot(const char* root)
{
    m_ScanRoot = root ? root : "";
}

void TRV_CopyTask::SetErrorDescription(const char* text)
{
    m_ErrorDescription = text ? text : "";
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
    m_CompressedFile = zip ? (TRV_IsCompressedFile(name) ? 1 : 0) : 0;
    std::string path = m_DestDirectory;
    if (path.size() > 1 && path.back() == '/')
        path.pop_back();
    const std::string separator = path == "/" ? "" : "/";
    // The mount table is looked at only for a file straight inside its
    // input.
    if (!m_DirectScan && m_SourceDirName == m_ScanRoot && TRV_IsDiskRoot(m_SourceDirName.c_str())) {
        // A file straight inside a file-system root has no directory name
        // to recreate.
        path += separator + name;
    } else if (m_DirectScan) {
        path += separator + name;
    } else {
        char own[TRV_MAX_PATH] = "";
        if (!TRV_GetSubDirName(m_ScanRoot.c_str(), own, sizeof(own)))
            own[0] = '\0';
        std::string below;
        if (m_SourceDirName.size() > m_ScanRootLength)
            below = m_SourceDirName.substr(m_ScanRootLength);
        if (!below.empty() && below[0] == '/')
            below.erase(0, 1);
        std::string relative = own;
        if (!below.empty())
            relative += (relative.empty() ? "" : "/") + below;
        if (!relative.empty())
            path += separator + relative;
        path += (path == "/" ? "" : "/") + std::string(name);
    }
    if (zip && !m_CompressedFile)
        path += ".zip";
    if (path == m_SourceFileName) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_CopyTask::BuildDestFileName: destination is the source - %s", path.c_str());
        return 0;
    }
    if (path.size() >= length)
        return 0;
    memcpy(buffer, path.c_str(), path.size() + 1);
    return 1;
}
