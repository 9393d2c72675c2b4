// TRV_SsyncOperation: the settings of a "Secure File Sync" command, which
// synchronizes a local source directory with a directory on another server
// of the system, reached over its control port with an account of that
// server, compressing what it sends: the sync mode, the workers, the logs
// and the commands run before and after. Follows the pattern of
// TRV_Operation; owned by whoever made it, read by the secure sync engine
// from its own copy.
//
// The destination password is held in clear in memory for the login and is
// never written in clear: the stored form keeps it protected by the
// installation key (TRV_DestPassword.h), and the command XML leaves it out,
// so an exported command carries no secret. An imported "dest-password"
// (clear, or protected by this installation) is still taken.
//
// Stored form: the base part (TRV_Operation), then the rows of its settings
// table in the .cpp file (the password protected, each log's options as a
// block of their own).
//
// Command XML body:
//   <source-dir>/srv/data</source-dir>
//   <dest-host>backup.example.org</dest-host>
//   <dest-port>8094</dest-port>
//   <dest-user>admin</dest-user>
//   <dest-dir>/srv/mirror</dest-dir>
//   <sync-mode>0</sync-mode>
//   <scan-workers>1</scan-workers>
//   <sync-workers>1</sync-workers>
//   <compression-level>6</compression-level>
//   <parse-flags>4</parse-flags>
//   <preview-mode>no</preview-mode>
//
//   <process>...</process>
//   <rules ...>, <exclude>...               (when there are any)
//   <error-log ...>, <sync-log ...>, <task-log ...>   (when saved)
//   <pre-sync-action execute='0'></pre-sync-action>
//   <post-sync-action execute='0'></post-sync-action>
// The action queue length has no XML form.
#pragma once

#include <cstdint>

#include "configobj/TRV_SettingRange.h"
#include "core/TRV_Types.h"
#include "options/TRV_LogOptions.h"
#include "settings/TRV_Operation.h"
#include "settings/TRV_ScopyOperation.h"

class TRV_Command;
class TRV_ConfigObj;
class TRV_HbkConfigUser;
class TRV_XmlElement;
class TRV_XmlExporter;

// Secure sync modes (those of the synchronization settings without the
// compressing variants): sync, update, accumulate destination, two-way,
// two-way accumulate.
constexpr uint32_t TRV_SSYNC_MODE_MAX = 4;
constexpr uint32_t TRV_SSYNC_DEFAULT_PARSE_FLAGS = 4;
constexpr uint32_t TRV_SSYNC_DEFAULT_QUEUE_LENGTH = 32;

class TRV_SsyncOperation : public TRV_Operation {
public:
    // The base defaults; no command name, no directories, no host, port
    // 8094, the default account name, no password, sync mode 0, parse flags
    // 4, one scan and one sync worker, compression level 6, 32 queued
    // actions, no preview, no logs, no pre- or post-sync action.
    explicit TRV_SsyncOperation(TRV_HbkConfigUser* userConfig);
    // Copies every member (inputs and command name too); the copy owns its
    // own lists.
    TRV_SsyncOperation(const TRV_SsyncOperation& other);
    TRV_SsyncOperation& operator=(const TRV_SsyncOperation& other);
    ~TRV_SsyncOperation() override;

    // Empties the object, then writes the base part and the keys (the
    // password protected). 0 (reported) for a null object, or when a part
    // cannot be written.
    int Serialize(TRV_ConfigObj* object) const;
    // Reads the base part, then the keys and log blocks present (a clear
    // password of an older file is taken). A port outside 1-65535, a sync
    // mode above 4, a compression level outside 1-9, an overlong password or
    // a part that cannot be read fails with a report and leaves the settings
    // unchanged. 0 for a null object.
    int Deserialize(TRV_ConfigObj* object);
    // Reads a command body (the command is not used): "SOURCE-DIR",
    // "DEST-HOST" and "DEST-DIR" are required (empty: none chosen yet, as
    // new settings write them); the others take
    // their import defaults when absent (port 8094, the default account, no
    // password, sync mode 0, one scan and one sync worker, level 6, parse
    // flags 4, no preview, no logs, no actions). On a failure (reported)
    // the settings are unchanged.
    int ImportXml(const TRV_Command* command, TRV_XmlElement* element);
    // Writes the body at level 1, the password left out. 0 when a part
    // cannot be written.
    int ExportXml(TRV_XmlExporter* exporter) const;
    // Makes this a copy of the other (inputs and command name excepted)
    // through a configuration object "SsyncOperation".
    int SetContent(const TRV_SsyncOperation* other);

    // 1 when the source or the destination directory is a network location.
    int ProcessesNetworkLocations() const;

    // The name the run is known by; not stored.
    const char* GetCommandName() const { return m_SyncCommandName; }
    // Copies at most 259 bytes (null: the empty text); 0 when cut.
    int SetCommandName(const char* commandName);

