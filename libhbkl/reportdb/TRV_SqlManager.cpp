#include "reportdb/TRV_SqlManager.h"

#include <algorithm>
#include <cctype>
#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/TRV_Reporter.h"
#include "fs/TRV_DirNames.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Path.h"
#include "reportdb/TRV_SqlReportList.h"
#include "reports/TRV_HbkReportInfo.h"
#include "reports/TRV_ReportKinds.h"
#include "sql/TRV_SqlIdentifier.h"
#include "text/TRV_String.h"
#include "text/TRV_Utf8.h"

namespace {

constexpr const char* KEY_INPUT_DIR = "InputDir";
constexpr const char* KEY_INPUT_FILE = "InputFile";
constexpr const char* INDEX_GLOBAL_ID = "reports_gid";

// Every suffix a report's tables may carry.
const char* const kSuffixes[] = {
    TRV_SQL_SUFFIX_PROPS, TRV_SQL_SUFFIX_ACTIONS, TRV_SQL_SUFFIX_GROUPS, TRV_SQL_SUFFIX_CLASSES, TRV_SQL_SUFFIX_DIRS,
    TRV_SQL_SUFFIX_SETS,  TRV_SQL_SUFFIX_FILES,   TRV_SQL_SUFFIX_USERS,  TRV_SQL_SUFFIX_CHANGES,
    TRV_SQL_SUFFIX_RESULTS,
};

// SQLite attaches at most ten databases to a connection: a few stay free
// for the caller's own.
constexpr size_t kMaxAttachedReports = 8;
constexpr const char* kWorkDir = "/work";
constexpr const char* kReportFileExtension = ".db";

// The report id of "rp_<digits>" at the text (which is not inside a longer
// name), followed by `end` (0: anything); the text after the digits goes
// out.
bool ReadReportId(const char* text, const char* start, char end, uint32_t* id, const char** after)
{
    if (strncmp(text, TRV_SQL_TABLE_PREFIX, 3) != 0)
        return false;
    if (text > start && (isalnum(static_cast<unsigned char>(text[-1])) || text[-1] == '_'))
        return false;
    const char* p = text + 3;
    uint64_t value = 0;
    int digits = 0;
    while (*p >= '0' && *p <= '9' && digits < 10) {
        value = value * 10 + static_cast<uint64_t>(*p - '0');
        ++p;
        ++digits;
    }
    if (digits == 0 || value > UINT32_MAX || (*p >= '0' && *p <= '9') || (end && *p != end))
        return false;
    *id = static_cast<uint32_t>(value);
    if (after)
        *after = p;
    return true;
}

// Removes a database file with what SQLite keeps beside it.
void RemoveDatabaseFiles(const std::string& path)
{
    for (const char* ending : {"", "-journal", "-wal", "-shm"}) {
        const std::string file = path + ending;
        if (TRV_IsPathExists(file.c_str()))
            TRV_DeleteFile(file.c_str());
    }
}


// A statement of its own, deleted when the scope ends.
class ScopedStatement {
public:
    explicit ScopedStatement(TRV_SqlInterface* sql) : m_Sql(sql)
    {
        if (!m_Sql->CreateSqlStatement(&m_Id))
            m_Id = 0;
    }
    ~ScopedStatement() { Release(); }
    // Deletes the statement now.
    void Release()
    {
        if (m_Id)
            m_Sql->DeleteSqlStatement(m_Id);
        m_Id = 0;
    }
    ScopedStatement(const ScopedStatement&) = delete;
    ScopedStatement& operator=(const ScopedStatement&) = delete;

    uint32_t Id() const { return m_Id; }
    explicit operator bool() const { return m_Id != 0; }

private:
    TRV_SqlInterface* m_Sql;
    uint32_t m_Id = 0;
};

// Reads exactly `digits` decimal digits (no sign, no blank).
bool ReadNumber(const char*& text, int digits, unsigned* value)
{
    unsigned result = 0;
    for (int i = 0; i < digits; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        result = result * 10 + static_cast<unsigned>(text[i] - '0');
    }
    text += digits;
    *value = result;
    return true;
}

}  // namespace

TRV_SqlManager::TRV_SqlManager(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params)
    : m_Config(config),
      m_UserConfig(userConfig),
      m_Params(params),
      m_CurrentStatementId(TRV_NO_ID),
      m_NextGroupId(0),
      m_NextClassId(0),
      m_NextSetId(0),
      m_NextDirId(0),
      m_TableSchemas("TableSchemas", nullptr),
      m_MaxDatabaseReports(TRV_SQL_DEFAULT_MAX_REPORTS)
{
    SetObjectValid(m_TableSchemas.IsObjectValid() ? 1 : 0);
}

TRV_SqlManager::~TRV_SqlManager()
{
    // A unit left open is rolled back with the connection; files written
    // outside a unit keep what was committed.
    if (!m_Writing.empty() || !m_Deleting.empty()) {
        const int open = IsInTransaction();
        if (open)
            Rollback();
        SettleReportFiles(open ? 0 : 1);
    }
    while (!m_WritingAlone.empty())
        SettleReportFiles(1, m_WritingAlone.front());
}

int TRV_SqlManager::Connect(const char* dataSource, const char* user, const char* password, char* errorText,
                            uint32_t capacity)
{
    if (!TRV_SqlInterface::Connect(dataSource, user, password, errorText, capacity))
        return 0;
    uint32_t type = GetServerType();
    if (type > TRV_SQL_SERVER_POSTGRESQL) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Unsupported SQL server type - %" PRId32, static_cast<int32_t>(type));
        return 0;
    }
    // The column lists depend on the server: a new connection registers
    // them anew.
    m_TableSchemas.Clear();
    if (!InitTableSchemas(GetIdentityColumn(), GetDateTimeType()))
        return 0;
    FindReportDirectory();
    // Its report files' directory is written and emptied: never one a link
    // leads to, nor one another user owns.
    if (CheckReportDirectory(0) == 0) {
        if (errorText && capacity)
            snprintf(errorText, capacity, "Cannot use the report database directory - %s", m_ReportDirProblem.c_str());
        return 0;
    }
    if (IsTableExists(TRV_SQL_TABLE_REPORTS)) {
        // A database that cannot be tidied is still used: what is left
        // stays listed as incomplete.
        RemoveIncompleteReports();
        return 1;
    }
    // Another program may have made the database in the meantime.
    return InitDatabase() || IsTableExists(TRV_SQL_TABLE_REPORTS) ? 1 : 0;
}

