// TRV_SizeReport: the report of a disk space analysis (type 202) - the
// common report header, the directory tree with the memory pool that holds
// its items, the per-owner totals, the run's inputs and the triggered size
// actions. The analysis engine fills it during a run and owns it until the
// report manager stores it; it is saved as a native report file (".qrp") or
// into report-database tables and read back from either. One thread uses
// it at a time; the reporter and progress pointers given to Save and Load
// are used only during that call.
//
// Native report file, in order: the state object "SizeState" (the header,
// "FileType" 202, "Version" "3.0", the inputs, "SortingMode"), the number
// of action results and their lines, the owners section ("SOU" ... "EOU"),
// and the tree from "T ROOT".
//
// Tables "rp_<id>" + "_actions" ("SizeActions"), "_users" ("UserList"),
// "_dirs" ("SizeDirs") and "_files" ("SizeFiles"), every value bound.
#pragma once

#include <cstdint>
#include <vector>

#include "containers/TRV_List.h"
#include "containers/TRV_MemPool1.h"
#include "reports/TRV_HbkReport.h"
#include "reports/TRV_UserList.h"
#include "size/TRV_SizeActionResult.h"
#include "size/TRV_SizeTree.h"

class TRV_FileTask;
class TRV_ProgressObj;
class TRV_SizeAction;
class TRV_SizeManager;
class TRV_SizeOperation;
class TRV_SizeReporter;
class TRV_SqlManager;
class TRV_SqlReportInfo;
struct tagTRV_SIZE_DIR_ROW;

// The state object's name and the file format version written.
constexpr const char* TRV_SIZE_REPORT_STATE = "SizeState";
constexpr const char* TRV_SIZE_REPORT_VERSION = "3.0";
constexpr const char* TRV_SIZE_REPORT_TITLE = "Disk Space Analysis Report";
// Error numbers of sections that failed to be written or read.
constexpr uint32_t TRV_SIZE_REPORT_WRITE_ERROR = 100138;
constexpr uint32_t TRV_SIZE_REPORT_READ_ERROR = 100139;

class TRV_SizeReport : public TRV_HbkReport {
public:
    TRV_SizeReport(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile);
    ~TRV_SizeReport() override;
    TRV_SizeReport(const TRV_SizeReport&) = delete;
    TRV_SizeReport& operator=(const TRV_SizeReport&) = delete;

    // ---- TRV_HbkReport
    // reporter: a TRV_SizeReporter* or null (its levels, files per
    // directory and progress).
    int Save(const char* fileName, void* reporter, TRV_ProgressObj* progress, uint32_t* error) override;
    int Load(const char* fileName, int loadTree, TRV_ProgressObj* progress, uint32_t* error) override;
    // Exports the whole report (levels and items per directory 10000000,
    // no compression, no filter, no pruning) through a size reporter and
    // waits for it; 1 when it completed. The error number is not set.
    int Export(const char* fileName, uint32_t format, uint32_t exportMode, uint32_t* error) override;
    int ClearAll() override;
    // The report type, named here alone.
    static constexpr uint32_t kType = TRV_REPORT_TYPE_DISK_SPACE;
    uint32_t GetType() const override { return kType; }
    TRV_UserList* GetUserList() override { return &m_UserList; }

    // Clears the tree, the action results, the owners and the pool; the
    // header, inputs and Results stay. The pool's reset result.
    int ClearData();

    // ---- filling during a run
    int AddDir(const TRV_SizeOperation* operation, const TRV_FileTask* task);
    int AddDir(const TRV_SizeOperation* operation, const char* path);
    int AddFile(const TRV_SizeOperation* operation, const TRV_FileTask* task);
    // Counts one processed item and reports progress to the running save
    // or load (reporter first, else the progress object).
    void AddProcessFile();
    int AddActionResult(const TRV_SizeAction* action, const char* directory);

    // The Results summary of the header (Date ... Input Dirs).
    int UpdateResults();
    // Takes over a finished run: the manager's counters, times and status,
    // the settings' title, label, command and inputs, the date, time, user
    // and host, and a new global report id; then UpdateResults ().
    int UpdateResults(TRV_SizeManager* manager);

