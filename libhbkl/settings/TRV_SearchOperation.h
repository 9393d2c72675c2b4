// TRV_SearchOperation: the settings of a file search - whether files,
// directories or both are searched, how many results are kept and shown,
// what the result lines show, the report, the text-extraction pool the text
// rules use, and the result actions (TRV_SearchActionList). It also
// evaluates one scanned entry against the search rules for the search
// engine's workers. Follows the pattern of TRV_Operation; owned by whoever
// made it, read by the search engine from its own copy.
//
// Threads: settings are edited and Init'ed by one thread; afterwards
// Evaluate and the getters the rules read (GetSearchDataPrefix,
// GetSearchDataSuffix, GetTikaManager, GetTikaPoolName) are called by many
// search workers at once. They only read the settings.
//
// Stored form: the rows of its settings table in the .cpp file, the base
// part (TRV_Operation) and a child "ActionList" (the result actions).
//
// Command XML body:
//   <max-search-result>100000</max-search-result>
//   <max-display-result>100000</max-display-result>
//   <search-mode>0</search-mode>                  0 both, 1 directories, 2 files
//   <search-flags>1</search-flags>
//   <search-data-prefix>10</search-data-prefix>
//   <search-data-suffix>10</search-data-suffix>
//   <report-label>File Search</report-label>
//   <report format='0' mode='1' title='...'>file</report>   (when the report is saved)
//   <process>...</process>
//   <rules logic='AND'>...</rules>                (when there are rules)
//   <exclude>...</exclude>                        (when directories are excluded)
//   <actions>...</actions>                        (when there are actions)
// The name and the text-extraction pool have no XML form.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>

#include "configobj/TRV_SettingRange.h"
#include "core/TRV_Types.h"
#include "settings/actions/TRV_SearchActionList.h"
#include "settings/TRV_Operation.h"

class TRV_ConfigObj;
class TRV_Event;
class TRV_FileTask;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_TikaClientManager;
class TRV_XmlElement;
class TRV_XmlExporter;
struct tagTRV_SEARCH_RESULT;

// Search modes.
constexpr uint32_t TRV_SEARCH_MODE_ALL = 0;
constexpr uint32_t TRV_SEARCH_MODE_DIRS = 1;
constexpr uint32_t TRV_SEARCH_MODE_FILES = 2;

// Search flags (the rule-name and match-data bits, 0x08 and 0x10, are
// TRV_SEARCH_FLAG_RULE_NAME and TRV_SEARCH_FLAG_MATCH_DATA of the rules).
constexpr uint32_t TRV_SEARCH_FLAG_SUBDIRS = 0x01;            // search all subdirectories
constexpr uint32_t TRV_SEARCH_FLAG_USER_NAMES = 0x04;         // show the owners' user names
constexpr uint32_t TRV_SEARCH_FLAG_VERBOSE_ERRORS = 0x20;     // show verbose error messages
constexpr uint32_t TRV_SEARCH_FLAG_RESULTS_SIGNATURE = 0x40;  // save the results signature

// Why a text rule searched a document's raw bytes (or nothing) in place of
// its text.
constexpr int TRV_TEXT_MISSED_NO_EXTRACTION = 0;  // the program has no text extraction (the utility)
constexpr int TRV_TEXT_MISSED_OFF = 1;            // the extraction's mode is "Disabled"
constexpr int TRV_TEXT_MISSED_KIND = 2;           // the kind is not among the extraction's file extensions
constexpr int TRV_TEXT_MISSED_NO_SERVICE = 3;     // no service answered (mode "Optional")
constexpr int TRV_TEXT_MISSED_UNREADABLE = 4;     // the service could not read it (parse errors not shown)
constexpr int TRV_TEXT_MISSED_KINDS = 5;

