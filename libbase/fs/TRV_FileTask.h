// TRV_FileTask: the work item that carries one file or directory from the
// file scanner through an engine's queues and workers. Engines own fixed
// pools of these records and reuse them with Reset; a record is used by
// one thread at a time (whoever took it from a queue). All texts live in
// fixed arrays inside the record: it owns no heap memory, and copies are
// independent except for UserData, which is copied as the pointer.
//
// Text setters never write past a field. A path that does not fit
// (FullName, FileName, DirName, ScanRoot, DestFileName) is refused: the
// field is emptied, the refusal is reported at level 4 with error 100114
// and the setter gives 0, so that no step acts on a cut path. Other texts
// are cut to the field (ErrorObjectName reported at level 4); the setter
// then gives 0.
#pragma once

#include <cstdint>

#include "core/TRV_Object.h"
#include "core/TRV_Types.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_TreeDelete.h"

constexpr uint32_t TRV_FILE_TASK_FILE_NAME_SIZE = 1024;
constexpr uint32_t TRV_FILE_TASK_FILE_EXT_SIZE = 64;
constexpr uint32_t TRV_FILE_TASK_TEXT_SIZE = 260;  // signature texts, names, messages
constexpr uint32_t TRV_FILE_TASK_SIGNATURE_SIZE = 260;

// Task types.
constexpr uint32_t TRV_FILE_TASK_CANCEL = 0;      // "CANCEL": cancel marker
constexpr uint32_t TRV_FILE_TASK_SCAN = 1;        // "SCAN": a file to process
constexpr uint32_t TRV_FILE_TASK_CRC = 2;         // "CRC": compute the CRC
constexpr uint32_t TRV_FILE_TASK_SIG = 3;         // "SIG": compute the signature
constexpr uint32_t TRV_FILE_TASK_SIG_FAILED = 5;  // the signature could not be computed
constexpr uint32_t TRV_FILE_TASK_DIR_ENTER = 6;   // a directory, when the scanner enters it
constexpr uint32_t TRV_FILE_TASK_DIR_LEAVE = 7;   // a directory, after all its own files

// Task states.
constexpr uint32_t TRV_FILE_TASK_STATUS_FAILED = 0;
constexpr uint32_t TRV_FILE_TASK_STATUS_FILLED = 1;
constexpr uint32_t TRV_FILE_TASK_STATUS_RESET = 10;
constexpr uint32_t TRV_FILE_TASK_STATUS_EXCLUDED = 25;

// The information block of one file.
struct tagTRV_FILE_INFO_EX {
    char FullName[TRV_MAX_PATH];               // full path
    char FileName[TRV_FILE_TASK_FILE_NAME_SIZE];  // last path component
    char DirName[TRV_MAX_PATH];                // directory that holds it
    char FileExt[TRV_FILE_TASK_FILE_EXT_SIZE];    // extension without the dot, upper case
    char AuxText[TRV_FILE_TASK_TEXT_SIZE];     // engine's text; cleared by the resets
    uint8_t Signature[TRV_FILE_TASK_SIGNATURE_SIZE];  // hash signature bytes
    uint32_t SigLength;                        // valid signature bytes, 0 = none
    uint32_t AuxValue;                         // engine's value; cleared by the resets
    uint64_t AuxData;                          // engine's value; kept by the resets
    uint64_t Size;
    tagTRV_FILE_DATE FileDate;
};

class TRV_FileTask : public TRV_Object {
public:
    explicit TRV_FileTask(uint32_t taskType = TRV_FILE_TASK_SCAN);
    TRV_FileTask(const TRV_FileTask& other) = default;
    TRV_FileTask& operator=(const TRV_FileTask& other) = default;
    ~TRV_FileTask() override;

    // Prepares a pooled record for its next item (Id, WorkerId,
    // WorkerTaskId and SessionId are kept).
    void Reset(uint32_t taskType);
    // Empties a block's texts and signature, SigLength, AuxValue, Size and
    // the three times; AuxData stays.
    static void ResetFileInfo(tagTRV_FILE_INFO_EX* info);

    // "CANCEL", "SCAN", "CRC" or "SIG" for the task type, "ERR" for any other.
    const char* GetTaskDescr() const;

    // Sets FileExt from FileName: the extension without its dot, ASCII
    // letters upper-cased, cut to 63 bytes; empty without an extension.
    // 1 when there is an extension.
    int ExtractFileExtension();
    // Sets UserName to the owner of FullName (TRV_GetFileUser); 0 with the
    // error when it cannot be read (UserName then empty).
    int DoUpdateUserName(uint32_t* error = nullptr);

