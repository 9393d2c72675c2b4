/*
 * Keeps the record of one file task: its paths, metadata, signatures, owner names and error texts,
 * held in fixed-size buffers so that one record can be used for task after task. Reset empties a
 * record for its next use; the setters and TRV_LoadFileTaskInfo then fill it. Two flags,
 * m_TextsUsed and m_RefUsed, link setters and Reset: a setter of a rarely used buffer raises its
 * flag, and Reset clears those buffers only when the flag is up. Paths that do not fit are
 * refused, while other texts are kept cut short.
 */
#include "fs/TRV_FileTask.h"

#include <cstring>

#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"
#include "fs/TRV_Path.h"
#include "fs/TRV_Users.h"
#include "text/TRV_String.h"

TRV_FileTask::TRV_FileTask(uint32_t taskType)
    : m_DirAttributes(0),
      m_DirDate{0, 0, 0},
      m_Status(0),
      m_StatusCode(0),
      m_TaskType(0),
      m_ScanMode(0),
      m_Crc(0),
      m_Id(0),
      m_WorkerId(0),
      m_WorkerTaskId(0),
      m_SessionId(0),
      m_Attributes(0),
      m_HardLinks(0),
      m_SizeOnDisk(0),
      m_LastFileInDirectory(0),
      m_LinkFile(0),
      m_CompressedFile(0),
      m_UserData(nullptr),
      m_DirectScan(0),
      m_DestError(0),
      m_ActionId(0),
      m_SubTaskCount(0)
{
    // Emptied field by field, as Reset does, not zeroed whole: a record is
    // some 33 KB, and an engine makes its pool of them before it starts,
    // so that zeroing them all would touch megabytes that a small run
    // never uses.
    m_FileInfo.AuxData = 0;
    // ResetFileInfo does not touch AuxData, so it gets its starting value here and keeps its later
    // value through each Reset.
    m_RefFileInfo.AuxData = 0;
    ResetFileInfo(&m_RefFileInfo);
    Reset(taskType);
    SetObjectValid(1);
}

TRV_FileTask::~TRV_FileTask() = default;

// Empties the texts by their first byte only, so older bytes stay behind the terminator. A null
// info is ignored.
void TRV_FileTask::ResetFileInfo(tagTRV_FILE_INFO_EX* info)
{
    if (!info)
        return;
    info->FullName[0] = '\0';
    info->FileName[0] = '\0';
    info->DirName[0] = '\0';
    info->FileExt[0] = '\0';
    info->AuxText[0] = '\0';
    info->Signature[0] = 0;
    // The length alone tells how many signature bytes count; those beyond it may be left from an
    // earlier task.
    info->SigLength = 0;
    info->AuxValue = 0;
    info->Size = 0;
    info->FileDate = {0, 0, 0};
}

// Prepares the record for another task. m_Id, m_WorkerId, m_WorkerTaskId and m_SessionId are not
// touched and keep their values.
void TRV_FileTask::Reset(uint32_t taskType)
{
    m_TaskType = taskType;
    m_Status = TRV_FILE_TASK_STATUS_RESET;
    m_StatusCode = 1;
    m_HardLinks = 1;
    m_ActionId = TRV_NO_ID;
    m_ScanMode = 0;
    m_Crc = 0;
    m_Attributes = 0;
    m_SizeOnDisk = 0;
    m_LastFileInDirectory = 0;
    m_LinkFile = 0;
    m_CompressedFile = 0;
    m_DirectScan = 0;
    m_DestError = 0;
    // Only the pointer is dropped; nothing is freed here, so what it pointed to remains the
    // business of whoever set it.
    m_UserData = nullptr;
    m_SubTaskCount = 0;
    m_ScanRoot[0] = '\0';
    // Skips six buffers that no setter has written since the last Reset. New code that writes one
    // of them must raise m_TextsUsed, or its text shows up in the next task.
    if (m_TextsUsed) {
        m_DestFileName[0] = '\0';
        m_SourceSignature[0] = '\0';
        m_ErrorObjectName[0] = '\0';
        m_ErrorDescription[0] = '\0';
        m_UserName[0] = '\0';
        m_DirUserName[0] = '\0';
        m_TextsUsed = 0;
    }
    ResetFileInfo(&m_FileInfo);
    if (m_RefUsed) {
        ResetFileInfo(&m_RefFileInfo);
        m_RefUsed = 0;
    }
    m_DirAttributes = 0;
    m_DirDate = {0, 0, 0};
    m_Device = 0;
    m_Inode = 0;
    m_DirDevice = 0;
    m_DirInode = 0;
}