int TRV_SqlManager::InitTableSchemas(const char* identityColumn, const char* dateTimeType)
{
    const char* id = identityColumn;
    const char* dt = dateTimeType;
    int ok = 1;
    ok &= AddTableSchema(TRV_SQL_SCHEMA_REPORTS,
                         "id %s, type INT, dt %s, hname VARCHAR(256), uname VARCHAR(256), title VARCHAR(256), "
                         "label VARCHAR(256), files INT, space BIGINT, status INT, idescr VARCHAR(256), "
                         "isig VARCHAR(256), gid VARCHAR(64)",
                         id, dt);
    ok &= AddTableSchema(TRV_SQL_SCHEMA_PATH_HASH, "id INT NOT NULL PRIMARY KEY, path VARCHAR(4096)");
    ok &= AddTableSchema(TRV_SQL_SCHEMA_USER_LIST,
                         "id INT NOT NULL PRIMARY KEY, tfiles INT, tspace BIGINT, uname VARCHAR(256)");
    // Values hold input paths: as wide as a path.
    ok &= AddTableSchema(TRV_SQL_SCHEMA_PROPERTIES, "id %s, name VARCHAR(256), value VARCHAR(4096)", id);
    ok &= AddTableSchema(TRV_SQL_SCHEMA_CLS_GROUPS,
                         "id INT NOT NULL PRIMARY KEY, pid INT, tfiles INT, tspace BIGINT, name VARCHAR(256)");
    ok &= AddTableSchema(TRV_SQL_SCHEMA_CLS_CLASSES,
                         "id INT NOT NULL PRIMARY KEY, gid INT, tfiles INT, tspace BIGINT, name VARCHAR(256)");
    ok &= AddTableSchema(TRV_SQL_SCHEMA_CLS_FILES,
                         "id %s, cid INT, did INT, size BIGINT, attrs INT, uid INT, cdt %s, mdt %s, adt %s, "
                         "name VARCHAR(1024)",
                         id, dt, dt, dt);
    ok &= AddTableSchema(TRV_SQL_SCHEMA_SIZE_DIRS,
                         "id INT NOT NULL PRIMARY KEY, pid INT, lfiles INT, tfiles INT, tspace BIGINT, acount INT, "
                         "attrs INT, uid INT, cdt %s, mdt %s, adt %s, name VARCHAR(1024)",
                         dt, dt, dt);
    ok &= AddTableSchema(TRV_SQL_SCHEMA_SIZE_FILES,
                         "id %s, did INT, size BIGINT, attrs INT, uid INT, cdt %s, mdt %s, adt %s, "
                         "name VARCHAR(1024)",
                         id, dt, dt, dt);
    ok &= AddTableSchema(TRV_SQL_SCHEMA_SIZE_ACTIONS,
                         "id %s, pstatus INT, ctype INT, cvalue INT, cunits INT, atype INT, avalue VARCHAR(1024), "
                         "adir VARCHAR(1024)",
                         id);
    ok &= AddTableSchema(TRV_SQL_SCHEMA_DUP_SETS,
                         "id INT NOT NULL PRIMARY KEY, fcount INT, fsize BIGINT, wspace BIGINT, oid INT, atype INT, "
                         "avalue VARCHAR(4096), sig VARCHAR(260)");
    ok &= AddTableSchema(TRV_SQL_SCHEMA_DUP_FILES,
                         "id %s, sid INT, lid INT, sel INT, cdt %s, mdt %s, adt %s, uid INT, did INT, "
                         "fname VARCHAR(4096), attrs INT",
                         id, dt, dt, dt);
    ok &= AddTableSchema(TRV_SQL_SCHEMA_MON_CHANGES,
                         "id %s, type INT, did INT, attrs INT, dt %s, fsize BIGINT, owner VARCHAR(256), "
                         "name VARCHAR(1024)",
                         id, dt);
    ok &= AddTableSchema(TRV_SQL_SCHEMA_SEARCH_RESULTS,
                         "id %s, rtype INT, did INT, size BIGINT, attrs INT, uid INT, cdt %s, mdt %s, adt %s, "
                         "rname VARCHAR(256), mdescr VARCHAR(256), name VARCHAR(1024)",
                         id, dt, dt, dt);
    ok &= AddTableSchema(TRV_SQL_SCHEMA_FIM_CHANGES, "id %s, type INT, descr VARCHAR(256), fname VARCHAR(4096)",
                         id);
    ok &= AddTableSchema(TRV_SQL_SCHEMA_CMP_CHANGES,
                         "id %s, cid INT, ctype INT, otype INT, descr VARCHAR(256), fname VARCHAR(4096)", id);
    return ok;
}

int TRV_SqlManager::AddTableSchema(const char* name, const char* format, ...)
{
    if (!name || !format)
        return 0;
    if (m_TableSchemas.IsFieldExists(name)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Duplicate SQL table schema - %s", name);
        return 0;
    }
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    int needed = vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string columns;
    if (needed > 0) {
        columns.resize(static_cast<size_t>(needed) + 1);
        vsnprintf(columns.data(), columns.size(), format, copy);
        columns.resize(static_cast<size_t>(needed));
    }
    va_end(copy);
    if (needed <= 0 || !m_TableSchemas.AddField(name, columns.c_str(), 1)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot add SQL table schema - %s", name);
        return 0;
    }
    return 1;
}

const char* TRV_SqlManager::GetTableSchema(const char* name) const
{
    const char* columns = name ? m_TableSchemas.GetField(name) : nullptr;
    if (!columns) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Invalid SQL table schema name - %s", name ? name : "");
        return "";
    }
    return columns;
}

int TRV_SqlManager::CreateTable(const char* table, const char* schema)
{
    const char* columns = GetTableSchema(schema);
    if (!*columns) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Invalid table schema name - %s", schema ? schema : "");
        return 0;
    }
    if (IsTableExists(table) && !DeleteTable("%s", table))
        return 0;
    // A table of a report whose own file this unit writes is made there.
    uint32_t id = 0;
    char database[TRV_SQL_MAX_IDENTIFIER + 1];
    if (table && ReadReportId(table, table, '_', &id, nullptr) && IsWriting(id)) {
        snprintf(database, sizeof(database), "%s%" PRIu32, TRV_SQL_TABLE_PREFIX, id);
        return TRV_SqlInterface::CreateTable(table, columns, database);
    }
    return TRV_SqlInterface::CreateTable(table, columns);
}

