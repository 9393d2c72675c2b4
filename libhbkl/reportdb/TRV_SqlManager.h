// TRV_SqlManager: the report database. One ODBC connection (it derives
// from TRV_SqlInterface) and the keeper of the database's layout: the
// column lists of every table kind for the connected server, the master
// table "reports" (one row per stored report), each report's state
// properties, the row ids that report writers hand out, and the deletion
// and trimming of stored reports. Engine reports write their own tables
// through it; TRV_SqlReportList reads "reports". One thread uses a manager
// at a time; it holds no lock and is not copied (it is a connection).
//
// Every value reaches the database as a bound parameter. Table names are
// made only of fixed names, the prefix "rp_", a report id and a fixed
// suffix ("rp_12_props"); column names of user texts go through
// BuildColumnName. A report with id N owns the tables "rp_N" + suffix.
//
// Report writers follow this protocol: ResetState; BeginWrite (one unit for
// the whole report); CreateReport (status 0, the new id); SaveReportState and
// the engine's own tables (through CreateTable and row inserts, sharing the
// current statement id); FinishReport, which marks the row complete (status
// 1) and commits, or on failure rolls the unit back. The report thus appears
// at once or not at all: a program killed part-way leaves nothing of it.
// Without such a unit each call that writes several rows still writes them in
// one transaction of its own, and CleanupReport removes a failed write.
//
// Connect removes what an older program killed part-way could leave behind:
// a "reports" row still being written (status 0) and its tables.
//
// Layout of an SQLite database file: the file keeps "reports" (and the
// tables users export into); each report stored since keeps its tables,
// under the same names, in a database file of its own, "rp_N.db" in the
// directory beside it named after it with "-reports" added
// ("harbrook_reports.db-reports/rp_12.db"). That file is attached under the
// name "rp_N" whenever a statement names one of its tables, so that
// statements name tables as in a one-file database; a report without such a
// file has its tables in the main file (a database of an older version, or
// one made with SetSeparateReportFiles(0)), and both kinds mix. A report's
// file is written as "work/rp_N.db" in that directory within the report's
// unit and takes its name once the unit is committed; a report is deleted by
// moving its file back to "work" within the unit that deletes its row. What
// a stop between the two leaves in "work" is settled by Connect: the file of
// a complete row takes its name, any other is removed. Other servers keep
// every table in the one database.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "configobj/TRV_ConfigObj.h"
#include "reportdb/TRV_SqlReportInfo.h"
#include "sql/TRV_SqlInterface.h"

class TRV_HbkConfig;
class TRV_HbkConfigUser;

// Tables.
constexpr const char* TRV_SQL_TABLE_REPORTS = "reports";
constexpr const char* TRV_SQL_TABLE_PREFIX = "rp_";
constexpr const char* TRV_SQL_SUFFIX_PROPS = "_props";
constexpr const char* TRV_SQL_SUFFIX_ACTIONS = "_actions";
constexpr const char* TRV_SQL_SUFFIX_GROUPS = "_groups";
constexpr const char* TRV_SQL_SUFFIX_CLASSES = "_classes";
constexpr const char* TRV_SQL_SUFFIX_DIRS = "_dirs";
constexpr const char* TRV_SQL_SUFFIX_SETS = "_sets";
constexpr const char* TRV_SQL_SUFFIX_FILES = "_files";
constexpr const char* TRV_SQL_SUFFIX_USERS = "_users";
constexpr const char* TRV_SQL_SUFFIX_CHANGES = "_changes";
constexpr const char* TRV_SQL_SUFFIX_RESULTS = "_results";
// Ending of the directory beside an SQLite database file that holds the
// reports' own database files.
constexpr const char* TRV_SQL_REPORT_DIR_SUFFIX = "-reports";

// Table schemas (names of the column lists).
constexpr const char* TRV_SQL_SCHEMA_REPORTS = "Reports";
constexpr const char* TRV_SQL_SCHEMA_PATH_HASH = "PathHash";
constexpr const char* TRV_SQL_SCHEMA_USER_LIST = "UserList";
constexpr const char* TRV_SQL_SCHEMA_PROPERTIES = "Properties";
constexpr const char* TRV_SQL_SCHEMA_CLS_GROUPS = "ClsGroups";
constexpr const char* TRV_SQL_SCHEMA_CLS_CLASSES = "ClsClasses";
constexpr const char* TRV_SQL_SCHEMA_CLS_FILES = "ClsFiles";
constexpr const char* TRV_SQL_SCHEMA_SIZE_DIRS = "SizeDirs";
constexpr const char* TRV_SQL_SCHEMA_SIZE_FILES = "SizeFiles";
constexpr const char* TRV_SQL_SCHEMA_SIZE_ACTIONS = "SizeActions";
constexpr const char* TRV_SQL_SCHEMA_DUP_SETS = "DupSets";
constexpr const char* TRV_SQL_SCHEMA_DUP_FILES = "DupFiles";
constexpr const char* TRV_SQL_SCHEMA_MON_CHANGES = "MonChanges";
constexpr const char* TRV_SQL_SCHEMA_SEARCH_RESULTS = "SearchResults";
constexpr const char* TRV_SQL_SCHEMA_FIM_CHANGES = "FimChanges";
constexpr const char* TRV_SQL_SCHEMA_CMP_CHANGES = "CmpChanges";