const char* TRV_FileTask::GetTaskDescr() const
{
    switch (m_TaskType) {
    case TRV_FILE_TASK_CANCEL:
        return "CANCEL";
    case TRV_FILE_TASK_SCAN:
        return "SCAN";
    case TRV_FILE_TASK_CRC:
        return "CRC";
    case TRV_FILE_TASK_SIG:
        return "SIG";
    default:
        return "ERR";
    }
}

// Works from FileName, so SetFileName has to come first. The extension is stored in upper case; 0
// means that there is none and FileExt is empty.
int TRV_FileTask::ExtractFileExtension()
{
    const char* ext = TRV_GetExtension(m_FileInfo.FileName);
    TRV_StrCopyToUpper(ext ? ext : "", m_FileInfo.FileExt, sizeof(m_FileInfo.FileExt));
    return m_FileInfo.FileExt[0] ? 1 : 0;
}

// Looks the owner up by FullName, which must be set before. After a failure m_UserName is empty,
// never the name of an earlier file.
int TRV_FileTask::DoUpdateUserName(uint32_t* error)
{
    m_TextsUsed = 1;
    m_UserName[0] = '\0';
    if (!m_FileInfo.FullName[0]) {
        if (error)
            *error = TRV_ERR_INVALID_PARAM;
        return 0;
    }
    if (!TRV_GetFileUser(m_FileInfo.FullName, m_UserName, sizeof(m_UserName), error)) {
        m_UserName[0] = '\0';
        return 0;
    }
    return 1;
}

int TRV_FileTask::SetPathField(char* field, uint32_t capacity, const char* text, const char* setter)
{
    if (TRV_StrnCpy(field, text, capacity))
        return 1;
    // A cut path could name a different file, so the field is left empty rather than shortened.
    field[0] = '\0';
    TRV_REPORT(TRV_LEVEL_WARNING, "TRV_FileTask::%s: path too long, refused (ERR:%" PRIu32 ") - %s", setter,
               TRV_ERR_PATH_TOO_LONG, text);
    return 0;
}

// Here 0 means shortened, not refused: with a capacity of 8, "ABCDEFGHIJ" leaves the 7 bytes
// "ABCDEFG" in the field.
int TRV_FileTask::SetTextField(char* field, uint32_t capacity, const char* text, const char* setter,
                               bool report)
{
    if (TRV_StrnCpy(field, text, capacity))
        return 1;
    if (report)
        TRV_REPORT(TRV_LEVEL_WARNING, "TRV_FileTask::%s: text cut to %" PRIu32 " bytes - %s", setter,
                   capacity - 1, text);
    return 0;
}

int TRV_FileTask::SetFullName(const char* name)
{
    return SetPathField(m_FileInfo.FullName, sizeof(m_FileInfo.FullName), name, "SetFullName");
}

int TRV_FileTask::SetFileName(const char* name)
{
    return SetPathField(m_FileInfo.FileName, sizeof(m_FileInfo.FileName), name, "SetFileName");
}

int TRV_FileTask::SetDirName(const char* name)
{
    return SetPathField(m_FileInfo.DirName, sizeof(m_FileInfo.DirName), name, "SetDirName");
}

int TRV_FileTask::SetFileExt(const char* ext)
{
    return SetTextField(m_FileInfo.FileExt, sizeof(m_FileInfo.FileExt), ext, "SetFileExt", false);
}

