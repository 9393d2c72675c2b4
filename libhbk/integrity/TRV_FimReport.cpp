/*
 * Collects the changes a verification finds, keeps their totals, and moves both to and from a text
 * file or a report database. Changes arrive through the five-argument AddChange, which counts
 * them; the loaders use the three-argument one, because their totals come from the stored state.
 * That state is handled before the change list in both directions, so a reader must keep the
 * writer's order. Both Load paths clear the report first, then rebuild the result fields, and mark
 * it loaded only at the end. The report owns its change objects.
 */
#include "integrity/TRV_FimReport.h"

#include <cinttypes>
#include <cstdio>
#include <algorithm>
#include <cstring>
#include <new>
#include <string>

#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_StringStor.h"
#include "core/TRV_Reporter.h"
#include "integrity/TRV_FimManager.h"
#include "sql/TRV_SqlIdentifier.h"
#include "reportdb/TRV_SqlManager.h"
#include "reportdb/TRV_SqlReportInfo.h"
#include "reports/TRV_HbkReportFrame.h"
#include "settings/TRV_FimOperation.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"
#include "threads/TRV_ProgressObj.h"

namespace {

constexpr const char* kDefaultTitle = "File System Verification Report";
// These keys are shared by SerializeReportState and DeserializeReportState. Changing one makes
// reports stored under the old key lose that value, as the reader does not treat a missing field
// as an error.
constexpr const char* kProcessMode = "ProcessMode";
constexpr const char* kChangedFiles = "ChangedFiles";
constexpr const char* kChangedSpace = "ChangedSpace";

}  // namespace

TRV_FimReport::TRV_FimReport(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params)
    : TRV_HbkReport(config, userConfig, params, kType), m_ProcessMode(TRV_FIM_MODE_VERIFY),
      m_ChangedFiles(0), m_ChangedSpace(0)
{
    SetReportTitle(kDefaultTitle);
}

TRV_FimReport::~TRV_FimReport()
{
    ClearData();
}

// The list holds pointers to objects made in AddChange, so the objects are deleted before the list
// is emptied. Deleting an item leaves its node intact, which is why m_Next can still be read
// afterwards.
void TRV_FimReport::ClearData()
{
    for (auto* node = m_Changes.GetHead(); node; node = node->m_Next)
        delete node->m_Item;
    m_Changes.Clear();
}

// Resets totals, inputs, results and changes so that a load starts from nothing. m_ProcessMode is
// not touched here: DeserializeReportState and UpdateResults(manager) set it.
int TRV_FimReport::ClearAll()
{
    GetResults()->Clear();
    m_Inputs.Clear();
    SetTotalFiles(0);
    SetTotalSpace(0);
    m_ChangedFiles.store(0);
    m_ChangedSpace = 0;
    SetProcessTime(0);
    SetFilesPerSec(0);
    SetLoaded(0);
    ClearData();
    return 1;
}

// Stores a change without touching m_ChangedFiles or m_ChangedSpace. The loaders depend on this,
// since counting here would add the rows to totals already restored from the state.
int TRV_FimReport::AddChange(uint32_t type, const char* description, const char* fileName)
{
    auto* change = new (std::nothrow) TRV_FimChange();
    if (!change) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create change object");
        return 0;
    }
    change->SetType(type);
    change->SetFileName(fileName);
    if (fileName && *fileName)
        change->SetDescription(description);
    // The count is read before the insertion, so ids are positions from 0: the third change gets
    // id 2.
    change->SetId(m_Changes.Count());
    // The list owns the object only once the insertion worked; until then it has to be deleted
    // here.
    if (!m_Changes.AddItemToTail(change)) {
        delete change;
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create change object");
        return 0;
    }
    return 1;
}

