// TRV_SizeOperation: the settings of a disk space analysis - how results are
// counted and sorted, how much of the directory tree the report keeps, the
// report's title and label, the size actions (conditions on the analysed
// directories and what to run when they hold) and the report actions (save
// or send the finished report). Follows the pattern of TRV_Operation;
// owned by whoever made it, read by the analysis engine from its own copy.
//
// Stored form: the rows of its settings table in the .cpp file, the base
// part (TRV_Operation), a child "ActionList" (the size actions) and a child
// "ReportActions" (the report actions).
//
// Command XML body:
//   <process>...</process>
//   <report-title>Disk Space Analysis Report</report-title>
//   <report-label>Disk Space Analysis</report-label>
//   <report-levels>1000000</report-levels>
//   <items-per-level>1000000</items-per-level>
//   <sorting-mode>0</sorting-mode>
//   <dsc-mode>0</dsc-mode>
//   <report-history>10</report-history>
//   <show-users>yes</show-users>            (only when set)
//   <actions mode='PREVIEW'>...</actions>   (when there are size actions)
//   <report-actions>...</report-actions>    (when there are report actions)
//   <rules logic='AND'>...</rules>          (when there are rules)
//   <exclude>...</exclude>                  (when directories are excluded)
#pragma once

#include <cstdint>

#include "configobj/TRV_SettingRange.h"
#include "core/TRV_Types.h"
#include "settings/actions/TRV_ReportActionList.h"
#include "settings/actions/TRV_SizeActionList.h"
#include "settings/TRV_Operation.h"

class TRV_ConfigObj;
class TRV_HbkConfigUser;
class TRV_XmlElement;
class TRV_XmlExporter;

// Disk space counting.
constexpr uint32_t TRV_DSC_FILE_SIZE = 0;
constexpr uint32_t TRV_DSC_SIZE_ON_DISK = 1;

// Sorting modes.
constexpr uint32_t TRV_SORT_SPACE_DESCENDING = 0;
constexpr uint32_t TRV_SORT_FILES_DESCENDING = 1;
constexpr uint32_t TRV_SORT_SPACE_ASCENDING = 2;
constexpr uint32_t TRV_SORT_FILES_ASCENDING = 3;

class TRV_SizeOperation : public TRV_Operation {
public:
    // The base defaults; no owners, exact file sizes, disk space
    // descending, 10 history reports, 1000000 levels and items per level,
    // "Disk Space Analysis Report" / "Disk Space Analysis", no actions.
    explicit TRV_SizeOperation(TRV_HbkConfigUser* userConfig);
    // Copies every member (inputs too); the copy owns its own lists.
    TRV_SizeOperation(const TRV_SizeOperation& other);
    TRV_SizeOperation& operator=(const TRV_SizeOperation& other);
    ~TRV_SizeOperation() override;

    // The values a new command starts from: no owners, exact sizes, disk
    // space descending, 1000000 levels and items, the label "Disk Space
    // Analysis", no report actions, one stream, two directory scan threads,
    // no excluded directories. The title, the reports history and the size
    // actions stay. 1.
    int InitDefaultOptions();
    // The eight keys, the base part and the two action lists. 0 (reported)
    // for a null object, or when a part cannot be written.
    int Serialize(TRV_ConfigObj* object) const;
    // Reads the keys present, the base part and, when present, the two
    // action lists. A counting or sorting mode outside its table, or a part
    // that cannot be read, fails with a report and leaves the settings
    // unchanged. 0 for a null object.
    int Deserialize(TRV_ConfigObj* object);
    // Reads a command body: absent elements take the import defaults (the
    // title "Disk Space Analysis", the label "Disk Space Analysis", 1000000
    // levels and items, no owners, no excluded directories, no rules,
    // default process options, no size or report actions, the construction
    // sorting, counting and history). On a failure (reported) the settings
    // are unchanged.
    int ImportXml(TRV_XmlElement* element);
    // Writes the body at level 1. 0 when a part cannot be written.
    int ExportXml(TRV_XmlExporter* exporter) const;
    // Makes this a copy of the other (inputs excepted) through a
    // configuration object "SizeOperation".
    int SetContent(const TRV_SizeOperation* other);

    int32_t GetProcessUserNames() const { return m_ProcessUserNames; }
    void SetProcessUserNames(int32_t processUserNames) { m_ProcessUserNames = processUserNames; }
    uint32_t GetDscMode() const { return m_DscMode; }
    void SetDscMode(uint32_t dscMode) { m_DscMode = dscMode; }
    uint32_t GetSortingMode() const { return m_SortingMode; }
    void SetSortingMode(uint32_t sortingMode) { m_SortingMode = sortingMode; }
    uint32_t GetReportHistory() const { return m_ReportHistory; }
    void SetReportHistory(uint32_t reportHistory) { m_ReportHistory = reportHistory; }
    uint32_t GetReportLevels() const { return m_ReportLevels; }
    void SetReportLevels(uint32_t reportLevels) { m_ReportLevels = reportLevels; }
    uint32_t GetItemsPerLevel() const { return m_ItemsPerLevel; }
    void SetItemsPerLevel(uint32_t itemsPerLevel) { m_ItemsPerLevel = itemsPerLevel; }
    const char* GetReportTitle() const { return m_ReportTitle; }
    // Copies at most 259 bytes (null: the empty text); 0 when cut.
    int SetReportTitle(const char* reportTitle);
    const char* GetReportLabel() const { return m_ReportLabel; }
    // Copies at most 259 bytes (null: the empty text); 0 when cut.
    int SetReportLabel(const char* reportLabel);
    TRV_ReportActionList* GetReportActions() { return &m_ReportActions; }
    const TRV_ReportActionList* GetReportActions() const { return &m_ReportActions; }
    TRV_SizeActionList* GetActionList() { return &m_ActionList; }
    const TRV_SizeActionList* GetActionList() const { return &m_ActionList; }

    // The range of the values of a numeric setting (its key), as its row
    // gives it; the option pages bind their controls to it.
    static TRV_SettingRange RangeOf(const char* key);

private:
    // The settings table (TRV_SettingsTable.h), in the .cpp file.
    struct Table;

    int Read(TRV_ConfigObj* object);
    int ReadXml(TRV_XmlElement* element);

    int32_t m_ProcessUserNames;
    uint32_t m_DscMode;
    uint32_t m_SortingMode;
    uint32_t m_ReportHistory;
    uint32_t m_ReportLevels;
    uint32_t m_ItemsPerLevel;
    char m_ReportTitle[TRV_MAX_NAME];
    char m_ReportLabel[TRV_MAX_NAME];
    TRV_ReportActionList m_ReportActions;
    TRV_SizeActionList m_ActionList;
};
