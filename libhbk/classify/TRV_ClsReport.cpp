/*
 * Holds the outcome of one classification run and moves it to and from two stores, a native file
 * and a set of database tables. Both stores begin with the same state object, which carries the
 * header, the inputs, the plug-in name and the sorting mode, and the owners, directories and
 * result tree follow it. Both Save methods copy their limits from the reporter in BeginPass, and
 * every Save or Load that gets past its first checks finishes in EndPass. The text summary is
 * never stored: UpdateResults builds it from the header fields after a run and again after a load.
 */
#include "classify/TRV_ClsReport.h"

#include <cinttypes>
#include <cstdio>
#include <string>

#include "common/TRV_HbkDateTime.h"
#include "classify/TRV_ClsManager.h"
#include "classify/export/TRV_ClsReporter.h"
#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_StringStor.h"
#include "engine/TRV_ExportHeader.h"
#include "fs/TRV_Users.h"
#include "settings/TRV_ClsOperation.h"
#include "core/TRV_Reporter.h"
#include "reportdb/TRV_SqlManager.h"
#include "reports/TRV_HbkReportFrame.h"
#include "reportdb/TRV_SqlReportInfo.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"
#include "threads/TRV_ProgressObj.h"

namespace {

constexpr const char* kPluginName = "PluginName";
constexpr const char* kSortingMode = "SortingMode";
// Levels and files per class of Export (all), and its poll interval.
constexpr uint32_t kExportAll = 100000000;

}  // namespace

TRV_ClsReport::TRV_ClsReport(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params)
    : TRV_HbkReport(config, userConfig, params, kType),
      m_Results(userConfig),
      m_ExportGroup(nullptr),
      m_PluginName(),
      m_SortingMode(0),
      m_ExportLevels(TRV_INFINITE),
      m_FilesPerClass(TRV_INFINITE),
      m_Reporter(nullptr),
      m_Progress(nullptr),
      m_ProcessedFiles(0)
{
    // The object counts as invalid until the pool is ready, so creators must test IsObjectValid
    // before they use a new report.
    SetObjectValid(0);
    SetReportTitle(TRV_CLS_REPORT_TITLE);
    if (m_MemPool.Init())
        SetObjectValid(1);
}

TRV_ClsReport::~TRV_ClsReport()
{
    ClearAll();
}

void TRV_ClsReport::SetPluginName(const char* name)
{
    TRV_StrnCpy(m_PluginName, name ? name : "", sizeof(m_PluginName));
}

int TRV_ClsReport::ClearData()
{
    m_ExportGroup = nullptr;
    // The result tree lets go of its file entries before the pools that hold them are freed or
    // reset. In the opposite order the tree would be cleared while pointing into released memory.
    m_Results.ClearAll();
    m_PathHash.ClearAll();
    m_UserList.ClearAll();
    {
        std::lock_guard<std::mutex> lock(m_WorkerPoolsLock);
        // Pointers handed out by AddWorkerPool die here, so no worker may still be using its pool.
        m_WorkerPools.clear();
    }
    return m_MemPool.Reset();
}

TRV_MemPool* TRV_ClsReport::AddWorkerPool()
{
    auto pool = std::make_unique<TRV_MemPool1>();
    // The pool is set up before the lock is taken, so workers that start together wait for each
    // other only while the list grows. A pool that fails to initialise never enters the list.
    if (!pool->Init())
        return nullptr;
    std::lock_guard<std::mutex> lock(m_WorkerPoolsLock);
    m_WorkerPools.push_back(std::move(pool));
    // The vector holds owning pointers, so when it grows only those pointers move and the
    // addresses returned earlier stay valid.
    return m_WorkerPools.back().get();
}

int TRV_ClsReport::ClearAll()
{
    // GetResults is the text summary of the header, not the result tree in m_Results, which
    // ClearData empties below.
    GetResults()->Clear();
    m_Inputs.Clear();
    SetSaved(0);
    SetLoaded(0);
    SetShowUsers(0);
    SetTotalFiles(0);
    SetTotalSpace(0);
    SetProcessTime(0);
    SetFilesPerSec(0);
    m_ProcessedFiles = 0;
    return ClearData();
}

