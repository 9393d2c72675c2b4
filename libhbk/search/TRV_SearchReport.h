// TRV_SearchReport: the report of one file search (type 208) - the common
// report header, the run's inputs, search flags and display limit, and the
// results with what they refer to: the result pool, the directory path hash
// (DirId), the owner list (UserId) and the memory pool that holds the
// result pages and texts. The search engine fills it during a run (under
// its results lock) and finishes its header when the run stops; result
// windows and report loaders fill one through the operation form of
// UpdateResults. Saving, loading, exporting and reading run on one thread at
// a time; the reporter and progress pointers given to a save or load are
// used only during that call.
//
// Native report file (".qrp"), in order: the state object "SearchState"
// (the header, "FileType" 208, "Version" "3.0", the inputs, "ResultCount",
// "ResultsSpace", "SearchFlags", "MaxDisplayResult", and "FoundResults"
// and "FoundSpace" when the limit of search results kept fewer results than
// the search found), the owners, the
// directories and the results (TRV_SearchFilePool). Tables "rp_<id>" +
// "_props", "_users" ("UserList"), "_dirs" ("PathHash") and "_results"
// ("SearchResults"), every value bound. Configuration-object form (Clone):
// children "State", "UserList", "PathHash", "Results".
//
// A deleted result keeps its index (the result count does not change) but
// leaves ResultsSpace and every stored form.
#pragma once

#include <cstdint>
#include <string>

#include "containers/TRV_List.h"
#include "containers/TRV_MemPool1.h"
#include "reportdb/TRV_SqlManager.h"
#include "reports/TRV_HbkPathHash.h"
#include "reports/TRV_HbkReport.h"
#include "reports/TRV_UserList.h"
#include "search/TRV_SearchFilePool.h"

class TRV_FileTask;
class TRV_ProgressObj;
class TRV_SearchEngine;
class TRV_SearchOperation;
class TRV_SearchReporter;
class TRV_SearchRuleList;
class TRV_SqlManager;
struct tagTRV_SEARCH_RESULT;

constexpr const char* TRV_SEARCH_REPORT_STATE = "SearchState";
constexpr const char* TRV_SEARCH_REPORT_VERSION = "3.0";
constexpr const char* TRV_SEARCH_REPORT_TITLE = "File Search Report";
constexpr const char* TRV_SEARCH_REPORT_KIND = "File Search";
constexpr uint32_t TRV_SEARCH_REPORT_MAX_DISPLAY = 100000;
constexpr uint32_t TRV_SEARCH_RESULT_LIMIT = 100174;  // the result limit was reached
constexpr uint32_t TRV_SEARCH_REPORT_WRITE_ERROR = 100138;
constexpr uint32_t TRV_SEARCH_REPORT_READ_ERROR = 100139;

class TRV_SearchReport : public TRV_HbkReport {
public:
    TRV_SearchReport(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params);
    ~TRV_SearchReport() override;
    // A report owns its pool's pages: copies are made through Clone.
    TRV_SearchReport(const TRV_SearchReport&) = delete;
    TRV_SearchReport& operator=(const TRV_SearchReport&) = delete;

    // ---- TRV_HbkReport
    // reporter: a TRV_SearchReporter* or null (its file flags and progress).
    int Save(const char* fileName, void* reporter, TRV_ProgressObj* progress, uint32_t* error) override;
    // full 0 reads only the header and the owners.
    int Load(const char* fileName, int full, TRV_ProgressObj* progress, uint32_t* error) override;
    // Writes the results in the format (detailed) through a private
    // reporter; 1 when it completed. The last two arguments are not used.
    int Export(const char* fileName, uint32_t format, uint32_t exportMode, uint32_t* error) override;
    int ClearAll() override;
    // The report type, named here alone.
    static constexpr uint32_t kType = TRV_REPORT_TYPE_SEARCH;
    uint32_t GetType() const override { return kType; }
    TRV_UserList* GetUserList() override { return &m_UserList; }

    // Empties the path hash and the result pool and resets the memory pool;
    // the header stays.
    int ClearData();

    // ---- report database (the reporter's save and load jobs)
    // An empty report is refused; a failed write leaves no report behind.
    int Save(TRV_SqlManager* manager, TRV_SearchReporter* reporter, uint32_t* reportId);
    int Load(TRV_SqlManager* manager, TRV_SearchReporter* reporter, uint32_t reportId);

    // ---- configuration-object form
    int Serialize(TRV_ConfigObj* object) const;
    int Deserialize(const TRV_ConfigObj* object);
    // A copy without deleted results, renumbered from 0; null on failure.
    TRV_SearchReport* Clone() const;

    // Saves the report as a generated report file ("File Search" name
    // pattern when the file names a directory) in the format; 1 when done.
    int SaveReport(uint32_t format, const char* fileName);

