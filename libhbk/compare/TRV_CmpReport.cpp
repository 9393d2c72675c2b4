/*
 * Takes the counters of a stopped directory compare into a report, renders them as result rows,
 * and stores, reloads or copies the report. A native file, a configuration object and the report
 * database carry the same two parts: a state object with header and counters, and the change list.
 * SerializeReportState and DeserializeReportState handle the state for all three, so a counter
 * added there reaches each form. The result rows are not written by these methods; a successful
 * load rebuilds them from the loaded values. A load replaces the content: it clears the report,
 * then reads the state, then the changes.
 */
#include "compare/TRV_CmpReport.h"

#include <cinttypes>
#include <cstdio>
#include <new>

#include "common/TRV_HbkDateTime.h"
#include "compare/TRV_CmpManager.h"
#include "compare/export/TRV_CmpReporter.h"
#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_StringStor.h"
#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "fs/TRV_Users.h"
#include "reportdb/TRV_SqlManager.h"
#include "reportdb/TRV_SqlReportInfo.h"
#include "reports/TRV_HbkReportFrame.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"

namespace {

// Keys of the stored state, not display names. A report saved under an old key still loads after a
// rename, but without that counter, because DeserializeReportState passes over keys it does not
// find.
constexpr const char* kCmpTotalDirs = "TotalDirs";
constexpr const char* kCmpProcessedDirs = "ProcessedDirs";
constexpr const char* kCmpProcessedFiles = "ProcessedFiles";
constexpr const char* kCmpProcessedSpace = "ProcessedSpace";
constexpr const char* kCmpChangedDirs = "ChangedDirs";
constexpr const char* kCmpChangedFiles = "ChangedFiles";
constexpr const char* kCmpChangedSpace = "ChangedSpace";
constexpr const char* kCmpTotalChanges = "TotalChanges";
constexpr const char* kCmpProcessStatus = "ProcessStatus";
constexpr uint32_t kCmpDateFormat = 1027;
constexpr uint32_t kCmpShortName = 64;

}  // namespace

TRV_CmpReport::TRV_CmpReport(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile)
    : TRV_HbkReport(config, userConfig, profile, kType)
{
    SetReportTitle(TRV_CMP_REPORT_TITLE);
    // ClearAll leaves the process status and TotalDirs alone, so their start values are set here.
    SetProcessStatus(TRV_STATUS_IDLE);
    SetTotalDirs(0);
    SetTotalFiles(0);
    SetTotalSpace(0);
    SetShowUsers(0);
    // The report is usable only if its change list is; Clone tests this before it copies anything.
    SetObjectValid(m_Changes.IsObjectValid());
}

TRV_CmpReport::~TRV_CmpReport()
{
    // Inside a destructor the virtual call runs this class's version, and the change list still
    // exists at this point.
    ClearAll();
}

int TRV_CmpReport::ClearAll()
{
    GetResults()->Clear();
    SetDate("");
    SetTime("");
    SetTotalFiles(0);
    SetTotalSpace(0);
    SetProcessTime(0);
    SetFilesPerSec(0.0);
    // The file and database loads set this to 1 as their last step, so a load that fails after the
    // clearing leaves it at 0.
    SetLoaded(0);
    SetShowUsers(0);
    m_ProcessedDirs = 0;
    SetProcessedFiles(0);
    SetProcessedSpace(0);
    m_ChangedDirs = 0;
    m_ChangedFiles = 0;
    m_ChangedSpace = 0;
    m_TotalChanges = 0;
    m_Changes.ClearAll();
    return 1;
}

int TRV_CmpReport::Export(const char* /*fileName*/, uint32_t /*format*/, uint32_t /*exportMode*/,
                          uint32_t* /*error*/)
{
    return 1;
}

// ---- results