void TRV_ClsReport::AddProcessFile()
{
    ++m_ProcessedFiles;
    uint32_t total = GetTotalFiles();
    // Without a known total there is no percentage and the division would fail, but the file has
    // already been counted.
    if (!total)
        return;
    // The product is widened to 64 bits because it can pass the 32-bit range: 50,000,000 files
    // times 100 is 5,000,000,000. Against a total of 80,000,000 that gives 62, as the division
    // drops the fraction.
    uint64_t percent = static_cast<uint64_t>(m_ProcessedFiles) * 100 / total;
    // The count may run past the total in the header; 12 files against a total of 10 give 120,
    // which is reported as 100.
    uint32_t progress = static_cast<uint32_t>(percent > 100 ? 100 : percent);
    if (m_Reporter)
        m_Reporter->SetProgress(progress);
    else if (m_Progress)
        m_Progress->SetProgress(progress);
}

int TRV_ClsReport::UpdateResults(TRV_ClsManager* manager)
{
    if (!manager)
        return 0;
    const TRV_ClsOperation* operation = manager->GetClsOperation();
    SetTotalSpace(manager->GetTotalSpace());
    SetTotalFiles(manager->GetTotalFiles());
    SetFilesPerSec(manager->GetFilesPerSec());
    SetProcessTime(manager->GetProcessTime());

    TRV_HbkStampReport(this, *operation, kType, operation->GetReportTitle(),
                       operation->GetReportLabel(), operation->GetProcessUserNames(), &m_Inputs,
                       [manager](const char* text, char* buffer, uint32_t size) {
                           return manager->CopyStringEx(text, buffer, size);
                       });
    // After a run the name comes from the result tree, while after a load DeserializeReportState
    // passes it the other way, from the stored state to the tree.
    SetPluginName(m_Results.GetModuleName());
    m_SortingMode = operation->GetSortingMode();
    // This has to come last, because the summary is formatted from the totals, times and names set
    // above.
    return UpdateResults();
}

int TRV_ClsReport::UpdateResults()
{
    TRV_ConfigObj* results = GetResults();
    // Starting from an empty summary lets this run repeatedly on the same report without leaving
    // fields of the previous call behind.
    results->Clear();
    char text[TRV_MAX_NAME];
    results->AddField("Date", GetDate(), 0);
    results->AddField("Time", GetTime(), 0);
    snprintf(text, sizeof(text), "%" PRIu32, GetTotalFiles());
    results->AddField("Total Files", text, 0);
    TRV_FormatSize(GetTotalSpace(), text, sizeof(text));
    results->AddField("Total Space", text, 0);
    // The rate is rounded to a whole number, so 1234.6 is shown as "1235 Files/Sec".
    snprintf(text, sizeof(text), "%.0f Files/Sec", GetFilesPerSec());
    results->AddField("Performance", text, 0);
    TRV_FormatTime(GetProcessTime(), text, sizeof(text));
    results->AddField("Process Time", text, 0);
    results->AddField("Host Name", GetHostName(), 0);
    results->AddField("User Name", GetUserName(), 0);
    results->AddField("Command", GetCommandName(), 0);
    // Every input, never shortened.
    results->AddField("Input Dirs", TRV_ExportHeader::InputList(&m_Inputs, GetInputDescription()).c_str(), 0);
    return 1;
}

int TRV_ClsReport::MergeReport(const TRV_ClsReport* other)
{
    if (!other)
        return 0;
    // Only the file count and the space are added up. Date, host, inputs, process time and rate
    // remain those of this report, and the text summary does not change until UpdateResults runs
    // again.
    SetTotalFiles(GetTotalFiles() + other->GetTotalFiles());
    SetTotalSpace(GetTotalSpace() + other->GetTotalSpace());
    return m_Results.MergeResults(other->GetResultsModule());
}

int TRV_ClsReport::ShowClassificationResults()
{
    m_Results.SortGroupList(0, 0);
    m_Results.SortClassList(0, 0);
    m_Results.ShowGroups();
    return 1;
}

int TRV_ClsReport::Export(const char* fileName, uint32_t format, uint32_t exportMode, uint32_t* /*error*/)
{
    TRV_ClsReporter reporter(GetConfig(), GetUserConfig(), GetParams());
    reporter.SetCompress(0);
    reporter.SetFilterActive(0);
    // The limits are set on the reporter, not on this report; a Save that is given this reporter
    // copies them in BeginPass.
    reporter.SetExportLevels(kExportAll);
    reporter.SetFilesPerClass(kExportAll);
    reporter.SetManageReports(0);
    if (!reporter.StartExport(this, format, exportMode, fileName))
        return 0;
    // The reporter is a local object working on this report, so the method must not return before
    // the export has ended. Any end state other than done gives 0.
    return reporter.WaitDone() == TRV_CLS_REPORTER_DONE ? 1 : 0;
}