int TRV_SqlManager::InitDatabase()
{
    // Made only where it is missing, never dropped first: another program
    // may have made it (and stored reports) since the caller looked. The
    // unit starts with the write, so that two programs making it at once
    // never wait for each other; where the server knows "IF NOT EXISTS" the
    // later one finds the table made, elsewhere it fails and the caller
    // looks again.
    const char* columns = GetTableSchema(TRV_SQL_SCHEMA_REPORTS);
    if (!*columns)
        return 0;
    const uint32_t server = GetServerType();
    const char* ifMissing =
        server == TRV_SQL_SERVER_SQLITE || server == TRV_SQL_SERVER_POSTGRESQL ? "IF NOT EXISTS " : "";
    // One row per global report id (reports without one are never taken
    // for another).
    std::string index = std::string("CREATE UNIQUE INDEX ") + ifMissing + INDEX_GLOBAL_ID + " ON " +
                        TRV_SQL_TABLE_REPORTS + " (gid)";
    if (server != TRV_SQL_SERVER_MYSQL)
        index += " WHERE gid IS NOT NULL";
    const std::string statements[] = {
        std::string("CREATE TABLE ") + ifMissing + TRV_SQL_TABLE_REPORTS + " ( " + columns + " )",
        index,
    };
    int started = 0;
    if (!BeginWrite(&started))
        return 0;
    int ok = 1;
    for (const std::string& sql : statements) {
        ScopedStatement statement(this);
        ok = statement && ExecuteSqlStatement(statement.Id(), sql.c_str());
        if (!ok) {
            TRV_REPORT(TRV_LEVEL_DEBUG, "Error executing SQL statement: %s", sql.c_str());
            break;
        }
    }
    return EndWrite(started, ok);
}

int TRV_SqlManager::ResetState()
{
    ClearStatements();
    m_CurrentStatementId = TRV_NO_ID;
    m_NextGroupId = 0;
    m_NextClassId = 0;
    m_NextSetId = 0;
    m_NextDirId = 0;
    return 1;
}

int TRV_SqlManager::BuildTimestamp(const char* date, const char* time, tagTRV_SQL_TIMESTAMP* timestamp)
{
    if (!date || !time || !timestamp)
        return 0;
    unsigned year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    const char* p = date;
    if (!ReadNumber(p, 4, &year) || (*p != '/' && *p != '-'))
        return 0;
    char separator = *p++;
    if (!ReadNumber(p, 2, &month) || *p++ != separator || !ReadNumber(p, 2, &day) || *p)
        return 0;
    p = time;
    if (!ReadNumber(p, 2, &hour) || *p++ != ':' || !ReadNumber(p, 2, &minute) || *p++ != ':' ||
        !ReadNumber(p, 2, &second) || *p)
        return 0;
    if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 59)
        return 0;
    *timestamp = tagTRV_SQL_TIMESTAMP{static_cast<int16_t>(year),   static_cast<uint16_t>(month),
                                      static_cast<uint16_t>(day),    static_cast<uint16_t>(hour),
                                      static_cast<uint16_t>(minute), static_cast<uint16_t>(second), 0};
    return 1;
}

int TRV_SqlManager::BindTextParameter(uint32_t statement, uint16_t index, const char* text, uint32_t width)
{
    if (!text)
        text = "";
    // Cut after `width` characters of the stored (escaped) form, never
    // inside a UTF-8 sequence.
    const size_t bytes = TRV_Utf8EscapedPrefixBytes(text, width);
    if (!text[bytes])
        return BindParameter(statement, index, text);
    std::string cut(text, bytes);
    return BindParameter(statement, index, cut.c_str());
}

int TRV_SqlManager::BindReportColumns(uint32_t statement, tagTRV_SQL_REPORT_DATA* row)
{
    if (!row)
        return 0;
    return BindResultColumn(statement, 1, &row->id) && BindResultColumn(statement, 2, &row->type) &&
           BindResultColumn(statement, 3, &row->dt) &&
           BindResultColumn(statement, 4, row->hname, sizeof(row->hname)) &&
           BindResultColumn(statement, 5, row->uname, sizeof(row->uname)) &&
           BindResultColumn(statement, 6, row->title, sizeof(row->title)) &&
           BindResultColumn(statement, 7, row->label, sizeof(row->label)) &&
           BindResultColumn(statement, 8, &row->files) && BindResultColumn(statement, 9, &row->space) &&
           BindResultColumn(statement, 10, &row->status) &&
           BindResultColumn(statement, 11, row->idescr, sizeof(row->idescr)) &&
           BindResultColumn(statement, 12, row->isig, sizeof(row->isig));
}

int TRV_SqlManager::BeginWrite(int* started)
{
    if (started)
        *started = 0;
    if (IsInTransaction())
        return 1;
    // SQLite: a unit that reads before it writes holds a read lock that
    // another program's unit, waiting to commit, waits for, while this one
    // waits for that one's write lock: both stand until the driver gives
    // up. A unit that starts with a write waits for the write lock holding
    // nothing, so units of two programs follow each other. The table is
    // looked up before the unit, outside it.
    const bool takeWriteLock = GetServerType() == TRV_SQL_SERVER_SQLITE && IsTableExists(TRV_SQL_TABLE_REPORTS);
    // Inside the unit no file can be detached: the files read before it go
    // now, leaving room for the files the unit writes.
    DetachReadReports();
    if (!BeginTransaction())
        return 0;
    if (takeWriteLock) {
        ScopedStatement statement(this);
        const char* sql = "DELETE FROM reports WHERE 1 = 0";
        if (!statement || !ExecuteSqlStatement(statement.Id(), sql)) {
            TRV_REPORT(TRV_LEVEL_DEBUG, "Error executing SQL statement: %s", sql);
            Rollback();
            return 0;
        }
    }
    if (started)
        *started = 1;
    return 1;
}

int TRV_SqlManager::EndWrite(int started, int result)
{
    if (!started)
        return result ? 1 : 0;
    if (!result) {
        Rollback();
        SettleReportFiles(0);
        return 0;
    }
    // The names of the unit's new report files last before the row that
    // lists them.
    if (!m_Writing.empty())
        TRV_SyncDirectory((m_ReportDir + kWorkDir).c_str());
    const int committed = Commit();
    // A committed report whose file could not take its name is still
    // stored: the next Connect names it.
    SettleReportFiles(committed);
    return committed;
}

int TRV_SqlManager::IsReportExists(uint32_t type, const char* date, const char* time, const char* hostName,
                                   uint32_t* id)
{
    tagTRV_SQL_TIMESTAMP dt{};
    if (!BuildTimestamp(date, time, &dt))
        return 0;
    ScopedStatement statement(this);
    if (!statement)
        return 0;
    const char* sql = "SELECT id FROM reports WHERE type = ? AND dt = ? AND hname = ? ORDER BY id";
    uint32_t found = 0;
    if (!PrepareStatement(statement.Id(), sql) || !BindParameter(statement.Id(), 1, type) ||
        !BindParameter(statement.Id(), 2, dt) ||
        !BindTextParameter(statement.Id(), 3, hostName, TRV_SQL_TEXT_WIDTH) || !ExecutePrepared(statement.Id()) ||
        !BindResultColumn(statement.Id(), 1, &found)) {
        TRV_REPORT(TRV_LEVEL_DEBUG, "Error executing SQL statement: %s", sql);
        ReportSqlErrors(statement.Id());
        return 0;
    }
    if (!GetNextRowData(statement.Id()))
        return 0;
    if (id)
        *id = found;
    return 1;
}