namespace {

// Stores at most TRV_FILE_TASK_SIGNATURE_SIZE bytes and gives 1 only when nothing was lost. Null
// bytes with length 0 clear the signature and succeed; null bytes with length 5 clear it too, but
// give 0.
int CopySignature(tagTRV_FILE_INFO_EX* info, const uint8_t* bytes, uint32_t length)
{
    if (!bytes) {
        info->SigLength = 0;
        return length == 0 ? 1 : 0;
    }
    const uint32_t kept = length > TRV_FILE_TASK_SIGNATURE_SIZE ? TRV_FILE_TASK_SIGNATURE_SIZE : length;
    if (kept)
        memcpy(info->Signature, bytes, kept);
    info->SigLength = kept;
    return kept == length ? 1 : 0;
}

}  // namespace

int TRV_FileTask::SetSignature(const uint8_t* bytes, uint32_t length)
{
    return CopySignature(&m_FileInfo, bytes, length);
}

int TRV_FileTask::SetRefSignature(const uint8_t* bytes, uint32_t length)
{
    // Raised whatever the copy gives, since a cut signature also has to be cleared by the next
    // Reset.
    m_RefUsed = 1;
    return CopySignature(&m_RefFileInfo, bytes, length);
}

int TRV_FileTask::SetScanRoot(const char* root)
{
    return SetPathField(m_ScanRoot, sizeof(m_ScanRoot), root, "SetScanRoot");
}

int TRV_FileTask::SetDestFileName(const char* name)
{
    m_TextsUsed = 1;
    return SetPathField(m_DestFileName, sizeof(m_DestFileName), name, "SetDestFileName");
}

int TRV_FileTask::SetSourceSignature(const char* signature)
{
    m_TextsUsed = 1;
    return SetTextField(m_SourceSignature, sizeof(m_SourceSignature), signature, "SetSourceSignature",
                        false);
}

int TRV_FileTask::SetErrorObjectName(const char* name)
{
    m_TextsUsed = 1;
    return SetTextField(m_ErrorObjectName, sizeof(m_ErrorObjectName), name, "SetErrorObjectName", true);
}

int TRV_FileTask::SetErrorDescription(const char* description)
{
    m_TextsUsed = 1;
    return SetTextField(m_ErrorDescription, sizeof(m_ErrorDescription), description,
                        "SetErrorDescription", false);
}

int TRV_FileTask::SetUserName(const char* name)
{
    m_TextsUsed = 1;
    return SetTextField(m_UserName, sizeof(m_UserName), name, "SetUserName", false);
}

int TRV_FileTask::SetDirUserName(const char* name)
{
    m_TextsUsed = 1;
    return SetTextField(m_DirUserName, sizeof(m_DirUserName), name, "SetDirUserName", false);
}

// Fills names first, then metadata, without calling Reset, so a reused record needs its Reset
// before this. Device, inode, user name and extension are not set here.
int TRV_LoadFileTaskInfo(TRV_FileTask* task, const char* path, uint32_t flags, uint32_t* error)
{
    if (!task || !path || !*path) {
        if (error)
            *error = TRV_ERR_INVALID_PARAM;
        return 0;
    }
    char dir[TRV_MAX_PATH];
    TRV_GetDirName(path, dir, sizeof(dir));
    // Stops at the first name that does not fit: that field is empty and the ones after it keep
    // their former content.
    if (!task->SetFullName(path) || !task->SetFileName(TRV_GetFileName(path)) || !task->SetDirName(dir)) {
        if (error)
            *error = TRV_ERR_PATH_TOO_LONG;
        return 0;
    }
    tagTRV_FILE_INFO info{};
    // On failure the names are already set while size, dates and attributes are still the old
    // ones, so an error report can name the file but must not use its metadata.
    if (!TRV_GetFileInfo(path, flags, &info, error))
        return 0;
    task->SetSize(info.Size);
    task->SetSizeOnDisk(info.SizeOnDisk);
    task->SetFileDate(info.FileDate);
    task->SetAttributes(info.Attributes);
    task->SetHardLinks(info.HardLinks);
    return 1;
}
