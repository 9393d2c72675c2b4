// TRV_SyncOperation: the settings of a "File Synchronization" command
// between one source and one destination directory - how the two are
// synchronized (sync mode), whether the run is a preview scan, a
// synchronization of a reviewed preview or a direct one, the copy engine's
// options (copy mode, retries, verification, buffer), the three logs and
// the command lines run before and after. Follows the pattern of
// TRV_Operation; owned by whoever made it, read by the synchronization
// engine from its own copy. One thread at a time.
//
// Stored form: the base part (TRV_Operation), then the rows of its settings
// table in the .cpp file (the three logs with keys of their own). Values
// read back are not range-checked: the engine judges them.
//
// Command XML body:
//   <source>/srv/data</source>               required
//   <dest>/backup/data</dest>                required
//   <mode>SD</mode>                          SD SUD SAD STW STA, CSD CSUD CSAD
//   <cmode>0</cmode> <rcount>0</rcount> <rdelay>0</rdelay> <vmode>0</vmode>
//   <bsize>262144</bsize>                    bounded to 262144-4194304 on import
//   <balign>4096</balign>                    512, 1024, 2048 or 4096 (else 4096)
//   <recursive>yes</recursive>
//   <preview>yes</preview>                   (only for a preview scan)
//   <exclude>, <rules>                       as for every operation
//   <process>                                always (a body without it
//                                            imports the defaults)
//   <error-log ...>, <sync-log ...>, <task-log ...>   (the logs saved)
//   <pre-sync-action execute='0'>command line</pre-sync-action>
//   <post-sync-action execute='0'>command line</post-sync-action>
// The command lines are kept as their own texts; whoever runs them splits
// them into arguments (no shell).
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

// Sync modes. The compressing variants of 0, 1 and 2 travel in command XML
// as "CSD", "CSUD" and "CSAD".
constexpr uint32_t TRV_SYNC_MODE_SD = 0;    // sync destination
constexpr uint32_t TRV_SYNC_MODE_SUD = 1;   // update destination
constexpr uint32_t TRV_SYNC_MODE_SAD = 2;   // accumulate destination
constexpr uint32_t TRV_SYNC_MODE_STW = 3;   // two-way
constexpr uint32_t TRV_SYNC_MODE_STA = 4;   // two-way accumulate
constexpr uint32_t TRV_SYNC_MODE_CSD = 5;   // compress & sync destination
constexpr uint32_t TRV_SYNC_MODE_CSUD = 6;  // compress & update destination
constexpr uint32_t TRV_SYNC_MODE_CSAD = 7;  // compress & accumulate in destination

// Process modes.
constexpr uint32_t TRV_SYNC_PROCESS_PREVIEW = 0;  // preview scan
constexpr uint32_t TRV_SYNC_PROCESS_REVIEWED = 1; // synchronize a reviewed preview
constexpr uint32_t TRV_SYNC_PROCESS_STREAM = 2;   // synchronize directly

// Copy buffer: default and bounds of the command XML import, and the
// alignments allowed.
constexpr uint32_t TRV_SYNC_BUFFER_SIZE_MIN = 262144;
constexpr uint32_t TRV_SYNC_BUFFER_SIZE_MAX = 4194304;
constexpr uint32_t TRV_SYNC_BUFFER_ALIGNMENT_DEFAULT = 4096;

class TRV_SyncOperation : public TRV_Operation {
public:
    // The base defaults with the copy-metadata flags 4 (file times); no
    // command name, sync destination, preview scan, active copy, no
    // retries, SHA-256 verification, a 262144-byte buffer aligned to 4096,
    // no directories, recursive, no logs, no commands.
    explicit TRV_SyncOperation(TRV_HbkConfigUser* userConfig);
    // Copies every member (inputs and command name too); the copy owns its
    // own lists.
    TRV_SyncOperation(const TRV_SyncOperation& other);
    TRV_SyncOperation& operator=(const TRV_SyncOperation& other);
    ~TRV_SyncOperation() override;

    // The base part, then the keys. 0 (reported) for a null object, or
    // when a part cannot be written.
    int Serialize(TRV_ConfigObj* object) const;
    // Reads the base part and the keys present (texts cut to 4095 bytes).
    // A part that cannot be read fails with a report and leaves the
    // settings unchanged. 0 (reported) for a null object.
    int Deserialize(TRV_ConfigObj* object);
    // Reads a command body: "SOURCE" and "DEST" are required (empty:
    // none chosen yet, as new settings write them); absent elements take the import defaults (SD, recursive,
    // no preview - a direct synchronization, copy options 0, a
    // 262144-byte buffer aligned to 4096, no excluded directories, no
    // rules, default process options, no logs, no commands). The buffer is
    // bounded as above. On a failure (reported) the settings are unchanged.
    int ImportXml(TRV_XmlElement* element);
    // Writes the body at level 1. 0 (reported) for a sync mode without a
    // keyword, or when a part cannot be written.
    int ExportXml(TRV_XmlExporter* exporter) const;
    // Makes this a copy of the other (inputs and command name excepted)
    // through a configuration object "SyncOperation".
    int SetContent(const TRV_SyncOperation* other);