// ---- state object

int TRV_ClsReport::SerializeReportState(TRV_ConfigObj* state) const
{
    return TRV_HbkReportInfo::SerializeReportState(state, kType, TRV_CLS_REPORT_VERSION,
                                                   &m_Inputs) &&
           state->AddField(kPluginName, m_PluginName, 0) && state->AddField(kSortingMode, m_SortingMode, 0);
}

int TRV_ClsReport::DeserializeReportState(const TRV_ConfigObj* state)
{
    uint32_t fileType = 0;
    char version[TRV_MAX_NAME] = {};
    if (!TRV_HbkReportInfo::DeserializeReportState(state, &fileType, version, &m_Inputs))
        return 0;
    // The type is known only once the common header has been decoded. A state of another type is
    // refused here, before its plug-in fields are looked at.
    if (fileType != kType) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClsReport::DeserializeReportState: invalid file type - %" PRIu32, fileType);
        return 0;
    }
    // ReadFile later passes this version to the result tree, so it must be set before the tree is
    // read.
    SetVersion(version);
    std::string plugin;
    // The plug-in name and the sorting mode are optional: a state that lacks them still loads, and
    // the members keep the values they had.
    if (state->GetField(kPluginName, &plugin))
        SetPluginName(plugin.c_str());
    state->GetField(kSortingMode, &m_SortingMode);
    m_Results.SetModuleName(m_PluginName);
    m_Results.SetTotalFiles(GetTotalFiles());
    m_Results.SetTotalSpace(GetTotalSpace());
    return 1;
}

// ---- native report file

int TRV_ClsReport::WritesPathHash() const
{
    // With 1 level, or with 0 files per class, no file entry is written that could refer to a
    // directory. Levels 2 with 10 files per class gives 1, while levels 2 with 0 files gives 0.
    return m_ExportLevels > 1 && m_FilesPerClass != 0;
}

void TRV_ClsReport::BeginPass(TRV_ClsReporter* reporter, TRV_ProgressObj* progress)
{
    m_ProcessedFiles = 0;
    m_Reporter = reporter;
    m_Progress = progress;
    // Limits set earlier through SetExportLevels or SetFilesPerClass do not survive into a save:
    // the reporter's values replace them, or unlimited when there is no reporter.
    m_ExportLevels = reporter ? reporter->GetExportLevels() : TRV_INFINITE;
    m_FilesPerClass = reporter ? reporter->GetFilesPerClass() : TRV_INFINITE;
}

void TRV_ClsReport::EndPass()
{
    // The reporter and progress object belong to the caller and may be gone after the call, so
    // they are dropped here. The limits keep their last values until the next BeginPass.
    m_Reporter = nullptr;
    m_Progress = nullptr;
}

int TRV_ClsReport::WriteFile(TRV_StringStor* store)
{
    TRV_ConfigObj state(TRV_CLS_REPORT_STATE, nullptr);
    if (!SerializeReportState(&state) || !state.Serialize(store))
        return 0;
    if (!m_UserList.Serialize(store))
        return 0;
    // ReadFile expects a path hash at this position in every file it reads in full. The stub keeps
    // that place filled, so that the result tree is still found behind it.
    if (!(WritesPathHash() ? m_PathHash.Serialize(store) : m_PathHash.SerializeStub(store)))
        return 0;
    return m_Results.Serialize(store, m_ExportLevels, m_FilesPerClass);
}

int TRV_ClsReport::Save(const char* fileName, void* reporter, TRV_ProgressObj* progress, uint32_t* error)
{
    // The cast is unchecked, so a caller must pass a TRV_ClsReporter or null and nothing else.
    auto* clsReporter = static_cast<TRV_ClsReporter*>(reporter);
    // WriteFile takes the export limits from the members, so they must be set before the store is
    // written.
    BeginPass(clsReporter, progress);
    const int result = TRV_HbkSaveReportStore(
        fileName, clsReporter ? clsReporter->GetFileFlags() : TRV_STRINGSTOR_WRITE_FLAGS, "TRV_ClsReport",
        TRV_CLS_REPORT_WRITE_ERROR, [this](TRV_StringStor* store) { return WriteFile(store); }, error);
    if (result)
        SetSaved(1);
    EndPass();
    return result;
}