// The columns of "reports" in the order of tagTRV_SQL_REPORT_DATA's column
// numbers, for "SELECT <columns> FROM reports".
constexpr const char* TRV_SQL_REPORTS_COLUMNS =
    "id, type, dt, hname, uname, title, label, files, space, status, idescr, isig";

// Widths (characters) of the text columns; longer texts are cut on write.
constexpr uint32_t TRV_SQL_TEXT_WIDTH = 256;       // VARCHAR(256)
constexpr uint32_t TRV_SQL_NAME_WIDTH = 1024;      // VARCHAR(1024)
constexpr uint32_t TRV_SQL_PATH_WIDTH = 4096;      // VARCHAR(4096)
constexpr uint32_t TRV_SQL_GLOBAL_ID_WIDTH = 64;   // VARCHAR(64)

// Run parameter that overrides the user's limit of stored reports.
constexpr const char* TRV_SQL_PARAM_MAX_REPORTS = "max_database_reports";
// The user's limit until the user configuration gives another.
constexpr int32_t TRV_SQL_DEFAULT_MAX_REPORTS = 100;

// Longest column name that BuildColumnName makes: room is left for the
// "_files"/"_space" endings and a number that tells equal names apart.
constexpr uint32_t TRV_SQL_MAX_COLUMN_BASE = 48;

class TRV_SqlManager : public TRV_SqlInterface {
public:
    TRV_SqlManager(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params);
    TRV_SqlManager(const TRV_SqlManager&) = delete;
    TRV_SqlManager& operator=(const TRV_SqlManager&) = delete;
    ~TRV_SqlManager() override;

    // Connects (the interface's Connect), refuses a server other than
    // types 0 to 3 ("Unsupported SQL server type - %ld"), registers the
    // schemas for the connected server, creates "reports" when the
    // database has none and removes the reports left incomplete
    // (RemoveIncompleteReports).
    int Connect(const char* dataSource, const char* user, const char* password, char* errorText,
                uint32_t capacity) override;

    TRV_HbkConfig* GetConfig() const { return m_Config; }
    TRV_HbkConfigUser* GetUserConfig() const { return m_UserConfig; }
    TRV_ConfigObj* GetParams() const { return m_Params; }

    // The user's limit of stored reports of one type, host and input set
    // (TRV_HbkConfigUser::GetMaxDatabaseReports; -1 no limit).
    int32_t GetMaxDatabaseReports() const { return m_MaxDatabaseReports; }
    void SetMaxDatabaseReports(int32_t maximum) { m_MaxDatabaseReports = maximum; }

    uint32_t GetCurrentStatementId() const { return m_CurrentStatementId; }
    void SetCurrentStatementId(uint32_t id) { m_CurrentStatementId = id; }
    // Row ids of one report write: the current value, then raised by one.
    uint32_t GetNextGroupId() { return m_NextGroupId++; }
    void SetNextGroupId(uint32_t id) { m_NextGroupId = id; }
    uint32_t GetNextClassId() { return m_NextClassId++; }
    void SetNextClassId(uint32_t id) { m_NextClassId = id; }
    uint32_t GetNextSetId() { return m_NextSetId++; }
    void SetNextSetId(uint32_t id) { m_NextSetId = id; }
    uint32_t GetNextDirId() { return m_NextDirId++; }
    void SetNextDirId(uint32_t id) { m_NextDirId = id; }

    // The connected server's auto-increment keyword ("IDENTITY(1,1)",
    // "AUTO_INCREMENT", "GENERATED BY DEFAULT AS IDENTITY"; "" otherwise).
    const char* GetAutoIncrement() const { return GetIdentityKeyword(); }