int TRV_CmpReport::UpdateResults(TRV_CmpManager* manager)
{
    // Without a manager nothing is stamped; the rows are only rendered again from the values the
    // report already holds.
    if (!manager)
        return UpdateResults();
    SetAbsTime(TRV_GetAbsTime());
    SetProcessStatus(manager->GetProcessStatus());
    SetTotalDirs(manager->GetTotalDirs());
    m_ProcessedDirs = manager->GetProcessedDirs();
    SetProcessedFiles(manager->GetProcessedFiles());
    SetProcessedSpace(manager->GetProcessedSpace());
    m_ChangedDirs = manager->GetChangedDirs();
    m_ChangedFiles = manager->GetChangedFiles();
    m_ChangedSpace = manager->GetChangedSpace();
    m_TotalChanges = manager->GetTotalChanges();
    SetTotalFiles(manager->GetTotalFiles());
    SetTotalSpace(manager->GetTotalSpace());
    SetProcessTime(manager->GetProcessTime());
    SetFilesPerSec(manager->GetFilesPerSec());
    const TRV_CmpOperation* operation = manager->GetCmpOperation();
    SetReportTitle(operation->GetReportTitle());
    SetCommandName(operation->GetCommandName());
    // The command name doubles as the label, which the database save hands to CreateReport.
    SetLabel(operation->GetCommandName());
    char text[TRV_MAX_NAME] = {};
    TRV_GetHostName(text, sizeof(text));
    SetHostName(text);
    TRV_GetUserName(text, sizeof(text));
    SetUserName(text);
    char date[64] = {};
    char clock[64] = {};
    TRV_HbkGetNowTexts(kCmpDateFormat, date, sizeof(date), clock, sizeof(clock));
    SetDate(date);
    SetTime(clock);
    char source[TRV_MAX_NAME] = {};
    char dest[TRV_MAX_NAME] = {};
    TRV_BuildShortName(operation->GetSourceDir(), kCmpShortName, source, sizeof(source));
    TRV_BuildShortName(operation->GetDestDir(), kCmpShortName, dest, sizeof(dest));
    // Room for both names and the separator: nothing is cut.
    char description[2 * TRV_MAX_NAME + 8] = {};
    // Each name has at most TRV_MAX_NAME - 1 characters, the separator 5 and the end mark 1, which
    // makes 2 * TRV_MAX_NAME + 4 of the 2 * TRV_MAX_NAME + 8 bytes. Short paths /data/a and /mnt/b
    // would read "/data/a <=> /mnt/b".
    snprintf(description, sizeof(description), "%s <=> %s", source, dest);
    SetInputDescription(description);
    BuildGlobalReportId();
    // Must stay last: the rows are built from the report's own fields, so a field set after this
    // call would not show in them.
    return UpdateResults();
}

int TRV_CmpReport::UpdateResults()
{
    TRV_ConfigObj* results = GetResults();
    // Rows are added, not replaced, so a second call without this would add them all again.
    results->Clear();
    char text[TRV_MAX_NAME];
    results->AddField("Date", GetDate(), 0);
    results->AddField("Time", GetTime(), 0);
    // Both helpers and the lines after them format into the one text buffer; each value has to go
    // to AddField before the next is formatted.
    auto count = [&](const char* name, uint32_t value) {
        snprintf(text, sizeof(text), "%" PRIu32, value);
        results->AddField(name, text, 1);
    };
    auto size = [&](const char* name, uint64_t value) {
        TRV_FormatSize(value, text, sizeof(text));
        results->AddField(name, text, 1);
    };
    count("Total Dirs", GetTotalDirs());
    count("Total Files", GetTotalFiles());
    size("Total Space", GetTotalSpace());
    count("Processed Dirs", m_ProcessedDirs);
    count("Processed Files", GetProcessedFiles());
    size("Processed Space", GetProcessedSpace());
    count("Changed Dirs", m_ChangedDirs);
    count("Changed Files", m_ChangedFiles);
    size("Changed Space", m_ChangedSpace);
    TRV_FormatTime(GetProcessTime(), text, sizeof(text));
    results->AddField("Process Time", text, 1);
    // Below 0.1 the one-decimal MB figure says next to nothing, so it is dropped. 250 files/sec at
    // 0.04 MB/sec gives "250 Files/Sec"; at 12.34 MB/sec it gives "250 Files/Sec, 12.3 MB/Sec".
    if (GetMBPerSec() < 0.1)
        snprintf(text, sizeof(text), "%.0f Files/Sec", GetFilesPerSec());
    else
        snprintf(text, sizeof(text), "%.0f Files/Sec, %.1f MB/Sec", GetFilesPerSec(), GetMBPerSec());
    results->AddField("Performance", text, 1);
    return 1;
}