int TRV_ClsReport::ReadFile(TRV_StringStor* store, int loadData)
{
    TRV_ConfigObj state(TRV_CLS_REPORT_STATE, nullptr);
    if (!state.Deserialize(store))
        return 0;
    // The sections have to be read in the order in which WriteFile writes them. Checking the type
    // first gives a clear message for a file of another report type.
    if (!TRV_HbkCheckFileType(&state, kType, "TRV_ClsReport::Load: Cannot load results file (Invalid File Type)."))
        return 0;
    if (!DeserializeReportState(&state))
        return 0;
    if (!m_UserList.Deserialize(store))
        return 0;
    // A header-only load can stop here because the owners are stored ahead of the large sections.
    // The path hash and the result tree then stay empty, as ClearAll left them.
    if (!loadData)
        return 1;
    if (!m_PathHash.Deserialize(store))
        return 0;
    return m_Results.Deserialize(store, &m_MemPool, m_FilesPerClass, GetVersion(), m_Progress);
}

int TRV_ClsReport::Load(const char* fileName, int loadData, TRV_ProgressObj* progress, uint32_t* error)
{
    // The old contents go before the file is opened, so a failed load does not bring the previous
    // report back.
    ClearAll();
    m_ProcessedFiles = 0;
    m_Progress = progress;
    m_Reporter = nullptr;
    uint32_t fileError = 0;
    int result = 0;
    TRV_StringStor store;
    if (!store.Open(fileName, &fileError)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClsReport::Load: Cannot open (ERR:%" PRIu32 ") report file - %s", fileError,
                   fileName ? fileName : "");
        if (error)
            *error = fileError;
    } else if (!ReadFile(&store, loadData)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Error loading results file - %s", fileName);
        // ReadFile answers only 1 or 0, so a failure in any section is reported under this one
        // number, whereas open and close pass on the store's own error.
        if (error)
            *error = TRV_CLS_REPORT_READ_ERROR;
    } else if (!store.Close(&fileError)) {
        // A failed close counts as a failed load even though every section was read, and the
        // report is not marked as loaded.
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClsReport::Load: Cannot close (ERR:%" PRIu32 ") report file - %s",
                   fileError, fileName);
        if (error)
            *error = fileError;
    } else {
        // UpdateResults empties the summary first, so the status values are added after it.
        UpdateResults();
        AddStatusResults();
        SetLoaded(1);
        result = 1;
    }
    EndPass();
    return result;
}

// ---- report-database tables

int TRV_ClsReport::WriteTables(TRV_SqlManager* manager)
{
    uint32_t id = GetReportId();
    TRV_ConfigObj state(TRV_CLS_REPORT_STATE, nullptr);
    if (!SerializeReportState(&state) || !manager->SaveReportState(&state, id))
        return 0;
    uint32_t statement = 0;
    if (!manager->CreateSqlStatement(&statement))
        return 0;
    manager->SetCurrentStatementId(statement);
    char users[TRV_MAX_NAME];
    char groups[TRV_MAX_NAME];
    char classes[TRV_MAX_NAME];
    char files[TRV_MAX_NAME];
    char dirs[TRV_MAX_NAME];
    // The chain stops at the first failure, and each table is created before rows go into it. For
    // report 42 the owners' table is "rp_42_users". The directory table is created even if
    // WritesPathHash is 0, because a full load reads it in every case.
    int ok = TRV_SqlManager::BuildTableName(id, TRV_SQL_SUFFIX_USERS, users, sizeof(users)) &&
             TRV_SqlManager::BuildTableName(id, TRV_SQL_SUFFIX_GROUPS, groups, sizeof(groups)) &&
             TRV_SqlManager::BuildTableName(id, TRV_SQL_SUFFIX_CLASSES, classes, sizeof(classes)) &&
             TRV_SqlManager::BuildTableName(id, TRV_SQL_SUFFIX_FILES, files, sizeof(files)) &&
             TRV_SqlManager::BuildTableName(id, TRV_SQL_SUFFIX_DIRS, dirs, sizeof(dirs)) &&
             manager->CreateTable(users, TRV_SQL_SCHEMA_USER_LIST) && m_UserList.Serialize(manager, users) &&
             manager->CreateTable(groups, TRV_SQL_SCHEMA_CLS_GROUPS) &&
             manager->CreateTable(classes, TRV_SQL_SCHEMA_CLS_CLASSES) &&
             manager->CreateTable(files, TRV_SQL_SCHEMA_CLS_FILES) &&
             manager->CreateTable(dirs, TRV_SQL_SCHEMA_PATH_HASH) &&
             (!WritesPathHash() || m_PathHash.Serialize(manager, dirs)) &&
             m_Results.Serialize(manager, groups, classes, files, m_ExportLevels, m_FilesPerClass);
    // The statement is released and the current id set back to 0 whether or not the chain
    // succeeded. The returns above it happen before a statement exists and need no such step.
    manager->DeleteSqlStatement(statement);
    manager->SetCurrentStatementId(0);
    return ok;
}