class TRV_SearchOperation : public TRV_Operation {
public:
    // The base defaults with two directory scan threads; no name, 100000
    // results kept and shown, files and directories, flags 1 (all
    // subdirectories), 10 characters before and after a match, no report
    // saved (HTML, mode 1, no file, "File Search Report"), the label "File
    // Search", no text-extraction manager, the pool "Default", no actions.
    explicit TRV_SearchOperation(TRV_HbkConfigUser* userConfig);
    // Copies every member (inputs and the text-extraction manager too); the
    // copy owns its own lists.
    TRV_SearchOperation(const TRV_SearchOperation& other);
    TRV_SearchOperation& operator=(const TRV_SearchOperation& other);
    ~TRV_SearchOperation() override;

    // Empties the object, then writes the fourteen keys, the base part and
    // the action list. 0 (reported) for a null object, or when a part cannot
    // be written.
    int Serialize(TRV_ConfigObj* object) const;
    // Reads the keys present, the base part and the action list (none
    // without a child "ActionList"); the excluded directories are those of
    // the object only. A search mode outside its table, or a part that
    // cannot be read, fails with a report and leaves the settings unchanged.
    // 0 (reported) for a null object.
    int Deserialize(TRV_ConfigObj* object);
    // Reads a command body: absent elements take the import defaults (the
    // label "File Search", mode 0, flags 1, 10 and 10 characters, 100000
    // results kept and shown, no report saved, no excluded directories, no
    // rules, default process options, no actions). On a failure (reported)
    // the settings are unchanged.
    int ImportXml(TRV_XmlElement* element);
    // Writes the body at level 1. 0 when a part cannot be written.
    int ExportXml(TRV_XmlExporter* exporter) const;
    // Makes this a copy of the other (inputs and text-extraction manager
    // excepted) through a configuration object "SearchOperation".
    int SetContent(const TRV_SearchOperation* other);

    // Keeps the text-extraction manager (not owned; may be null) and
    // prepares the rules for matching with these settings; the rules'
    // result.
    int Init(TRV_HbkConfig* config, TRV_ConfigObj* profile, TRV_TikaClientManager* tikaManager);
    // Evaluates one scanned entry (called by many workers at once): the
    // result starts as no match (state 2, status 10, empty texts); a file
    // under search mode 1 or a directory under search mode 2 is no result
    // (1 without matching); otherwise the rules decide with the search
    // flags. 1 when the evaluation ran, 0 on a rule error (the result's
    // status and error text say which).
    int Evaluate(TRV_FileTask* task, TRV_Event* abortEvent, tagTRV_SEARCH_RESULT* result) const;
    // The number of enabled actions whose condition holds for that many
    // results: operator 0 more than, 1 less than, 2 exactly the trigger. 0
    // (reported) when an enabled action has another operator.
    uint32_t GetTriggeredActions(uint32_t count) const;

