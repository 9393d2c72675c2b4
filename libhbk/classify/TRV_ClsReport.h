// TRV_ClsReport: the report of a file classification run (type 203) - the
// common report header, the run's inputs, the result tree of the plug-in
// (groups, classes and kept files), the directory dictionary of the kept
// files, the per-owner totals and the memory pool the file records come
// from. The classification manager fills it during a run (the workers add
// files through the result tree, which guards the pool, path hash and user
// list) and owns it until the report manager stores it. Saved as a native
// report file or into report-database tables and read back from either;
// one thread uses it at a time outside a run. The reporter and progress
// pointers given to Save and Load are used only during that call.
//
// Native report file, in order: the state object "ClsState" (the header,
// "FileType" 203, "Version" "2.0", the inputs, "PluginName",
// "SortingMode"), the owners, the path hash (its empty form when the
// export levels are 1 or less or no files are written per class), and the
// result tree.
//
// Tables "rp_<id>" + "_users", "_groups", "_classes", "_files" and "_dirs",
// every value bound.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "clsmodel/TRV_ClsResultsModule.h"
#include "containers/TRV_List.h"
#include "containers/TRV_MemPool1.h"
#include "reports/TRV_HbkPathHash.h"
#include "reports/TRV_HbkReport.h"
#include "reports/TRV_UserList.h"

class TRV_ClsManager;
class TRV_ClsReporter;
class TRV_ProgressObj;
class TRV_SqlManager;
class TRV_StringStor;

constexpr const char* TRV_CLS_REPORT_STATE = "ClsState";
constexpr const char* TRV_CLS_REPORT_VERSION = "2.0";
constexpr const char* TRV_CLS_REPORT_TITLE = "File Classification Report";
// Error numbers of sections that failed to be written or read.
constexpr uint32_t TRV_CLS_REPORT_WRITE_ERROR = 100138;
constexpr uint32_t TRV_CLS_REPORT_READ_ERROR = 100139;

class TRV_ClsReport : public TRV_HbkReport {
public:
    TRV_ClsReport(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params);
    ~TRV_ClsReport() override;
    TRV_ClsReport(const TRV_ClsReport&) = delete;
    TRV_ClsReport& operator=(const TRV_ClsReport&) = delete;

    // ---- TRV_HbkReport
    // reporter: a TRV_ClsReporter* or null (its levels, files per class
    // and progress; without one everything is written).
    int Save(const char* fileName, void* reporter, TRV_ProgressObj* progress, uint32_t* error) override;
    // loadData 0 reads the header, inputs and owners only.
    int Load(const char* fileName, int loadData, TRV_ProgressObj* progress, uint32_t* error) override;
    // Writes the whole report (every level and file, no compression, no
    // filter, no pruning) through a reporter and waits for it; 1 when it
    // completed. The error number is not set.
    int Export(const char* fileName, uint32_t format, uint32_t exportMode, uint32_t* error) override;
    int ClearAll() override;
    // The report type, named here alone.
    static constexpr uint32_t kType = TRV_REPORT_TYPE_CLASSIFICATION;
    uint32_t GetType() const override { return kType; }
    TRV_UserList* GetUserList() override { return &m_UserList; }

    // Empties the results, path hash and owners and resets the pool.
    int ClearData();

    // ---- report-database tables
    int Save(TRV_SqlManager* manager, TRV_ClsReporter* reporter);
    int Load(TRV_SqlManager* manager, TRV_ClsReporter* reporter, uint32_t reportId, int loadData);

    // Takes over a finished run: the manager's counters and times, the
    // settings' title, label, command and inputs, the date, time, user and
    // host; then UpdateResults ().
    int UpdateResults(TRV_ClsManager* manager);
    // The Results summary of the header (Date ... Input Dirs).
    int UpdateResults();

    // Counts one written or read file and reports the progress of the
    // running save or load (reporter first, else the progress object).
    void AddProcessFile();

    // Adds the other report's totals and results (classes and groups
    // matched by name).
    int MergeReport(const TRV_ClsReport* other);
    // Sorts the results and lists the groups on the console. 1.
    int ShowClassificationResults();

    // ---- accessors
    TRV_List<uint32_t>* GetInputs() { return &m_Inputs; }
    TRV_HbkPathHash* GetPathHash() { return &m_PathHash; }
    TRV_MemPool* GetMemPool() { return &m_MemPool; }
    // A memory pool of its own for one classification worker: the worker
    // makes the file entries it records there before it takes the result
    // tree's add lock. The report owns it; it goes with the report's data
    // (ClearData). Null when memory runs out. Any thread.
    TRV_MemPool* AddWorkerPool();
    TRV_ClsResultsModule* GetResultsModule() { return &m_Results; }
    const TRV_ClsResultsModule* GetResultsModule() const { return &m_Results; }
    TRV_ClsResultsGroup* GetExportGroup() const { return m_ExportGroup; }
    void SetExportGroup(TRV_ClsResultsGroup* group) { m_ExportGroup = group; }
    const char* GetPluginName() const { return m_PluginName; }
    void SetPluginName(const char* name);
    uint32_t GetSortingMode() const { return m_SortingMode; }
    void SetSortingMode(uint32_t mode) { m_SortingMode = mode; }
    uint32_t GetExportLevels() const { return m_ExportLevels; }
    void SetExportLevels(uint32_t levels) { m_ExportLevels = levels; }
    uint32_t GetFilesPerClass() const { return m_FilesPerClass; }
    void SetFilesPerClass(uint32_t files) { m_FilesPerClass = files; }
    uint32_t GetProcessedFiles() const { return m_ProcessedFiles; }

protected:
    int SerializeReportState(TRV_ConfigObj* state) const;
    int DeserializeReportState(const TRV_ConfigObj* state);

private:
    // The path hash is written in full only when entries with directories
    // are written at all.
    int WritesPathHash() const;
    void BeginPass(TRV_ClsReporter* reporter, TRV_ProgressObj* progress);
    void EndPass();
    int WriteFile(TRV_StringStor* store);
    int ReadFile(TRV_StringStor* store, int loadData);
    int WriteTables(TRV_SqlManager* manager);
    int ReadTables(TRV_SqlManager* manager, uint32_t reportId, int loadData);

    TRV_List<uint32_t> m_Inputs;
    TRV_ClsResultsModule m_Results;
    TRV_HbkPathHash m_PathHash;
    TRV_MemPool1 m_MemPool;
    std::mutex m_WorkerPoolsLock;
    std::vector<std::unique_ptr<TRV_MemPool1>> m_WorkerPools;
    TRV_UserList m_UserList;
    TRV_ClsResultsGroup* m_ExportGroup;
    char m_PluginName[TRV_MAX_NAME];
    uint32_t m_SortingMode;
    uint32_t m_ExportLevels;
    uint32_t m_FilesPerClass;
    TRV_ClsReporter* m_Reporter;
    TRV_ProgressObj* m_Progress;
    uint32_t m_ProcessedFiles;
};