int TRV_SqlManager::IsReportExists(const char* globalId, uint32_t* id)
{
    if (!globalId || !*globalId)
        return 0;
    ScopedStatement statement(this);
    if (!statement)
        return 0;
    const char* sql = "SELECT id FROM reports WHERE gid = ?";
    uint32_t found = 0;
    if (!PrepareStatement(statement.Id(), sql) ||
        !BindTextParameter(statement.Id(), 1, globalId, TRV_SQL_GLOBAL_ID_WIDTH) ||
        !ExecutePrepared(statement.Id()) || !BindResultColumn(statement.Id(), 1, &found)) {
        TRV_REPORT(TRV_LEVEL_DEBUG, "Error executing SQL statement: %s", sql);
        ReportSqlErrors(statement.Id());
        return 0;
    }
    if (!GetNextRowData(statement.Id()))
        return 0;
    if (id)
        *id = found;
    return 1;
}

int TRV_SqlManager::CreateReport(uint32_t type, const char* date, const char* time, const char* hostName,
                                 const char* userName, const char* title, const char* label, uint32_t files,
                                 uint64_t space, const char* inputDescription, const char* inputSignature,
                                 uint32_t* id, const char* globalId)
{
    if (id)
        *id = TRV_NO_ID;
    tagTRV_SQL_TIMESTAMP dt{};
    if (!BuildTimestamp(date, time, &dt)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SqlManager::CreateReport: Invalid report date and time - %s %s",
                   date ? date : "", time ? time : "");
        return 0;
    }
    int hasGlobalId = globalId && *globalId;
    int started = 0;
    if (!BeginWrite(&started))
        return 0;
    // A report is known by its global id alone: two runs that started in
    // the same second on one host are two reports.
    uint32_t existing = 0;
    if (hasGlobalId && IsReportExists(globalId, &existing)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot add SQL report, the report is already in the database.");
        return EndWrite(started, 0);
    }

    // The new row's id comes from the insert itself (on this connection,
    // inside the unit), never from a search that another writer could
    // answer.
    uint32_t server = GetServerType();
    std::string sql =
        "INSERT INTO reports (type, dt, hname, uname, title, label, files, space, status, idescr, isig, gid) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
    if (server == TRV_SQL_SERVER_POSTGRESQL)
        sql += " RETURNING id";
    ScopedStatement statement(this);
    uint32_t newId = 0;
    uint32_t s = statement.Id();
    int ok = statement && PrepareStatement(s, sql.c_str()) && BindParameter(s, 1, type) &&
             BindParameter(s, 2, dt) && BindTextParameter(s, 3, hostName, TRV_SQL_TEXT_WIDTH) &&
             BindTextParameter(s, 4, userName, TRV_SQL_TEXT_WIDTH) &&
             BindTextParameter(s, 5, title, TRV_SQL_TEXT_WIDTH) &&
             BindTextParameter(s, 6, label, TRV_SQL_TEXT_WIDTH) && BindParameter(s, 7, files) &&
             BindParameter(s, 8, space) && BindParameter(s, 9, TRV_REPORT_STATUS_LOADING) &&
             BindTextParameter(s, 10, inputDescription, TRV_SQL_TEXT_WIDTH) &&
             BindTextParameter(s, 11, inputSignature, TRV_SQL_TEXT_WIDTH) &&
             (hasGlobalId ? BindTextParameter(s, 12, globalId, TRV_SQL_GLOBAL_ID_WIDTH) : BindNullParameter(s, 12)) &&
             ExecutePrepared(s);
    if (!ok) {
        TRV_REPORT(TRV_LEVEL_DEBUG, "Error executing SQL statement: %s", sql.c_str());
        ReportSqlErrors(s);
        return EndWrite(started, 0);
    }
    ScopedStatement idQuery(this);
    uint32_t q = s;
    if (server != TRV_SQL_SERVER_POSTGRESQL) {
        const char* query = server == TRV_SQL_SERVER_SQLITE  ? "SELECT last_insert_rowid()"
                            : server == TRV_SQL_SERVER_MYSQL ? "SELECT LAST_INSERT_ID()"
                                                             : "SELECT @@IDENTITY";
        q = idQuery.Id();
        if (!idQuery || !ExecuteSqlStatement(q, query)) {
            TRV_REPORT(TRV_LEVEL_DEBUG, "Error executing SQL statement: %s", query);
            ReportSqlErrors(q);
            return EndWrite(started, 0);
        }
    }
    if (!BindResultColumn(q, 1, &newId) || !GetNextRowData(q) || newId == 0) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot get SQL report ID");
        return EndWrite(started, 0);
    }
    idQuery.Release();
    statement.Release();
    if (!started) {
        // Inside the caller's unit: the file is written and named with it.
        if (!StartReportFile(newId))
            return 0;
    } else {
        // A unit of its own, committed now: the tables that follow commit
        // one by one, and FinishReport names the file before the row is
        // complete.
        if (!EndWrite(started, 1))
            return 0;
        if (!StartReportFile(newId)) {
            CleanupReport(newId);
            return 0;
        }
    }
    if (id)
        *id = newId;
    return 1;
}

int TRV_SqlManager::CloseReport(uint32_t id)
{
    // Written outside a unit, each table committed itself: the file takes
    // its name before the row is complete.
    if (std::find(m_WritingAlone.begin(), m_WritingAlone.end(), id) != m_WritingAlone.end() &&
        !SettleReportFiles(1, id))
        return 0;
    ScopedStatement statement(this);
    if (!statement)
        return 0;
    const char* sql = "UPDATE reports SET status = ? WHERE id = ?";
    if (!PrepareStatement(statement.Id(), sql) || !BindParameter(statement.Id(), 1, TRV_REPORT_STATUS_READY) ||
        !BindParameter(statement.Id(), 2, id) || !ExecutePrepared(statement.Id())) {
        TRV_REPORT(TRV_LEVEL_DEBUG, "Error executing SQL statement: %s", sql);
        ReportSqlErrors(statement.Id());
        return 0;
    }
    return 1;
}

int TRV_SqlManager::BuildTableName(uint32_t reportId, const char* suffix, char* buffer, uint32_t size)
{
    if (!buffer || size == 0)
        return 0;
    snprintf(buffer, size, "%s%" PRIu32 "%s", TRV_SQL_TABLE_PREFIX, reportId, suffix ? suffix : "");
    return TRV_SqlIsIdentifier(buffer);
}