    const char* GetSourceDirectory() const { return m_SourceDirectory; }
    // Copies at most 4095 bytes (null: the empty text); 0 when cut.
    int SetSourceDirectory(const char* sourceDirectory);
    const char* GetDestHost() const { return m_DestHost; }
    // Copies at most 259 bytes (null: the empty text); 0 when cut.
    int SetDestHost(const char* destHost);
    uint32_t GetDestPort() const { return m_DestPort; }
    void SetDestPort(uint32_t destPort) { m_DestPort = destPort; }
    const char* GetDestUser() const { return m_DestUser; }
    // Copies at most 259 bytes (null: the empty text); 0 when cut.
    int SetDestUser(const char* destUser);
    // The clear password, for the login.
    const char* GetDestPassword() const { return m_DestPassword; }
    // Copies at most 259 bytes (null: the empty text); 0 when cut.
    int SetDestPassword(const char* destPassword);
    const char* GetDestDirectory() const { return m_DestDirectory; }
    // Copies at most 4095 bytes (null: the empty text); 0 when cut.
    int SetDestDirectory(const char* destDirectory);
    uint32_t GetSyncMode() const { return m_SyncMode; }
    void SetSyncMode(uint32_t syncMode) { m_SyncMode = syncMode; }
    uint32_t GetParseFlags() const { return m_ParseFlags; }
    void SetParseFlags(uint32_t parseFlags) { m_ParseFlags = parseFlags; }
    uint32_t GetScanWorkers() const { return m_ScanWorkers; }
    void SetScanWorkers(uint32_t scanWorkers) { m_ScanWorkers = scanWorkers; }
    uint32_t GetSyncWorkers() const { return m_SyncWorkers; }
    void SetSyncWorkers(uint32_t syncWorkers) { m_SyncWorkers = syncWorkers; }
    uint32_t GetCompressionLevel() const { return m_CompressionLevel; }
    void SetCompressionLevel(uint32_t compressionLevel) { m_CompressionLevel = compressionLevel; }
    uint32_t GetActionQueueLength() const { return m_ActionQueueLength; }
    void SetActionQueueLength(uint32_t actionQueueLength) { m_ActionQueueLength = actionQueueLength; }
    int32_t GetPreviewMode() const { return m_PreviewMode; }
    void SetPreviewMode(int32_t previewMode) { m_PreviewMode = previewMode; }

    // The logs: a save flag, a directory and the options block (changed in
    // place by callers).
    int32_t GetSaveTaskLog() const { return m_SaveTaskLog; }
    void SetSaveTaskLog(int32_t save) { m_SaveTaskLog = save; }
    const char* GetTaskLogDirectory() const { return m_TaskLogDirectory; }
    int SetTaskLogDirectory(const char* directory);
    TRV_LogOptions* GetTaskLogOptions() { return &m_TaskLogOptions; }
    const TRV_LogOptions* GetTaskLogOptions() const { return &m_TaskLogOptions; }
    int32_t GetSaveSyncLog() const { return m_SaveSyncLog; }
    void SetSaveSyncLog(int32_t save) { m_SaveSyncLog = save; }
    const char* GetSyncLogDirectory() const { return m_SyncLogDirectory; }
    int SetSyncLogDirectory(const char* directory);
    TRV_LogOptions* GetSyncLogOptions() { return &m_SyncLogOptions; }
    const TRV_LogOptions* GetSyncLogOptions() const { return &m_SyncLogOptions; }
    int32_t GetSaveErrorLog() const { return m_SaveErrorLog; }
    void SetSaveErrorLog(int32_t save) { m_SaveErrorLog = save; }
    const char* GetErrorLogDirectory() const { return m_ErrorLogDirectory; }
    int SetErrorLogDirectory(const char* directory);
    TRV_LogOptions* GetErrorLogOptions() { return &m_ErrorLogOptions; }
    const TRV_LogOptions* GetErrorLogOptions() const { return &m_ErrorLogOptions; }

    // The command lines run before and after the synchronization.
    int32_t GetExecutePreSyncAction() const { return m_ExecutePreSyncAction; }
    void SetExecutePreSyncAction(int32_t execute) { m_ExecutePreSyncAction = execute; }
    const char* GetPreSyncAction() const { return m_PreSyncAction; }
    int SetPreSyncAction(const char* action);
    int32_t GetExecutePostSyncAction() const { return m_ExecutePostSyncAction; }
    void SetExecutePostSyncAction(int32_t execute) { m_ExecutePostSyncAction = execute; }
    const char* GetPostSyncAction() const { return m_PostSyncAction; }
    int SetPostSyncAction(const char* action);

    // The range of the values of a numeric setting (its key), as its row
    // gives it; the option pages bind their controls to it.
    static TRV_SettingRange RangeOf(const char* key);

private:
    // The settings table (TRV_SettingsTable.h), in the .cpp file.
    struct Table;

    int Read(TRV_ConfigObj* object);
    int ReadXml(TRV_XmlElement* element);

    char m_SyncCommandName[TRV_MAX_NAME];
    char m_SourceDirectory[TRV_MAX_PATH];
    char m_DestHost[TRV_MAX_NAME];
    uint32_t m_DestPort;
    char m_DestUser[TRV_MAX_NAME];
    char m_DestPassword[TRV_MAX_NAME];
    char m_DestDirectory[TRV_MAX_PATH];
    uint32_t m_SyncMode;
    uint32_t m_ParseFlags;
    uint32_t m_ScanWorkers;
    uint32_t m_SyncWorkers;
    uint32_t m_CompressionLevel;
    uint32_t m_ActionQueueLength;
    int32_t m_PreviewMode;
    int32_t m_SaveTaskLog;
    char m_TaskLogDirectory[TRV_MAX_PATH];
    TRV_LogOptions m_TaskLogOptions;
    int32_t m_SaveSyncLog;
    char m_SyncLogDirectory[TRV_MAX_PATH];
    TRV_LogOptions m_SyncLogOptions;
    int32_t m_SaveErrorLog;
    char m_ErrorLogDirectory[TRV_MAX_PATH];
    TRV_LogOptions m_ErrorLogOptions;
    int32_t m_ExecutePreSyncAction;
    char m_PreSyncAction[TRV_MAX_PATH];
    int32_t m_ExecutePostSyncAction;
    char m_PostSyncAction[TRV_MAX_PATH];
};
