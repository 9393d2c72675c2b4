/*
 * Exercises the ODBC layer end to end: connecting, statements addressed by numeric id, bound
 * parameters and result columns, transactions, batched inserts and error reports. The
 * parameterised tests run once for each server, on a connection the fixture opens and on tables
 * whose shared prefix lets it drop them afterwards. A typical test creates a table, writes through
 * one statement, reads back through another and compares the bound variables after each fetch. The
 * plain tests at the end need no working connection: they cover refused connections, SQL forms per
 * server type, literal escaping and identifier rules.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "sql/TRV_SqlIdentifier.h"
#include "sql/TRV_SqlInterface.h"
#include "support/ReportCapture.h"
#include "support/Sanitizers.h"
#include "support/SqlTestSupport.h"
#include "support/TempDir.h"

#if defined(HBK_ADDRESS_SANITIZER)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

// Runs against a fresh SQLite file, and against the PostgreSQL server named
// by HBK_TEST_PG_CONNECT (scripts/with-postgres.sh starts one). Table names
// carry the process id: the tests of one run share the PostgreSQL database.
class SqlInterfaceTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override
    {
        if (GetParam() == "SQLite") {
            ASSERT_FALSE(m_Dir.Path().empty());
            // The / binds tighter than +, so the directory and file name are joined before the
            // text is appended.
            m_Connect = "Driver=SQLite3;Database=" + m_Dir / "reports.db";
        } else {
            GetTestPgConnect(&m_Connect);
            if (m_Connect.empty())
                return;
        }
        // The prefix stays in lower case because the interface refuses table names with capitals.
        // Process 1234 gives hbk1234_, and Table("tx") then gives hbk1234_tx.
        m_Prefix = "hbk" + std::to_string(getpid()) + "_";
        char error[4096] = {};
        ASSERT_EQ(m_Sql.Connect(m_Connect.c_str(), "", "", error, sizeof(error)), 1) << error;
        // Reached only when the assertion above passed, since a failed ASSERT returns from SetUp.
        // TearDown relies on this flag before it uses the connection.
        m_Connected = true;
    }

    // GoogleTest runs this after a failed assertion too, so a test that stops halfway still has
    // its tables dropped. The names are collected first and the tables deleted afterwards, so the
    // listing is finished before the catalogue changes.
    void TearDown() override
    {
        std::vector<std::string> tables;
        if (m_Connected && m_Sql.GetTableList(m_Prefix.c_str(), &tables)) {
            // DeleteTable takes a printf-style format, so the name goes in as an argument and not
            // as the format itself.
            for (const std::string& table : tables)
                m_Sql.DeleteTable("%s", table.c_str());
        }
    }

    std::string Table(const char* suffix) const { return m_Prefix + suffix; }

    // Rows of a table, through a statement of its own.
    int32_t CountRows(const std::string& table)
    {
        uint32_t id = 0;
        // Starting at -1 keeps a failed query from looking like an empty table. The checks are
        // EXPECT because ASSERT needs a function that returns void.
        int32_t count = -1;
        EXPECT_EQ(m_Sql.CreateSqlStatement(&id), 1);
        EXPECT_EQ(m_Sql.ExecuteStatement(id, "SELECT COUNT(*) FROM %s", table.c_str()), 1);
        EXPECT_EQ(m_Sql.BindResultColumn(id, 1, &count), 1);
        EXPECT_EQ(m_Sql.GetNextRowData(id), 1);
        m_Sql.DeleteSqlStatement(id);
        return count;
    }

    // The id column is filled by the server, in the form that server needs, so tests insert only
    // the name and can order by id to get the rows back as inserted. A failed ASSERT here leaves
    // only this helper; the calling test goes on.
    void CreateNamesTable(const std::string& table)
    {
        std::string columns = std::string("id ") + m_Sql.GetIdentityColumn() + ", name VARCHAR(4096)";
        ASSERT_EQ(m_Sql.CreateTable(table.c_str(), columns.c_str()), 1);
    }

    TempDir m_Dir;
    // Members are destroyed in reverse order, so the connection goes before the directory that
    // holds its SQLite file.
    TRV_SqlInterface m_Sql;
    std::string m_Connect;
    std::string m_Prefix;
    bool m_Connected = false;
};

// The server's name becomes the suffix of the test name, so it has to be made of characters
// GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(Servers, SqlInterfaceTest, ::testing::ValuesIn(SqlServers()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

TEST_P(SqlInterfaceTest, ConnectReadsTheServerDescription)
{
    // The parameter doubles as the name the server reports for itself, so a new server in the list
    // must use exactly that spelling.
    EXPECT_STREQ(m_Sql.GetDbmsName(), GetParam().c_str());
    EXPECT_EQ(m_Sql.GetServerType(), GetParam() == "SQLite" ? TRV_SQL_SERVER_SQLITE : TRV_SQL_SERVER_POSTGRESQL);
    EXPECT_STRNE(m_Sql.GetDriverName(), "");
    EXPECT_STRNE(m_Sql.GetDbmsVersion(), "");
}

TEST_P(SqlInterfaceTest, BoundParametersAndResultColumnsRoundTrip)
{
    std::string table = Table("values");
    std::string victim = Table("victim");
    // The unsigned 32-bit value gets a BIGINT because 4294967295 does not fit a signed INT. The
    // column ratio is only written: the SELECT below leaves it out.
    std::string columns = std::string("id ") + m_Sql.GetIdentityColumn() +
                          ", name VARCHAR(4096), n32 INT, u32 BIGINT, n64 BIGINT, u64 BIGINT, ratio DOUBLE PRECISION, "
                          "stamp " + m_Sql.GetDateTimeType();
    ASSERT_EQ(m_Sql.CreateTable(table.c_str(), columns.c_str()), 1);
    CreateNamesTable(victim);

    struct Row {
        const char* Name;  // nullptr: NULL
        int32_t N32;
        uint32_t U32;
        int64_t N64;
        uint64_t U64;
        double Ratio;
        tagTRV_SQL_TIMESTAMP Stamp;
    };
    // If the bound text were pasted into the statement, the quote would end the literal and the
    // rest would drop the victim table. The check after the inserts looks for that table.
    std::string injection = "'; DROP TABLE " + victim + "; --";
    // The rows cover quotes and markup, the ends of the integer ranges, multi-byte text with
    // backslashes, an empty text and a NULL. The largest u64, 9000000000000000000, still lies
    // below the signed 64-bit limit of about 9.22 * 10^18, so BIGINT can hold it. The first stamp
    // is a leap day.
    const Row rows[] = {
        {"O'Brien said \"hi\" <&>", -5, 4294967295u, -9000000000LL, 9000000000000000000ULL, 0.25,
         {2024, 2, 29, 23, 59, 58, 0}},
        {injection.c_str(), 0, 0, 0, 0, 0, {1999, 12, 31, 0, 0, 0, 0}},
        {"na\xC3\xAFve \xE2\x82\xAC path\\with\\backslashes", 2147483647, 1, 1, 1, -1.5, {2000, 1, 1, 12, 0, 0, 0}},
        {"", 1, 2, 3, 4, 5, {2030, 6, 15, 8, 30, 0, 0}},
        {nullptr, 7, 7, 7, 7, 7, {2001, 2, 3, 4, 5, 6, 0}},
    };

    uint32_t insert = 0;
    ASSERT_EQ(m_Sql.CreateSqlStatement(&insert), 1);
    std::string sql = "INSERT INTO " + table + " ( name, n32, u32, n64, u64, ratio, stamp ) VALUES ( ?, ?, ?, ?, ?, ?, ? )";
    // Prepared once and executed for each row; only the bound values change between executes.
    // Parameters and result columns are both numbered from 1.
    ASSERT_EQ(m_Sql.PrepareStatement(insert, sql.c_str()), 1);
    for (const Row& row : rows) {
        EXPECT_EQ(m_Sql.BindParameter(insert, 1, row.Name), 1);
        EXPECT_EQ(m_Sql.BindParameter(insert, 2, row.N32), 1);
        EXPECT_EQ(m_Sql.BindParameter(insert, 3, row.U32), 1);
        EXPECT_EQ(m_Sql.BindParameter(insert, 4, row.N64), 1);
        EXPECT_EQ(m_Sql.BindParameter(insert, 5, row.U64), 1);
        EXPECT_EQ(m_Sql.BindParameter(insert, 6, row.Ratio), 1);
        EXPECT_EQ(m_Sql.BindParameter(insert, 7, row.Stamp), 1);
        ASSERT_EQ(m_Sql.ExecutePrepared(insert), 1) << (row.Name ? row.Name : "NULL");
    }
    EXPECT_EQ(m_Sql.DeleteSqlStatement(insert), 1);
    EXPECT_EQ(m_Sql.IsTableExists(victim.c_str()), 1);

    uint32_t select = 0;
    ASSERT_EQ(m_Sql.CreateSqlStatement(&select), 1);
    ASSERT_EQ(m_Sql.ExecuteStatement(select, "SELECT id, name, n32, u32, n64, u64, stamp FROM %s ORDER BY id",
                                     table.c_str()),
              1);
    uint32_t id = 0;
    char name[4096];
    int32_t n32 = 0;
    uint32_t u32 = 0;
    int64_t n64 = 0;
    uint64_t u64 = 0;
    tagTRV_SQL_TIMESTAMP stamp{};
    // The result columns are bound once, after the execute and before the first fetch. Each
    // GetNextRowData then refills the same variables, so they must outlive the loop.
    ASSERT_EQ(m_Sql.BindResultColumn(select, 1, &id), 1);
    ASSERT_EQ(m_Sql.BindResultColumn(select, 2, name, sizeof(name)), 1);
    ASSERT_EQ(m_Sql.BindResultColumn(select, 3, &n32), 1);
    ASSERT_EQ(m_Sql.BindResultColumn(select, 4, &u32), 1);
    ASSERT_EQ(m_Sql.BindResultColumn(select, 5, &n64), 1);
    ASSERT_EQ(m_Sql.BindResultColumn(select, 6, &u64), 1);
    ASSERT_EQ(m_Sql.BindResultColumn(select, 7, &stamp), 1);
    uint32_t lastId = 0;
    for (const Row& row : rows) {
        // Overwriting the buffer before each fetch shows that the empty and the NULL name are
        // really written as an empty text. Without it, a fetch that left the buffer alone could
        // pass on old contents.
        snprintf(name, sizeof(name), "%s", "stale");
        ASSERT_EQ(m_Sql.GetNextRowData(select), 1);
        // Ids must rise strictly; together with ORDER BY id this makes the rows come back in the
        // order of the array.
        EXPECT_GT(id, lastId);
        lastId = id;
        EXPECT_STREQ(name, row.Name ? row.Name : "");
        EXPECT_EQ(n32, row.N32);
        EXPECT_EQ(u32, row.U32);
        EXPECT_EQ(n64, row.N64);
        EXPECT_EQ(u64, row.U64);
        EXPECT_EQ(stamp.Year, row.Stamp.Year);
        EXPECT_EQ(stamp.Month, row.Stamp.Month);
        EXPECT_EQ(stamp.Day, row.Stamp.Day);
        EXPECT_EQ(stamp.Hour, row.Stamp.Hour);
        EXPECT_EQ(stamp.Minute, row.Stamp.Minute);
        EXPECT_EQ(stamp.Second, row.Stamp.Second);
    }
    // A fetch past the last row returns 0, which is how a reading loop knows it is done.
    EXPECT_EQ(m_Sql.GetNextRowData(select), 0);
    EXPECT_EQ(m_Sql.DeleteSqlStatement(select), 1);
}

TEST_P(SqlInterfaceTest, NullColumnsReadAsEmptyAndZero)
{
    std::string table = Table("nulls");
    ASSERT_EQ(m_Sql.CreateTable(table.c_str(), "name VARCHAR(20), n INT, big BIGINT"), 1);
    uint32_t id = 0;
    ASSERT_EQ(m_Sql.CreateSqlStatement(&id), 1);
    // One statement id serves for the INSERT and then for the SELECT, so executing again must
    // replace the former statement.
    ASSERT_EQ(m_Sql.ExecuteStatement(id, "INSERT INTO %s ( name, n, big ) VALUES ( NULL, NULL, NULL )", table.c_str()), 1);
    ASSERT_EQ(m_Sql.ExecuteStatement(id, "SELECT name, n, big FROM %s", table.c_str()), 1);
    // All three targets start with something other than the expected result, so a NULL that left
    // its variable untouched would be noticed.
    char name[20] = "stale";
    int32_t n = 5;
    uint64_t big = 5;
    ASSERT_EQ(m_Sql.BindResultColumn(id, 1, name, sizeof(name)), 1);
    ASSERT_EQ(m_Sql.BindResultColumn(id, 2, &n), 1);
    ASSERT_EQ(m_Sql.BindResultColumn(id, 3, &big), 1);
    ASSERT_EQ(m_Sql.GetNextRowData(id), 1);
    EXPECT_STREQ(name, "");
    EXPECT_EQ(n, 0);
    EXPECT_EQ(big, 0u);
}

TEST_P(SqlInterfaceTest, FormattedLiteralIsTheFallbackForValues)
{
    std::string table = Table("literal");
    std::string victim = Table("victim");
    CreateNamesTable(table);
    CreateNamesTable(victim);
    // The text mixes a single quote, a doubled one, a backslash before a quote and a closing quote
    // followed by a second statement. Servers differ on the backslash, so the escaping has to
    // follow the connected server for the value to come back unchanged.
    std::string value = "it's '' \\' '; DROP TABLE " + victim + "; --";
    char literal[4096];
    uint32_t length = m_Sql.FormatSqlString(value.c_str(), literal, sizeof(literal));
    EXPECT_EQ(length, strlen(literal));

    uint32_t id = 0;
    ASSERT_EQ(m_Sql.CreateSqlStatement(&id), 1);
    // The caller supplies the surrounding quotes; FormatSqlString escapes only what stands between
    // them.
    ASSERT_EQ(m_Sql.ExecuteStatement(id, "INSERT INTO %s ( name ) VALUES ( '%s' )", table.c_str(), literal), 1);
    EXPECT_EQ(m_Sql.IsTableExists(victim.c_str()), 1);
    ASSERT_EQ(m_Sql.ExecuteStatement(id, "SELECT name FROM %s", table.c_str()), 1);
    char name[4096] = {};
    ASSERT_EQ(m_Sql.BindResultColumn(id, 1, name, sizeof(name)), 1);
    ASSERT_EQ(m_Sql.GetNextRowData(id), 1);
    EXPECT_EQ(std::string(name), value);
}

TEST_P(SqlInterfaceTest, TableListTakesOnlyThePrefix)
{
    // '_' is a wildcard in the driver's table pattern: the list must still
    // give only names that start with the prefix byte for byte.
    for (const char* suffix : {"ab_one", "ab_two", "abxthree", "other"})
        ASSERT_EQ(m_Sql.CreateTable(Table(suffix).c_str(), "n INT"), 1) << suffix;
    // The entry already in the vector must be gone afterwards: the call replaces the list and does
    // not append to it. Of the four tables, abxthree is the one a wildcard match on ab_ would
    // wrongly let in.
    std::vector<std::string> list{"left over"};
    ASSERT_EQ(m_Sql.GetTableList(Table("ab_").c_str(), &list), 1);
    // The test does not count on any order of the names, so it sorts them before comparing.
    std::sort(list.begin(), list.end());
    EXPECT_EQ(list, (std::vector<std::string>{Table("ab_one"), Table("ab_two")}));

    // No match is still a success: the call returns 1 and leaves the list empty.
    ASSERT_EQ(m_Sql.GetTableList(Table("none").c_str(), &list), 1);
    EXPECT_TRUE(list.empty());
}

TEST_P(SqlInterfaceTest, TablesAreCreatedCheckedAndDeleted)
{
    std::string table = Table("life");
    EXPECT_EQ(m_Sql.IsTableExists(table.c_str()), 0);
    ASSERT_EQ(m_Sql.CreateTable(table.c_str(), "n INT"), 1);
    EXPECT_EQ(m_Sql.IsTableExists(table.c_str()), 1);
    // A name that is only the beginning of an existing one must not count as that table.
    EXPECT_EQ(m_Sql.IsTableExists(Table("lif").c_str()), 0);
    {
        ReportCapture capture;
        // The refusal gives two texts: the interface's own line with the table name, and the
        // driver's, recognised by the bracket that opens its state code.
        EXPECT_EQ(m_Sql.CreateTable(table.c_str(), "n INT"), 0);
        EXPECT_TRUE(capture.Contains("Cannot create table - " + table));
        EXPECT_TRUE(capture.Contains("ODBC error - ["));
    }
    // The name may be put together by the format, here from the prefix and a suffix.
    ASSERT_EQ(m_Sql.DeleteTable("%s%s", m_Prefix.c_str(), "life"), 1);
    EXPECT_EQ(m_Sql.IsTableExists(table.c_str()), 0);
}

// The existence check asks the server for the one name; it still answers
// as the catalogue does: a view is no table, inside a unit too, and a
// table dropped in the unit is gone.
TEST_P(SqlInterfaceTest, ExistenceIsOfTablesOnly)
{
    const std::string table = Table("base");
    const std::string view = Table("view");
    ASSERT_EQ(m_Sql.CreateTable(table.c_str(), "n INT"), 1);
    uint32_t id = 0;
    ASSERT_EQ(m_Sql.CreateSqlStatement(&id), 1);
    ASSERT_EQ(m_Sql.ExecuteStatement(id, "CREATE VIEW %s AS SELECT n FROM %s", view.c_str(), table.c_str()), 1);
    EXPECT_EQ(m_Sql.IsTableExists(view.c_str()), 0);
    EXPECT_EQ(m_Sql.IsTableExists(table.c_str()), 1);
    // The view has to go before its table, because PostgreSQL refuses to drop a table that a view
    // still depends on.
    ASSERT_EQ(m_Sql.ExecuteStatement(id, "DROP VIEW %s", view.c_str()), 1);
    ASSERT_EQ(m_Sql.BeginTransaction(), 1);
    ASSERT_EQ(m_Sql.DeleteTable("%s", table.c_str()), 1);
    // The drop is not committed yet, but the check runs on the same connection and must already
    // see it. The same holds for the table created again just below.
    EXPECT_EQ(m_Sql.IsTableExists(table.c_str()), 0);
    ASSERT_EQ(m_Sql.CreateTable(table.c_str(), "n INT"), 1);
    EXPECT_EQ(m_Sql.IsTableExists(table.c_str()), 1);
    EXPECT_EQ(m_Sql.Commit(), 1);
    EXPECT_EQ(m_Sql.IsTableExists(table.c_str()), 1);
    m_Sql.DeleteSqlStatement(id);
}

TEST_P(SqlInterfaceTest, NamesOutsideTheIdentifierFormAreRefused)
{
    std::string victim = Table("victim");
    CreateNamesTable(victim);
    // In turn: a second statement, a quoted name, a capital letter, an empty name, a space, and 65
    // characters where 64 is the limit.
    const std::string bad[] = {victim + "; DROP TABLE " + victim, "\"" + victim + "\"", "Upper", "", "a b",
                               std::string(65, 'a')};
    for (const std::string& name : bad) {
        ReportCapture capture;
        EXPECT_EQ(m_Sql.CreateTable(name.c_str(), "n INT"), 0) << name;
        EXPECT_EQ(m_Sql.DeleteTable("%s", name.c_str()), 0) << name;
        // A refused name and an absent table both give 0, so the captured message is what tells
        // the two apart.
        EXPECT_EQ(m_Sql.IsTableExists(name.c_str()), 0) << name;
        EXPECT_TRUE(capture.Contains("Invalid table name - " + name)) << name;
    }
    // The first bad name tries to drop this table, so it must still be there after the loop.
    EXPECT_EQ(m_Sql.IsTableExists(victim.c_str()), 1);
}

TEST_P(SqlInterfaceTest, RollbackDiscardsAndCommitKeeps)
{
    std::string table = Table("tx");
    CreateNamesTable(table);
    uint32_t id = 0;
    ASSERT_EQ(m_Sql.CreateSqlStatement(&id), 1);
    std::string sql = "INSERT INTO " + table + " ( name ) VALUES ( ? )";

    ASSERT_EQ(m_Sql.BeginTransaction(), 1);
    ASSERT_EQ(m_Sql.PrepareStatement(id, sql.c_str()), 1);
    for (const char* name : {"one", "two"}) {
        ASSERT_EQ(m_Sql.BindParameter(id, 1, name), 1);
        ASSERT_EQ(m_Sql.ExecutePrepared(id), 1);
    }
    ASSERT_EQ(m_Sql.Rollback(), 1);
    // The count runs after the unit has ended and through a statement of its own, so the prepared
    // insert is left as it was.
    EXPECT_EQ(CountRows(table), 0);

    ASSERT_EQ(m_Sql.BeginTransaction(), 1);
    // The insert is not prepared again: the statement must stay usable after the rollback.
    ASSERT_EQ(m_Sql.BindParameter(id, 1, "three"), 1);
    ASSERT_EQ(m_Sql.ExecutePrepared(id), 1);
    ASSERT_EQ(m_Sql.Commit(), 1);
    EXPECT_EQ(CountRows(table), 1);

    // Outside a transaction every statement stands on its own.
    ASSERT_EQ(m_Sql.ExecutePrepared(id), 1);
    // The capture starts only now, to catch the report of the rollback that has nothing to undo.
    ReportCapture capture;
    EXPECT_EQ(m_Sql.Rollback(), 0);
    EXPECT_TRUE(capture.Contains("No open transaction"));
    // The second row is three again: its binding was still in place, and the execute outside a
    // transaction was kept although Rollback was called after it.
    EXPECT_EQ(CountRows(table), 2);
}

// A unit in which a statement failed is never committed: PostgreSQL turns
// the COMMIT of an aborted transaction into a rollback without an error, and
// SQLite would keep the rows around the failure; either way the caller must
// learn that nothing (or not everything) was stored.
TEST_P(SqlInterfaceTest, CommitAfterAFailedStatementFailsAndKeepsNothing)
{
    std::string table = Table("txfail");
    CreateNamesTable(table);
    uint32_t id = 0;
    ASSERT_EQ(m_Sql.CreateSqlStatement(&id), 1);
    std::string sql = "INSERT INTO " + table + " ( name ) VALUES ( ? )";
    ReportCapture capture;
    ASSERT_EQ(m_Sql.BeginTransaction(), 1);
    ASSERT_EQ(m_Sql.PrepareStatement(id, sql.c_str()), 1);
    ASSERT_EQ(m_Sql.BindParameter(id, 1, "kept only if whole"), 1);
    ASSERT_EQ(m_Sql.ExecutePrepared(id), 1);
    // The failure is put on a different statement, because it is the unit that counts as failed
    // and not just the statement that hit the error.
    uint32_t other = 0;
    ASSERT_EQ(m_Sql.CreateSqlStatement(&other), 1);
    EXPECT_EQ(m_Sql.ExecuteStatement(other, "INSERT INTO %s ( nosuchcolumn ) VALUES ( 1 )", table.c_str()), 0);
    EXPECT_EQ(m_Sql.Commit(), 0);
    EXPECT_TRUE(capture.Contains("rolled back"));
    // The refused Commit has also closed the transaction, so the caller need not call Rollback and
    // can begin again at once.
    EXPECT_EQ(m_Sql.IsInTransaction(), 0);
    EXPECT_EQ(CountRows(table), 0);

    // The next unit starts clean.
    ASSERT_EQ(m_Sql.BeginTransaction(), 1);
    // Neither prepared nor bound again: the statement and its value survive the failed unit, and
    // the failure must not carry over into the new one.
    ASSERT_EQ(m_Sql.ExecutePrepared(id), 1);
    EXPECT_EQ(m_Sql.Commit(), 1);
    EXPECT_EQ(CountRows(table), 1);
}

// Batched inserts send many rows an execute: every row count around the
// batch size arrives whole and in order, with each value (text that is not
// UTF-8, NULL, 64-bit numbers, times) as bound; a row the server refuses in
// the middle fails its execute and the commit, and nothing is kept.
TEST_P(SqlInterfaceTest, BatchedInsertStoresEveryRowAroundTheBatchSize)
{
    // A small batch keeps the row counts around its edge short. With 4, the cases are 0, 1, 3, 4,
    // 5 and 9 rows. The failing rows are 6, the second row of the second batch (rows 5 to 8), and
    // 9, alone in the tail.
    constexpr uint32_t kBatch = 4;
    struct Case {
        uint32_t Rows;
        uint32_t FailingRow;  // 0: none; else the row (from 1) bound NULL into a NOT NULL column
        uint32_t PerExecute = kBatch;  // 0: the server's own batch size
    };
    const Case cases[] = {
        {0, 0},          {1, 0},
        {kBatch - 1, 0}, {kBatch, 0},
        {kBatch + 1, 0}, {2 * kBatch + 1, 0},
        // In the second full batch, and in the short tail.
        {2 * kBatch + 1, kBatch + 2}, {2 * kBatch + 1, 2 * kBatch + 1},
        // Several of the largest batches the server takes, and a tail.
        {1100, 0, 0},
    };
    const std::string table = Table("batch");
    const std::string columns = std::string("id INT NOT NULL, name VARCHAR(4096), size BIGINT, stamp ") +
                                m_Sql.GetDateTimeType();
    for (const Case& c : cases) {
        SCOPED_TRACE("rows " + std::to_string(c.Rows) + " failing " + std::to_string(c.FailingRow));
        // Each case starts on a new table, so rows of the case before cannot hide a missing one.
        if (m_Sql.IsTableExists(table.c_str()))
            m_Sql.DeleteTable("%s", table.c_str());
        ASSERT_EQ(m_Sql.CreateTable(table.c_str(), columns.c_str()), 1);
        uint32_t id = 0;
        ASSERT_EQ(m_Sql.CreateSqlStatement(&id), 1);
        ReportCapture capture;
        ASSERT_EQ(m_Sql.BeginTransaction(), 1);
        ASSERT_EQ(m_Sql.PrepareBatchInsert(id, table.c_str(), "id, name, size, stamp", 4, c.PerExecute), 1);
        // Gathers the results of all adds and the flush, since a bad row shows only when its batch
        // is sent, which may be some calls later.
        int ok = 1;
        for (uint32_t r = 1; r <= c.Rows; ++r) {
            // The byte E9 followed by a digit is not UTF-8. The string and the stamp die at the
            // end of each turn while the row may still be waiting in the batch, so their values
            // must have been taken over by the time AddBatchRow returns.
            const std::string name = "n\xe9" + std::to_string(r);
            const tagTRV_SQL_TIMESTAMP stamp{2024, 2, 29, 23, 59, static_cast<uint16_t>(r % 60), 0};
            if (r == c.FailingRow)
                EXPECT_EQ(m_Sql.BindNullParameter(id, 1), 1);
            else
                EXPECT_EQ(m_Sql.BindParameter(id, 1, r), 1);
            // Every third row gets a NULL name, so NULL and text stand side by side within one
            // batch.
            EXPECT_EQ(m_Sql.BindParameter(id, 2, r % 3 ? name.c_str() : nullptr), 1);
            // 2^40 + r needs more than 32 bits, so a size cut to its low half would show.
            EXPECT_EQ(m_Sql.BindParameter(id, 3, (uint64_t{1} << 40) + r), 1);
            EXPECT_EQ(m_Sql.BindParameter(id, 4, stamp), 1);
            // The call stands left of && so that it runs even after an earlier failure; the other
            // way round, the first failed batch would stop all further rows from being added.
            ok = m_Sql.AddBatchRow(id) && ok;
        }
        // What waits is the remainder: 9 rows in batches of 4 leave 1, and 4 rows leave none. This
        // holds for a refused batch too, whose rows do not stay pending. With PerExecute 0 the
        // size is the server's choice, so the test has no number to compare.
        if (c.PerExecute) {
            EXPECT_EQ(m_Sql.GetBatchPending(id), c.Rows % c.PerExecute);
        }
        // Sends the short tail, and must come before the commit or those rows would miss the unit.
        // With nothing pending, as for 0 or 4 rows, it has to succeed as well.
        ok = m_Sql.FlushBatch(id) && ok;
        EXPECT_EQ(m_Sql.GetBatchPending(id), 0u);
        EXPECT_EQ(ok, c.FailingRow ? 0 : 1);
        EXPECT_EQ(m_Sql.Commit(), c.FailingRow ? 0 : 1);
        m_Sql.DeleteSqlStatement(id);
        if (c.FailingRow) {
            // Also the rows of batches that had gone through before the bad one must be gone.
            EXPECT_EQ(CountRows(table), 0);
            continue;
        }
        ASSERT_EQ(CountRows(table), static_cast<int32_t>(c.Rows));
        uint32_t read = 0;
        ASSERT_EQ(m_Sql.CreateSqlStatement(&read), 1);
        ASSERT_EQ(m_Sql.ExecuteStatement(read, "SELECT id, name, size, stamp FROM %s ORDER BY id", table.c_str()), 1);
        uint32_t rowId = 0;
        char name[64] = {};
        uint64_t size = 0;
        tagTRV_SQL_TIMESTAMP stamp{};
        ASSERT_EQ(m_Sql.BindResultColumn(read, 1, &rowId), 1);
        ASSERT_EQ(m_Sql.BindResultColumn(read, 2, name, sizeof(name)), 1);
        ASSERT_EQ(m_Sql.BindResultColumn(read, 3, &size), 1);
        ASSERT_EQ(m_Sql.BindResultColumn(read, 4, &stamp), 1);
        for (uint32_t r = 1; r <= c.Rows; ++r) {
            ASSERT_EQ(m_Sql.GetNextRowData(read), 1);
            EXPECT_EQ(rowId, r);
            // The NULL names come back as empty texts. The escape stands in a literal of its own,
            // as hexadecimal digits directly after it would be read as part of it.
            EXPECT_EQ(std::string(name), r % 3 ? "n\xe9" + std::to_string(r) : "");
            EXPECT_EQ(size, (uint64_t{1} << 40) + r);
            EXPECT_EQ(stamp.Year, 2024);
            EXPECT_EQ(stamp.Day, 29);
            EXPECT_EQ(stamp.Second, r % 60);
        }
        EXPECT_EQ(m_Sql.GetNextRowData(read), 0);
        m_Sql.DeleteSqlStatement(read);
    }
}

// A time is stored the same by a batched insert and by a one-row insert,
// and reads back as bound (on SQLite to the millisecond, as the text
// "YYYY-MM-DD HH:MM:SS.mmm" the driver writes for a bound time).
TEST_P(SqlInterfaceTest, TimesStoreAlikeBatchedAndOneByOne)
{
    // Only SQLite has its exact text and fraction checked; for other servers the test compares the
    // two ways with each other and the fields down to the second.
    const bool sqlite = GetParam() == "SQLite";
    const std::string table = Table("times");
    const std::string columns = std::string("id INT NOT NULL, way INT, stamp ") + m_Sql.GetDateTimeType();
    ASSERT_EQ(m_Sql.CreateTable(table.c_str(), columns.c_str()), 1);
    // The years below 1000 check the padding to four digits. The fraction 999999999 checks that
    // digits below a millisecond are cut and not rounded, which would carry into the next year.
    const tagTRV_SQL_TIMESTAMP times[] = {
        {2024, 2, 29, 23, 59, 7, 123456789},
        {987, 6, 5, 4, 3, 2, 1000000},
        {1, 1, 1, 0, 0, 0, 0},
        {9999, 12, 31, 23, 59, 59, 999999999},
        {2001, 10, 10, 10, 10, 10, 999999},  // below a millisecond
    };
    const size_t count = sizeof(times) / sizeof(times[0]);
    uint32_t batch = 0;
    uint32_t single = 0;
    ASSERT_EQ(m_Sql.CreateSqlStatement(&batch), 1);
    ASSERT_EQ(m_Sql.CreateSqlStatement(&single), 1);
    ASSERT_EQ(m_Sql.BeginTransaction(), 1);
    // Five rows in batches of two make two full batches and a tail of one, so both kinds of
    // execute are covered.
    ASSERT_EQ(m_Sql.PrepareBatchInsert(batch, table.c_str(), "id, way, stamp", 3, 2), 1);
    const std::string insert = "INSERT INTO " + table + " ( id, way, stamp ) VALUES ( ?, ?, ? )";
    ASSERT_EQ(m_Sql.PrepareStatement(single, insert.c_str()), 1);
    for (uint32_t i = 0; i < count; ++i) {
        // The loop variable is the statement id itself. The column way records which route stored
        // the row, 0 for the batch and 1 for the single insert.
        for (uint32_t way : {batch, single}) {
            EXPECT_EQ(m_Sql.BindParameter(way, 1, i), 1);
            EXPECT_EQ(m_Sql.BindParameter(way, 2, way == batch ? 0 : 1), 1);
            EXPECT_EQ(m_Sql.BindParameter(way, 3, times[i]), 1);
        }
        EXPECT_EQ(m_Sql.AddBatchRow(batch), 1);
        EXPECT_EQ(m_Sql.ExecutePrepared(single), 1);
    }
    EXPECT_EQ(m_Sql.FlushBatch(batch), 1);
    ASSERT_EQ(m_Sql.Commit(), 1);

    uint32_t read = 0;
    ASSERT_EQ(m_Sql.CreateSqlStatement(&read), 1);
    // The column is selected twice so that one fetch gives it both as text and as a timestamp.
    // Ordering by id and way puts the two copies of each time next to each other, the batched one
    // first.
    ASSERT_EQ(m_Sql.ExecuteStatement(read, "SELECT id, way, stamp, stamp FROM %s ORDER BY id, way", table.c_str()), 1);
    uint32_t id = 0;
    uint32_t way = 0;
    char text[64] = {};
    tagTRV_SQL_TIMESTAMP stamp{};
    ASSERT_EQ(m_Sql.BindResultColumn(read, 1, &id), 1);
    ASSERT_EQ(m_Sql.BindResultColumn(read, 2, &way), 1);
    ASSERT_EQ(m_Sql.BindResultColumn(read, 3, text, sizeof(text)), 1);
    ASSERT_EQ(m_Sql.BindResultColumn(read, 4, &stamp), 1);
    for (uint32_t i = 0; i < count; ++i) {
        const tagTRV_SQL_TIMESTAMP& t = times[i];
        std::string texts[2];
        for (uint32_t w = 0; w < 2; ++w) {
            SCOPED_TRACE("time " + std::to_string(i) + " way " + std::to_string(w));
            ASSERT_EQ(m_Sql.GetNextRowData(read), 1);
            EXPECT_EQ(id, i);
            EXPECT_EQ(way, w);
            // Keeps a copy, as the next fetch writes over the buffer.
            texts[w] = text;
            EXPECT_EQ(stamp.Year, t.Year);
            EXPECT_EQ(stamp.Month, t.Month);
            EXPECT_EQ(stamp.Day, t.Day);
            EXPECT_EQ(stamp.Hour, t.Hour);
            EXPECT_EQ(stamp.Minute, t.Minute);
            EXPECT_EQ(stamp.Second, t.Second);
            if (sqlite) {
                char expected[64];
                // The fraction counts nanoseconds, so dividing by 1000000 gives milliseconds:
                // 123456789 becomes .123 and 999999 becomes .000.
                snprintf(expected, sizeof(expected), "%04d-%02u-%02u %02u:%02u:%02u.%03u", t.Year, t.Month, t.Day,
                         t.Hour, t.Minute, t.Second, t.Fraction / 1000000);
                EXPECT_STREQ(text, expected);
                // The digits that were cut read back as zero: 123456789 returns as 123000000.
                EXPECT_EQ(stamp.Fraction, t.Fraction / 1000000 * 1000000);
            }
        }
        // Compares the stored text of the two routes, which would show a difference in form that
        // equal fields could hide.
        EXPECT_EQ(texts[0], texts[1]) << "time " << i;
    }
    EXPECT_EQ(m_Sql.GetNextRowData(read), 0);
    m_Sql.DeleteSqlStatement(read);
    m_Sql.DeleteSqlStatement(batch);
    m_Sql.DeleteSqlStatement(single);
}

// File names are byte strings: one that is not UTF-8 (a Latin-1 name) is
// stored on every server (PostgreSQL refuses such text) and reads back byte
// for byte, and a bound lookup finds it.
TEST_P(SqlInterfaceTest, NamesThatAreNotUtf8StoreAndLoadBackIdentical)
{
    std::string table = Table("bytes");
    CreateNamesTable(table);
    // The list covers stray bytes, a sequence cut short, overlong and surrogate forms, and valid
    // text that must pass unchanged. The name that already holds the escape character matters most
    // for the way back, where it must not be taken for an escaped byte.
    const std::vector<std::string> names = {
        "caf\xE9.txt",                       // Latin-1
        "\xFF\xFE\x80",                     // stray bytes only
        "half \xE2\x82 sequence",            // a sequence cut short
        "overlong \xC0\xAF and surrogate \xED\xA0\x80",
        "private \xEF\x9E\xA9 use",          // the escape character itself, valid UTF-8
        "mixed \xC3\xA9 \xE9 \xE2\x82\xAC",
        "plain.txt",
    };
    uint32_t insert = 0;
    ASSERT_EQ(m_Sql.CreateSqlStatement(&insert), 1);
    std::string sql = "INSERT INTO " + table + " ( name ) VALUES ( ? )";
    ASSERT_EQ(m_Sql.BeginTransaction(), 1);
    ASSERT_EQ(m_Sql.PrepareStatement(insert, sql.c_str()), 1);
    for (const std::string& name : names) {
        ASSERT_EQ(m_Sql.BindParameter(insert, 1, name.c_str()), 1);
        EXPECT_EQ(m_Sql.ExecutePrepared(insert), 1) << name;
    }
    ASSERT_EQ(m_Sql.Commit(), 1);

    uint32_t select = 0;
    ASSERT_EQ(m_Sql.CreateSqlStatement(&select), 1);
    // The ids follow the order of inserting, so the rows can be compared with the list one by one.
    ASSERT_EQ(m_Sql.ExecuteStatement(select, "SELECT name FROM %s ORDER BY id", table.c_str()), 1);
    char name[4096];
    ASSERT_EQ(m_Sql.BindResultColumn(select, 1, name, sizeof(name)), 1);
    for (const std::string& expected : names) {
        ASSERT_EQ(m_Sql.GetNextRowData(select), 1);
        EXPECT_EQ(std::string(name), expected);
    }
    EXPECT_EQ(m_Sql.GetNextRowData(select), 0);

    std::string lookup = "SELECT id FROM " + table + " WHERE name = ?";
    uint32_t found = 0;
    // The finished select is reused for a different query; column 1, until now bound to the name
    // buffer, is bound again to the number below.
    ASSERT_EQ(m_Sql.PrepareStatement(select, lookup.c_str()), 1);
    // The name must be converted here just as it was for the insert, or the comparison on the
    // server would miss it.
    ASSERT_EQ(m_Sql.BindParameter(select, 1, names[0].c_str()), 1);
    ASSERT_EQ(m_Sql.ExecutePrepared(select), 1);
    ASSERT_EQ(m_Sql.BindResultColumn(select, 1, &found), 1);
    EXPECT_EQ(m_Sql.GetNextRowData(select), 1);
    // The first name was the first row of a new table, so its id is 1.
    EXPECT_EQ(found, 1u);
}

TEST_P(SqlInterfaceTest, FailedStatementsReportTheDriverOnce)
{
    uint32_t id = 0;
    ASSERT_EQ(m_Sql.CreateSqlStatement(&id), 1);
    {
        ReportCapture capture;
        EXPECT_EQ(m_Sql.ExecuteSqlStatement(id, "SELEKT nothing"), 0);
        // The failed execute has already reported the driver's text, so asking for it again must
        // add nothing and the count stays at one.
        m_Sql.ReportSqlErrors(id);
        ASSERT_EQ(capture.Messages().size(), 1u);
        EXPECT_EQ(capture.Messages()[0].Level, TRV_LEVEL_ERROR);
        EXPECT_NE(capture.Messages()[0].Text.find("TRV_SqlInterface::ExecuteSqlStatement: ODBC error - ["),
                  std::string::npos);
    }
    {
        // Quiet interface: the caller decides when the driver's text is shown.
        m_Sql.SetReportErrors(0);
        ReportCapture capture;
        EXPECT_EQ(m_Sql.ExecuteSqlStatement(id, "SELEKT nothing"), 0);
        EXPECT_TRUE(capture.Messages().empty());
        // With automatic reports off, the text is still available on request and then carries the
        // name of the method that was asked.
        m_Sql.ReportSqlErrors(id);
        EXPECT_TRUE(capture.Contains("TRV_SqlInterface::ReportSqlErrors: ODBC error - ["));
    }
    {
        ReportCapture capture;
        // Reporting is still off from the block above, yet the bad id is reported: the switch does
        // not silence the misuse of an id. Deleting twice fails like any other use of a deleted
        // statement.
        EXPECT_EQ(m_Sql.DeleteSqlStatement(id), 1);
        EXPECT_EQ(m_Sql.ExecuteSqlStatement(id, "SELECT 1"), 0);
        EXPECT_EQ(m_Sql.BindParameter(id, 1, 5), 0);
        EXPECT_EQ(m_Sql.DeleteSqlStatement(id), 0);
        EXPECT_TRUE(capture.Contains("Invalid SQL statement id - " + std::to_string(id)));
    }
}

TEST_P(SqlInterfaceTest, ClearedStatementsAreGone)
{
    uint32_t first = 0;
    uint32_t second = 0;
    ASSERT_EQ(m_Sql.CreateSqlStatement(&first), 1);
    ASSERT_EQ(m_Sql.CreateSqlStatement(&second), 1);
    EXPECT_NE(first, second);
    // Zero is never a valid id here, so variables that start at 0 cannot name a statement by
    // chance.
    EXPECT_NE(first, 0u);
    m_Sql.ClearStatements();
    ReportCapture capture;
    EXPECT_EQ(m_Sql.ExecuteSqlStatement(first, "SELECT 1"), 0);
    EXPECT_EQ(m_Sql.ExecuteSqlStatement(second, "SELECT 1"), 0);
}

TEST(SqlInterface, FailedConnectionsGiveTheDriverTextWithoutThePassword)
{
    TempDir dir;
    ASSERT_FALSE(dir.Path().empty());
    // The semicolon separates attributes in a connection string, so a password with one has to be
    // handled with care. The checks below search for s3cret alone, so a password cut at the
    // semicolon would be found too.
    const char* password = "s3cret;pw";
    struct Case {
        std::string DataSource;
        const char* State;
        bool DriverLeaks;
    };
    // The second case is a bare data source name; the others are full connection strings. The last
    // one carries a password of its own, which must stay out of the reports like the one passed as
    // an argument.
    const Case cases[] = {
        {"Driver=NoSuchDriver;Database=x", "[01000]", false},
        {"NoSuchDataSource", "[IM002]", false},
        {"Driver=SQLite3;Database=" + dir / "missing/dir/x.db", "[", false},
        // Nothing listens on port 1. The PostgreSQL driver leaks a small
        // string on a refused connection; that is not ours to find.
        {"Driver=PostgreSQL Unicode;Server=127.0.0.1;Port=1;Database=postgres;PWD=inline-secret;", "[08001]", true},
    };
    for (const Case& c : cases) {
        TRV_SqlInterface sql;
        ReportCapture capture;
        char error[4096] = "stale";
#if defined(HBK_ADDRESS_SANITIZER)
        // The pause must be matched by the call after Connect. The check between them is an
        // EXPECT, which does not leave the function, so leak detection comes back on in every
        // case.
        if (c.DriverLeaks)
            __lsan_disable();
#endif
        EXPECT_EQ(sql.Connect(c.DataSource.c_str(), "someone", password, error, sizeof(error)), 0) << c.DataSource;
#if defined(HBK_ADDRESS_SANITIZER)
        if (c.DriverLeaks)
            __lsan_enable();
#endif
        // The buffer starts as stale, so finding the state code shows that the driver's text was
        // written over it.
        EXPECT_NE(std::string(error).find(c.State), std::string::npos) << error;
        EXPECT_TRUE(capture.Contains("TRV_SqlInterface::Connect: Cannot connect to the ODBC data source - ["))
            << c.DataSource;
        for (const ReportCapture::Message& m : capture.Messages()) {
            EXPECT_EQ(m.Text.find("s3cret"), std::string::npos) << m.Text;
            EXPECT_EQ(m.Text.find("inline-secret"), std::string::npos) << m.Text;
        }
        EXPECT_EQ(std::string(error).find("s3cret"), std::string::npos) << error;
        uint32_t id = 0;
        // After a failed connect the object must refuse to create statements.
        EXPECT_EQ(sql.CreateSqlStatement(&id), 0);
    }
    TRV_SqlInterface sql;
    ReportCapture capture;
    char error[64] = "stale";
    // An empty source is refused with a fixed text of the interface, without a driver's state
    // code.
    EXPECT_EQ(sql.Connect("", "", "", error, sizeof(error)), 0);
    EXPECT_STREQ(error, "No ODBC data source given");
}

TEST(SqlInterface, FormsPerServerType)
{
    struct Case {
        uint32_t Type;
        const char* Keyword;
        const char* Column;
        const char* DateTime;
    };
    // Where there is a keyword, the column is INT NOT NULL, the keyword and PRIMARY KEY. SQLite
    // differs: it wants AUTOINCREMENT after PRIMARY KEY, so its keyword is empty and the whole
    // column form has to be used.
    const Case cases[] = {
        {TRV_SQL_SERVER_MSSQL, "IDENTITY(1,1)", "INT NOT NULL IDENTITY(1,1) PRIMARY KEY", "DATETIME"},
        {TRV_SQL_SERVER_MYSQL, "AUTO_INCREMENT", "INT NOT NULL AUTO_INCREMENT PRIMARY KEY", "DATETIME"},
        {TRV_SQL_SERVER_SQLITE, "", "INTEGER PRIMARY KEY AUTOINCREMENT", "DATETIME"},
        {TRV_SQL_SERVER_POSTGRESQL, "GENERATED BY DEFAULT AS IDENTITY",
         "INT NOT NULL GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY", "TIMESTAMP"},
        {TRV_SQL_SERVER_UNKNOWN, "", "INT NOT NULL PRIMARY KEY", "DATETIME"},
    };
    TRV_SqlInterface sql;
    for (const Case& c : cases) {
        // The type can be set without a connection, and the three forms depend on it alone.
        sql.SetServerType(c.Type);
        EXPECT_STREQ(sql.GetIdentityKeyword(), c.Keyword) << c.Type;
        EXPECT_STREQ(sql.GetIdentityColumn(), c.Column) << c.Type;
        EXPECT_STREQ(sql.GetDateTimeType(), c.DateTime) << c.Type;
    }
    EXPECT_EQ(TRV_SqlServerTypeFromDbms("Microsoft SQL Server"), TRV_SQL_SERVER_MSSQL);
    EXPECT_EQ(TRV_SqlServerTypeFromDbms("MySQL"), TRV_SQL_SERVER_MYSQL);
    // MariaDB shares the MySQL forms; an unlisted name and null both fall back to the unknown
    // type.
    EXPECT_EQ(TRV_SqlServerTypeFromDbms("MariaDB"), TRV_SQL_SERVER_MYSQL);
    EXPECT_EQ(TRV_SqlServerTypeFromDbms("SQLite"), TRV_SQL_SERVER_SQLITE);
    EXPECT_EQ(TRV_SqlServerTypeFromDbms("PostgreSQL"), TRV_SQL_SERVER_POSTGRESQL);
    EXPECT_EQ(TRV_SqlServerTypeFromDbms("Oracle"), TRV_SQL_SERVER_UNKNOWN);
    EXPECT_EQ(TRV_SqlServerTypeFromDbms(nullptr), TRV_SQL_SERVER_UNKNOWN);
}

TEST(SqlInterface, AccessorsKeepTextsWithinTheirCapacity)
{
    TRV_SqlInterface sql;
    EXPECT_EQ(sql.GetReportErrors(), 1);
    sql.SetReportErrors(0);
    EXPECT_EQ(sql.GetReportErrors(), 0);
    std::string longName(400, 'n');
    sql.SetDriverName(longName.c_str());
    sql.SetDbmsName("PostgreSQL");
    sql.SetDbmsVersion(nullptr);
    // The name is cut to 259 characters, and the version set from null reads as an empty text.
    EXPECT_EQ(std::string(sql.GetDriverName()), longName.substr(0, 259));
    EXPECT_STREQ(sql.GetDbmsName(), "PostgreSQL");
    EXPECT_STREQ(sql.GetDbmsVersion(), "");
}

TEST(SqlInterface, FormatSqlStringEscapesAndCutsWholeUnits)
{
    struct Case {
        uint32_t ServerType;
        const char* Text;
        uint32_t Capacity;
        const char* Expected;
    };
    // The capacity includes the terminator. In ab'c with 4 bytes, three are left for text; after
    // ab the doubled quote needs two and has one, so the result is ab. It is not abc either: the
    // text ends at the first unit that does not fit. With 5 bytes the pair fits and c does not.
    // The backslash is doubled only for MySQL, where it would otherwise escape the quote after it.
    const Case cases[] = {
        {TRV_SQL_SERVER_SQLITE, "plain", 64, "plain"},
        {TRV_SQL_SERVER_SQLITE, "it's", 64, "it''s"},
        {TRV_SQL_SERVER_SQLITE, "'; DROP TABLE x; --", 64, "''; DROP TABLE x; --"},
        {TRV_SQL_SERVER_POSTGRESQL, "a\\'b", 64, "a\\''b"},
        {TRV_SQL_SERVER_MYSQL, "a\\'b", 64, "a\\\\''b"},
        // Never half an escape: a lone quote would end the literal.
        {TRV_SQL_SERVER_SQLITE, "ab'c", 4, "ab"},
        {TRV_SQL_SERVER_SQLITE, "ab'c", 5, "ab''"},
        // Never half a UTF-8 character.
        {TRV_SQL_SERVER_SQLITE, "a\xE2\x82\xAC", 4, "a"},
        {TRV_SQL_SERVER_SQLITE, "a\xE2\x82\xAC", 5, "a\xE2\x82\xAC"},
        {TRV_SQL_SERVER_SQLITE, "", 8, ""},
        {TRV_SQL_SERVER_SQLITE, nullptr, 8, ""},
        {TRV_SQL_SERVER_SQLITE, "x", 1, ""},
    };
    TRV_SqlInterface sql;
    for (const Case& c : cases) {
        sql.SetServerType(c.ServerType);
        char buffer[64];
        // The filler makes a missing terminator visible, as the comparison would then run on into
        // the # characters.
        memset(buffer, '#', sizeof(buffer));
        uint32_t length = sql.FormatSqlString(c.Text, buffer, c.Capacity);
        EXPECT_STREQ(buffer, c.Expected) << (c.Text ? c.Text : "null") << " in " << c.Capacity;
        EXPECT_EQ(length, strlen(c.Expected));
    }
}

TEST(SqlIdentifier, ChecksAndReducesNames)
{
    struct Case {
        const char* Name;
        int Valid;
        const char* Reduced;
    };
    // Capitals become small letters, and a run of other characters becomes a single underscore:
    // both a;b--c and the two bytes of the accented letter show this. Empty and null reduce to an
    // empty text, which is not a valid name itself.
    const Case cases[] = {
        {"reports", 1, "reports"},
        {"rp_12_files", 1, "rp_12_files"},
        {"Harbrook Logs", 0, "harbrook_logs"},
        {"a;b--c", 0, "a_b_c"},
        {"na\xC3\xAFve", 0, "na_ve"},
        {"x\"y'z", 0, "x_y_z"},
        {"", 0, ""},
        {nullptr, 0, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TRV_SqlIsIdentifier(c.Name), c.Valid) << (c.Name ? c.Name : "null");
        char buffer[128];
        EXPECT_EQ(TRV_SqlReduceIdentifier(c.Name, buffer, sizeof(buffer)), strlen(c.Reduced));
        EXPECT_STREQ(buffer, c.Reduced);
        // A reduced name that is not empty must pass the check, so callers can use it as a table
        // name directly.
        if (*c.Reduced) {
            EXPECT_EQ(TRV_SqlIsIdentifier(buffer), 1) << buffer;
        }
    }
    std::string longName(100, 'A');
    char buffer[128];
    // The buffer has room for all 100 letters, so it is the limit on names that cuts here.
    EXPECT_EQ(TRV_SqlReduceIdentifier(longName.c_str(), buffer, sizeof(buffer)), TRV_SQL_MAX_IDENTIFIER);
    EXPECT_EQ(TRV_SqlIsIdentifier(buffer), 1);
    EXPECT_EQ(TRV_SqlIsIdentifier(std::string(64, 'a').c_str()), 1);
    EXPECT_EQ(TRV_SqlIsIdentifier(std::string(65, 'a').c_str()), 0);
    // Here the buffer is the limit: 4 bytes hold three letters and the terminator.
    EXPECT_EQ(TRV_SqlReduceIdentifier("abcdef", buffer, 4), 3u);
    EXPECT_STREQ(buffer, "abc");
}

}  // namespace