// ---- report state

int TRV_CmpReport::SerializeReportState(TRV_ConfigObj* object) const
{
    // The base class must be named: the method here has the same name and hides the base's
    // four-argument one.
    if (!object || !TRV_HbkReportInfo::SerializeReportState(object, kType,
                                                            TRV_CMP_REPORT_VERSION, nullptr))
        return 0;
    // The chain ends at the first field that cannot be added. The object is then partly filled,
    // and a caller that gets 0 must not use it.
    return object->AddField(kCmpTotalDirs, GetTotalDirs(), 0) &&
           object->AddField(kCmpProcessedDirs, m_ProcessedDirs, 0) &&
           object->AddField(kCmpProcessedFiles, GetProcessedFiles(), 0) &&
           object->AddField(kCmpProcessedSpace, GetProcessedSpace(), 0) &&
           object->AddField(kCmpChangedDirs, m_ChangedDirs, 0) &&
           object->AddField(kCmpChangedFiles, m_ChangedFiles, 0) &&
           object->AddField(kCmpChangedSpace, m_ChangedSpace, 0) &&
           object->AddField(kCmpTotalChanges, m_TotalChanges, 0) &&
           object->AddField(kCmpProcessStatus, GetProcessStatus(), 0);
}

int TRV_CmpReport::DeserializeReportState(const TRV_ConfigObj* object)
{
    uint32_t fileType = 0;
    if (!object || !TRV_HbkReportInfo::DeserializeReportState(object, &fileType, nullptr, nullptr))
        return 0;
    // The type comes out of the header just read, so a state of another report kind is refused
    // before its counters are looked up.
    if (fileType != kType) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_CmpReport::DeserializeReportState: invalid file type - %lu",
                   static_cast<unsigned long>(fileType));
        return 0;
    }
    // Counters kept in the base class go through these temporaries and are set only when their key
    // was found, so one field's value never slips into the next. A missing counter does not fail
    // the load.
    uint32_t number = 0;
    uint64_t wide = 0;
    if (object->GetField(kCmpTotalDirs, &number))
        SetTotalDirs(number);
    object->GetField(kCmpProcessedDirs, &m_ProcessedDirs);
    if (object->GetField(kCmpProcessedFiles, &number))
        SetProcessedFiles(number);
    if (object->GetField(kCmpProcessedSpace, &wide))
        SetProcessedSpace(wide);
    object->GetField(kCmpChangedDirs, &m_ChangedDirs);
    object->GetField(kCmpChangedFiles, &m_ChangedFiles);
    object->GetField(kCmpChangedSpace, &m_ChangedSpace);
    object->GetField(kCmpTotalChanges, &m_TotalChanges);
    if (object->GetField(kCmpProcessStatus, &number))
        SetProcessStatus(number);
    return 1;
}

// ---- native report file

int TRV_CmpReport::WriteFile(TRV_StringStor* store, TRV_ProgressObj* progress)
{
    // The state goes first because ReadFile reads in this order and can stop after it when the
    // changes are not wanted. Progress is reported for the change list only.
    TRV_ConfigObj state(TRV_CMP_REPORT_STATE, nullptr);
    return SerializeReportState(&state) && state.Serialize(store) && m_Changes.Serialize(progress, store);
}

int TRV_CmpReport::Save(const char* fileName, void* progress, TRV_ProgressObj* /*unused*/, uint32_t* error)
{
    // The pointer arrives untyped, so the caller must pass a TRV_ProgressObj or null; the cast
    // checks nothing.
    auto* receiver = static_cast<TRV_ProgressObj*>(progress);
    const int result = TRV_HbkSaveReportStore(
        fileName, TRV_STRINGSTOR_WRITE_FLAGS, "TRV_CmpReport", TRV_ERR_INVALID,
        [&](TRV_StringStor* store) { return WriteFile(store, receiver); }, error);
    if (result)
        SetSaved(1);
    return result;
}