// Stores a change and counts it. Every call that stores one adds 1 and the full size, so two
// changes passed for one 10-byte file give 2 and 20. The limit test and the increment are separate
// steps and m_ChangedSpace is not atomic, so changes must be added from one thread at a time.
int TRV_FimReport::AddChange(const TRV_FimOperation* operation, uint32_t type, const char* fileName, uint64_t size,
                             const char* description)
{
    // Past the limit the change is dropped but the call still returns 1, so callers cannot tell
    // from the result. With a maximum of 100 the counter values 0 to 99 admit a change and the
    // 101st call stores nothing. A null operation means no limit.
    if (operation && operation->GetUseMaxChange() && m_ChangedFiles.load() >= operation->GetMaxChange())
        return 1;
    if (!AddChange(type, description, fileName))
        return 0;
    // Counted only after the change is in the list, so a failed allocation does not raise the
    // totals.
    m_ChangedFiles.fetch_add(1);
    m_ChangedSpace += size;
    return 1;
}

// Copies the run's figures and mode from the manager, then rebuilds the result fields from them.
// The changed totals are not fetched, because this report counts them itself and the manager's
// GetChangedFiles reads them from here.
int TRV_FimReport::UpdateResults(TRV_FimManager* manager)
{
    if (!manager)
        return 0;
    const TRV_FimOperation* operation = manager->GetFimOperation();
    SetTotalFiles(manager->GetProcessFiles());
    SetTotalSpace(manager->GetProcessSpace());
    SetFilesPerSec(manager->GetFilesPerSec());
    SetProcessTime(manager->GetProcessTime());
    m_ProcessMode = manager->GetProcessMode();
    TRV_HbkStampReport(this, *operation, kType, operation->GetReportTitle(),
                       operation->GetCommandName(), 0, &m_Inputs,
                       [manager](const char* text, char* buffer, uint32_t size) {
                           return manager->ExpandText(text, buffer, size);
                       });
    return UpdateResults();
}

int TRV_FimReport::UpdateResults()
{
    TRV_ConfigObj* results = GetResults();
    // Cleared first because this runs again after each load or run, and the fields are added anew
    // each time.
    results->Clear();
    char text[TRV_MAX_NAME];
    results->AddField("Date", GetDate(), 0);
    results->AddField("Time", GetTime(), 0);
    results->AddField("Process Mode", m_ProcessMode == TRV_FIM_MODE_UPDATE ? "Update" : "Verify", 1);
    snprintf(text, sizeof(text), "%" PRIu32, GetTotalFiles());
    results->AddField("Total Files", text, 1);
    TRV_FormatSize(GetTotalSpace(), text, sizeof(text));
    results->AddField("Total Space", text, 1);
    // An update compares nothing, so its results carry no change totals.
    if (m_ProcessMode != TRV_FIM_MODE_UPDATE) {
        snprintf(text, sizeof(text), "%" PRIu32, m_ChangedFiles.load());
        results->AddField("Changed Files", text, 1);
        TRV_FormatSize(m_ChangedSpace, text, sizeof(text));
        results->AddField("Changed Space", text, 1);
    }
    snprintf(text, sizeof(text), "%.1f Files/Sec", GetFilesPerSec());
    results->AddField("Performance", text, 1);
    TRV_FormatTime(GetProcessTime(), text, sizeof(text));
    results->AddField("Process Time", text, 1);
    return 1;
}

int TRV_FimReport::SerializeReportState(TRV_ConfigObj* state) const
{
    return TRV_HbkReportInfo::SerializeReportState(state, kType, TRV_FIM_REPORT_VERSION,
                                                   &m_Inputs) &&
           state->AddField(kProcessMode, m_ProcessMode, 0) && state->AddField(kChangedFiles, m_ChangedFiles.load(), 0) &&
           state->AddField(kChangedSpace, m_ChangedSpace, 0);
}