    // ---- results
    // Adds a scanned item while the count is below the operation's maximum
    // search results: 0 with error 100174 at the limit, with the pool's
    // error when it fails.
    int AddResult(const TRV_SearchOperation* operation, const TRV_FileTask* task, const char* ownerName,
                  const tagTRV_SEARCH_RESULT* result, uint32_t* error);
    int GetResult(uint32_t index, tagTRV_FILE_FIND_RESULT** result) const;
    // Marks the result deleted and takes its size off ResultsSpace.
    int DeleteResult(uint32_t index);
    // "Name", "Directory", "Size", "Created", "Last Modified", "Last
    // Accessed" and, when known, "Owner" of one result.
    int GetResultInfo(uint32_t index, TRV_ConfigObj* info) const;
    // One result written or read: progress to the reporter, else the
    // progress object.
    void AddProcessFile();

    // ---- header
    // Finishes the report after a search (the engine's figures, the
    // operation's texts), then UpdateResults ().
    int UpdateResults(TRV_SearchEngine* engine);
    // The header for results another component found.
    int UpdateResults(const TRV_SearchOperation* operation, uint32_t directories, uint32_t files, uint64_t space,
                      uint64_t processTime, double filesPerSec);
    // Rebuilds the "Results" summary object.
    int UpdateResults();

    // ---- accessors
    TRV_MemPool* GetMemPool() { return &m_MemPool; }
    TRV_SearchFilePool* GetFilePool() { return &m_FilePool; }
    const TRV_SearchFilePool* GetFilePool() const { return &m_FilePool; }
    TRV_HbkPathHash* GetPathHash() { return &m_PathHash; }
    const TRV_HbkPathHash* GetPathHash() const { return &m_PathHash; }
    const TRV_UserList* GetOwnerList() const { return &m_UserList; }
    TRV_List<uint32_t>* GetInputs() { return &m_Inputs; }
    const TRV_List<uint32_t>* GetInputs() const { return &m_Inputs; }
    // Result indexes 0 .. GetResultCount () - 1 (deleted ones included).
    uint32_t GetResultCount() const { return m_FilePool.GetResultCount(); }
    uint32_t GetLiveResultCount() const { return m_FilePool.GetLiveResultCount(); }
    uint64_t GetResultsSpace() const { return m_ResultsSpace; }
    void SetResultsSpace(uint64_t space) { m_ResultsSpace = space; }
    uint32_t GetSearchFlags() const { return m_SearchFlags; }
    void SetSearchFlags(uint32_t flags) { m_SearchFlags = flags; }
    uint32_t GetMaxDisplayResult() const { return m_MaxDisplayResult; }
    void SetMaxDisplayResult(uint32_t count) { m_MaxDisplayResult = count; }
    uint32_t GetSearchedDirs() const { return m_SearchedDirs; }
    void SetSearchedDirs(uint32_t count) { m_SearchedDirs = count; }
    uint32_t GetProcessedResults() const { return m_ProcessedResults; }
    // The matches the search found, and their size, when the limit of
    // search results kept fewer (0 otherwise): "Results" and "Disk Space"
    // give them, "Results Shown" the part kept.
    uint32_t GetFoundResults() const { return m_FoundResults; }
    uint64_t GetFoundSpace() const { return m_FoundSpace; }
    // The rules the search ran with, as one line ("File Name Matches: '*.txt'
    // OR (A AND B)"); the "Search Rules" of the summary, stored with the
    // report. Empty for a report stored before it was kept.
    const std::string& GetSearchRules() const { return m_SearchRules; }
    void SetSearchRules(const std::string& rules) { m_SearchRules = rules; }
    // That line for a rule list.
    static std::string DescribeRules(const TRV_SearchRuleList* rules);

private:
    int SerializeReportState(TRV_ConfigObj* state) const;
    int DeserializeReportState(const TRV_ConfigObj* state);
    int WriteFile(TRV_StringStor* store);
    int ReadFile(TRV_StringStor* store, int full, const char* fileName, uint32_t* error);
    int WriteTables(TRV_SqlManager* manager, uint32_t id);
    // Date, time, inputs, their description and signature, the user, then
    // FillSearchSettings (the header of results found by another component).
    void FillRunHeader(const TRV_SearchOperation* operation);
    // The show-users flag, search flags, display limit and rules line.
    void FillSearchSettings(const TRV_SearchOperation* operation);

    uint64_t m_ResultsSpace;
    uint32_t m_ProcessedResults;
    uint32_t m_SearchFlags;
    uint32_t m_MaxDisplayResult;
    uint32_t m_SearchedDirs;
    uint32_t m_FoundResults;
    uint64_t m_FoundSpace;
    std::string m_SearchRules;
    // The documents the text rules could not look inside, described ("" for none).
    std::string m_TextNotSearched;
    TRV_List<uint32_t> m_Inputs;
    TRV_SearchFilePool m_FilePool;
    TRV_HbkPathHash m_PathHash;
    TRV_UserList m_UserList;
    TRV_MemPool1 m_MemPool;
    TRV_ProgressObj* m_Progress;
    TRV_SearchReporter* m_Reporter;
};
