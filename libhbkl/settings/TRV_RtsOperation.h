// TRV_RtsOperation: the settings of a real-time synchronization, which
// watches the source directory and copies each change to the destination
// as it happens; it may start by itself when the server starts. Shares the
// copy engine's options and the logs with TRV_SyncOperation. Follows the
// pattern of TRV_Operation; owned by whoever made it, read by the real-time
// synchronization engine from its own copy. One thread at a time.
//
// Stored form: the base part (TRV_Operation), then the rows of its settings
// table in the .cpp file, the three logs as for TRV_SyncOperation. Values
// read back are not range-checked: the engine judges them.
//
// Command XML body:
//   <source>/srv/data</source>               required
//   <dest>/backup/data</dest>                required
//   <pmode>0</pmode> <cmode>0</cmode> <sthreads>1</sthreads>
//   <atimeout>100</atimeout> <drdelay>1</drdelay> <mrdelay>60</mrdelay>
//   <mrcount>100</mrcount> <rcount>0</rcount> <rdelay>0</rdelay> <vmode>0</vmode>
//   <bsize>262144</bsize> <balign>4096</balign>   bounded as for TRV_SyncOperation
//   <recursive>yes</recursive> <auto-start>no</auto-start>
//   <exclude>, <rules>                       as for every operation
//   <process>                                always (a body without it
//                                            imports the defaults)
//   <error-log ...>, <sync-log ...>, <task-log ...>   (the logs saved)
// A number or yes/no value that cannot be read takes its import default
// (reported as a warning) and the import goes on.
//
// The class has a command name of its own (GetCommandName/SetCommandName
// here hide the base's saved-command name); it is not stored.
#pragma once

#include <cstdint>

#include "configobj/TRV_SettingRange.h"
#include "core/TRV_Types.h"
#include "options/TRV_LogOptions.h"
#include "settings/TRV_Operation.h"
#include "settings/TRV_OperationLog.h"

class TRV_ConfigObj;
class TRV_HbkConfigUser;
class TRV_XmlElement;
class TRV_XmlExporter;

// Process modes: synchronize individual files in real time.
constexpr uint32_t TRV_RTS_PROCESS_FILES = 0;

class TRV_RtsOperation : public TRV_Operation {
public:
    // The base defaults with the copy-metadata flags 4 (file times); no
    // command name, no auto start, process mode 0, active copy, one sync
    // thread, action time-out 100, retry delays 1 to 60, 100 retries of a
    // postponed action, no file copy retries, SHA-256 verification, a
    // 262144-byte buffer aligned to 4096, no directories, recursive, no
    // logs.
    explicit TRV_RtsOperation(TRV_HbkConfigUser* userConfig);
    // Copies every member (inputs and command name too); the copy owns its
    // own lists.
    TRV_RtsOperation(const TRV_RtsOperation& other);
    TRV_RtsOperation& operator=(const TRV_RtsOperation& other);
    ~TRV_RtsOperation() override;

    // The base part, then the keys. 0 (reported) for a null object, or
    // when a part cannot be written.
    int Serialize(TRV_ConfigObj* object) const;
    // Reads the base part and the keys present (texts cut to 4095 bytes).
    // A part that cannot be read fails with a report and leaves the
    // settings unchanged. 0 (reported) for a null object.
    int Deserialize(TRV_ConfigObj* object);
    // Reads a command body: "SOURCE" and "DEST" are required (empty:
    // none chosen yet, as new settings write them); absent or unreadable values take the import defaults (no
    // auto start, recursive, the construction numbers, no excluded
    // directories, no rules, default process options, no logs). The buffer
    // is bounded. A missing directory, or a common element or log that
    // cannot be read, fails (reported) with the settings unchanged.
    int ImportXml(TRV_XmlElement* element);
    // Writes the body at level 1. 0 when a part cannot be written.
    int ExportXml(TRV_XmlExporter* exporter) const;
    // Makes this a copy of the other (inputs and command name excepted)
    // through a configuration object "SyncOperation".
    int SetContent(const TRV_RtsOperation* other);

    // 1 when the source or the destination is a network location.
    int ProcessesNetworkLocations() const;
    // 1 when the copy-metadata flags ask for owners (2), DACLs (8) or SACLs
    // (0x20): copying them needs raised permissions.
    int GetElevatePermissions() const;
    // The copy-metadata flags word of the process options.
    uint32_t GetCopyMetaData() const { return GetProcessOptions()->GetCopyMetaData(); }
    void SetCopyMetaData(uint32_t copyMetaData) { GetProcessOptions()->SetCopyMetaData(copyMetaData); }