// Restores the mode and totals, and refuses a state of another report type before any of these
// members is changed.
int TRV_FimReport::DeserializeReportState(const TRV_ConfigObj* state)
{
    uint32_t fileType = 0;
    char version[TRV_MAX_NAME] = {};
    if (!TRV_HbkReportInfo::DeserializeReportState(state, &fileType, version, &m_Inputs))
        return 0;
    if (fileType != kType) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_FimReport::DeserializeReportState: invalid file type - %" PRIu32, fileType);
        return 0;
    }
    // These defaults stand when a field is absent: the report then counts as a verification with
    // no changes.
    uint32_t mode = TRV_FIM_MODE_VERIFY;
    uint32_t files = 0;
    uint64_t space = 0;
    state->GetField(kProcessMode, &mode);
    state->GetField(kChangedFiles, &files);
    state->GetField(kChangedSpace, &space);
    m_ProcessMode = mode;
    m_ChangedFiles.store(files);
    m_ChangedSpace = space;
    return 1;
}

// Writes the number of changes on its own line, then one line per change, such as: 7 'Size
// changed' /etc/hosts. The leading count tells the reader how many lines to take.
int TRV_FimReport::SerializeChangeList(TRV_StringStor* store) const
{
    if (!store->WriteString("%" PRIu32, m_Changes.Count()))
        return 0;
    for (auto* node = m_Changes.GetHead(); node; node = node->m_Next) {
        const TRV_FimChange* change = node->m_Item;
        if (!store->WriteString("%" PRIu32 " '%s' %s", change->GetType(), change->GetDescription(),
                                change->GetFileName()))
            return 0;
    }
    return 1;
}

// Replaces the list with the one in the store. A malformed line ends the reading with 0 and leaves
// the changes read so far in the list; the next ClearData removes them.
int TRV_FimReport::DeserializeChangeList(TRV_StringStor* store)
{
    ClearData();
    const char* line = nullptr;
    // The count must be digits only. strtoull alone would take "12a" as 12 and turn "-3" into a
    // huge number.
    if (!store->GetNextString(&line) || !line || !*line || strspn(line, "0123456789") != strlen(line))
        return 0;
    const uint64_t count = strtoull(line, nullptr, 10);
    for (uint64_t i = 0; i < count; ++i) {
        if (!store->GetNextString(&line) || !line)
            return 0;
        const char* p = line;
        char* end = nullptr;
        const unsigned long type = strtoul(p, &end, 10);
        // strtoul leaves end at the start when it finds no digits, so a line without a type number
        // is refused.
        if (end == p)
            return 0;
        p = end;
        // For 7 'Size changed' /etc/hosts this steps over the blank and the opening quote, leaving
        // p at the S of Size.
        while (*p == ' ' || *p == '\t' || *p == '\'')
            ++p;
        // The description ends at the first quote followed by a blank.
        const char* close = strstr(p, "' ");
        if (!close)
            return 0;
        std::string description(p, static_cast<size_t>(close - p));
        p = close;
        // Skips the closing quote and the blank. The rest of the line is the file name, so blanks
        // inside a name survive.
        while (*p == ' ' || *p == '\t' || *p == '\'')
            ++p;
        if (!AddChange(static_cast<uint32_t>(type), description.c_str(), p))
            return 0;
    }
    return 1;
}

int TRV_FimReport::Save(const char* fileName, void* /*reporter*/, TRV_ProgressObj* /*progress*/, uint32_t* error)
{
    const int result = TRV_HbkSaveReportStore(
        fileName, TRV_STRINGSTOR_WRITE_FLAGS, "TRV_FimReport", TRV_FIM_REPORT_WRITE_ERROR,
        [this](TRV_StringStor* store) {
            // The state goes first because ReadFile expects it there, and a failing step keeps the
            // following ones from running.
            TRV_ConfigObj state(TRV_FIM_REPORT_STATE, nullptr);
            return SerializeReportState(&state) && state.Serialize(store) && SerializeChangeList(store);
        },
        error);
    if (result)
        SetSaved(1);
    return result;
}