    // ---- the file's information block
    tagTRV_FILE_INFO_EX* GetFileInfo() { return &m_FileInfo; }
    const tagTRV_FILE_INFO_EX* GetFileInfo() const { return &m_FileInfo; }
    const char* GetFullName() const { return m_FileInfo.FullName; }
    int SetFullName(const char* name);
    const char* GetFileName() const { return m_FileInfo.FileName; }
    int SetFileName(const char* name);
    const char* GetDirName() const { return m_FileInfo.DirName; }
    int SetDirName(const char* name);
    const char* GetFileExt() const { return m_FileInfo.FileExt; }
    int SetFileExt(const char* ext);
    const uint8_t* GetSignature() const { return m_FileInfo.Signature; }
    uint32_t GetSigLength() const { return m_FileInfo.SigLength; }
    // Copies length bytes (at most 260) and stores the length; 0 when the
    // signature was cut.
    int SetSignature(const uint8_t* bytes, uint32_t length);
    uint64_t GetSize() const { return m_FileInfo.Size; }
    void SetSize(uint64_t size) { m_FileInfo.Size = size; }
    tagTRV_FILE_DATE* GetFileDate() { return &m_FileInfo.FileDate; }
    const tagTRV_FILE_DATE* GetFileDate() const { return &m_FileInfo.FileDate; }
    void SetFileDate(const tagTRV_FILE_DATE& date) { m_FileInfo.FileDate = date; }
    void SetFileDate(uint64_t creation, uint64_t modification, uint64_t lastAccess)
    {
        m_FileInfo.FileDate = {creation, modification, lastAccess};
    }
    void SetModificationDate(uint64_t modification) { m_FileInfo.FileDate.ModificationDate = modification; }

    // ---- the reference block (a pointer from the non-const
    // GetRefFileInfo is good until the next Reset: ask again after it)
    tagTRV_FILE_INFO_EX* GetRefFileInfo()
    {
        m_RefUsed = 1;
        return &m_RefFileInfo;
    }
    const tagTRV_FILE_INFO_EX* GetRefFileInfo() const { return &m_RefFileInfo; }
    const uint8_t* GetRefSignature() const { return m_RefFileInfo.Signature; }
    uint32_t GetRefSigLength() const { return m_RefFileInfo.SigLength; }
    int SetRefSignature(const uint8_t* bytes, uint32_t length);

    // ---- the directory that holds the item
    uint32_t GetDirAttributes() const { return m_DirAttributes; }
    void SetDirAttributes(uint32_t attributes) { m_DirAttributes = attributes; }
    tagTRV_FILE_DATE* GetDirDate() { return &m_DirDate; }
    const tagTRV_FILE_DATE* GetDirDate() const { return &m_DirDate; }
    void SetDirDate(const tagTRV_FILE_DATE& date) { m_DirDate = date; }
    // What the scan saw: the entry's device and inode, and those of the
    // directory it was listed from (for a directory's own task, the
    // directory itself). 0 and 0 where unknown. An engine that acts on the
    // entry later reaches it through TRV_TreeWalker, which checks them.
    void SetScanIdentity(uint64_t device, uint64_t inode, uint64_t dirDevice, uint64_t dirInode)
    {
        m_Device = device;
        m_Inode = inode;
        m_DirDevice = dirDevice;
        m_DirInode = dirInode;
    }
    uint64_t GetDirDevice() const { return m_DirDevice; }
    uint64_t GetDirInode() const { return m_DirInode; }
    // The scan's identity of the entry and its directory, and its size.
    tagTRV_TREE_FILE_CHECK GetTreeCheck() const
    {
        return {m_Device, m_Inode, m_FileInfo.Size, m_DirDevice, m_DirInode};
    }