int TRV_SqlManager::SaveReportState(const TRV_ConfigObj* state, uint32_t id)
{
    char table[TRV_SQL_MAX_IDENTIFIER + 1];
    if (!state || !BuildTableName(id, TRV_SQL_SUFFIX_PROPS, table, sizeof(table)))
        return 0;
    int started = 0;
    if (!BeginWrite(&started))
        return 0;
    if (!CreateTable(table, TRV_SQL_SCHEMA_PROPERTIES))
        return EndWrite(started, 0);
    // Rows in batches: one round trip to the server for a whole state.
    ScopedStatement statement(this);
    uint32_t s = statement.Id();
    int ok = statement && PrepareBatchInsert(s, table, "name, value", 2);
    for (const TRV_Field* field = state->GetFieldList()->GetHead(); ok && field; field = field->GetNext()) {
        ok = BindTextParameter(s, 1, field->GetName(), TRV_SQL_TEXT_WIDTH) &&
             BindTextParameter(s, 2, field->GetValue(), TRV_SQL_PATH_WIDTH) && AddBatchRow(s);
    }
    ok = ok && FlushBatch(s);
    if (!ok) {
        TRV_REPORT(TRV_LEVEL_DEBUG, "Error executing SQL statement: INSERT INTO %s (name, value)", table);
        ReportSqlErrors(s);
    }
    return EndWrite(started, ok);
}

int TRV_SqlManager::LoadReportState(TRV_ConfigObj* state, uint32_t id)
{
    char table[TRV_SQL_MAX_IDENTIFIER + 1];
    if (!state || !BuildTableName(id, TRV_SQL_SUFFIX_PROPS, table, sizeof(table)))
        return 0;
    state->Clear();
    std::string sql = std::string("SELECT name, value FROM ") + table + " ORDER BY id";
    ScopedStatement statement(this);
    if (!statement)
        return 0;
    char name[TRV_MAX_NAME] = {};
    // A stored character takes up to four bytes (three for an escaped byte
    // of a name that is not UTF-8).
    std::vector<char> value(TRV_SQL_PATH_WIDTH * 4 + 1);
    if (!ExecuteSqlStatement(statement.Id(), sql.c_str()) ||
        !BindResultColumn(statement.Id(), 1, name, sizeof(name)) ||
        !BindResultColumn(statement.Id(), 2, value.data(), static_cast<uint32_t>(value.size()))) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot execute SQL statement - %s", sql.c_str());
        ReportSqlErrors(statement.Id());
        return 0;
    }
    while (GetNextRowData(statement.Id())) {
        const char* text = value.data();
        char path[TRV_MAX_PATH];
        if ((strcmp(name, KEY_INPUT_DIR) == 0 || strcmp(name, KEY_INPUT_FILE) == 0) &&
            TRV_NormalizeStoredPath(value.data(), path, sizeof(path)))
            text = path;
        if (!state->AddField(name, text, 0)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SqlManager::LoadReportState: Cannot add report property - %s", name);
            return 0;
        }
    }
    return 1;
}

int TRV_SqlManager::GetReportInfo(uint32_t id, TRV_SqlReportInfo* info)
{
    if (!info)
        return 0;
    ScopedStatement statement(this);
    if (!statement)
        return 0;
    std::string sql = "SELECT ";
    sql.append(TRV_SQL_REPORTS_COLUMNS).append(" FROM reports WHERE id = ?");
    tagTRV_SQL_REPORT_DATA row{};
    if (!PrepareStatement(statement.Id(), sql.c_str()) || !BindParameter(statement.Id(), 1, id) ||
        !ExecutePrepared(statement.Id()) || !BindReportColumns(statement.Id(), &row)) {
        ReportSqlErrors(statement.Id());
        return 0;
    }
    if (!GetNextRowData(statement.Id())) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot get report data");
        return 0;
    }
    *info = TRV_SqlReportInfo(row);
    return 1;
}

int TRV_SqlManager::DeleteReport(const TRV_SqlReportInfo* info)
{
    if (!info)
        return 0;
    int started = 0;
    if (!BeginWrite(&started))
        return 0;
    ScopedStatement statement(this);
    const char* sql = "DELETE FROM reports WHERE id = ?";
    if (!statement || !PrepareStatement(statement.Id(), sql) ||
        !BindParameter(statement.Id(), 1, info->GetReportId()) || !ExecutePrepared(statement.Id())) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot execute SQL statement - %s", sql);
        ReportSqlErrors(statement.Id());
        return EndWrite(started, 0);
    }
    statement.Release();
    // Every stored report has tables of its own, whatever its type: all of
    // them go with the row.
    if (!TRV_ReportKindHas(info->GetReportType(), TRV_RK_DATABASE))
        TRV_REPORT(TRV_LEVEL_WARNING, "TRV_SqlManager::DeleteReport: Unsupported report type - %" PRId32,
                   static_cast<int32_t>(info->GetReportType()));
    const int ok = RemoveReportFile(info->GetReportId()) && DropReportTables(info->GetReportId(), 0);
    return EndWrite(started, ok);
}

int TRV_SqlManager::DeleteReport(uint32_t id)
{
    TRV_SqlReportInfo info;
    if (!GetReportInfo(id, &info))
        return 0;
    return DeleteReport(&info);
}

int TRV_SqlManager::CleanupReport(uint32_t id)
{
    if (IsInTransaction())
        Rollback();
    // Written in no unit (or in one rolled back now): the file goes.
    SettleReportFiles(0);
    SettleReportFiles(0, id);
    ScopedStatement statement(this);
    if (!statement)
        return 0;
    if (PrepareStatement(statement.Id(), "DELETE FROM reports WHERE id = ?") && BindParameter(statement.Id(), 1, id))
        ExecutePrepared(statement.Id());
    statement.Release();
    if (!m_ReportDir.empty()) {
        DetachReport(id);
        RemoveDatabaseFiles(GetReportFile(id));
        RemoveDatabaseFiles(GetReportFile(id, 1));
    }
    DropReportTables(id, 1);
    return 1;
}

int TRV_SqlManager::FinishReport(uint32_t id, int started, int result)
{
    if (started) {
        if (result)
            result = CloseReport(id);
        return EndWrite(started, result);
    }
    if (result)
        result = CloseReport(id);
    if (!result && id != 0 && id != TRV_NO_ID)
        CleanupReport(id);
    return result;
}

bool TRV_SqlManager::IsWriting(uint32_t id) const
{
    return std::find(m_Writing.begin(), m_Writing.end(), id) != m_Writing.end() ||
           std::find(m_WritingAlone.begin(), m_WritingAlone.end(), id) != m_WritingAlone.end();
}

std::string TRV_SqlManager::GetReportFile(uint32_t id, int work) const
{
    if (m_ReportDir.empty())
        return std::string();
    char name[64];
    snprintf(name, sizeof(name), "/%s%" PRIu32 "%s", TRV_SQL_TABLE_PREFIX, id, kReportFileExtension);
    std::string path = m_ReportDir;
    if (work)
        path += kWorkDir;
    path += name;
    return path;
}