    // 1 when the source or the destination is a network location.
    int ProcessesNetworkLocations() const;
    // 1 when the copy-metadata flags ask for owners (2), DACLs (8) or SACLs
    // (0x20): copying them needs raised permissions.
    int GetElevatePermissions() const;
    // The sync mode's keyword; the empty text for a mode without one.
    const char* GetSyncModeName() const { return GetSyncModeName(m_SyncMode); }
    static const char* GetSyncModeName(uint32_t syncMode);
    // The mode's name as people read it ("Two-Way File Synchronization");
    // the empty text for an unknown mode.
    static const char* GetSyncModeTitle(uint32_t syncMode);

    // The copy buffer bounds of the command XML import: a size below 262144
    // or above 4194304 becomes that bound; an alignment other than 512,
    // 1024, 2048 and 4096 becomes 4096.
    static uint32_t BoundBufferSize(uint32_t bufferSize);
    static uint32_t BoundBufferAlignment(uint32_t bufferAlignment);
    // 1 for copy-metadata flags holding 2, 8 or 0x20.
    static int IsElevatingCopyMetaData(uint32_t copyMetaData);

    const char* GetCommandName() const { return m_SyncCommandName; }
    // Text setters copy at most the member's size less one (paths and
    // command lines 4095 bytes, the command name 259; null: the empty
    // text); 0 when cut.
    int SetCommandName(const char* commandName);
    const char* GetSourceDir() const { return m_SourceDirectory; }
    int SetSourceDir(const char* sourceDirectory);
    const char* GetDestDir() const { return m_DestDirectory; }
    int SetDestDir(const char* destDirectory);
    int32_t GetRecursive() const { return m_Recursive; }
    void SetRecursive(int32_t recursive) { m_Recursive = recursive; }
    uint32_t GetSyncMode() const { return m_SyncMode; }
    void SetSyncMode(uint32_t syncMode) { m_SyncMode = syncMode; }
    uint32_t GetProcessMode() const { return m_ProcessMode; }
    void SetProcessMode(uint32_t processMode) { m_ProcessMode = processMode; }
    uint32_t GetCopyMode() const { return m_CopyMode; }
    void SetCopyMode(uint32_t copyMode) { m_CopyMode = copyMode; }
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

    int32_t GetExecutePreSyncAction() const { return m_ExecutePreSyncAction; }
    void SetExecutePreSyncAction(int32_t execute) { m_ExecutePreSyncAction = execute; }
    const char* GetPreSyncAction() const { return m_PreSyncAction; }
    int SetPreSyncAction(const char* action);
    int32_t GetExecutePostSyncAction() const { return m_ExecutePostSyncAction; }
    void SetExecutePostSyncAction(int32_t execute) { m_ExecutePostSyncAction = execute; }
    const char* GetPostSyncAction() const { return m_PostSyncAction; }
    int SetPostSyncAction(const char* action);

    // Of this run only (never stored): a two-way run goes on where one side
    // was emptied since the last run, or is on another file system
    // (-sync_allow_emptied, or a saved command's "AllowEmptied", XML
    // <allow-emptied>yes</allow-emptied>); without it such a pair is left
    // as it is.
    int32_t GetAllowEmptied() const { return m_AllowEmptied; }
    void SetAllowEmptied(int32_t allow) { m_AllowEmptied = allow ? 1 : 0; }

    // The range of the values of a numeric setting (its key), as its row
    // gives it; the option pages bind their controls to it.
    static TRV_SettingRange RangeOf(const char* key);

private:
    // The settings table (TRV_SettingsTable.h), in the .cpp file.
    struct Table;

    int Read(TRV_ConfigObj* object);
    int ReadXml(TRV_XmlElement* element);

    char m_SyncCommandName[TRV_MAX_NAME];
    uint32_t m_SyncMode;
    uint32_t m_ProcessMode;
    uint32_t m_CopyMode;
    uint32_t m_RetryCount;
    uint32_t m_RetryDelay;
    uint32_t m_VerifyMode;
    uint32_t m_BufferSize;
    uint32_t m_BufferAlignment;
    char m_SourceDirectory[TRV_MAX_PATH];
    char m_DestDirectory[TRV_MAX_PATH];
    int32_t m_Recursive;
    int32_t m_AllowEmptied = 0;
    TRV_OperationLog m_TaskLog;
    TRV_OperationLog m_SyncLog;
    TRV_OperationLog m_ErrorLog;
    int32_t m_ExecutePreSyncAction;
    char m_PreSyncAction[TRV_MAX_PATH];
    int32_t m_ExecutePostSyncAction;
    char m_PostSyncAction[TRV_MAX_PATH];
};