    // ---- processing state
    uint32_t GetStatus() const { return m_Status; }
    void SetStatus(uint32_t status) { m_Status = status; }
    uint32_t GetStatusCode() const { return m_StatusCode; }
    void SetStatusCode(uint32_t code) { m_StatusCode = code; }
    uint32_t GetTaskType() const { return m_TaskType; }
    void SetTaskType(uint32_t type) { m_TaskType = type; }
    uint32_t GetScanMode() const { return m_ScanMode; }
    void SetScanMode(uint32_t mode) { m_ScanMode = mode; }
    uint32_t GetCrc() const { return m_Crc; }
    void SetCrc(uint32_t crc) { m_Crc = crc; }
    uint32_t GetId() const { return m_Id; }
    void SetId(uint32_t id) { m_Id = id; }
    uint32_t GetWorkerId() const { return m_WorkerId; }
    void SetWorkerId(uint32_t id) { m_WorkerId = id; }
    uint32_t GetWorkerTaskId() const { return m_WorkerTaskId; }
    void SetWorkerTaskId(uint32_t id) { m_WorkerTaskId = id; }
    uint32_t GetSessionId() const { return m_SessionId; }
    void SetSessionId(uint32_t id) { m_SessionId = id; }
    uint32_t GetAttributes() const { return m_Attributes; }
    void SetAttributes(uint32_t attributes) { m_Attributes = attributes; }
    uint32_t GetHardLinks() const { return m_HardLinks; }
    void SetHardLinks(uint32_t links) { m_HardLinks = links; }
    uint64_t GetSizeOnDisk() const { return m_SizeOnDisk; }
    void SetSizeOnDisk(uint64_t size) { m_SizeOnDisk = size; }
    int32_t IsLastFileInDirectory() const { return m_LastFileInDirectory; }
    void SetLastFileInDirectory(int32_t flag) { m_LastFileInDirectory = flag; }
    int32_t IsLinkFile() const { return m_LinkFile; }
    void SetLinkFile(int32_t flag) { m_LinkFile = flag; }
    int32_t IsCompressedFile() const { return m_CompressedFile; }
    void SetCompressedFile(int32_t flag) { m_CompressedFile = flag; }
    void* GetUserData() const { return m_UserData; }
    void SetUserData(void* data) { m_UserData = data; }
    const char* GetScanRoot() const { return m_ScanRoot; }
    int SetScanRoot(const char* root);
    int32_t IsDirectScan() const { return m_DirectScan; }
    void SetDirectScan(int32_t flag) { m_DirectScan = flag; }
    const char* GetDestFileName() const { return m_DestFileName; }
    int SetDestFileName(const char* name);
    const char* GetSourceSignature() const { return m_SourceSignature; }
    int SetSourceSignature(const char* signature);
    int32_t IsDestError() const { return m_DestError; }
    void SetDestError(int32_t flag) { m_DestError = flag; }
    const char* GetErrorObjectName() const { return m_ErrorObjectName; }
    int SetErrorObjectName(const char* name);
    const char* GetErrorDescription() const { return m_ErrorDescription; }
    // Engines store the text of a task's error here (cut to 259 bytes).
    int SetErrorDescription(const char* description);
    const char* GetUserName() const { return m_UserName; }
    int SetUserName(const char* name);
    const char* GetDirUserName() const { return m_DirUserName; }
    int SetDirUserName(const char* name);
    uint32_t GetActionId() const { return m_ActionId; }
    void SetActionId(uint32_t id) { m_ActionId = id; }
    uint32_t GetSubTaskCount() const { return m_SubTaskCount; }
    void SetSubTaskCount(uint32_t count) { m_SubTaskCount = count; }
    void AddSubTaskCount() { ++m_SubTaskCount; }
    void DelSubTaskCount()
    {
        if (m_SubTaskCount > 0)
            --m_SubTaskCount;
    }

private:
    int SetPathField(char* field, uint32_t capacity, const char* text, const char* setter);
    int SetTextField(char* field, uint32_t capacity, const char* text, const char* setter,
                     bool report);

    tagTRV_FILE_INFO_EX m_FileInfo;
    tagTRV_FILE_INFO_EX m_RefFileInfo;
    uint32_t m_DirAttributes;
    tagTRV_FILE_DATE m_DirDate;
    uint64_t m_Device = 0;
    uint64_t m_Inode = 0;
    uint64_t m_DirDevice = 0;
    uint64_t m_DirInode = 0;
    uint32_t m_Status;
    uint32_t m_StatusCode;
    uint32_t m_TaskType;
    uint32_t m_ScanMode;
    uint32_t m_Crc;
    uint32_t m_Id;
    uint32_t m_WorkerId;
    uint32_t m_WorkerTaskId;
    uint32_t m_SessionId;
    uint32_t m_Attributes;
    uint32_t m_HardLinks;
    uint64_t m_SizeOnDisk;
    int32_t m_LastFileInDirectory;
    int32_t m_LinkFile;
    int32_t m_CompressedFile;
    void* m_UserData;
    char m_ScanRoot[TRV_MAX_PATH];
    int32_t m_DirectScan;
    char m_DestFileName[TRV_MAX_PATH];
    char m_SourceSignature[TRV_FILE_TASK_TEXT_SIZE];
    int32_t m_DestError;
    char m_ErrorObjectName[TRV_MAX_PATH];
    char m_ErrorDescription[TRV_FILE_TASK_TEXT_SIZE];
    char m_UserName[TRV_FILE_TASK_TEXT_SIZE];
    char m_DirUserName[TRV_FILE_TASK_TEXT_SIZE];
    uint32_t m_ActionId;
    uint32_t m_SubTaskCount;
    // The reference block, and the texts after ScanRoot (destination,
    // source signature, error texts, owner names), may hold something since
    // the last Reset: Reset clears only what was used, so that recycling a
    // record (33 KB) touches few of its cache lines when a scan fills only
    // the file's own fields.
    uint8_t m_RefUsed = 1;
    uint8_t m_TextsUsed = 1;
};

// Fills a task from the file at path (TRV_GetFileInfo with the flags):
// FullName, FileName, DirName, Size, SizeOnDisk, the three times,
// Attributes and HardLinks. 0 with the error when the path does not fit
// (100114; the path fields are then empty) or cannot be examined (the
// names are set, the other fields keep their values).
int TRV_LoadFileTaskInfo(TRV_FileTask* task, const char* path, uint32_t flags, uint32_t* error);