int TRV_SqlManager::HasReportFile(uint32_t id) const
{
    return !m_ReportDir.empty() && TRV_IsFileExists(GetReportFile(id).c_str()) ? 1 : 0;
}

int TRV_SqlManager::CheckReportDirectory(int create, uint32_t newFile)
{
    if (m_ReportDir.empty())
        return 1;
    const size_t slash = m_ReportDir.rfind('/');
    const std::string base = slash == std::string::npos ? "." : slash == 0 ? "/" : m_ReportDir.substr(0, slash);
    const std::string levels = (slash == std::string::npos ? m_ReportDir : m_ReportDir.substr(slash + 1)) + kWorkDir;
    std::string problem;
    // A new report's file is made here, from the held "work": the
    // connection makes no file, so its attach opens this one.
    std::string file;
    if (newFile != TRV_NO_ID) {
        file = GetReportFile(newFile, 1);
        file = file.substr(file.rfind('/') + 1);
    }
    const int found = TRV_CheckOwnDirectories(base.c_str(), levels.c_str(), create, TRV_DIR_MODE_DEFAULT, &problem,
                                              file.empty() ? nullptr : file.c_str());
    m_ReportDirProblem = problem;
    if (found == 0)
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot use the report database directory - %s", problem.c_str());
    return found;
}

void TRV_SqlManager::FindReportDirectory()
{
    m_ReportDir.clear();
    m_Attached.clear();
    m_Writing.clear();
    m_WritingAlone.clear();
    m_Deleting.clear();
    if (GetServerType() != TRV_SQL_SERVER_SQLITE)
        return;
    ScopedStatement statement(this);
    char name[TRV_MAX_NAME] = {};
    std::vector<char> file(TRV_MAX_PATH, '\0');
    if (!statement || !ExecuteSqlStatement(statement.Id(), "PRAGMA database_list") ||
        !BindResultColumn(statement.Id(), 2, name, sizeof(name)) ||
        !BindResultColumn(statement.Id(), 3, file.data(), static_cast<uint32_t>(file.size())))
        return;
    // A database in memory or in a temporary file has no name to go by.
    while (GetNextRowData(statement.Id())) {
        if (strcmp(name, "main") == 0 && file[0])
            m_ReportDir = std::string(file.data()) + TRV_SQL_REPORT_DIR_SUFFIX;
    }
}

int TRV_SqlManager::AttachReport(uint32_t id, const std::string& path)
{
    // The least recently used report that is not being written makes room.
    for (size_t i = 0; m_Attached.size() >= kMaxAttachedReports && i < m_Attached.size();) {
        const uint32_t old = m_Attached[i];
        if (!IsWriting(old) && DetachReport(old))
            continue;
        ++i;
    }
    char sql[64];
    snprintf(sql, sizeof(sql), "ATTACH DATABASE ? AS %s%" PRIu32, TRV_SQL_TABLE_PREFIX, id);
    m_Attaching = 1;
    ScopedStatement statement(this);
    const int ok = statement && PrepareStatement(statement.Id(), sql) &&
                   BindParameter(statement.Id(), 1, path.c_str()) && ExecutePrepared(statement.Id());
    m_Attaching = 0;
    if (!ok) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot attach the report database file - %s", path.c_str());
        ReportSqlErrors(statement.Id());
        return 0;
    }
    m_Attached.push_back(id);
    // SQLite opens the path with its links resolved: a file reached
    // through a link put in the report directory's place meanwhile is
    // let go before anything is written to it.
    const std::string opened = AttachedFile(id);
    if (opened != path) {
        DetachReport(id);
        TRV_REPORT(TRV_LEVEL_ERROR, "The report database file was reached through a link, not used - %s",
                   path.c_str());
        return 0;
    }
    return 1;
}

std::string TRV_SqlManager::AttachedFile(uint32_t id)
{
    char wanted[32];
    snprintf(wanted, sizeof(wanted), "%s%" PRIu32, TRV_SQL_TABLE_PREFIX, id);
    char name[TRV_MAX_NAME] = {};
    std::vector<char> file(TRV_MAX_PATH, '\0');
    std::string found;
    m_Attaching = 1;
    ScopedStatement statement(this);
    if (statement && ExecuteSqlStatement(statement.Id(), "PRAGMA database_list") &&
        BindResultColumn(statement.Id(), 2, name, sizeof(name)) &&
        BindResultColumn(statement.Id(), 3, file.data(), static_cast<uint32_t>(file.size()))) {
        while (GetNextRowData(statement.Id())) {
            if (strcmp(name, wanted) == 0)
                found = file.data();
        }
    }
    m_Attaching = 0;
    return found;
}

int TRV_SqlManager::DetachReport(uint32_t id)
{
    auto it = std::find(m_Attached.begin(), m_Attached.end(), id);
    if (it == m_Attached.end())
        return 1;
    // SQLite refuses to detach a file inside a transaction ("database is
    // locked"), and the refused statement would fail the whole unit: the
    // file stays attached until the unit ends.
    if (IsInTransaction())
        return 0;
    char sql[64];
    snprintf(sql, sizeof(sql), "DETACH DATABASE %s%" PRIu32, TRV_SQL_TABLE_PREFIX, id);
    // A report that a statement still reads stays attached: no error.
    const int32_t reportErrors = GetReportErrors();
    SetReportErrors(0);
    m_Attaching = 1;
    ScopedStatement statement(this);
    const int ok = statement && ExecuteSqlStatement(statement.Id(), sql);
    m_Attaching = 0;
    SetReportErrors(reportErrors);
    if (ok)
        m_Attached.erase(std::find(m_Attached.begin(), m_Attached.end(), id));
    return ok;
}

void TRV_SqlManager::DetachReadReports()
{
    const std::vector<uint32_t> attached = m_Attached;
    for (uint32_t id : attached) {
        if (!IsWriting(id))
            DetachReport(id);
    }
}

void TRV_SqlManager::UseTables(const char* text)
{
    if (m_ReportDir.empty() || m_Attaching || !text)
        return;
    for (const char* p = strstr(text, TRV_SQL_TABLE_PREFIX); p; p = strstr(p + 3, TRV_SQL_TABLE_PREFIX)) {
        uint32_t id = 0;
        if (!ReadReportId(p, text, '_', &id, nullptr))
            continue;
        auto it = std::find(m_Attached.begin(), m_Attached.end(), id);
        if (it != m_Attached.end()) {
            std::rotate(it, it + 1, m_Attached.end());
            continue;
        }
        const std::string path = GetReportFile(id);
        if (TRV_IsFileExists(path.c_str()))
            AttachReport(id, path);
    }
}