    // A registered column list, or "" after "Invalid SQL table schema name -
    // %s".
    const char* GetTableSchema(const char* name) const;
    // Creates the table from a schema, dropping a table of that name first.
    int CreateTable(const char* table, const char* schema);
    // Creates "reports" (with a unique index on its global ids); fails when
    // it exists already.
    int InitDatabase();
    // Drops every open statement; row-id counters 0, no current statement.
    int ResetState();

    // The first "reports" row of the type, date and time (the texts "YYYY/
    // MM/DD" or "YYYY-MM-DD" and "HH:MM:SS") and host; 1 with its id.
    int IsReportExists(uint32_t type, const char* date, const char* time, const char* hostName, uint32_t* id);
    // The row of that global report id; 1 with its id.
    int IsReportExists(const char* globalId, uint32_t* id);
    // Adds a "reports" row with status 0 and gives its id (-1 on failure).
    // A report whose global id is stored already is refused ("Cannot add
    // SQL report, the report is already in the database."); a report
    // without a global id is always added (its start second names no
    // report).
    int CreateReport(uint32_t type, const char* date, const char* time, const char* hostName, const char* userName,
                     const char* title, const char* label, uint32_t files, uint64_t space,
                     const char* inputDescription, const char* inputSignature, uint32_t* id,
                     const char* globalId = nullptr);
    // Status 1: the report is complete.
    int CloseReport(uint32_t id);
    // (Re)creates the report's "_props" table with one row (name, value) per
    // top-level field of the state object, in field order.
    int SaveReportState(const TRV_ConfigObj* state, uint32_t id);
    // Empties the object and adds one text field per "_props" row in row
    // order; the values of rows named exactly "InputDir" or "InputFile" are
    // normalised paths.
    int LoadReportState(TRV_ConfigObj* state, uint32_t id);
    int GetReportInfo(uint32_t id, TRV_SqlReportInfo* info);
    // Deletes the "reports" row and every table of the report, together.
    int DeleteReport(const TRV_SqlReportInfo* info);
    int DeleteReport(uint32_t id);
    // Removes what a failed write left: rolls back an open transaction,
    // deletes the row and drops the report's tables, ignoring errors. 0 only
    // when no statement can be created.
    int CleanupReport(uint32_t id);
    // Ends the write of report id begun in a unit of BeginWrite: with result
    // 1 marks it complete (CloseReport) and ends the unit (EndWrite); a
    // failed write ends the unit rolled back, which takes the row and every
    // table with it (inside a caller's unit CleanupReport removes them).
    // Gives 1 when the report is stored.
    int FinishReport(uint32_t id, int started, int result);
    // Removes, in one unit, the rows of "reports" still being written
    // (status 0) and their tables: reports that a program of an older
    // version stopped part-way (a report being written now is in another
    // program's open unit, which nobody else sees). Each removed report is
    // named in a warning; the count removed goes out. 0 when the database
    // cannot be read or a removal fails.
    int RemoveIncompleteReports(uint32_t* count = nullptr);
    // Keeps the newest reports of the type, host (equal ignoring letter
    // case) and input signature up to the limit: the run parameter
    // "max_database_reports" when present and not 0, else the user's limit;
    // a negative limit keeps all.
    int ManageReports(uint32_t type, const char* hostName, const char* inputSignature);
    // Deletes the completed reports of the type whose host, label and title
    // equal the texts (a text that is empty or "*" matches all); the count
    // deleted goes out.
    int DeleteReports(uint32_t type, const char* hostName, const char* label, const char* title, uint32_t* count);

    // Directory of the reports' own database files ("" when every table is
    // in the one database: another server, or an SQLite database in memory).
    const char* GetReportDirectory() const { return m_ReportDir.c_str(); }
    // Whether reports stored from now on get database files of their own
    // where the database is an SQLite file (1, the default); 0 stores their
    // tables in the main file, as older versions did.
    int GetSeparateReportFiles() const { return m_SeparateFiles; }
    void SetSeparateReportFiles(int separate) { m_SeparateFiles = separate ? 1 : 0; }
    // 1 when the stored report keeps its tables in a database file of its
    // own (present under its name).
    int HasReportFile(uint32_t id) const;
    // Path of that file, or of its unsettled form in "work"; "" without a
    // report directory.
    std::string GetReportFile(uint32_t id, int work = 0) const;