// Reads the state, then the change list if asked for. The error code is set before the first
// check, so every early return carries it. Without loadChanges the list stays empty while the
// totals from the state still hold.
int TRV_FimReport::ReadFile(TRV_StringStor* store, int loadChanges, const char* fileName, uint32_t* error)
{
    TRV_ConfigObj state(TRV_FIM_REPORT_STATE, nullptr);
    *error = TRV_FIM_REPORT_READ_ERROR;
    if (!state.Deserialize(store))
        return 0;
    if (!TRV_HbkCheckFileType(&state, kType, "Unable to load results file (Invalid File Type)."))
        return 0;
    if (!DeserializeReportState(&state)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Error loading results file - %s", fileName);
        return 0;
    }
    if (loadChanges && !DeserializeChangeList(store)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Error loading results file - %s", fileName);
        return 0;
    }
    return 1;
}

// The old contents are gone before the file is opened, so a failed load does not bring them back.
// The loaded flag stays 0 in that case.
int TRV_FimReport::Load(const char* fileName, int loadChanges, TRV_ProgressObj* /*progress*/, uint32_t* error)
{
    ClearAll();
    if (!TRV_HbkLoadReportStore(
            fileName, "TRV_FimReport",
            [&](TRV_StringStor* store, uint32_t* readError) {
                return ReadFile(store, loadChanges, fileName, readError);
            },
            error))
        return 0;
    UpdateResults();
    SetLoaded(1);
    return 1;
}

int TRV_FimReport::Export(const char* /*fileName*/, uint32_t /*format*/, uint32_t /*exportMode*/,
                          uint32_t* /*error*/)
{
    return 1;
}

// ---- report database

int TRV_FimReport::WriteTables(TRV_SqlManager* manager, uint32_t id, TRV_ProgressObj* reporter)
{
    TRV_ConfigObj state(TRV_FIM_REPORT_DB_STATE, nullptr);
    char table[TRV_MAX_NAME];
    if (!SerializeReportState(&state) || !manager->SaveReportState(&state, id) ||
        !TRV_SqlManager::BuildTableName(id, TRV_SQL_SUFFIX_CHANGES, table, sizeof(table)) ||
        !manager->CreateTable(table, TRV_SQL_SCHEMA_FIM_CHANGES))
        return 0;
    const std::string sql = std::string("INSERT INTO ") + table + " ( type, descr, fname ) VALUES ( ?, ?, ? )";
    uint32_t statement = 0;
    if (!manager->CreateSqlStatement(&statement))
        return 0;
    int ok = manager->PrepareStatement(statement, sql.c_str());
    const uint32_t count = m_Changes.Count();
    uint32_t rows = 0;
    // One prepared statement serves every row; only its three parameters are bound anew. The first
    // failure ends the loop.
    for (auto* node = m_Changes.GetHead(); ok && node; node = node->m_Next) {
        const TRV_FimChange* change = node->m_Item;
        ok = manager->BindParameter(statement, 1, change->GetType()) &&
             manager->BindTextParameter(statement, 2, change->GetDescription(), TRV_SQL_TEXT_WIDTH) &&
             manager->BindTextParameter(statement, 3, change->GetFileName(), TRV_SQL_PATH_WIDTH) &&
             manager->ExecutePrepared(statement);
        ++rows;
        // The product is widened to 64 bits because rows * 100 would overflow 32 bits above
        // 42,949,672 rows. Row 3 of 8 gives 300 / 8 = 37. A count of zero never reaches the
        // division, as the loop then has no node.
        if (ok && reporter)
            reporter->SetProgress(static_cast<uint32_t>(static_cast<uint64_t>(rows) * 100 / count));
    }
    if (!ok) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Error executing SQL statement: %s", sql.c_str());
        manager->ReportSqlErrors(statement);
    }
    // Reached after success and failure alike, so the statement is released on both paths.
    manager->DeleteSqlStatement(statement);
    return ok;
}