int TRV_SqlManager::StartReportFile(uint32_t id)
{
    if (m_ReportDir.empty() || !m_SeparateFiles)
        return 1;
    const std::string work = m_ReportDir + kWorkDir;
    if (CheckReportDirectory(1) != 1)
        return 0;
    // No row names a file of this new id: what is there was left by a unit
    // rolled back, or by an earlier database of that name. Nor do tables of
    // that name stay in the main database, where they would be found first.
    DetachReport(id);
    const std::string path = GetReportFile(id, 1);
    RemoveDatabaseFiles(path);
    RemoveDatabaseFiles(GetReportFile(id));
    if (!DropReportTables(id, 0) || CheckReportDirectory(1, id) != 1)
        return 0;
    if (!AttachReport(id, path)) {
        RemoveDatabaseFiles(path);
        return 0;
    }
    (IsInTransaction() ? m_Writing : m_WritingAlone).push_back(id);
    // A file nobody reads until its unit is committed needs no journal of
    // its own (a stop leaves it unnamed, and it is removed): the unit then
    // commits without a journal across two files, and the file is written
    // and synced before the main file's commit.
    ScopedStatement statement(this);
    char journal[64];
    snprintf(journal, sizeof(journal), "PRAGMA %s%" PRIu32 ".journal_mode = MEMORY", TRV_SQL_TABLE_PREFIX, id);
    if (!statement || !ExecuteSqlStatement(statement.Id(), journal)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Error executing SQL statement: %s", journal);
        return 0;
    }
    // Outside a unit the new name lasts now; inside one, before it commits.
    if (!IsInTransaction())
        TRV_SyncDirectory(work.c_str());
    return 1;
}

int TRV_SqlManager::SettleReportFiles(int committed, uint32_t only)
{
    int ok = 1;
    std::vector<uint32_t> settled;
    if (only == TRV_NO_ID) {
        settled.swap(m_Writing);
    } else {
        for (std::vector<uint32_t>* list : {&m_Writing, &m_WritingAlone}) {
            auto it = std::find(list->begin(), list->end(), only);
            if (it != list->end()) {
                list->erase(it);
                settled.push_back(only);
            }
        }
    }
    // The files stay in "work" (for the next Connect) while the directory
    // is not the program's own.
    const int own = settled.empty() && m_Deleting.empty() ? 1 : CheckReportDirectory(0);
    if (own == 0) {
        for (uint32_t id : settled)
            DetachReport(id);
        settled.clear();
        if (only == TRV_NO_ID)
            m_Deleting.clear();
        ok = 0;
    }
    for (uint32_t id : settled) {
        DetachReport(id);
        const std::string work = GetReportFile(id, 1);
        const std::string path = GetReportFile(id);
        if (!committed) {
            RemoveDatabaseFiles(work);
            continue;
        }
        uint32_t error = 0;
        // Connect in another program may have named it already.
        if (!TRV_RenameFile(work.c_str(), path.c_str(), &error) &&
            !(TRV_IsFileExists(path.c_str()) && !TRV_IsPathExists(work.c_str()))) {
            // Kept for the next Connect, which names it.
            TRV_REPORT(TRV_LEVEL_ERROR, "Cannot rename the report database file - %s", work.c_str());
            ok = 0;
            continue;
        }
        // The journal of a committed unit is stale.
        RemoveDatabaseFiles(work);
    }
    if (only != TRV_NO_ID)
        return ok;
    for (uint32_t id : m_Deleting) {
        const std::string work = GetReportFile(id, 1);
        uint32_t error = 0;
        if (committed)
            RemoveDatabaseFiles(work);
        else if (TRV_IsFileExists(work.c_str()) && !TRV_RenameFile(work.c_str(), GetReportFile(id).c_str(), &error))
            ok = 0;
    }
    m_Deleting.clear();
    return ok;
}