// error must point to storage: it is set before anything is read, so each return of 0 below
// already carries the invalid-file code.
int TRV_CmpReport::ReadFile(TRV_StringStor* store, int loadChanges, const char* fileName, uint32_t* error)
{
    *error = TRV_ERR_INVALID_FILE;
    TRV_ConfigObj state(TRV_CMP_REPORT_STATE, nullptr);
    if (!state.Deserialize(store))
        return 0;
    // Tested before the state is taken over, so a file of another type leaves the report's
    // counters cleared. DeserializeReportState tests again for callers that do not come through
    // here.
    if (!TRV_HbkCheckFileType(&state, kType, "Unable to load results file (Invalid File Type)."))
        return 0;
    if (!DeserializeReportState(&state)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Error loading results file - %s", fileName);
        return 0;
    }
    // With loadChanges 0 the list stays as Load cleared it, while m_TotalChanges still holds the
    // stored number.
    if (loadChanges && !m_Changes.Deserialize(nullptr, store)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Error loading results file - %s", fileName);
        return 0;
    }
    return 1;
}

int TRV_CmpReport::Load(const char* fileName, int loadChanges, TRV_ProgressObj* /*unused*/, uint32_t* error)
{
    // Clearing comes before the file is opened, so a failed load does not bring the former content
    // back.
    ClearAll();
    uint32_t ignored = 0;
    const int result = TRV_HbkLoadReportStore(
        fileName, "TRV_CmpReport",
        [&](TRV_StringStor* store, uint32_t* readError) {
            // The name is only printed with %s in the error reports, where a null pointer is not
            // allowed.
            return ReadFile(store, loadChanges, fileName ? fileName : "", readError);
        },
        error ? error : &ignored);
    if (!result)
        return 0;
    UpdateResults();
    SetLoaded(1);
    return 1;
}

// ---- configuration object

int TRV_CmpReport::Serialize(TRV_ConfigObj* object) const
{
    if (!object)
        return 0;
    TRV_ConfigObj* state = object->AddConfigObj("State");
    TRV_ConfigObj* changes = object->AddConfigObj("Changes");
    return state && changes && SerializeReportState(state) && m_Changes.Serialize(changes);
}

int TRV_CmpReport::Deserialize(const TRV_ConfigObj* object)
{
    // Runs before the object is tested, so even a null object empties the report.
    ClearAll();
    TRV_ConfigObj* state = object ? object->GetConfigObj("State") : nullptr;
    if (!state || !DeserializeReportState(state)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_CmpReport::Deserialize: Cannot deserialize CMP report state");
        return 0;
    }
    // object cannot be null here, since a state was found in it.
    TRV_ConfigObj* changes = object->GetConfigObj("Changes");
    if (!changes || !m_Changes.Deserialize(changes)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_CmpReport::Deserialize: Cannot deserialize CMP report change list");
        return 0;
    }
    UpdateResults();
    return 1;
}

int TRV_CmpReport::SetContent(const TRV_CmpReport* other)
{
    if (!other)
        return 0;
    // Copies by way of a temporary configuration object, so the copy receives what the serialized
    // form carries and nothing else.
    TRV_ConfigObj object("Report", nullptr);
    return other->Serialize(&object) && Deserialize(&object);
}

TRV_CmpReport* TRV_CmpReport::Clone() const
{
    // nothrow covers the allocation of the report itself, hence the null test; the delete below
    // accepts null too. On success the caller owns the copy.
    auto* copy = new (std::nothrow) TRV_CmpReport(GetConfig(), GetUserConfig(), GetParams());
    if (!copy || !copy->IsObjectValid()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_CmpReport::Clone: cannot create CMP report object");
        delete copy;
        return nullptr;
    }
    if (!copy->SetContent(this)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_CmpReport::Clone: cannot copy CMP report object");
        delete copy;
        return nullptr;
    }
    return copy;
}

