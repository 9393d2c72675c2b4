// TRV_CopyOperation: the settings of a "File Copy" or "File Move" command -
// one or more destination directories, the copy engine's options (copy and
// verify modes, retries, buffer size and alignment), command lines run
// before and after the copy, the task, copy and error logs, a time limit
// and the error and status e-mail notifications. Whether files are moved is
// the process options' move flag, set from the command type when the
// command XML is imported. Follows the pattern of TRV_Operation; owned by
// whoever made it, read by the copy engine from its own copy. The command
// lines are kept as given: splitting them into arguments and running them
// is the engine's.
//
// Destinations are paths compared byte for byte ("/data" and "/Data" are
// two destinations).
//
// Stored form: the base part (TRV_Operation), then the rows of its settings
// table in the .cpp file (the logs and e-mail notifications with keys of
// their own), and last a child "DestDirList" with one field of
// value 0 per destination, named by its path. Older files with a single
// "DestDirectory" text are read too.
//
// Command XML body:
//   <dest-dirs>
//     <dir>/backup/a</dir>
//   </dest-dirs>                      (older commands: <dest>/backup/a</dest>)
//   <cmode>0</cmode> <rcount>0</rcount> <rdelay>0</rdelay> <vmode>0</vmode>
//   <bsize>262144</bsize> <balign>4096</balign>
//   <pre-copy-command>...</pre-copy-command>     (when run)
//   <post-copy-command>...</post-copy-command>   (when run)
//   <error-log mode='0' format='1' history='10'>/var/log/hbk</error-log>  (each log when saved)
//   <copy-log ...>, <task-log ...>
//   <error-notifications>ops@example.org</error-notifications>          (when sent)
//   <error-notifications-options>...</error-notifications-options>
//   <status-notifications>...</status-notifications> and its options  (when sent)
//   <stop-after value='2' units='1'>no</stop-after>
//
//   <process>...</process>
//   <rules logic='AND'>...</rules>    (when there are rules)
//   <exclude>...</exclude>            (when directories are excluded)
#pragma once

#include <cstdint>

#include "configobj/TRV_SettingRange.h"
#include "containers/TRV_List.h"
#include "core/TRV_Types.h"
#include "settings/TRV_EmailNotification.h"
#include "settings/TRV_Operation.h"
#include "settings/TRV_OperationLog.h"

class TRV_ConfigObj;
class TRV_HbkConfigUser;
class TRV_XmlElement;
class TRV_XmlExporter;

// Copy modes.
constexpr uint32_t TRV_COPY_MODE_ACTIVE = 0;
constexpr uint32_t TRV_COPY_MODE_BUFFERED = 1;
constexpr uint32_t TRV_COPY_MODE_FAULT_TOLERANT = 2;
constexpr uint32_t TRV_COPY_MODE_NATIVE = 3;

// Copy buffer bounds of the command XML import.
constexpr uint32_t TRV_COPY_BUFFER_SIZE_MIN = 262144;
constexpr uint32_t TRV_COPY_BUFFER_SIZE_MAX = 4194304;
constexpr uint32_t TRV_COPY_BUFFER_ALIGNMENT_DEFAULT = 4096;

// Units of the time limit.
constexpr uint32_t TRV_COPY_STOP_MINUTES = 0;
constexpr uint32_t TRV_COPY_STOP_HOURS = 1;

class TRV_CopyOperation : public TRV_Operation {
public:
    // The base defaults; no destinations, active copy, SHA-256
    // verification, no retries, a 262144-byte buffer aligned to 4096, no
    // time limit (2 hours when switched on), no commands, no logs, no
    // notifications (e-mail options 3, 3, 0).
    explicit TRV_CopyOperation(TRV_HbkConfigUser* userConfig);
    // Copies every member (inputs too); the copy owns its own lists.
    TRV_CopyOperation(const TRV_CopyOperation& other);
    TRV_CopyOperation& operator=(const TRV_CopyOperation& other);
    ~TRV_CopyOperation() override;