int TRV_FimReport::Save(TRV_SqlManager* manager, TRV_ProgressObj* reporter)
{
    if (!manager)
        return 0;
    // A report without changes is refused here, while the file version of Save writes it with a
    // count of 0.
    if (m_Changes.Count() == 0) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_FimReport::Save: unable to save an empty report");
        return 0;
    }
    manager->ResetState();
    uint32_t id = 0;
    int result = 0;
    // The row and its tables in one unit: the report appears whole or not
    // at all.
    int started = 0;
    // CreateReport supplies the id that WriteTables needs for its table name, so the order is
    // fixed. If either call before it fails, result stays 0.
    if (manager->BeginWrite(&started) &&
        manager->CreateReport(kType, GetDate(), GetTime(), GetHostName(), GetUserName(),
                              GetReportTitle(), GetLabel(), m_Changes.Count(), m_ChangedSpace,
                              GetInputDescription(), GetInputSignature(), &id,
                              IsGlobalIdSet() ? GetGlobalId() : nullptr))
        result = WriteTables(manager, id, reporter);
    // Called on failure too, with result 0, so that the unit is always brought to an end. The id
    // and saved flag are set only from its answer, not from that of WriteTables.
    result = manager->FinishReport(id, started, result);
    if (result) {
        SetReportId(id);
        SetSaved(1);
    }
    return result;
}

int TRV_FimReport::ReadChangeTable(TRV_SqlManager* manager, uint32_t id, TRV_ProgressObj* reporter)
{
    char table[TRV_MAX_NAME];
    // A table name cannot be bound as a parameter and is pasted into the SQL text, so it must be a
    // plain identifier.
    if (!TRV_SqlManager::BuildTableName(id, TRV_SQL_SUFFIX_CHANGES, table, sizeof(table)) ||
        !TRV_SqlIsIdentifier(table))
        return 0;
    const std::string sql = std::string("SELECT id, type, descr, fname FROM ") + table + " ORDER BY id;";
    uint32_t statement = 0;
    if (!manager->CreateSqlStatement(&statement))
        return 0;
    uint32_t rowId = 0;
    uint32_t type = 0;
    char description[TRV_MAX_NAME] = {};
    char fileName[TRV_MAX_PATH] = {};
    int ok = manager->ExecuteSqlStatement(statement, sql.c_str());
    if (!ok) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot execute SQL statement - %s", sql.c_str());
        manager->ReportSqlErrors(statement);
    } else {
        // The columns are bound once to these locals, and each fetched row is then read from them.
        // The order must match the SELECT list; the row id is bound but not used further.
        ok = manager->BindResultColumn(statement, 1, &rowId) && manager->BindResultColumn(statement, 2, &type) &&
             manager->BindResultColumn(statement, 3, description, sizeof(description)) &&
             manager->BindResultColumn(statement, 4, fileName, sizeof(fileName));
    }
    // The total comes from the state that Load restored before this call, and it serves only to
    // scale the progress.
    const uint32_t expected = m_ChangedFiles.load();
    uint32_t rows = 0;
    while (ok && manager->GetNextRowData(statement)) {
        ok = AddChange(type, description, fileName);
        ++rows;
        // The row number is capped at the expected total, so extra rows cannot push progress above
        // 100. A total of zero skips the division.
        if (ok && reporter && expected)
            reporter->SetProgress(static_cast<uint32_t>(static_cast<uint64_t>(std::min(rows, expected)) * 100 / expected));
    }
    manager->DeleteSqlStatement(statement);
    return ok;
}

int TRV_FimReport::Load(TRV_SqlManager* manager, TRV_ProgressObj* reporter, uint32_t reportId)
{
    if (!manager)
        return 0;
    // Checked before ClearAll, so a report that cannot be opened leaves the current contents in
    // place.
    if (!TRV_HbkOpenStoredReport(manager, reportId, kType, "TRV_FimReport"))
        return 0;
    ClearAll();
    TRV_ConfigObj state(TRV_FIM_REPORT_DB_STATE, nullptr);
    if (!manager->LoadReportState(&state, reportId) || !DeserializeReportState(&state) ||
        !ReadChangeTable(manager, reportId, reporter))
        return 0;
    SetReportId(reportId);
    UpdateResults();
    SetLoaded(1);
    return 1;
}