// ---- report database

int TRV_CmpReport::WriteTables(TRV_SqlManager* sql, uint32_t id, TRV_ProgressObj* progress)
{
    TRV_ConfigObj state(TRV_CMP_REPORT_STATE, nullptr);
    char table[TRV_MAX_NAME];
    uint32_t statement = 0;
    // The statement is created last in the chain, so none of the earlier failures has one to
    // release. Report id 12 gives the table "rp_12_changes".
    if (!SerializeReportState(&state) || !sql->SaveReportState(&state, id) ||
        !TRV_SqlManager::BuildTableName(id, TRV_SQL_SUFFIX_CHANGES, table, sizeof(table)) ||
        !sql->CreateSqlStatement(&statement))
        return 0;
    sql->SetCurrentStatementId(statement);
    // The outcome is kept instead of returned at once, so the statement is deleted and the current
    // id reset after a failure too.
    const int result = sql->CreateTable(table, TRV_SQL_SCHEMA_CMP_CHANGES) && m_Changes.Serialize(progress, sql, table);
    sql->DeleteSqlStatement(statement);
    sql->SetCurrentStatementId(0);
    return result;
}

int TRV_CmpReport::Save(TRV_SqlManager* sql, TRV_ProgressObj* progress)
{
    if (!sql)
        return 0;
    sql->ResetState();
    uint32_t id = 0;
    int result = 0;
    // The row and its tables in one unit: the report appears whole or not
    // at all.
    int started = 0;
    // When either of the first two calls fails, result stays 0 and no tables are written. The row
    // takes its change count from the list, not from m_TotalChanges.
    if (sql->BeginWrite(&started) &&
        sql->CreateReport(kType, GetDate(), GetTime(), GetHostName(), GetUserName(),
                          GetReportTitle(), GetLabel(), GetChangeCount(), m_ChangedSpace, GetInputDescription(),
                          GetInputSignature(), &id, IsGlobalIdSet() ? GetGlobalId() : nullptr))
        result = WriteTables(sql, id, progress);
    // Called after failures as well, to close the unit. Its return replaces result, so a save
    // whose finish fails counts as failed and the report takes no id.
    result = sql->FinishReport(id, started, result);
    if (result) {
        SetReportId(id);
        SetSaved(1);
    }
    return result;
}

int TRV_CmpReport::Load(TRV_SqlManager* sql, TRV_ProgressObj* progress, uint32_t reportId)
{
    if (!sql)
        return 0;
    // Checked before ClearAll: a stored report that cannot be opened leaves the present content in
    // place, while a later failure leaves it cleared.
    if (!TRV_HbkOpenStoredReport(sql, reportId, kType, "TRV_CmpReport"))
        return 0;
    ClearAll();
    TRV_ConfigObj state(TRV_CMP_REPORT_STATE, nullptr);
    char table[TRV_MAX_NAME];
    // The order matters: m_TotalChanges, passed to the list's Deserialize, gets its value from the
    // state read just before.
    if (!sql->LoadReportState(&state, reportId) || !DeserializeReportState(&state) ||
        !TRV_SqlManager::BuildTableName(reportId, TRV_SQL_SUFFIX_CHANGES, table, sizeof(table)) ||
        !m_Changes.Deserialize(progress, sql, table, m_TotalChanges))
        return 0;
    SetReportId(reportId);
    UpdateResults();
    SetLoaded(1);
    return 1;
}

int TRV_CmpReport::SaveReport(uint32_t format, const char* fileName)
{
    TRV_CmpReporter reporter(GetConfig(), GetUserConfig());
    reporter.SetCompress(0);
    reporter.SetManageReports(0);
    if (!reporter.StartExport(this, format, fileName))
        return 0;
    // The reporter is a local object working on this report, so the method waits for it to end;
    // any end other than done returns 0.
    return reporter.WaitDone() == TRV_HBK_REPORTER_DONE ? 1 : 0;
}
