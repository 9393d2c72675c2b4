// TRV_DelOperation: the settings of a "File Delete" command - whether
// directories left empty and the input file lists are deleted too, whether
// a signature over the results is shown in the report, the delete log
// (format, mode, history and directory, handed to the operation log writer
// as the log "delete") and the error and status e-mail notifications.
// Follows the pattern of TRV_Operation; owned by whoever made it, read by
// the delete engine from its own copy.
//
// Stored form: the base part (TRV_Operation), then the rows of its settings
// table in the .cpp file (the e-mail notifications with keys of their own).
//
// Command XML body:
//   <delete-empty-dirs>no</delete-empty-dirs>
//   <delete-inputs-files>no</delete-inputs-files>
//   <save-results-signature>no</save-results-signature>
//   <save-log>no</save-log>
//   <log-format>1</log-format>        1 text, 2 CSV, 4 SQL table
//   <log-mode>0</log-mode>            per run, hourly, daily, monthly
//   <log-history>10</log-history>
//   <log-dir>/var/log/harbrook</log-dir>   (the table-name prefix for SQL)
//   <error-notifications>...</error-notifications> and its options   (when sent)
//   <status-notifications>...</status-notifications> and its options (when sent)
//   <process>...</process>
//   <rules logic='AND'>...</rules>    (when there are rules)
//   <exclude>...</exclude>            (when directories are excluded)
#pragma once

#include <cstdint>

#include "configobj/TRV_SettingRange.h"
#include "core/TRV_Types.h"
#include "settings/TRV_EmailNotification.h"
#include "settings/TRV_Operation.h"

class TRV_ConfigObj;
class TRV_HbkConfigUser;
class TRV_XmlElement;
class TRV_XmlExporter;

class TRV_DelOperation : public TRV_Operation {
public:
    // The base defaults; nothing deleted beyond the matching files, no
    // results signature, no delete log (text format, mode 0, 10 logs kept,
    // no directory), no notifications (e-mail options 3, 3, 0).
    explicit TRV_DelOperation(TRV_HbkConfigUser* userConfig);
    // Copies every member (inputs too); the copy owns its own lists.
    TRV_DelOperation(const TRV_DelOperation& other);
    TRV_DelOperation& operator=(const TRV_DelOperation& other);
    ~TRV_DelOperation() override;

    // The values a new command starts from: one stream and one directory
    // scan thread without progress display, no empty directories or input
    // lists deleted, no results signature, no log (text, mode 0, 10 logs,
    // no directory). The notifications stay. 1.
    int InitDefaultOptions();
    // Writes the base part and the keys and blocks into the object (which
    // is not emptied first). 0 (reported) for a null object, or when a
    // part cannot be written.
    int Serialize(TRV_ConfigObj* object) const;
    // Reads the base part and the keys and blocks present. A log format
    // other than 1, 2 or 4 or a log mode above 3, or a part that cannot be
    // read, fails with a report and leaves the settings unchanged. 0 for a
    // null object.
    int Deserialize(TRV_ConfigObj* object);
    // Reads a command body: absent elements take the import defaults (the
    // values of InitDefaultOptions for the delete options, no
    // notifications, default process options, no rules, no excluded
    // directories). A malformed value, or a log format or mode outside its
    // table, fails with a report; on any failure the settings are
    // unchanged.
    int ImportXml(TRV_XmlElement* element);
    // Writes the body at level 1. 0 when a part cannot be written.
    int ExportXml(TRV_XmlExporter* exporter) const;
    // Makes this a copy of the other (inputs excepted) through a
    // configuration object "DelOperation".
    int SetContent(const TRV_DelOperation* other);

    int32_t GetDeleteEmptyDirs() const { return m_DeleteEmptyDirs; }
    void SetDeleteEmptyDirs(int32_t deleteEmptyDirs) { m_DeleteEmptyDirs = deleteEmptyDirs; }
    int32_t GetDeleteInputsFiles() const { return m_DeleteInputsFiles; }
    void SetDeleteInputsFiles(int32_t deleteInputsFiles) { m_DeleteInputsFiles = deleteInputsFiles; }
    int32_t GetSaveResultsSignature() const { return m_SaveResultsSignature; }
    void SetSaveResultsSignature(int32_t save) { m_SaveResultsSignature = save; }
    int32_t GetSaveLog() const { return m_SaveLog; }
    void SetSaveLog(int32_t saveLog) { m_SaveLog = saveLog; }
    // TRV_LOG_FORMAT_TEXT, _CSV or _SQL (TRV_LogManager.h).
    uint32_t GetLogFormat() const { return m_LogFormat; }
    void SetLogFormat(uint32_t logFormat) { m_LogFormat = logFormat; }
    uint32_t GetLogMode() const { return m_LogMode; }
    void SetLogMode(uint32_t logMode) { m_LogMode = logMode; }
    uint32_t GetLogHistory() const { return m_LogHistory; }
    void SetLogHistory(uint32_t logHistory) { m_LogHistory = logHistory; }
    const char* GetLogDirectory() const { return m_LogDirectory; }
    // Copies at most 4095 bytes (null: the empty text); 0 when cut.
    int SetLogDirectory(const char* logDirectory);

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
    int ReadXml(TRV_XmlElement* element);
    void ResetDeleteOptions();

    int32_t m_DeleteEmptyDirs;
    int32_t m_DeleteInputsFiles;
    int32_t m_SaveResultsSignature;
    int32_t m_SaveLog;
    uint32_t m_LogFormat;
    uint32_t m_LogMode;
    uint32_t m_LogHistory;
    char m_LogDirectory[TRV_MAX_PATH];
    TRV_EmailNotification m_ErrorNotifications;
    TRV_EmailNotification m_StatusNotifications;
};