    const char* GetCommandName() const { return m_RtsCommandName; }
    // Text setters copy at most the member's size less one (paths 4095
    // bytes, the command name 259; null: the empty text); 0 when cut.
    int SetCommandName(const char* commandName);
    const char* GetSourceDir() const { return m_SourceDirectory; }
    int SetSourceDir(const char* sourceDirectory);
    const char* GetDestDir() const { return m_DestDirectory; }
    int SetDestDir(const char* destDirectory);
    int32_t GetRecursive() const { return m_Recursive; }
    void SetRecursive(int32_t recursive) { m_Recursive = recursive; }
    int32_t GetAutoStart() const { return m_AutoStart; }
    void SetAutoStart(int32_t autoStart) { m_AutoStart = autoStart; }
    uint32_t GetProcessMode() const { return m_ProcessMode; }
    void SetProcessMode(uint32_t processMode) { m_ProcessMode = processMode; }
    uint32_t GetCopyMode() const { return m_CopyMode; }
    void SetCopyMode(uint32_t copyMode) { m_CopyMode = copyMode; }
    uint32_t GetSyncThreads() const { return m_SyncThreads; }
    void SetSyncThreads(uint32_t syncThreads) { m_SyncThreads = syncThreads; }
    uint32_t GetActionTimeout() const { return m_ActionTimeout; }
    void SetActionTimeout(uint32_t actionTimeout) { m_ActionTimeout = actionTimeout; }
    uint32_t GetDefRetryDelay() const { return m_DefRetryDelay; }
    void SetDefRetryDelay(uint32_t defRetryDelay) { m_DefRetryDelay = defRetryDelay; }
    uint32_t GetMaxRetryDelay() const { return m_MaxRetryDelay; }
    void SetMaxRetryDelay(uint32_t maxRetryDelay) { m_MaxRetryDelay = maxRetryDelay; }
    uint32_t GetMaxRetryCount() const { return m_MaxRetryCount; }
    void SetMaxRetryCount(uint32_t maxRetryCount) { m_MaxRetryCount = maxRetryCount; }
    uint32_t GetRetryCount() const { return m_RetryCount; }
    void SetRetryCount(uint32_t retryCount) { m_RetryCount = retryCount; }
    uint32_t GetRetryDelay() const { return m_RetryDelay; }
    void SetRetryDelay(uint32_t retryDelay) { m_RetryDelay = retryDelay; }
    uint32_t GetVerifyMode() const { return m_VerifyMode; }
    void SetVerifyMode(uint32_t verifyMode) { m_VerifyMode = verifyMode; }
    uint32_t GetBufferSize() const { return m_BufferSize; }
    void SetBufferSize(uint32_t bufferSize) { m_BufferSize = bufferSize; }
    uint32_t GetBufferAlignment() const { return m_BufferAlignment; }
    void SetBufferAlignment(uint32_t bufferAlignment) { m_BufferAlignment = bufferAlignment; }

    // The logs; the options accessors give the block itself, changed in
    // place.
    int32_t GetSaveTaskLog() const { return m_TaskLog.GetSave(); }
    void SetSaveTaskLog(int32_t save) { m_TaskLog.SetSave(save); }
    const char* GetTaskLogDirectory() const { return m_TaskLog.GetDirectory(); }
    int SetTaskLogDirectory(const char* directory) { return m_TaskLog.SetDirectory(directory); }
    TRV_LogOptions* GetTaskLogOptions() { return m_TaskLog.GetOptions(); }
    const TRV_LogOptions* GetTaskLogOptions() const { return m_TaskLog.GetOptions(); }
    int32_t GetSaveSyncLog() const { return m_SyncLog.GetSave(); }
    void SetSaveSyncLog(int32_t save) { m_SyncLog.SetSave(save); }
    const char* GetSyncLogDirectory() const { return m_SyncLog.GetDirectory(); }
    int SetSyncLogDirectory(const char* directory) { return m_SyncLog.SetDirectory(directory); }
    TRV_LogOptions* GetSyncLogOptions() { return m_SyncLog.GetOptions(); }
    const TRV_LogOptions* GetSyncLogOptions() const { return m_SyncLog.GetOptions(); }
    int32_t GetSaveErrorLog() const { return m_ErrorLog.GetSave(); }
    void SetSaveErrorLog(int32_t save) { m_ErrorLog.SetSave(save); }
    const char* GetErrorLogDirectory() const { return m_ErrorLog.GetDirectory(); }
    int SetErrorLogDirectory(const char* directory) { return m_ErrorLog.SetDirectory(directory); }
    TRV_LogOptions* GetErrorLogOptions() { return m_ErrorLog.GetOptions(); }
    const TRV_LogOptions* GetErrorLogOptions() const { return m_ErrorLog.GetOptions(); }

    // The range of the values of a numeric setting (its key), as its row
    // gives it; the option pages bind their controls to it.
    static TRV_SettingRange RangeOf(const char* key);

private:
    // The settings table (TRV_SettingsTable.h), in the .cpp file.
    struct Table;

    int Read(TRV_ConfigObj* object);
    int ReadXml(TRV_XmlElement* element);

    char m_RtsCommandName[TRV_MAX_NAME];
    int32_t m_AutoStart;
    uint32_t m_ProcessMode;
    uint32_t m_CopyMode;
    uint32_t m_SyncThreads;
    uint32_t m_ActionTimeout;
    uint32_t m_DefRetryDelay;
    uint32_t m_MaxRetryDelay;
    uint32_t m_MaxRetryCount;
    uint32_t m_RetryCount;
    uint32_t m_RetryDelay;
    uint32_t m_VerifyMode;
    uint32_t m_BufferSize;
    uint32_t m_BufferAlignment;
    char m_SourceDirectory[TRV_MAX_PATH];
    char m_DestDirectory[TRV_MAX_PATH];
    int32_t m_Recursive;
    TRV_OperationLog m_TaskLog;
    TRV_OperationLog m_SyncLog;
    TRV_OperationLog m_ErrorLog;
};
