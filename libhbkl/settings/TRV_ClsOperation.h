// TRV_ClsOperation: the settings of a file classification - the
// classification plug-in, what is done with the classified files (only
// classify, link, copy, move, move and link, run a command, compress), how
// results are sorted and counted, how much the report keeps, and whether
// and where the report is saved. Follows the pattern of TRV_Operation;
// owned by whoever made it, read by the classification engine from its own
// copy.
//
// Stored form: the rows of its settings table in the .cpp file, then the
// base part (TRV_Operation).
//
// Command XML body:
//   <plugin>Default File Classification Plugin</plugin>   (required)
//   <report-label>File Classification</report-label>
//   <report-levels>1000000</report-levels>
//   <files-per-class>1000000</files-per-class>
//   <report format='0' mode='0' title='...'>/srv/cls.html</report>  (when saved)
//   <show-users>yes</show-users>                   (only when set)
//   <action type='COPY'>/srv/sorted</action>       (for every mode but CLASSIFY)
//   <rules logic='AND'>...</rules>                 (when there are rules)
//   <process>...</process>                         (always)
//   <exclude>...</exclude>                         (when directories are excluded)
// The sorting and counting modes have no XML form.
#pragma once

#include <cstdint>

#include "configobj/TRV_SettingRange.h"
#include "core/TRV_Types.h"
#include "settings/TRV_Operation.h"

class TRV_ConfigObj;
class TRV_HbkConfigUser;
class TRV_XmlElement;
class TRV_XmlExporter;

// Process modes: what is done with the classified files.
constexpr uint32_t TRV_CLS_PROCESS_CLASSIFY = 0;
constexpr uint32_t TRV_CLS_PROCESS_LINK = 1;
constexpr uint32_t TRV_CLS_PROCESS_COPY = 2;
constexpr uint32_t TRV_CLS_PROCESS_MOVE = 3;
constexpr uint32_t TRV_CLS_PROCESS_MOVE_AND_LINK = 4;
constexpr uint32_t TRV_CLS_PROCESS_EXECUTE = 5;
constexpr uint32_t TRV_CLS_PROCESS_COMPRESS = 7;

class TRV_ClsOperation : public TRV_Operation {
public:
    // The base defaults; only classify, no plug-in, disk space descending,
    // exact file sizes, 1000000 levels and files per class, no report saved
    // (format 0, mode 0, no file, "File Classification Report"), the label
    // "File Classification", no owners.
    explicit TRV_ClsOperation(TRV_HbkConfigUser* userConfig);
    // Copies every member (inputs too); the copy owns its own lists.
    TRV_ClsOperation(const TRV_ClsOperation& other);
    TRV_ClsOperation& operator=(const TRV_ClsOperation& other);
    ~TRV_ClsOperation() override;

    // The values a new command starts from: disk space descending, exact
    // sizes, 1000000 levels and files per class, the label "File
    // Classification", no owners, two streams, two directory scan threads,
    // no excluded directories. The rest stays. 1.
    int InitDefaultOptions();
    // Empties the object and writes the fourteen keys and the base part. 0
    // for a null object or when a part cannot be written.
    int Serialize(TRV_ConfigObj* object) const;
    // Reads the keys present and the base part. A process, sorting or
    // counting mode or a report format outside its table, or a part that
    // cannot be read, fails with a report and leaves the settings
    // unchanged. 0 for a null object.
    int Deserialize(TRV_ConfigObj* object);
    // Reads a command body. "PLUGIN" is required (empty: no plug-in chosen,
    // as the defaults export it); absent elements take the
    // import defaults (the label "File Classification", 1000000 levels and
    // files per class, no owners, no report saved, only classify with no
    // action value, no excluded directories, no rules, default process
    // options). An action type may be any process-mode keyword, "COMPRESS"
    // included, so that every exported mode reads back. On a failure
    // (reported) the settings are unchanged.
    int ImportXml(TRV_XmlElement* element);
    // Writes the body at level 1. 0 when a part cannot be written.
    int ExportXml(TRV_XmlExporter* exporter) const;
    // Makes this a copy of the other (inputs excepted) through a
    // configuration object "ClsOperation".
    int SetContent(const TRV_ClsOperation* other);

    // The keyword of a process mode; "CLASSIFY" for a value outside the
    // table.
    const char* GetProcessModeName() const { return GetProcessModeName(m_ProcessMode); }
    static const char* GetProcessModeName(uint32_t processMode);

    uint32_t GetProcessMode() const { return m_ProcessMode; }
    void SetProcessMode(uint32_t processMode) { m_ProcessMode = processMode; }
    // Text setters copy at most 259 bytes (the action value and the report
    // file 4095; null: the empty text); 0 when cut.
    const char* GetPluginName() const { return m_PluginName; }
    int SetPluginName(const char* pluginName);
    const char* GetActionValue() const { return m_ActionValue; }
    int SetActionValue(const char* actionValue);
    uint32_t GetSortingMode() const { return m_SortingMode; }
    void SetSortingMode(uint32_t sortingMode) { m_SortingMode = sortingMode; }
    uint32_t GetDscMode() const { return m_DscMode; }
    void SetDscMode(uint32_t dscMode) { m_DscMode = dscMode; }
    uint32_t GetReportLevels() const { return m_ReportLevels; }
    void SetReportLevels(uint32_t reportLevels) { m_ReportLevels = reportLevels; }
    uint32_t GetFilesPerClass() const { return m_FilesPerClass; }
    void SetFilesPerClass(uint32_t filesPerClass) { m_FilesPerClass = filesPerClass; }
    int32_t GetSaveReport() const { return m_SaveReport; }
    void SetSaveReport(int32_t saveReport) { m_SaveReport = saveReport; }
    uint32_t GetReportFormat() const { return m_ReportFormat; }
    void SetReportFormat(uint32_t reportFormat) { m_ReportFormat = reportFormat; }
    uint32_t GetReportMode() const { return m_ReportMode; }
    void SetReportMode(uint32_t reportMode) { m_ReportMode = reportMode; }
    const char* GetReportFile() const { return m_ReportFile; }
    int SetReportFile(const char* reportFile);
    const char* GetReportTitle() const { return m_ReportTitle; }
    int SetReportTitle(const char* reportTitle);
    const char* GetReportLabel() const { return m_ReportLabel; }
    int SetReportLabel(const char* reportLabel);
    int32_t GetProcessUserNames() const { return m_ProcessUserNames; }
    void SetProcessUserNames(int32_t processUserNames) { m_ProcessUserNames = processUserNames; }

    // The range of the values of a numeric setting (its key), as its row
    // gives it; the option pages bind their controls to it.
    static TRV_SettingRange RangeOf(const char* key);

private:
    // The settings table (TRV_SettingsTable.h), in the .cpp file.
    struct Table;

    int Read(TRV_ConfigObj* object);
    int ReadXml(TRV_XmlElement* element);

    uint32_t m_ProcessMode;
    char m_PluginName[TRV_MAX_NAME];
    char m_ActionValue[TRV_MAX_PATH];
    uint32_t m_SortingMode;
    uint32_t m_DscMode;
    uint32_t m_ReportLevels;
    uint32_t m_FilesPerClass;
    int32_t m_SaveReport;
    uint32_t m_ReportFormat;
    uint32_t m_ReportMode;
    char m_ReportFile[TRV_MAX_PATH];
    char m_ReportTitle[TRV_MAX_NAME];
    char m_ReportLabel[TRV_MAX_NAME];
    int32_t m_ProcessUserNames;
};