    // Empties the object and writes the base part, the keys and the blocks
    // and the destination list. 0 (reported) for a null object or when a
    // part cannot be written.
    int Serialize(TRV_ConfigObj* object) const;
    // Reads the base part, the keys and blocks present, and the
    // destinations of "DestDirList" (or the older "DestDirectory"), which
    // replace the destination list. A copy or verify mode or time unit
    // outside its table, or a part that cannot be read, fails with a report
    // and leaves the settings unchanged. Buffer size and alignment are
    // taken as stored. 0 for a null object.
    int Deserialize(TRV_ConfigObj* object);
    // Reads a command body for a command of the given type: TRV_CMD_MOVE
    // ("File Move") sets the process options' move flag, any other type
    // clears it. The destinations come from "DEST-DIRS", or without it from
    // "DEST" (required); absent elements take the import defaults; the
    // buffer size is bounded to 262144-4194304 and an alignment other than
    // 512, 1024, 2048 or 4096 becomes 4096. On a failure (reported) the
    // settings are unchanged.
    int ImportXml(uint32_t commandType, TRV_XmlElement* element);
    // The same for a saved command (TRV_Command or anything with GetType):
    // only its type is read. 0 for a null command.
    template <typename Command>
    int ImportXml(const Command* command, TRV_XmlElement* element)
    {
        return command ? ImportXml(static_cast<uint32_t>(command->GetType()), element) : 0;
    }
    // Writes the body at level 1. 0 when a part cannot be written.
    int ExportXml(TRV_XmlExporter* exporter) const;
    // Makes this a copy of the other (inputs excepted) through a
    // configuration object "CopyOperation".
    int SetContent(const TRV_CopyOperation* other);

    // ---- destinations
    TRV_List<uint32_t>* GetDestDirList() { return &m_DestDirList; }
    const TRV_List<uint32_t>* GetDestDirList() const { return &m_DestDirList; }
    // 1 when a destination is exactly that path.
    int IsDestDiredctoryExists(const char* path) const;
    // Appends the path unless it is there already (0 then). 0 with a report
    // when it cannot be appended (or is longer than 4095 bytes).
    int AddDestDirectory(const char* path);
    // 1 when a destination is a network location ("//host/share/..." or on
    // a network mount).
    int ProcessesNetworkLocations() const;
    // 1 when the process options ask for metadata whose copying needs
    // administrator rights (owner, DACL or SACL).
    int GetElevatePermissions() const;

    // ---- copy options
    uint32_t GetCopyMode() const { return m_CopyMode; }
    void SetCopyMode(uint32_t copyMode) { m_CopyMode = copyMode; }
    uint32_t GetVerifyMode() const { return m_VerifyMode; }
    void SetVerifyMode(uint32_t verifyMode) { m_VerifyMode = verifyMode; }
    uint32_t GetRetryCount() const { return m_RetryCount; }
    void SetRetryCount(uint32_t retryCount) { m_RetryCount = retryCount; }
    // Milliseconds.
    uint32_t GetRetryDelay() const { return m_RetryDelay; }
    void SetRetryDelay(uint32_t retryDelay) { m_RetryDelay = retryDelay; }
    uint32_t GetBufferSize() const { return m_BufferSize; }
    void SetBufferSize(uint32_t bufferSize) { m_BufferSize = bufferSize; }
    uint32_t GetBufferAlignment() const { return m_BufferAlignment; }
    void SetBufferAlignment(uint32_t bufferAlignment) { m_BufferAlignment = bufferAlignment; }

    // ---- time limit
    int32_t GetStopAfter() const { return m_StopAfter; }
    void SetStopAfter(int32_t stopAfter) { m_StopAfter = stopAfter; }
    uint32_t GetStopAfterTimeValue() const { return m_StopAfterTimeValue; }
    void SetStopAfterTimeValue(uint32_t value) { m_StopAfterTimeValue = value; }
    uint32_t GetStopAfterTimeUnits() const { return m_StopAfterTimeUnits; }
    void SetStopAfterTimeUnits(uint32_t units) { m_StopAfterTimeUnits = units; }

    // ---- commands run before and after the copy. Text setters copy at
    // most 4095 bytes (null: the empty text); 0 when cut.
    int32_t GetExecutePreCopyCommand() const { return m_ExecutePreCopyCommand; }
    void SetExecutePreCopyCommand(int32_t execute) { m_ExecutePreCopyCommand = execute; }
    const char* GetPreCopyCommand() const { return m_PreCopyCommand; }
    int SetPreCopyCommand(const char* command);
    int32_t GetExecutePostCopyCommand() const { return m_ExecutePostCopyCommand; }
    void SetExecutePostCopyCommand(int32_t execute) { m_ExecutePostCopyCommand = execute; }
    const char* GetPostCopyCommand() const { return m_PostCopyCommand; }
    int SetPostCopyCommand(const char* command);