    // A column name of a text: letters lower-cased, digits and '_' kept,
    // every run of other characters one '_', at most 48 characters. 1, or 0
    // when nothing is left.
    static int BuildColumnName(const char* text, char* buffer, uint32_t size);
    // "rp_" + id + suffix; 0 when the name is not a valid identifier.
    static int BuildTableName(uint32_t reportId, const char* suffix, char* buffer, uint32_t size);
    // Binds the text cut to at most width characters (never inside a UTF-8
    // character); null binds the empty text.
    int BindTextParameter(uint32_t statement, uint16_t index, const char* text, uint32_t width);
    // Binds the result columns of TRV_SQL_REPORTS_COLUMNS to a row buffer.
    int BindReportColumns(uint32_t statement, tagTRV_SQL_REPORT_DATA* row);
    // A date text ("YYYY/MM/DD" or "YYYY-MM-DD") and a time text
    // ("HH:MM:SS") as a timestamp; 0 when either does not read.
    static int BuildTimestamp(const char* date, const char* time, tagTRV_SQL_TIMESTAMP* timestamp);

    // One unit of writes: BeginWrite opens a transaction unless one is open
    // already (*started tells which); EndWrite commits a unit it started
    // when the result is 1 and rolls it back otherwise, and gives the result
    // (0 when the commit fails).
    int BeginWrite(int* started);
    int EndWrite(int started, int result);

protected:
    // Registers the sixteen schemas with the server's identity-column and
    // date-time forms.
    int InitTableSchemas(const char* identityColumn, const char* dateTimeType);
    // Refuses a registered name ("Duplicate SQL table schema - %s"),
    // otherwise formats and adds the column list ("Cannot add SQL table
    // schema - %s").
    int AddTableSchema(const char* name, const char* format, ...) __attribute__((format(printf, 3, 4)));
    // Attaches the file of each report whose tables the text names, when
    // the report has one and it is not attached yet.
    void UseTables(const char* text) override;

private:
    // Drops the report's tables in the main database (and in its own file
    // when that is attached).
    int DropReportTables(uint32_t id, int ignoreErrors);
    // Finds the report directory of a connected SQLite database file.
    void FindReportDirectory();
    // The report directory and its "work" as the program's own: no level a
    // link or another user's (an error said). 1 when both are there (made
    // when create), -1 when one is missing (not create), 0 when refused.
    // With a report id, that report's new file in "work" is made too.
    int CheckReportDirectory(int create, uint32_t newFile = TRV_NO_ID);
    // Makes the report's file in "work", empty, and attaches it: the
    // report's tables are made there (inside the open unit).
    int StartReportFile(uint32_t id);
    // After the unit that wrote reports' files ended: detaches them, and
    // gives each its name when the unit was committed, else removes it;
    // files of reports being deleted are removed, or named again. Only the
    // one report's file being written when an id is given.
    int SettleReportFiles(int committed, uint32_t only = TRV_NO_ID);
    // Attaches the file under the name "rp_N", detaching the least
    // recently used report first when many are attached (outside a
    // transaction only: inside one, SQLite's own limit of attached files
    // holds, and an attach beyond it fails with an error).
    int AttachReport(uint32_t id, const std::string& path);
    // The file SQLite opened for the attached report ("" when none).
    std::string AttachedFile(uint32_t id);
    // 0 when the file stays attached: a statement still reads it, or a
    // transaction is open.
    int DetachReport(uint32_t id);
    // Detaches the files of reports that were only read (those a
    // statement still reads stay).
    void DetachReadReports();
    // Settles what "work" holds from a program stopped part-way (under the
    // write lock of a unit).
    int SettleWorkFiles();
    // Removes the report's own file (moved to "work" inside the unit, gone
    // when the unit is settled) for the delete of its row.
    int RemoveReportFile(uint32_t id);
    // 1 while this manager writes the report's file.
    bool IsWriting(uint32_t id) const;

    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    TRV_ConfigObj* m_Params;
    uint32_t m_CurrentStatementId;
    uint32_t m_NextGroupId;
    uint32_t m_NextClassId;
    uint32_t m_NextSetId;
    uint32_t m_NextDirId;
    TRV_ConfigObj m_TableSchemas;
    int32_t m_MaxDatabaseReports;
    int32_t m_SeparateFiles = 1;
    std::string m_ReportDir;
    // Why CheckReportDirectory last refused it.
    std::string m_ReportDirProblem;
    // Attached reports, the least recently used first.
    std::vector<uint32_t> m_Attached;
    // Reports whose file this unit writes (in "work") or deletes (moved to
    // "work"), settled when the unit ends; reports written outside a unit,
    // settled when closed.
    std::vector<uint32_t> m_Writing;
    std::vector<uint32_t> m_WritingAlone;
    std::vector<uint32_t> m_Deleting;
    int32_t m_Attaching = 0;
};