int TRV_SqlManager::RemoveReportFile(uint32_t id)
{
    // Still being written (a report never closed): its file is in "work"
    // already, and goes with the unit.
    if (IsWriting(id)) {
        for (std::vector<uint32_t>* list : {&m_Writing, &m_WritingAlone})
            list->erase(std::remove(list->begin(), list->end(), id), list->end());
        DetachReport(id);
        m_Deleting.push_back(id);
        return 1;
    }
    if (!HasReportFile(id))
        return 1;
    // Read by a statement still open, the file stays attached: a moved
    // file is read on all the same.
    DetachReport(id);
    const std::string work = GetReportFile(id, 1);
    uint32_t error = 0;
    if (CheckReportDirectory(1) != 1)
        return 0;
    RemoveDatabaseFiles(work);
    if (!TRV_RenameFile(GetReportFile(id).c_str(), work.c_str(), &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot remove the report database file - %s", GetReportFile(id).c_str());
        return 0;
    }
    m_Deleting.push_back(id);
    return 1;
}

int TRV_SqlManager::SettleWorkFiles()
{
    if (m_ReportDir.empty())
        return 1;
    const std::string work = m_ReportDir + kWorkDir;
    std::vector<std::string> names;
    const int own = CheckReportDirectory(0);
    if (own != 1)
        return own < 0 ? 1 : 0;
    if (!TRV_IsDirExists(work.c_str()) || !TRV_GetDirFileNames(work.c_str(), &names))
        return 1;
    int ok = 1;
    for (const std::string& name : names) {
        uint32_t id = 0;
        const char* after = nullptr;
        if (!ReadReportId(name.c_str(), name.c_str(), 0, &id, &after) || strcmp(after, kReportFileExtension) != 0)
            continue;
        // In use by this program: settled by its own unit.
        if (IsWriting(id) || std::find(m_Deleting.begin(), m_Deleting.end(), id) != m_Deleting.end())
            continue;
        const int32_t reportErrors = GetReportErrors();
        SetReportErrors(0);
        ScopedStatement statement(this);
        uint32_t status = TRV_NO_ID;
        int found = statement && PrepareStatement(statement.Id(), "SELECT status FROM reports WHERE id = ?") &&
                    BindParameter(statement.Id(), 1, id) && ExecutePrepared(statement.Id()) &&
                    BindResultColumn(statement.Id(), 1, &status) && GetNextRowData(statement.Id());
        statement.Release();
        SetReportErrors(reportErrors);
        const std::string file = work + "/" + name;
        const std::string path = GetReportFile(id);
        uint32_t error = 0;
        // A complete report's file: its unit committed, the rename did not
        // follow (a save), or the unit that was to delete it did not commit.
        if (found && status == TRV_REPORT_STATUS_READY && !TRV_IsPathExists(path.c_str())) {
            if (!TRV_RenameFile(file.c_str(), path.c_str(), &error))
                ok = 0;
            RemoveDatabaseFiles(file);
            TRV_REPORT(TRV_LEVEL_WARNING, "Settled the report database file of report %" PRIu32 " - %s", id,
                       path.c_str());
            continue;
        }
        RemoveDatabaseFiles(file);
    }
    // What SQLite left beside a file removed above.
    if (TRV_GetDirFileNames(work.c_str(), &names)) {
        for (const std::string& name : names) {
            const size_t dash = name.rfind('-');
            if (dash != std::string::npos && !TRV_IsPathExists((work + "/" + name.substr(0, dash)).c_str()))
                TRV_DeleteFile((work + "/" + name).c_str());
        }
    }
    return ok;
}

int TRV_SqlManager::DropReportTables(uint32_t id, int ignoreErrors)
{
    int ok = 1;
    for (const char* suffix : kSuffixes) {
        char table[TRV_SQL_MAX_IDENTIFIER + 1];
        if (!BuildTableName(id, suffix, table, sizeof(table)))
            continue;
        if (IsTableExists(table) && !DeleteTable("%s", table))
            ok = 0;
        if (!ok && !ignoreErrors)
            return 0;
    }
    return ok;
}

namespace {

// The ids of the "reports" rows still being written, oldest first.
int ListIncompleteReports(TRV_SqlManager* sql, std::vector<uint32_t>* ids)
{
    ids->clear();
    ScopedStatement statement(sql);
    const char* query = "SELECT id FROM reports WHERE status = ? ORDER BY id";
    uint32_t id = 0;
    if (!statement || !sql->PrepareStatement(statement.Id(), query) ||
        !sql->BindParameter(statement.Id(), 1, TRV_REPORT_STATUS_LOADING) || !sql->ExecutePrepared(statement.Id()) ||
        !sql->BindResultColumn(statement.Id(), 1, &id)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot execute SQL statement - %s", query);
        sql->ReportSqlErrors(statement.Id());
        return 0;
    }
    while (sql->GetNextRowData(statement.Id()))
        ids->push_back(id);
    return 1;
}

}  // namespace

int TRV_SqlManager::RemoveIncompleteReports(uint32_t* count)
{
    if (count)
        *count = 0;
    // Looked for outside a unit first: a database with nothing to remove
    // (the usual case) is only read.
    std::vector<uint32_t> ids;
    if (!ListIncompleteReports(this, &ids))
        return 0;
    // Report files that a stop left between their unit and their name.
    std::vector<std::string> work;
    const bool workLeft = !m_ReportDir.empty() && TRV_IsDirExists((m_ReportDir + kWorkDir).c_str()) &&
                          TRV_GetDirFileNames((m_ReportDir + kWorkDir).c_str(), &work) && !work.empty();
    if (ids.empty() && !workLeft)
        return 1;
    int started = 0;
    if (!BeginWrite(&started))
        return 0;
    // Another program may have removed them meanwhile.
    std::vector<TRV_SqlReportInfo> reports;
    int ok = ListIncompleteReports(this, &ids);
    for (size_t i = 0; ok && i < ids.size(); ++i) {
        reports.emplace_back();
        ok = GetReportInfo(ids[i], &reports.back()) && DeleteReport(&reports.back());
    }
    // Under the write lock no unit of another program is between the two.
    if (ok && workLeft)
        ok = SettleWorkFiles();
    if (!EndWrite(started, ok)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot remove the incomplete reports from the report database");
        return 0;
    }
    for (const TRV_SqlReportInfo& info : reports) {
        TRV_REPORT(TRV_LEVEL_WARNING,
                   "Removed an incomplete report from the report database: %s, %04u-%02u-%02u %02u:%02u:%02u, "
                   "host %s (id %" PRIu32 ")",
                   info.GetTypeDescription(), static_cast<unsigned>(info.GetDate().Year),
                   static_cast<unsigned>(info.GetDate().Month), static_cast<unsigned>(info.GetDate().Day),
                   static_cast<unsigned>(info.GetTime().Hour), static_cast<unsigned>(info.GetTime().Minute),
                   static_cast<unsigned>(info.GetTime().Second), info.GetHostName(), info.GetReportId());
    }
    if (count)
        *count = static_cast<uint32_t>(reports.size());
    return 1;
}

int TRV_SqlManager::ManageReports(uint32_t type, const char* hostName, const char* inputSignature)
{
    int32_t limit = m_MaxDatabaseReports;
    int32_t parameter = 0;
    if (m_Params && m_Params->GetField(TRV_SQL_PARAM_MAX_REPORTS, &parameter) && parameter != 0)
        limit = parameter;
    if (limit < 0)
        return 1;
    // Only the reports of these inputs are read: a save trims in the same
    // time however many others are stored.
    TRV_SqlReportList list;
    if (!list.LoadInputs(this, type, inputSignature))
        return 0;
    // The host filter finds names that contain the host; only the host
    // itself (letter case ignored) is trimmed here.
    for (TRV_SqlReportList::Node* node = list.GetHead(); node;) {
        TRV_SqlReportList::Node* next = node->m_Next;
        if (!TRV_StrCompareNoCase(node->m_Item->GetHostName(), hostName))
            list.DeleteReport(node->m_Item->GetReportId());
        node = next;
    }
    list.FilterInputSignature(inputSignature);
    int ok = 1;
    uint32_t kept = 0;
    for (const TRV_SqlReportList::Node* node = list.GetHead(); node; node = node->m_Next) {
        if (kept < static_cast<uint32_t>(limit)) {
            ++kept;
            continue;
        }
        if (!DeleteReport(node->m_Item))
            ok = 0;
    }
    return ok;
}

int TRV_SqlManager::DeleteReports(uint32_t type, const char* hostName, const char* label, const char* title,
                                  uint32_t* count)
{
    if (count)
        *count = 0;
    TRV_SqlReportList list;
    if (!list.Load(this, type, TRV_REPORT_STATUS_READY, 0))
        return 0;
    auto applies = [](const char* text) { return text && *text && strcmp(text, "*") != 0; };
    if (applies(hostName))
        list.FilterHostName(hostName);
    if (applies(label))
        list.FilterReportLabel(label);
    if (applies(title))
        list.FilterReportTitle(title);
    uint32_t deleted = 0;
    for (const TRV_SqlReportList::Node* node = list.GetHead(); node; node = node->m_Next) {
        if (DeleteReport(node->m_Item))
            ++deleted;
    }
    if (count)
        *count = deleted;
    return 1;
}

int TRV_SqlManager::BuildColumnName(const char* text, char* buffer, uint32_t size)
{
    if (!buffer || size == 0)
        return 0;
    uint32_t capacity = size < TRV_SQL_MAX_COLUMN_BASE + 1 ? size : TRV_SQL_MAX_COLUMN_BASE + 1;
    return TRV_SqlReduceIdentifier(text, buffer, capacity) ? 1 : 0;
}