    // ---- tree helpers
    int BuildFullName(TRV_SizeTree* node, char* buffer, uint32_t size, uint32_t* length);
    int BuildFullId(TRV_SizeTree* node, char* buffer, uint32_t size, uint32_t* length);
    int GetDirectoryById(TRV_SizeTree* node, const char* id, TRV_SizeTree** out);
    int DeleteTreeItem(TRV_SizeTree* node, const char* name);
    int GetDirectory(const char* path, TRV_SizeTree** node);
    uint32_t CalcTotalDirs() const { return m_SizeTree.CalcTotalDirs(); }
    // The nodes that the levels of a report document count from, at or
    // below the node from (the report's export tree or its whole tree): the
    // nodes of the report's inputs (an input file: its directory), outer
    // ones only when inputs nest, in the order of the inputs; from itself
    // when it lies inside an input. The directories above them are one
    // heading (the full path of each), never levels. A report whose inputs
    // are not in the tree (an old file) or do not hold all its files counts
    // from the first node below from that holds a file or more than one
    // entry.
    void GetLevelRoots(TRV_SizeTree* from, std::vector<TRV_SizeTree*>* roots);

    // ---- report-database tables
    int Save(TRV_SqlManager* manager, TRV_SizeReporter* reporter);
    int Load(TRV_SqlManager* manager, TRV_SizeReporter* reporter, uint32_t reportId, int loadFiles);
    // Loads the directory trees and owners of many stored disk space
    // reports, the rows of the "reports" table given, with one query per
    // table kind over all of them (not five per report): what the top
    // directories need of the newest report of every input. Each report gets
    // the header of its row (id, host, user, title, label, date, time,
    // inputs, totals), its owners and its directories with their names,
    // owners, total files and total space; not the directories' own file
    // counts, attributes, times or action counts, nor the report's files,
    // actions or stored settings. 1, or 0 when a row is not a disk space
    // report or a table cannot be read.
    static int LoadDirectoryTrees(TRV_SqlManager* manager, const std::vector<TRV_SizeReport*>& reports,
                                  const std::vector<const TRV_SqlReportInfo*>& rows);

    // ---- accessors
    TRV_SizeTree* GetSizeTree() { return &m_SizeTree; }
    TRV_MemPool* GetMemPool() { return &m_MemPool; }
    TRV_List<uint32_t>* GetInputs() { return &m_Inputs; }
    TRV_List<TRV_SizeActionResult*>* GetActionsResultList() { return &m_ActionResults; }
    uint32_t GetActionCount() const { return m_ActionResults.Count(); }
    uint32_t GetSortingMode() const { return m_SortingMode; }
    void SetSortingMode(uint32_t mode) { m_SortingMode = mode; }
    uint32_t GetExportLevels() const { return m_ExportLevels; }
    void SetExportLevels(uint32_t levels) { m_ExportLevels = levels; }
    uint32_t GetFilesPerDir() const { return m_FilesPerDir; }
    void SetFilesPerDir(uint32_t files) { m_FilesPerDir = files; }
    TRV_SizeTree* GetExportTree() const { return m_ExportTree; }
    void SetExportTree(TRV_SizeTree* tree) { m_ExportTree = tree; }
    uint32_t GetProcessedItems() const { return m_ProcessedItems; }

private:
    int SerializeReportState(TRV_ConfigObj* state) const;
    int DeserializeReportState(const TRV_ConfigObj* state);
    void DeleteActionResults();
    int AppendActionResult(TRV_SizeActionResult* result);
    int WriteFile(TRV_StringStor* store);
    int ReadFile(TRV_StringStor* store, int loadTree);
    int SaveActions(TRV_SqlManager* manager, uint32_t reportId);
    int LoadActions(TRV_SqlManager* manager, uint32_t reportId);
    int LoadDirectories(TRV_SqlManager* manager, uint32_t reportId, void* hash);
    // Links one stored directory under its parent (by id, in the hash).
    int AddStoredDirectory(void* hash, const tagTRV_SIZE_DIR_ROW& row);
    int LoadFiles(TRV_SqlManager* manager, uint32_t reportId, void* hash);
    int WriteTables(TRV_SqlManager* manager);

    TRV_ProgressObj* m_Progress;
    TRV_SizeReporter* m_Reporter;
    TRV_SizeTree* m_ExportTree;
    uint32_t m_ProcessedItems;
    TRV_MemPool1 m_MemPool;
    TRV_SizeTree m_SizeTree;
    TRV_UserList m_UserList;
    TRV_List<uint32_t> m_Inputs;
    uint32_t m_FilesPerDir;
    uint32_t m_ExportLevels;
    uint32_t m_SortingMode;
    TRV_List<TRV_SizeActionResult*> m_ActionResults;
};