    const char* GetName() const { return m_Name; }
    // Text setters copy at most the member's size less one (the report file
    // 4095 bytes, the others 259; null: the empty text); 0 when cut.
    int SetName(const char* name);
    uint32_t GetMaxSearchResult() const { return m_MaxSearchResult; }
    void SetMaxSearchResult(uint32_t maxSearchResult) { m_MaxSearchResult = maxSearchResult; }
    uint32_t GetMaxDisplayResult() const { return m_MaxDisplayResult; }
    void SetMaxDisplayResult(uint32_t maxDisplayResult) { m_MaxDisplayResult = maxDisplayResult; }
    uint32_t GetSearchMode() const { return m_SearchMode; }
    void SetSearchMode(uint32_t searchMode) { m_SearchMode = searchMode; }
    uint32_t GetSearchFlags() const { return m_SearchFlags; }
    void SetSearchFlags(uint32_t searchFlags) { m_SearchFlags = searchFlags; }
    void AddSearchFlags(uint32_t searchFlags) { m_SearchFlags |= searchFlags; }
    // The flag bit itself (non-zero when set).
    uint32_t GetShowUserNames() const { return m_SearchFlags & TRV_SEARCH_FLAG_USER_NAMES; }
    uint32_t GetShowMatchingRule() const;
    uint32_t GetShowMatchingData() const;
    uint32_t GetSearchDataPrefix() const { return m_SearchDataPrefix; }
    void SetSearchDataPrefix(uint32_t searchDataPrefix) { m_SearchDataPrefix = searchDataPrefix; }
    uint32_t GetSearchDataSuffix() const { return m_SearchDataSuffix; }
    void SetSearchDataSuffix(uint32_t searchDataSuffix) { m_SearchDataSuffix = searchDataSuffix; }
    int32_t GetSaveReport() const { return m_SaveReport; }
    void SetSaveReport(int32_t saveReport) { m_SaveReport = saveReport; }
    uint32_t GetReportFormat() const { return m_ReportFormat; }
    void SetReportFormat(uint32_t reportFormat) { m_ReportFormat = reportFormat; }
    uint32_t GetReportMode() const { return m_ReportMode; }
    void SetReportMode(uint32_t reportMode) { m_ReportMode = reportMode; }
    const char* GetReportTitle() const { return m_ReportTitle; }
    int SetReportTitle(const char* reportTitle);
    const char* GetReportLabel() const { return m_ReportLabel; }
    int SetReportLabel(const char* reportLabel);
    const char* GetReportFile() const { return m_ReportFile; }
    int SetReportFile(const char* reportFile);
    TRV_TikaClientManager* GetTikaManager() const { return m_TikaManager; }
    void SetTikaManager(TRV_TikaClientManager* tikaManager) { m_TikaManager = tikaManager; }
    const char* GetTikaPoolName() const { return m_TikaPoolName; }
    int SetTikaPoolName(const char* tikaPoolName);

    // A document (a file whose text is compressed or encoded, or of the
    // extraction's kinds) that a text rule could not look inside, by why
    // (TRV_TEXT_MISSED_*) and by its extension. Counted by the search
    // workers at once; a copy starts from none.
    void NoteTextNotExtracted(int why, const char* extension) const;
    uint32_t GetTextNotExtracted() const { return m_TextNotExtracted.load(); }
    // Per why: "N documents not searched for text (KIND n, ...): <why>",
    // joined by "; ", or "" when none was missed.
    std::string DescribeTextNotExtracted() const;

    TRV_SearchActionList* GetActionList() { return &m_ActionList; }
    const TRV_SearchActionList* GetActionList() const { return &m_ActionList; }

    // The range of the values of a numeric setting (its key), as its row
    // gives it; the option pages bind their controls to it.
    static TRV_SettingRange RangeOf(const char* key);

private:
    // The settings table (TRV_SettingsTable.h), in the .cpp file.
    struct Table;

    int Read(TRV_ConfigObj* object);
    int ReadXml(TRV_XmlElement* element);

    char m_Name[TRV_MAX_NAME];
    uint32_t m_MaxSearchResult;
    uint32_t m_MaxDisplayResult;
    uint32_t m_SearchMode;
    uint32_t m_SearchFlags;
    uint32_t m_SearchDataPrefix;
    uint32_t m_SearchDataSuffix;
    int32_t m_SaveReport;
    uint32_t m_ReportFormat;
    uint32_t m_ReportMode;
    char m_ReportTitle[TRV_MAX_NAME];
    char m_ReportLabel[TRV_MAX_NAME];
    char m_ReportFile[TRV_MAX_PATH];
    TRV_TikaClientManager* m_TikaManager;
    char m_TikaPoolName[TRV_MAX_NAME];
    TRV_SearchActionList m_ActionList;
    mutable std::atomic<uint32_t> m_TextNotExtracted{0};
    mutable std::mutex m_TextMissedLock;
    // Per why, the count of each extension (upper case).
    mutable std::map<std::string, uint32_t> m_TextMissed[TRV_TEXT_MISSED_KINDS];
};