int TRV_ClsReport::Save(TRV_SqlManager* manager, TRV_ClsReporter* reporter)
{
    if (!manager)
        return 0;
    // A report that holds no run (it has no date) has nothing to store; a
    // run that found nothing is stored like any other.
    if (!GetDate()[0]) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClsReport::Save: unable to save an empty report");
        return 0;
    }
    BeginPass(reporter, nullptr);
    manager->ResetState();
    uint32_t id = 0;
    int result = 0;
    // The row and every table in one unit: a report appears whole or not
    // at all, whenever the program stops.
    int started = 0;
    if (manager->BeginWrite(&started) &&
        manager->CreateReport(kType, GetDate(), GetTime(), GetHostName(), GetUserName(),
                              GetReportTitle(), GetLabel(), GetTotalFiles(), GetTotalSpace(),
                              GetInputDescription(), GetInputSignature(), &id,
                              IsGlobalIdSet() ? GetGlobalId() : nullptr)) {
        // WriteTables derives the table names from GetReportId, so the new id must be stored
        // first.
        SetReportId(id);
        result = WriteTables(manager);
    }
    // This runs on failure too, even when BeginWrite failed and the id is still 0, so that the
    // manager can close the unit. Its answer replaces the earlier result, and the report is marked
    // as saved only when finishing succeeded.
    result = manager->FinishReport(id, started, result);
    if (result)
        SetSaved(1);
    EndPass();
    return result;
}

int TRV_ClsReport::ReadTables(TRV_SqlManager* manager, uint32_t reportId, int loadData)
{
    TRV_ConfigObj state(TRV_CLS_REPORT_STATE, nullptr);
    if (!manager->LoadReportState(&state, reportId) || !DeserializeReportState(&state))
        return 0;
    char users[TRV_MAX_NAME];
    char groups[TRV_MAX_NAME];
    char classes[TRV_MAX_NAME];
    char files[TRV_MAX_NAME];
    char dirs[TRV_MAX_NAME];
    // Unlike a native file, the database gives groups and classes even when loadData is 0. Only
    // the directories are skipped here, and the flag is passed on to the result tree. The analyses
    // and the category history rely on this, as they load with 0 and then use the class results.
    return TRV_SqlManager::BuildTableName(reportId, TRV_SQL_SUFFIX_USERS, users, sizeof(users)) &&
           TRV_SqlManager::BuildTableName(reportId, TRV_SQL_SUFFIX_GROUPS, groups, sizeof(groups)) &&
           TRV_SqlManager::BuildTableName(reportId, TRV_SQL_SUFFIX_CLASSES, classes, sizeof(classes)) &&
           TRV_SqlManager::BuildTableName(reportId, TRV_SQL_SUFFIX_FILES, files, sizeof(files)) &&
           TRV_SqlManager::BuildTableName(reportId, TRV_SQL_SUFFIX_DIRS, dirs, sizeof(dirs)) &&
           m_UserList.Deserialize(manager, users) && (!loadData || m_PathHash.Deserialize(manager, dirs)) &&
           m_Results.Deserialize(manager, groups, classes, files, loadData, &m_MemPool);
}

int TRV_ClsReport::Load(TRV_SqlManager* manager, TRV_ClsReporter* reporter, uint32_t reportId, int loadData)
{
    if (!manager)
        return 0;
    // These are set before ClearAll runs, which works because ClearAll leaves both pointers alone.
    m_Reporter = reporter;
    m_Progress = nullptr;
    // The stored report is opened before anything is cleared, so a failure at this point leaves
    // the current contents as they were, in contrast to a load from a file.
    int result = TRV_HbkOpenStoredReport(manager, reportId, kType, "TRV_ClsReport");
    if (result) {
        ClearAll();
        result = ReadTables(manager, reportId, loadData);
        if (result) {
            // The rows carry the counts; the totals are the report's.
            m_Results.SetTotalFiles(GetTotalFiles());
            m_Results.SetTotalSpace(GetTotalSpace());
            SetReportId(reportId);
            UpdateResults();
            AddStatusResults();
            SetLoaded(1);
        }
    }
    EndPass();
    return result;
}
