/*
 * Runs TRV_SqlManager through its static text helpers, its schema registry and the whole life of a
 * stored report: create, save state, close, load, prune and delete. The plain TEST cases work
 * without a server connection; the TEST_P cases use the SqlReportTest fixture and run for each
 * entry of SqlServers(). ReportIds and ReportTables query the database itself, so a test can
 * compare what is stored with what a call returned. A write goes through AddReport, then
 * SaveReportState and sometimes CreateTable, and ends in Commit, FinishReport or CleanupReport. A
 * ReportCapture is declared just ahead of the calls whose messages a test checks, because its
 * place decides which messages count.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "configobj/TRV_ConfigObj.h"
#include "libhbkl/ReportTestSupport.h"
#include "reportdb/TRV_SqlManager.h"
#include "reportdb/TRV_SqlReportInfo.h"
#include "support/ReportCapture.h"
#include "reports/TRV_ReportKinds.h"

namespace {

// Holds both kinds of quote, a semicolon and a comment mark, so text pasted into a statement would
// end its literal early. The tests that store it expect the identical text back, which works only
// if it is handled as data.
const char* const kHostile = "O'Brien\"; DROP TABLE reports; --";

// Returns the stored ids in ascending order, so callers can compare with a plain vector and must
// list their expected ids in that order. The checks are EXPECT and not ASSERT because googletest's
// ASSERT macros return without a value and do not compile in a function that returns one.
std::vector<uint32_t> ReportIds(TRV_SqlManager* sql)
{
    std::vector<uint32_t> ids;
    uint32_t id = 0;
    uint32_t found = 0;
    EXPECT_EQ(sql->CreateSqlStatement(&id), 1);
    EXPECT_EQ(sql->ExecuteSqlStatement(id, "SELECT id FROM reports ORDER BY id"), 1);
    // The column is bound once, after the statement has run. Each successful GetNextRowData then
    // puts the next id into found, so the value has to be copied into ids before the next fetch
    // overwrites it.
    EXPECT_EQ(sql->BindResultColumn(id, 1, &found), 1);
    while (sql->GetNextRowData(id))
        ids.push_back(found);
    sql->DeleteSqlStatement(id);
    return ids;
}

// The report tables of the database, in the main database or in the
// reports' own files (of the first ids a test makes), by name.
std::vector<std::string> ReportTables(TRV_SqlManager* sql)
{
    std::vector<std::string> tables;
    // First source of names: tables the main database lists under the report prefix. Tables in a
    // report's own file are probed one by one below, since their names are built from id and
    // suffix.
    EXPECT_EQ(sql->GetTableList("rp_", &tables), 1);
    const char* suffixes[] = {TRV_SQL_SUFFIX_PROPS, TRV_SQL_SUFFIX_ACTIONS, TRV_SQL_SUFFIX_GROUPS,
                              TRV_SQL_SUFFIX_CLASSES, TRV_SQL_SUFFIX_DIRS, TRV_SQL_SUFFIX_SETS,
                              TRV_SQL_SUFFIX_FILES, TRV_SQL_SUFFIX_USERS, TRV_SQL_SUFFIX_CHANGES,
                              TRV_SQL_SUFFIX_RESULTS};
    // Ids above 32 are not probed. A test that makes more reports than that in one database needs
    // a higher bound, or tables in the later reports' own files can go unnoticed.
    for (uint32_t id = 1; id <= 32; ++id) {
        if (!sql->HasReportFile(id))
            continue;
        // A table kind with a new suffix has to be added to the suffixes array, or the checks that
        // nothing is left behind will not look for it in a report's own file.
        for (const char* suffix : suffixes) {
            const std::string table = "rp_" + std::to_string(id) + suffix;
            if (sql->IsTableExists(table.c_str()))
                tables.push_back(table);
        }
    }
    // The driver's list names the tables of attached files too.
    std::sort(tables.begin(), tables.end());
    // std::unique drops only equal neighbours, so the sort must come first. Without this step a
    // table found by both the list and the probe would count twice and upset the tests that check
    // the number of tables.
    tables.erase(std::unique(tables.begin(), tables.end()), tables.end());
    return tables;
}

}  // namespace

TEST(SqlManager, BuildColumnNameKeepsOnlySmallLettersDigitsAndUnderscores)
{
    // Capitals become small letters, and a run of other bytes becomes a single underscore. In
    // "Größe" the two middle letters are four UTF-8 bytes, yet they give one underscore: "gr_e".
    // In the DROP TABLE text the closing "; --" likewise shrinks to the one underscore at the end.
    struct Case {
        const char* Text;
        const char* Expected;
    } cases[] = {
        {"My Label-1", "my_label_1"},
        {"Q1+Q2\tv2.5", "q1_q2_v2_5"},
        {"x\"; DROP TABLE t; --", "x_drop_table_t_"},
        {"already_fine_42", "already_fine_42"},
        {"Größe", "gr_e"},
    };
    for (const Case& c : cases) {
        char name[80];
        EXPECT_EQ(TRV_SqlManager::BuildColumnName(c.Text, name, sizeof(name)), 1) << c.Text;
        EXPECT_STREQ(name, c.Expected) << c.Text;
    }
    char name[80];
    EXPECT_EQ(TRV_SqlManager::BuildColumnName("", name, sizeof(name)), 0);
    // Cutting a long label is not an error. The 100 letters come back as TRV_SQL_MAX_COLUMN_BASE
    // letters with result 1, and below a 5 byte buffer takes "abcd" plus the terminator. Two long
    // labels that differ only past the cut therefore give the same name.
    std::string longLabel(100, 'a');
    EXPECT_EQ(TRV_SqlManager::BuildColumnName(longLabel.c_str(), name, sizeof(name)), 1);
    EXPECT_EQ(strlen(name), TRV_SQL_MAX_COLUMN_BASE);
    char small[5];
    EXPECT_EQ(TRV_SqlManager::BuildColumnName("abcdef", small, sizeof(small)), 1);
    EXPECT_STREQ(small, "abcd");
}

TEST(SqlManager, TimestampsReadOnlyTheReportDateAndTimeForms)
{
    tagTRV_SQL_TIMESTAMP t{};
    ASSERT_EQ(TRV_SqlManager::BuildTimestamp("2024/03/05", "07:08:09", &t), 1);
    EXPECT_EQ(t.Year, 2024);
    EXPECT_EQ(t.Month, 3);
    EXPECT_EQ(t.Day, 5);
    EXPECT_EQ(t.Hour, 7);
    EXPECT_EQ(t.Minute, 8);
    EXPECT_EQ(t.Second, 9);
    // Dashes are accepted as well as slashes, but the two may not be mixed in one date, as
    // "2024/03-05" in the next list shows.
    EXPECT_EQ(TRV_SqlManager::BuildTimestamp("2024-12-31", "23:59:59", &t), 1);
    // Each entry breaks one rule: wrong field order, missing leading zeros, month 13, mixed
    // separators, text after the day, month 0. A date has to fill the form exactly, with nothing
    // left over.
    const char* badDates[] = {"05/03/2024", "2024/3/5", "2024/13/01", "2024/03-05", "2024/03/05x", "", "2024/00/10"};
    for (const char* date : badDates)
        EXPECT_EQ(TRV_SqlManager::BuildTimestamp(date, "10:00:00", &t), 0) << date;
    // Hour 24 and minute 60 are out of range, "10:00" lacks its seconds, and " PM" is trailing
    // text, so a 12 hour clock cannot slip through as a 24 hour one.
    const char* badTimes[] = {"24:00:00", "10:60:00", "10:00", "10:00:00 PM"};
    for (const char* time : badTimes)
        EXPECT_EQ(TRV_SqlManager::BuildTimestamp("2024/03/05", time, &t), 0) << time;
}

TEST(SqlManager, TableNamesAreMadeOfThePrefixTheIdAndTheSuffix)
{
    char name[TRV_SQL_MAX_IDENTIFIER + 1];
    // The suffix brings its own underscore: "rp_", 42 and "_props" join to "rp_42_props". SQL
    // cannot bind a table name as a parameter, so the name ends up in the statement text; that is
    // why a suffix such as "; DROP" is refused here.
    ASSERT_EQ(TRV_SqlManager::BuildTableName(42, TRV_SQL_SUFFIX_PROPS, name, sizeof(name)), 1);
    EXPECT_STREQ(name, "rp_42_props");
    EXPECT_EQ(TRV_SqlManager::BuildTableName(42, "; DROP", name, sizeof(name)), 0);
}

TEST(SqlManager, WithoutAConnectionNothingIsWritten)
{
    ReportCapture capture;
    TRV_SqlManager sql(nullptr, nullptr, nullptr);
    uint32_t id = 0;
    EXPECT_EQ(sql.CreateReport(TRV_REPORT_TYPE_DISK_SPACE, "2024/03/05", "10:00:00", "h", "u", "t", "l", 1, 2, "d", "s", &id), 0);
    // A failed CreateReport also sets the id, so a caller that looks only at the id does not carry
    // on with an old value.
    EXPECT_EQ(id, TRV_NO_ID);
    EXPECT_EQ(sql.CloseReport(1), 0);
    EXPECT_STREQ(sql.GetTableSchema("Reports"), "");
    // Schemas are registered while connecting, so even "Reports" is an unknown name on a manager
    // that has never connected.
    EXPECT_TRUE(capture.Contains("Invalid SQL table schema name - Reports"));
}

TEST_P(SqlReportTest, ConnectRegistersTheSchemasOfTheServer)
{
    EXPECT_EQ(m_Sql->IsTableExists("reports"), 1);
    const char* schemas[] = {"Reports",  "PathHash",  "UserList",  "Properties",    "ClsGroups",  "ClsClasses",
                             "ClsFiles", "SizeDirs",  "SizeFiles", "SizeActions",   "DupSets",    "DupFiles",
                             "MonChanges", "SearchResults", "FimChanges", "CmpChanges"};
    for (const char* schema : schemas)
        EXPECT_STRNE(m_Sql->GetTableSchema(schema), "") << schema;
    std::string reports = m_Sql->GetTableSchema("Reports");
    std::string files = m_Sql->GetTableSchema("SizeFiles");
    if (GetParam() == "SQLite") {
        // rfind with position 0 can match only at the start of the text, so this is a prefix test.
        // The columns after dt can change without touching it.
        EXPECT_EQ(reports.rfind("id INTEGER PRIMARY KEY AUTOINCREMENT, type INT, dt DATETIME,", 0), 0u) << reports;
        EXPECT_STREQ(m_Sql->GetAutoIncrement(), "");
    } else {
        // The other servers get an identity column and TIMESTAMP where SQLite has AUTOINCREMENT
        // and DATETIME. The order id, type, dt is the same for both.
        EXPECT_EQ(reports.rfind("id INT NOT NULL GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY, type INT, dt TIMESTAMP,",
                                0),
                  0u)
            << reports;
        EXPECT_NE(files.find("cdt TIMESTAMP, mdt TIMESTAMP, adt TIMESTAMP"), std::string::npos) << files;
        EXPECT_STREQ(m_Sql->GetAutoIncrement(), "GENERATED BY DEFAULT AS IDENTITY");
    }
    // This schema is the same on every server, and its id is not generated: the writer of a path
    // row has to supply the id itself.
    EXPECT_STREQ(m_Sql->GetTableSchema("PathHash"), "id INT NOT NULL PRIMARY KEY, path VARCHAR(4096)");

    // Every table kind can be created on this server.
    for (size_t i = 0; i < std::size(schemas); ++i) {
        // The index keeps the names apart, since several schemas are created side by side in the
        // same database.
        std::string table = "kind_" + std::to_string(i);
        EXPECT_EQ(m_Sql->CreateTable(table.c_str(), schemas[i]), 1) << schemas[i];
    }

    // A second connection registers the schemas again without complaint and
    // keeps the stored reports.
    uint32_t id = AddReport(TRV_REPORT_TYPE_DISK_SPACE, "2024/03/05", "10:00:00", "host", "sig");
    ReportCapture capture;
    char error[1024] = {};
    // The same manager connects again, so its registry already holds the schemas from the first
    // time. Registering them must not run into the refusal that ASchemaIsRegisteredOnce checks,
    // and the report added above must survive.
    ASSERT_EQ(m_Sql->Connect(m_Connect.c_str(), "", "", error, sizeof(error)), 1) << error;
    EXPECT_FALSE(capture.Contains("Duplicate SQL table schema"));
    EXPECT_EQ(ReportIds(m_Sql.get()), std::vector<uint32_t>{id});
}

namespace {

// Makes AddTableSchema callable from a test through the using declaration. The three null
// arguments are enough because registering a schema needs no connection.
class SchemaProbe : public TRV_SqlManager {
public:
    SchemaProbe() : TRV_SqlManager(nullptr, nullptr, nullptr) {}
    using TRV_SqlManager::AddTableSchema;
};

}  // namespace

TEST(SqlManager, ASchemaIsRegisteredOnce)
{
    SchemaProbe probe;
    ReportCapture capture;
    // The schema text is a printf style format: the 12 fills %d, and the finished text is what the
    // registry keeps. A literal percent sign in a schema would have to be doubled.
    ASSERT_EQ(probe.AddTableSchema("Mine", "id INT, name VARCHAR(%d)", 12), 1);
    EXPECT_STREQ(probe.GetTableSchema("Mine"), "id INT, name VARCHAR(12)");
    // The name alone is the key. A second text under "Mine" is refused, and the first stays in
    // force, as the last check shows.
    EXPECT_EQ(probe.AddTableSchema("Mine", "other"), 0);
    EXPECT_TRUE(capture.Contains("Duplicate SQL table schema - Mine"));
    EXPECT_STREQ(probe.GetTableSchema("Mine"), "id INT, name VARCHAR(12)");
}

TEST_P(SqlReportTest, UnknownSchemasAreRefused)
{
    ReportCapture capture;
    EXPECT_EQ(m_Sql->CreateTable("rp_1_x", "NoSuchSchema"), 0);
    // Two separate messages are expected. The first is the one the schema lookup gives, as in the
    // test without a connection; the second lacks the word SQL, so neither text contains the other
    // and both checks count.
    EXPECT_TRUE(capture.Contains("Invalid SQL table schema name - NoSuchSchema"));
    EXPECT_TRUE(capture.Contains("Invalid table schema name - NoSuchSchema"));
    EXPECT_EQ(m_Sql->IsTableExists("rp_1_x"), 0);
}

TEST_P(SqlReportTest, AReportRowReadsBackWithEqualContents)
{
    uint32_t id = TRV_NO_ID;
    std::string longTitle(300, 'T');
    // The two totals test the column widths: 2000000000 still fits a signed 32 bit integer (at
    // most 2147483647), while 123456789012345 needs a 64 bit one.
    ASSERT_EQ(m_Sql->CreateReport(TRV_REPORT_TYPE_DISK_SPACE, "2024/03/05", "12:34:56", kHostile, "Ünïcode user", longTitle.c_str(),
                                  "it's a label", 2000000000u, 123456789012345ull, "/Data, /data", kHostile, &id,
                                  "gid-1"),
              1);
    EXPECT_NE(id, TRV_NO_ID);
    TRV_SqlReportInfo info;
    ASSERT_EQ(m_Sql->GetReportInfo(id, &info), 1);
    EXPECT_EQ(info.GetReportId(), id);
    // The bare number is deliberate in effect: it is the value stored in the row, so a changed
    // constant would no longer match reports already in a database.
    EXPECT_EQ(info.GetReportType(), 202u);
    // The status is 0 from CreateReport until CloseReport sets it to 1. DeleteReports and the
    // removal of incomplete reports both depend on this difference.
    EXPECT_EQ(info.GetReportStatus(), 0u);
    EXPECT_EQ(info.GetDate().Year, 2024);
    EXPECT_EQ(info.GetDate().Month, 3);
    EXPECT_EQ(info.GetDate().Day, 5);
    EXPECT_EQ(info.GetTime().Hour, 12);
    EXPECT_EQ(info.GetTime().Minute, 34);
    EXPECT_EQ(info.GetTime().Second, 56);
    EXPECT_STREQ(info.GetHostName(), kHostile);
    EXPECT_STREQ(info.GetUserName(), "Ünïcode user");
    // Cut to the column's 256 characters.
    EXPECT_EQ(std::string(info.GetReportTitle()), std::string(256, 'T'));
    EXPECT_STREQ(info.GetLabel(), "it's a label");
    EXPECT_EQ(info.GetTotalFiles(), 2000000000u);
    EXPECT_EQ(info.GetTotalSpace(), 123456789012345ull);
    EXPECT_STREQ(info.GetInputDescription(), "/Data, /data");
    EXPECT_STREQ(info.GetInputSignature(), kHostile);
    EXPECT_EQ(m_Sql->IsTableExists("reports"), 1);

    ASSERT_EQ(m_Sql->CloseReport(id), 1);
    ASSERT_EQ(m_Sql->GetReportInfo(id, &info), 1);
    EXPECT_EQ(info.GetReportStatus(), 1u);

    uint32_t found = 0;
    // This form looks for an exact match of type, date, time and host. One second more, or a host
    // that shares only its first letters, finds nothing. The other form, used last, needs just the
    // global id.
    EXPECT_EQ(m_Sql->IsReportExists(TRV_REPORT_TYPE_DISK_SPACE, "2024/03/05", "12:34:56", kHostile, &found), 1);
    EXPECT_EQ(found, id);
    EXPECT_EQ(m_Sql->IsReportExists(TRV_REPORT_TYPE_DISK_SPACE, "2024/03/05", "12:34:57", kHostile, &found), 0);
    EXPECT_EQ(m_Sql->IsReportExists(TRV_REPORT_TYPE_DISK_SPACE, "2024/03/05", "12:34:56", "o'brien", &found), 0);
    EXPECT_EQ(m_Sql->IsReportExists("gid-1", &found), 1);

    ReportCapture capture;
    EXPECT_EQ(m_Sql->GetReportInfo(id + 100, &info), 0);
    EXPECT_TRUE(capture.Contains("Cannot get report data"));
}

TEST_P(SqlReportTest, TwoReportsOfTheSameSecondAndHostAreBothStored)
{
    uint32_t first = AddReport(TRV_REPORT_TYPE_DISK_SPACE, "2024/03/05", "10:00:00", "host", "sig-a", "", "A", "gid-a");
    uint32_t second = AddReport(TRV_REPORT_TYPE_DISK_SPACE, "2024/03/05", "10:00:00", "host", "sig-b", "", "B", "gid-b");
    EXPECT_NE(first, second);
    EXPECT_EQ(ReportIds(m_Sql.get()), (std::vector<uint32_t>{first, second}));

    // The same report (same global id) is refused and stored once.
    ReportCapture capture;
    uint32_t id = 0;
    // Date and time differ from the first report, and the signature matches it, but the global id
    // "gid-a" alone is what makes this a duplicate. The refused call hands back TRV_NO_ID instead
    // of the id of the stored report.
    EXPECT_EQ(m_Sql->CreateReport(TRV_REPORT_TYPE_DISK_SPACE, "2024/03/06", "11:00:00", "host", "u", "t", "l", 1, 2, "d", "sig-a", &id,
                                  "gid-a"),
              0);
    EXPECT_EQ(id, TRV_NO_ID);
    EXPECT_TRUE(capture.Contains("Cannot add SQL report, the report is already in the database."));
    EXPECT_EQ(ReportIds(m_Sql.get()).size(), 2u);
}

TEST_P(SqlReportTest, WithoutAGlobalIdReportsOfTheSameSecondAreAllStored)
{
    // Type, date, time and host name no report: each save is a new row.
    uint32_t first = AddReport(TRV_REPORT_TYPE_DISK_SPACE, "2024/03/05", "10:00:00", "host", "sig");
    uint32_t second = AddReport(TRV_REPORT_TYPE_DISK_SPACE, "2024/03/05", "10:00:00", "host", "other");
    EXPECT_NE(first, second);
    EXPECT_EQ(ReportIds(m_Sql.get()), (std::vector<uint32_t>{first, second}));
}

// Making the database where another program made it meanwhile keeps what
// that one stored.
TEST_P(SqlReportTest, MakingTheDatabaseAgainKeepsItsReports)
{
    uint32_t first = AddReport(TRV_REPORT_TYPE_DISK_SPACE, "2024/03/05", "10:00:00", "host", "sig", "", "A", "gid-a");
    // Runs on a database that already has its tables, so existing tables must count as success and
    // must not be made anew.
    EXPECT_EQ(m_Sql->InitDatabase(), 1);
    EXPECT_EQ(ReportIds(m_Sql.get()), std::vector<uint32_t>{first});
}

TEST_P(SqlReportTest, AnUnreadableReportDateIsRefused)
{
    ReportCapture capture;
    uint32_t id = 0;
    EXPECT_EQ(m_Sql->CreateReport(TRV_REPORT_TYPE_DISK_SPACE, "05-Mar-2024", "10:00:00", "h", "u", "t", "l", 1, 2, "d", "s", &id), 0);
    // The message repeats date and time as they were passed in, joined by a space. The refusal
    // leaves no row behind.
    EXPECT_TRUE(capture.Contains("TRV_SqlManager::CreateReport: Invalid report date and time - 05-Mar-2024 10:00:00"));
    EXPECT_EQ(ReportIds(m_Sql.get()).size(), 0u);
}

TEST_P(SqlReportTest, ReportStateRoundTripsWithLongValuesAndHostileTexts)
{
    uint32_t id = AddReport(TRV_REPORT_TYPE_DISK_SPACE, "2024/03/05", "10:00:00", "host", "sig");
    // With its slash this value is 4001 characters, far beyond the 256 at which a report title is
    // cut, and it has to come back whole.
    std::string longPath = "/" + std::string(4000, 'p');
    TRV_ConfigObj state("SizeState", nullptr);
    state.AddField("FileType", TRV_REPORT_TYPE_DISK_SPACE, 0);
    state.AddField("Version", "3.0", 0);
    state.AddField("ReportTitle", kHostile, 0);
    state.AddField("InputDir_1", "/Data//Mixed/", 0);
    state.AddField("InputDir", "/Data//Mixed/", 0);
    state.AddField("InputFile", "\\srv\\share\\f.txt", 0);
    state.AddField("InputDir_2", longPath.c_str(), 0);
    state.AddField("Empty", "", 0);
    ASSERT_EQ(m_Sql->SaveReportState(&state, id), 1);
    EXPECT_EQ(m_Sql->IsTableExists(("rp_" + std::to_string(id) + "_props").c_str()), 1);

    TRV_ConfigObj loaded("Loaded", nullptr);
    // Loading replaces the object's contents. This field must be gone afterwards, or the
    // comparison below would find one entry too many.
    loaded.AddField("Stale", "x", 0);
    ASSERT_EQ(m_Sql->LoadReportState(&loaded, id), 1);
    std::vector<std::pair<std::string, std::string>> fields;
    for (const TRV_Field* f = loaded.GetFieldList()->GetHead(); f; f = f->GetNext())
        fields.emplace_back(f->GetName(), f->GetValue());
    // The order of the fields is part of the check. Only the plain names InputDir and InputFile
    // have their paths tidied: "/Data//Mixed/" loads as "/Data/Mixed" and backslashes become
    // slashes. InputDir_1 holds the same text and keeps it untouched.
    std::vector<std::pair<std::string, std::string>> expected = {
        {"FileType", "202"},         {"Version", "3.0"},
        {"ReportTitle", kHostile},   {"InputDir_1", "/Data//Mixed/"},
        {"InputDir", "/Data/Mixed"}, {"InputFile", "/srv/share/f.txt"},
        {"InputDir_2", longPath},    {"Empty", ""},
    };
    EXPECT_EQ(fields, expected);

    // Saving again replaces the state.
    TRV_ConfigObj smaller("SizeState", nullptr);
    smaller.AddField("Version", "4.0", 0);
    ASSERT_EQ(m_Sql->SaveReportState(&smaller, id), 1);
    ASSERT_EQ(m_Sql->LoadReportState(&loaded, id), 1);
    EXPECT_EQ(loaded.GetFieldCount(), 1u);
    EXPECT_STREQ(loaded.GetField("Version"), "4.0");

    ReportCapture capture;
    // No state was saved under this id, so its properties table does not exist and the SELECT
    // itself fails. The load returns 0 instead of giving an empty state.
    EXPECT_EQ(m_Sql->LoadReportState(&loaded, id + 50), 0);
    EXPECT_TRUE(capture.Contains("Cannot execute SQL statement - SELECT name, value FROM rp_"));
}

// Names that are not UTF-8 (a Latin-1 file name) are stored on every server
// and load back byte for byte, also at the full width of a column (a byte
// that is not UTF-8 is one stored character).
TEST_P(SqlReportTest, NamesThatAreNotUtf8LoadBackIdentical)
{
    // Mixes a lone Latin-1 byte with a valid two byte UTF-8 letter, so the text cannot be treated
    // as wholly one or the other. When editing, note that a hex escape swallows any hex digits
    // after it: \xE9 followed by the letter a would be read as one escape.
    const std::string title = "caf\xE9 \xC3\xA9t\xE9";
    uint32_t id = AddReport(TRV_REPORT_TYPE_DISK_SPACE, "2024/03/06", "11:00:00", "h\xF4te", "sig", "", title.c_str());
    TRV_SqlReportInfo info;
    ASSERT_EQ(m_Sql->GetReportInfo(id, &info), 1);
    EXPECT_EQ(std::string(info.GetReportTitle()), title);
    EXPECT_EQ(std::string(info.GetHostName()), "h\xF4te");

    // Exactly TRV_SQL_PATH_WIDTH bytes: the slash and one byte less than the width. If a stray
    // byte took up two stored characters, the value would be nearly twice as wide as the column.
    const std::string widest = "/" + std::string(TRV_SQL_PATH_WIDTH - 1, '\xE9');
    TRV_ConfigObj state("SizeState", nullptr);
    state.AddField("InputDir_1", "/data/caf\xE9.txt", 0);
    state.AddField("InputDir_2", widest.c_str(), 0);
    ASSERT_EQ(m_Sql->SaveReportState(&state, id), 1);
    TRV_ConfigObj loaded("Loaded", nullptr);
    ASSERT_EQ(m_Sql->LoadReportState(&loaded, id), 1);
    EXPECT_EQ(std::string(loaded.GetField("InputDir_1")), "/data/caf\xE9.txt");
    EXPECT_EQ(std::string(loaded.GetField("InputDir_2")), widest);
}

TEST_P(SqlReportTest, DeleteReportDropsEveryTableOfTheReportWhateverItsType)
{
    // This report stays throughout, with a properties table of its own, to show that deleting
    // other reports touches neither its row nor its table.
    uint32_t kept = AddReport(TRV_REPORT_TYPE_DISK_SPACE, "2024/03/05", "10:00:00", "host", "sig");
    TRV_ConfigObj state("S", nullptr);
    state.AddField("Version", "1", 0);
    ASSERT_EQ(m_Sql->SaveReportState(&state, kept), 1);
    struct Case {
        uint32_t Type;
        bool Known;
    } cases[] = {{TRV_REPORT_TYPE_DISK_SPACE, true}, {TRV_REPORT_TYPE_DUPLICATES, true}, {TRV_REPORT_TYPE_SYNCHRONIZATION, false}};
    for (const Case& c : cases) {
        uint32_t id = AddReport(c.Type, "2024/03/06", "10:00:00", ("h" + std::to_string(c.Type)).c_str(), "sig");
        ASSERT_EQ(m_Sql->SaveReportState(&state, id), 1);
        std::string files = "rp_" + std::to_string(id) + "_files";
        // The same table kind is added for every type, including those it does not belong to, so a
        // delete that dropped only the tables usual for the type would leave it behind.
        ASSERT_EQ(m_Sql->CreateTable(files.c_str(), "SizeFiles"), 1);
        ReportCapture capture;
        EXPECT_EQ(m_Sql->DeleteReport(id), 1) << c.Type;
        // The message has to appear exactly when Known is false. The unsupported type is reported,
        // yet its tables are dropped and the result is still 1.
        EXPECT_EQ(capture.Contains("TRV_SqlManager::DeleteReport: Unsupported report type - 205"), !c.Known);
        EXPECT_EQ(m_Sql->IsTableExists(("rp_" + std::to_string(id) + "_props").c_str()), 0) << c.Type;
        EXPECT_EQ(m_Sql->IsTableExists(files.c_str()), 0) << c.Type;
    }
    EXPECT_EQ(ReportIds(m_Sql.get()), std::vector<uint32_t>{kept});
    EXPECT_EQ(m_Sql->IsTableExists(("rp_" + std::to_string(kept) + "_props").c_str()), 1);

    ReportCapture capture;
    EXPECT_EQ(m_Sql->DeleteReport(kept + 100), 0);
    EXPECT_TRUE(capture.Contains("Cannot get report data"));
}

TEST_P(SqlReportTest, AWholeReportWriteInOneTransactionLeavesNothingWhenRolledBack)
{
    ASSERT_EQ(m_Sql->BeginTransaction(), 1);
    // The last argument 0 leaves the row open, as in a write that has not finished. AddReport
    // calls without it give completed reports.
    uint32_t id = AddReport(TRV_REPORT_TYPE_DISK_SPACE, "2024/03/05", "10:00:00", "host", "sig", "", "t", nullptr, 0);
    TRV_ConfigObj state("S", nullptr);
    state.AddField("Version", "1", 0);
    ASSERT_EQ(m_Sql->SaveReportState(&state, id), 1);
    EXPECT_EQ(m_Sql->IsInTransaction(), 1);
    // CleanupReport ends the transaction too, so a caller must not roll back again. The table made
    // by SaveReportState has to vanish along with the row.
    ASSERT_EQ(m_Sql->CleanupReport(id), 1);
    EXPECT_EQ(m_Sql->IsInTransaction(), 0);
    EXPECT_EQ(ReportIds(m_Sql.get()).size(), 0u);
    EXPECT_EQ(m_Sql->IsTableExists(("rp_" + std::to_string(id) + "_props").c_str()), 0);

    // Committed, the same protocol stores the report.
    ASSERT_EQ(m_Sql->BeginTransaction(), 1);
    // Takes the new id rather than relying on the old one, since whether a rolled back id is used
    // again depends on the server.
    id = AddReport(TRV_REPORT_TYPE_DISK_SPACE, "2024/03/05", "10:00:00", "host", "sig");
    ASSERT_EQ(m_Sql->SaveReportState(&state, id), 1);
    ASSERT_EQ(m_Sql->Commit(), 1);
    EXPECT_EQ(ReportIds(m_Sql.get()), std::vector<uint32_t>{id});
}

// A report written in one unit (BeginWrite .. FinishReport) is stored
// complete, or leaves neither its row nor any table when the write fails.
TEST_P(SqlReportTest, AReportWrittenInOneUnitIsStoredWholeOrNotAtAll)
{
    TRV_ConfigObj state("S", nullptr);
    state.AddField("Version", "1", 0);
    // The failing write goes first, and both rounds use the global id "gid-unit". As a repeated
    // global id is refused, the second round succeeds only if the first left no row.
    for (int result : {0, 1}) {
        SCOPED_TRACE(result);
        for (uint32_t i : ReportIds(m_Sql.get()))
            ASSERT_EQ(m_Sql->DeleteReport(i), 1);
        int started = 0;
        // started tells whether this call opened the unit. It has to be handed back to
        // FinishReport, which ends the transaction for the caller that opened it.
        ASSERT_EQ(m_Sql->BeginWrite(&started), 1);
        EXPECT_EQ(started, 1);
        uint32_t id = AddReport(TRV_REPORT_TYPE_DISK_SPACE, "2024/03/05", "10:00:00", "host", "sig", "", "t", "gid-unit", 0);
        ASSERT_EQ(m_Sql->SaveReportState(&state, id), 1);
        ASSERT_EQ(m_Sql->CreateTable(("rp_" + std::to_string(id) + "_files").c_str(), "SizeFiles"), 1);
        EXPECT_EQ(m_Sql->IsInTransaction(), 1);
        // FinishReport returns the result it was given. With 0 it undoes the write, with 1 it
        // closes the report and commits, which is why the status read below is 1 without a
        // CloseReport here.
        EXPECT_EQ(m_Sql->FinishReport(id, started, result), result);
        EXPECT_EQ(m_Sql->IsInTransaction(), 0);
        const std::vector<std::string> tables = ReportTables(m_Sql.get());
        if (!result) {
            EXPECT_TRUE(ReportIds(m_Sql.get()).empty());
            EXPECT_TRUE(tables.empty());
            continue;
        }
        ASSERT_EQ(ReportIds(m_Sql.get()), std::vector<uint32_t>{id});
        TRV_SqlReportInfo info;
        ASSERT_EQ(m_Sql->GetReportInfo(id, &info), 1);
        EXPECT_EQ(info.GetReportStatus(), 1u);
        // The two tables are _props from SaveReportState and _files from CreateTable.
        EXPECT_EQ(tables.size(), 2u);
    }
    // Outside a unit of its own a failed write is removed all the same.
    uint32_t id = AddReport(TRV_REPORT_TYPE_DISK_SPACE, "2024/03/06", "10:00:00", "host", "sig", "", "t", nullptr, 0);
    ASSERT_EQ(m_Sql->SaveReportState(&state, id), 1);
    // With started 0 there is no transaction to roll back, so the row and its table have to be
    // deleted explicitly. The one report that remains is the one stored by the second round of the
    // loop.
    EXPECT_EQ(m_Sql->FinishReport(id, 0, 0), 0);
    EXPECT_EQ(ReportIds(m_Sql.get()).size(), 1u);
    EXPECT_EQ(m_Sql->IsTableExists(("rp_" + std::to_string(id) + "_props").c_str()), 0);
}

// What a program stopped in the middle of a save left (a row still being
// written, some of its tables) is removed when the database is opened; the
// complete reports and their tables stay.
TEST_P(SqlReportTest, OpeningTheDatabaseRemovesReportsLeftIncomplete)
{
    TRV_ConfigObj state("S", nullptr);
    state.AddField("Version", "1", 0);
    uint32_t complete = AddReport(TRV_REPORT_TYPE_DISK_SPACE, "2024/03/05", "10:00:00", "host", "sig", "", "t", "gid-a");
    ASSERT_EQ(m_Sql->SaveReportState(&state, complete), 1);
    // Left open with no tables at all, while the next report is left open with two. Both states
    // can occur, depending on how far a save got.
    uint32_t bare = AddReport(TRV_REPORT_TYPE_DUPLICATES, "2024/03/06", "11:00:00", "host", "sig", "", "t", "gid-b", 0);
    uint32_t partial = AddReport(TRV_REPORT_TYPE_DISK_SPACE, "2024/03/07", "12:30:45", "other", "sig", "", "t", "gid-c", 0);
    ASSERT_EQ(m_Sql->SaveReportState(&state, partial), 1);
    ASSERT_EQ(m_Sql->CreateTable(("rp_" + std::to_string(partial) + "_dirs").c_str(), "SizeDirs"), 1);

    ReportCapture capture;
    // A manager of its own opens the same database, as another run of a program would. The removal
    // happens inside Connect, before anything else is asked of it.
    TRV_SqlManager reopened(nullptr, nullptr, &m_Params);
    char error[4096] = {};
    ASSERT_EQ(reopened.Connect(m_Connect.c_str(), "", "", error, sizeof(error)), 1) << error;
    EXPECT_EQ(ReportIds(&reopened), std::vector<uint32_t>{complete});
    EXPECT_EQ(ReportTables(&reopened), std::vector<std::string>{"rp_" + std::to_string(complete) + "_props"});
    // The message gives the date with dashes although it was stored from a text with slashes, and
    // it names type, host and id so that a user can tell which report is gone.
    EXPECT_TRUE(capture.Contains("Removed an incomplete report from the report database: Duplicate Files, "
                                 "2024-03-06 11:00:00, host host (id " +
                                 std::to_string(bare) + ")"));
    EXPECT_TRUE(capture.Contains("Removed an incomplete report from the report database: Disk Space Analysis, "
                                 "2024-03-07 12:30:45, host other (id " +
                                 std::to_string(partial) + ")"));

    // A database with nothing to remove is only read, and says nothing.
    ReportCapture quiet;
    // Starts at a value that cannot be right, so the check for 0 proves that the call wrote the
    // count.
    uint32_t count = 99;
    EXPECT_EQ(reopened.RemoveIncompleteReports(&count), 1);
    EXPECT_EQ(count, 0u);
    EXPECT_TRUE(quiet.Messages().empty());
}

TEST_P(SqlReportTest, CleanupReportRemovesAFailedWrite)
{
    uint32_t id = AddReport(TRV_REPORT_TYPE_CLASSIFICATION, "2024/03/05", "10:00:00", "host", "sig", "", "t", nullptr, 0);
    TRV_ConfigObj state("S", nullptr);
    state.AddField("Version", "1", 0);
    ASSERT_EQ(m_Sql->SaveReportState(&state, id), 1);
    ASSERT_EQ(m_Sql->CreateTable(("rp_" + std::to_string(id) + "_groups").c_str(), "ClsGroups"), 1);
    // No transaction is open here, so there is nothing to roll back: the row and both tables,
    // _props and _groups, must be removed one way or another by the call itself.
    EXPECT_EQ(m_Sql->CleanupReport(id), 1);
    EXPECT_EQ(ReportIds(m_Sql.get()).size(), 0u);
    EXPECT_TRUE(ReportTables(m_Sql.get()).empty());
    // Nothing left to remove is not an error.
    EXPECT_EQ(m_Sql->CleanupReport(id), 1);
}

TEST_P(SqlReportTest, ManageReportsKeepsTheNewestOfOneHostAndInputSet)
{
    // ParameterValue counts only when Parameter is true. A positive parameter beats the user limit
    // (3 against 1 keeps 1), 0 falls back to the user limit, and -1 keeps everything.
    struct Case {
        const char* Name;
        int32_t UserLimit;
        bool Parameter;
        int32_t ParameterValue;
        size_t Kept;
    } cases[] = {
        {"user limit 3", 3, false, 0, 3},
        {"no limit", -1, false, 0, 5},
        {"parameter 0 leaves the user limit", 3, true, 0, 3},
        {"parameter overrides", 3, true, 1, 1},
        {"parameter -1 keeps all", 3, true, -1, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        for (uint32_t i : ReportIds(m_Sql.get()))
            ASSERT_EQ(m_Sql->DeleteReport(i), 1);
        std::vector<uint32_t> mine;
        for (int i = 0; i < 5; ++i)
            mine.push_back(AddReport(TRV_REPORT_TYPE_DISK_SPACE, ("2024/03/0" + std::to_string(i + 1)).c_str(), "10:00:00", "Srv", "sig"));
        // Other hosts (one whose name holds this one), inputs and types stay.
        uint32_t otherHost = AddReport(TRV_REPORT_TYPE_DISK_SPACE, "2024/01/01", "10:00:00", "srv2", "sig");
        uint32_t otherInputs = AddReport(TRV_REPORT_TYPE_DISK_SPACE, "2024/01/01", "10:00:00", "Srv", "other");
        uint32_t otherType = AddReport(TRV_REPORT_TYPE_DUPLICATES, "2024/01/01", "10:00:00", "Srv", "sig");
        // The parameters outlive a round of the loop. Without clearing them the value of one case
        // would still apply in the next.
        m_Params.Clear();
        if (c.Parameter)
            m_Params.AddField(TRV_SQL_PARAM_MAX_REPORTS, c.ParameterValue, 0);
        m_Sql->SetMaxDatabaseReports(c.UserLimit);
        // The host is given as "SRV" although the reports say "Srv": the match ignores case but
        // needs the whole name, so "srv2" is left alone.
        ASSERT_EQ(m_Sql->ManageReports(TRV_REPORT_TYPE_DISK_SPACE, "SRV", "sig"), 1);
        // Takes the last Kept ids of mine. With Kept 3 these are the reports of 3, 4 and 5 March,
        // and those of 1 and 2 March must be gone. The other three were added later, so appending
        // them keeps the ids ascending.
        std::vector<uint32_t> expected(mine.end() - static_cast<long>(c.Kept), mine.end());
        expected.push_back(otherHost);
        expected.push_back(otherInputs);
        expected.push_back(otherType);
        EXPECT_EQ(ReportIds(m_Sql.get()), expected);
    }
}

TEST_P(SqlReportTest, DeleteReportsTakesCompletedReportsMatchingEveryGivenText)
{
    uint32_t a = AddReport(TRV_REPORT_TYPE_DISK_SPACE, "2024/03/01", "10:00:00", "h1", "s", "gold", "T1");
    uint32_t b = AddReport(TRV_REPORT_TYPE_DISK_SPACE, "2024/03/02", "10:00:00", "h2", "s", "gold", "T2");
    uint32_t writing = AddReport(TRV_REPORT_TYPE_DISK_SPACE, "2024/03/03", "10:00:00", "h1", "s", "gold", "T1", nullptr, 0);
    uint32_t otherType = AddReport(TRV_REPORT_TYPE_DUPLICATES, "2024/03/04", "10:00:00", "h1", "s", "gold", "T1");
    uint32_t count = 99;
    // The host fits two completed or open reports of this type, but no label is "silver". One text
    // that does not match is enough to spare a report.
    ASSERT_EQ(m_Sql->DeleteReports(TRV_REPORT_TYPE_DISK_SPACE, "h1", "silver", "*", &count), 1);
    EXPECT_EQ(count, 0u);
    // Only the first report goes: the second has another host, the third fits in every text but is
    // still being written, and the fourth is of another type.
    ASSERT_EQ(m_Sql->DeleteReports(TRV_REPORT_TYPE_DISK_SPACE, "h1", "", "T1", &count), 1);
    EXPECT_EQ(count, 1u);
    EXPECT_EQ(ReportIds(m_Sql.get()), (std::vector<uint32_t>{b, writing, otherType}));
    // "*" as host takes any host, so the report of h2 goes now. The open one stays even under the
    // widest filter.
    ASSERT_EQ(m_Sql->DeleteReports(TRV_REPORT_TYPE_DISK_SPACE, "*", "", "", &count), 1);
    EXPECT_EQ(count, 1u);
    EXPECT_EQ(ReportIds(m_Sql.get()), (std::vector<uint32_t>{writing, otherType}));
    (void)a;
}

TEST_P(SqlReportTest, RowIdCountersBelongToOneWrite)
{
    EXPECT_EQ(m_Sql->GetNextDirId(), 0u);
    EXPECT_EQ(m_Sql->GetNextDirId(), 1u);
    // The value set is the next one handed out, not the last one used: after 5 the call returns 5.
    // The group and class counters below still start at 0, so the counters do not share a value.
    m_Sql->SetNextSetId(5);
    EXPECT_EQ(m_Sql->GetNextSetId(), 5u);
    EXPECT_EQ(m_Sql->GetNextGroupId(), 0u);
    EXPECT_EQ(m_Sql->GetNextClassId(), 0u);
    uint32_t statement = 0;
    ASSERT_EQ(m_Sql->CreateSqlStatement(&statement), 1);
    m_Sql->SetCurrentStatementId(statement);
    // Also drops the statements of the manager: the id made above can no longer be executed
    // afterwards. Code that resets between writes has to create its statements again.
    ASSERT_EQ(m_Sql->ResetState(), 1);
    EXPECT_EQ(m_Sql->GetCurrentStatementId(), TRV_NO_ID);
    EXPECT_EQ(m_Sql->GetNextDirId(), 0u);
    EXPECT_EQ(m_Sql->GetNextSetId(), 0u);
    ReportCapture capture;
    EXPECT_EQ(m_Sql->ExecuteSqlStatement(statement, "SELECT 1"), 0);
}

// A server added to SqlServers() runs all the TEST_P cases above. The schema test treats anything
// not named "SQLite" as a server with identity columns, so one with another dialect needs a branch
// there.
INSTANTIATE_TEST_SUITE_P(Servers, SqlReportTest, ::testing::ValuesIn(SqlServers()), ParamName);