    // ---- logs: the options blocks are changed in place. Directories up to
    // 4095 bytes; 0 when cut.
    int32_t GetSaveTaskLog() const { return m_TaskLog.GetSave(); }
    void SetSaveTaskLog(int32_t save) { m_TaskLog.SetSave(save); }
    const char* GetTaskLogDirectory() const { return m_TaskLog.GetDirectory(); }
    int SetTaskLogDirectory(const char* directory) { return m_TaskLog.SetDirectory(directory); }
    TRV_LogOptions* GetTaskLogOptions() { return m_TaskLog.GetOptions(); }
    const TRV_LogOptions* GetTaskLogOptions() const { return m_TaskLog.GetOptions(); }
    int32_t GetSaveCopyLog() const { return m_CopyLog.GetSave(); }
    void SetSaveCopyLog(int32_t save) { m_CopyLog.SetSave(save); }
    const char* GetCopyLogDirectory() const { return m_CopyLog.GetDirectory(); }
    int SetCopyLogDirectory(const char* directory) { return m_CopyLog.SetDirectory(directory); }
    TRV_LogOptions* GetCopyLogOptions() { return m_CopyLog.GetOptions(); }
    const TRV_LogOptions* GetCopyLogOptions() const { return m_CopyLog.GetOptions(); }
    int32_t GetSaveErrorLog() const { return m_ErrorLog.GetSave(); }
    void SetSaveErrorLog(int32_t save) { m_ErrorLog.SetSave(save); }
    const char* GetErrorLogDirectory() const { return m_ErrorLog.GetDirectory(); }
    int SetErrorLogDirectory(const char* directory) { return m_ErrorLog.SetDirectory(directory); }
    TRV_LogOptions* GetErrorLogOptions() { return m_ErrorLog.GetOptions(); }
    const TRV_LogOptions* GetErrorLogOptions() const { return m_ErrorLog.GetOptions(); }

    // ---- notifications: addresses up to 259 bytes; 0 when cut.
    int32_t GetSendErrorNotifications() const { return m_ErrorNotifications.GetSend(); }
    void SetSendErrorNotifications(int32_t send) { m_ErrorNotifications.SetSend(send); }
    const char* GetErrorNotificationsAddress() const { return m_ErrorNotifications.GetAddress(); }
    int SetErrorNotificationsAddress(const char* address) { return m_ErrorNotifications.SetAddress(address); }
    TRV_EmailOptions* GetErrorNotificationsOptions() { return m_ErrorNotifications.GetOptions(); }
    const TRV_EmailOptions* GetErrorNotificationsOptions() const { return m_ErrorNotifications.GetOptions(); }
    int32_t GetSendStatusNotifications() const { return m_StatusNotifications.GetSend(); }
    void SetSendStatusNotifications(int32_t send) { m_StatusNotifications.SetSend(send); }
    const char* GetStatusNotificationsAddress() const { return m_StatusNotifications.GetAddress(); }
    int SetStatusNotificationsAddress(const char* address) { return m_StatusNotifications.SetAddress(address); }
    TRV_EmailOptions* GetStatusNotificationsOptions() { return m_StatusNotifications.GetOptions(); }
    const TRV_EmailOptions* GetStatusNotificationsOptions() const { return m_StatusNotifications.GetOptions(); }

    // The range of the values of a numeric setting (its key), as its row
    // gives it; the option pages bind their controls to it.
    static TRV_SettingRange RangeOf(const char* key);

private:
    // The settings table (TRV_SettingsTable.h), in the .cpp file.
    struct Table;

    int Read(TRV_ConfigObj* object);
    int ReadXml(uint32_t commandType, TRV_XmlElement* element);
    int AppendDestination(const char* path, const char* caller);

    TRV_List<uint32_t> m_DestDirList;
    uint32_t m_CopyMode;
    uint32_t m_VerifyMode;
    uint32_t m_RetryCount;
    uint32_t m_RetryDelay;
    uint32_t m_BufferSize;
    uint32_t m_BufferAlignment;
    int32_t m_StopAfter;
    uint32_t m_StopAfterTimeValue;
    uint32_t m_StopAfterTimeUnits;
    int32_t m_ExecutePreCopyCommand;
    char m_PreCopyCommand[TRV_MAX_PATH];
    int32_t m_ExecutePostCopyCommand;
    char m_PostCopyCommand[TRV_MAX_PATH];
    TRV_OperationLog m_TaskLog;
    TRV_OperationLog m_CopyLog;
    TRV_OperationLog m_ErrorLog;
    TRV_EmailNotification m_ErrorNotifications;
    TRV_EmailNotification m_StatusNotifications;
};
