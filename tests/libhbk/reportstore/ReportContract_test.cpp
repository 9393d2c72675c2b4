// What every engine report does alike, written once and run for each report
// type: its defaults and its place in the report registry, the refusal of
// bad report files with the report's own messages, and round trips of a
// filled report through its native ".qrp" file and through the report
// database (SQLite, and PostgreSQL when scripts/with-postgres.sh runs the
// tests). One traits row per report holds its type code, title, creator
// class, its own texts and how a test fills, dumps and damages it.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "classify/TRV_ClsReport.h"
#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_StringStor.h"
#include "dup/TRV_DupReport.h"
#include "integrity/TRV_FimReport.h"
#include "libhbk/DupTestSupport.h"
#include "libhbk/SearchTestSupport.h"
#include "libhbk/SizeTestSupport.h"
#include "libhbk/classify/ClsReportTestSupport.h"
#include "libhbkl/ReportTestSupport.h"
#include "reportdb/TRV_SqlManager.h"
#include "reportstore/TRV_HbkReportRegistry.h"
#include "search/TRV_SearchReport.h"
#include "size/TRV_SizeReport.h"
#include "support/ReportCapture.h"
#include "support/SqlTestSupport.h"
#include "support/TempDir.h"
#include "reports/TRV_ReportKinds.h"

namespace {

// Writes the lines as a stored file; fromLine replaced by toLine, and none
// from stopAt on.
void WriteStoredLines(const std::string& path, const std::vector<std::string>& lines, const std::string& fromLine = "",
                      const std::string& toLine = "", const std::string& stopAt = "")
{
    // An empty fromLine replaces nothing and an empty stopAt copies to the end. The stopAt line
    // itself is not written. A failed ASSERT leaves this helper only, and the calling test goes
    // on.
    TRV_StringStor store;
    uint32_t error = 0;
    ASSERT_EQ(store.Create(path.c_str(), &error), 1);
    for (const std::string& line : lines) {
        if (!stopAt.empty() && line == stopAt)
            break;
        // The line goes through "%s" because a percent sign in it would otherwise be read as a
        // format.
        store.WriteString("%s", !fromLine.empty() && line == fromLine ? toLine.c_str() : line.c_str());
    }
    ASSERT_EQ(store.Close(&error), 1);
}

// The file without its last 40 bytes.
void WriteCutShort(const std::string& good, const std::string& cut)
{
    // The file must hold at least 40 bytes: the size is unsigned, so a smaller one would wrap
    // round and be copied whole. The cut must also fall behind the header, since the damaged file
    // has to load when only the header is asked for.
    const std::string text = ReadWholeFile(good);
    std::ofstream out(cut, std::ios::binary);
    out << text.substr(0, text.size() - 40);
}

// The members of this struct are the interface that ReportContract uses. A new report type needs a
// struct with the same names, an entry in ReportTypes and nothing else in the tests.
struct DupTraits {
    using Report = TRV_DupReport;
    static constexpr uint32_t Type = TRV_REPORT_TYPE_DUPLICATES;
    static constexpr const char* Title = "Duplicate Files Analysis Report";
    // Starts the messages that the report logs on failed loads and saves, and gives the test suite
    // its name.
    static constexpr const char* ClassName = "TRV_DupReport";
    // The first section of another report type's file.
    static constexpr const char* ForeignState = "SizeState";
    // Used twice: as the FileType of the foreign file, and as the type of a foreign report in the
    // database, where its number must appear in the message.
    static constexpr uint32_t ForeignType = TRV_REPORT_TYPE_DISK_SPACE;
    static constexpr const char* WrongTypeText = "Unable to load results file (Invalid File Type).";
    // The path of the damaged file follows directly after this text in the expected message.
    static constexpr const char* DamagedText = "Error results file - ";

    // The constructor fills the report in place, so a test gets a ready one by declaring a
    // variable and no report is copied.
    struct Filled {
        Report Value{nullptr, nullptr, nullptr};
        Filled() { FillDupReport(&Value); }
    };
    static void ExpectOwnDefaults(Report& report) { EXPECT_EQ(report.GetMaxDisplaySet(), 10000u); }
    // A round trip compares these texts and little else, so a field that the dump leaves out can
    // be lost without a test failing.
    static std::string Dump(Report& report) { return DumpSets(report); }
    // Kept apart from Dump because tables need not give back everything the native file does; for
    // this type they do.
    static std::string SqlDump(Report& report) { return Dump(report); }
    // A file cut inside its sets.
    static void Damage(const std::string& good, const std::string& damaged) { WriteCutShort(good, damaged); }
    // SaveSql and LoadSql hide the different parameters of the report classes, so that CheckTables
    // can treat the types alike.
    static int SaveSql(Report& report, TRV_SqlManager* sql) { return report.Save(sql, nullptr); }
    static int LoadSql(Report& report, TRV_SqlManager* sql, uint32_t id) { return report.Load(sql, nullptr, id); }
};

struct SearchTraits {
    using Report = TRV_SearchReport;
    static constexpr uint32_t Type = TRV_REPORT_TYPE_SEARCH;
    static constexpr const char* Title = "File Search Report";
    static constexpr const char* ClassName = "TRV_SearchReport";
    static constexpr const char* ForeignState = TRV_SEARCH_REPORT_STATE;
    static constexpr uint32_t ForeignType = TRV_REPORT_TYPE_DISK_SPACE;
    static constexpr const char* WrongTypeText = "Unable to load results file (Invalid File Type).";
    static constexpr const char* DamagedText = "Error loading results file - ";

    struct Filled {
        Report Value{nullptr, nullptr, nullptr};
        Filled() { FillSearchReport(&Value); }
    };
    static void ExpectOwnDefaults(Report& report)
    {
        EXPECT_EQ(report.GetMaxDisplayResult(), 100000u);
        EXPECT_EQ(report.GetResultCount(), 0u);
    }
    static std::string Dump(Report& report) { return DumpResults(report); }
    static std::string SqlDump(Report& report) { return Dump(report); }
    // A file cut inside its results.
    static void Damage(const std::string& good, const std::string& damaged) { WriteCutShort(good, damaged); }
    // This Save has an id parameter. Its value is dropped here, because CheckTables asks the
    // report itself for the id.
    static int SaveSql(Report& report, TRV_SqlManager* sql)
    {
        uint32_t id = TRV_INFINITE;
        return report.Save(sql, nullptr, &id);
    }
    static int LoadSql(Report& report, TRV_SqlManager* sql, uint32_t id) { return report.Load(sql, nullptr, id); }
};

struct ClsTraits {
    using Report = TRV_ClsReport;
    static constexpr uint32_t Type = TRV_REPORT_TYPE_CLASSIFICATION;
    static constexpr const char* Title = "File Classification Report";
    static constexpr const char* ClassName = "TRV_ClsReport";
    static constexpr const char* ForeignState = "SizeState";
    static constexpr uint32_t ForeignType = TRV_REPORT_TYPE_DISK_SPACE;
    static constexpr const char* WrongTypeText = "TRV_ClsReport::Load: Cannot load results file (Invalid File Type).";
    static constexpr const char* DamagedText = "Error loading results file - ";

    // FillReport is given both members, so the plugin is kept beside the report and lives through
    // all the saves and dumps of a test.
    struct Filled {
        Report Value{nullptr, nullptr, nullptr};
        cls_test::ReportPlugin Plugin;
        Filled() { cls_test::FillReport(&Value, &Plugin); }
    };
    // The group is a null pointer while the plugin name is an empty string, so callers have to
    // treat the two differently.
    static void ExpectOwnDefaults(Report& report)
    {
        EXPECT_EQ(report.GetExportLevels(), 0xFFFFFFFFu);
        EXPECT_EQ(report.GetFilesPerClass(), 0xFFFFFFFFu);
        EXPECT_EQ(report.GetExportGroup(), nullptr);
        EXPECT_STREQ(report.GetPluginName(), "");
        EXPECT_EQ(report.GetSortingMode(), 0u);
    }
    static std::string Dump(Report& report) { return cls_test::ReportText(&report); }
    static std::string SqlDump(Report& report) { return Dump(report); }
    // A file cut after its owners: the header is whole, the data missing.
    static void Damage(const std::string& good, const std::string& damaged)
    {
        // Copies up to the "SOH" line and leaves that line out. If the format lost this line, the
        // copy would be whole, would load, and the test would fail.
        WriteStoredLines(damaged, StoredLines(good), "", "", "SOH");
    }
    static int SaveSql(Report& report, TRV_SqlManager* sql) { return report.Save(sql, nullptr); }
    static int LoadSql(Report& report, TRV_SqlManager* sql, uint32_t id) { return report.Load(sql, nullptr, id, 1); }
};

struct SizeTraits {
    using Report = TRV_SizeReport;
    static constexpr uint32_t Type = TRV_REPORT_TYPE_DISK_SPACE;
    static constexpr const char* Title = "Disk Space Analysis Report";
    static constexpr const char* ClassName = "TRV_SizeReport";
    // The pair is turned round here: disk space is this report's own type, so the foreign file has
    // to be a duplicates one.
    static constexpr const char* ForeignState = "DupState";
    static constexpr uint32_t ForeignType = TRV_REPORT_TYPE_DUPLICATES;
    static constexpr const char* WrongTypeText =
        "TRV_SizeReport::Load: Unable to load results file (Invalid File Type).";
    static constexpr const char* DamagedText = "TRV_SizeReport::Load: Error loading results file - ";

    struct Filled {
        Report Value{nullptr, nullptr, nullptr};
        Filled() { FillReport(&Value); }
    };
    static void ExpectOwnDefaults(Report& report)
    {
        EXPECT_EQ(report.GetFilesPerDir(), 0xFFFFFFFFu);
        EXPECT_EQ(report.GetExportLevels(), 0xFFFFFFFFu);
        EXPECT_EQ(report.GetSortingMode(), 0u);
    }
    static std::string Dump(Report& report) { return DumpTree(report.GetSizeTree()); }
    // The tree in path order; directories from tables carry no TotalDirs.
    static std::string SqlDump(Report& report)
    {
        std::string text = DumpTree(report.GetSizeTree(), true);
        // "/srv dirs=12 files=3" becomes "/srv dirs=? files=3": the part from the blank at 4 up to
        // the blank at 12 is replaced. The next search starts one further on, so the same place is
        // not found again. A blank must follow the number; at a line end the replacement would run
        // on into the next line.
        for (size_t at = text.find(" dirs="); at != std::string::npos; at = text.find(" dirs=", at + 1))
            text.replace(at, text.find(' ', at + 1) - at, " dirs=?");
        return text;
    }
    // The tree's root line changed: the header is whole, the tree not.
    static void Damage(const std::string& good, const std::string& damaged)
    {
        // The blank at the end is the whole damage. Every other line is copied as it is, so the
        // refusal has to come from the root line.
        WriteStoredLines(damaged, StoredLines(good), "T ROOT", "T ROOT ");
    }
    static int SaveSql(Report& report, TRV_SqlManager* sql) { return report.Save(sql, nullptr); }
    static int LoadSql(Report& report, TRV_SqlManager* sql, uint32_t id) { return report.Load(sql, nullptr, id, 1); }
};

// An integrity report: a verification with changes of every kind, a name
// with blanks and a description quoting an owner.
void FillFimReport(TRV_FimReport* report)
{
    // Title and command name are set to texts of their own, because the round trip compares them
    // and defaults would also match in a report that lost them.
    report->SetReportTitle("Integrity of /srv");
    report->SetCommandName("nightly");
    report->SetDate("2024/03/05");
    report->SetTime("10:00:00");
    report->SetHostName("fimhost");
    report->SetProcessMode(TRV_FIM_MODE_VERIFY);
    // The texts hold blanks, colons, commas and a single quote. The quote is the one that would
    // end an SQL string early if it were put into a statement unescaped.
    const struct {
        uint32_t Type;
        const char* Name;
        const char* Description;
    } changes[] = {
        {TRV_FIM_CHANGE_MISSING, "/srv/a.txt", "File is Missing"},
        {TRV_FIM_CHANGE_CONTENTS, "/srv/with blanks/b.txt", "File Size and Contents Changed: Expected File Size 4, Actual 5"},
        {TRV_FIM_CHANGE_OWNER, "/srv/c", "File Owner Changed: Expected o'brien:staff, Actual root:root"},
        {TRV_FIM_CHANGE_UNEXPECTED, "/srv/new", "Unexpected File Detected"},
    };
    for (const auto& change : changes)
        report->AddChange(nullptr, change.Type, change.Name, 7, change.Description);
    // Comes after the last change, so that the totals cover all four.
    report->UpdateResults();
}

// The first line holds the totals, then comes one line per change in list order. A load that
// changes the order therefore fails the comparison, from a file as well as from the tables.
std::string DumpFimChanges(TRV_FimReport& report)
{
    std::string text = std::to_string(report.GetChangedFiles()) + " " + std::to_string(report.GetChangedSpace()) + "\n";
    for (auto* node = report.GetChangeList()->GetHead(); node; node = node->m_Next)
        text += std::to_string(node->m_Item->GetType()) + "|" + node->m_Item->GetDescription() + "|" +
                node->m_Item->GetFileName() + "\n";
    return text;
}

struct FimTraits {
    using Report = TRV_FimReport;
    static constexpr uint32_t Type = TRV_REPORT_TYPE_INTEGRITY;
    static constexpr const char* Title = "File System Verification Report";
    static constexpr const char* ClassName = "TRV_FimReport";
    static constexpr const char* ForeignState = "SizeState";
    static constexpr uint32_t ForeignType = TRV_REPORT_TYPE_DISK_SPACE;
    static constexpr const char* WrongTypeText = "Unable to load results file (Invalid File Type).";
    static constexpr const char* DamagedText = "Error loading results file - ";

    struct Filled {
        Report Value{nullptr, nullptr, nullptr};
        Filled() { FillFimReport(&Value); }
    };
    // The mode of a new report is already the one FillFimReport sets, so the round trip does not
    // show whether the mode is stored.
    static void ExpectOwnDefaults(Report& report)
    {
        EXPECT_EQ(report.GetProcessMode(), TRV_FIM_MODE_VERIFY);
        EXPECT_EQ(report.GetChangedFiles(), 0u);
    }
    static std::string Dump(Report& report) { return DumpFimChanges(report); }
    static std::string SqlDump(Report& report) { return Dump(report); }
    // A file cut inside its changes.
    static void Damage(const std::string& good, const std::string& damaged) { WriteCutShort(good, damaged); }
    static int SaveSql(Report& report, TRV_SqlManager* sql) { return report.Save(sql, nullptr); }
    static int LoadSql(Report& report, TRV_SqlManager* sql, uint32_t id) { return report.Load(sql, nullptr, id); }
};

// Each test runs once per traits struct, with a new fixture and a new temporary directory. The
// database steps are members here so that the SQLite and the PostgreSQL test share them.
template <class Traits>
class ReportContract : public ::testing::Test {
protected:
    using Report = typename Traits::Report;

    // The database contract on a new database of the server (SQLite or
    // PostgreSQL; the test is skipped where the server is not there).
    void CheckDatabase(const std::string& server)
    {
        // Declared before the SQL manager and so destroyed after it: the connection goes first,
        // then the object that stands for the database.
        ReportDatabase database;
        bool skip = false;
        const std::string connect = database.Create(server, &skip);
        // Leaves without a failure of its own, also when there is no connect string to work with.
        if (skip || connect.empty())
            return;
        // The manager gets a pointer to this object, which therefore has to be declared first and
        // outlive it.
        TRV_ConfigObj params("Params", nullptr);
        TRV_SqlManager sql(nullptr, nullptr, &params);
        char error[4096] = {};
        ASSERT_EQ(sql.Connect(connect.c_str(), "", "", error, sizeof(error)), 1) << error;
        CheckTables(&sql);
    }

    // Rows of a query that gives one number.
    static int64_t Count(TRV_SqlManager* sql, const std::string& query)
    {
        uint32_t id = 0;
        // Stays -1 when no row arrives, so a failed query is not mistaken for a count of zero.
        int64_t rows = -1;
        // EXPECT and not ASSERT, because ASSERT returns without a value and does not compile in a
        // function that returns one.
        EXPECT_EQ(sql->CreateSqlStatement(&id), 1);
        EXPECT_EQ(sql->ExecuteSqlStatement(id, query.c_str()), 1) << query;
        // The column is bound by address, counted from 1, and the row is fetched afterwards; the
        // number is in rows only after GetNextRowData.
        EXPECT_EQ(sql->BindResultColumn(id, 1, &rows), 1);
        EXPECT_EQ(sql->GetNextRowData(id), 1);
        // Reached after failed checks too, so the statement is released in every case.
        sql->DeleteSqlStatement(id);
        return rows;
    }

    static void CheckTables(TRV_SqlManager* sql);

    TempDir m_Dir;
};

using ReportTypes = ::testing::Types<DupTraits, SearchTraits, ClsTraits, SizeTraits, FimTraits>;

// Googletest calls GetName for each type to label the tests. Dropping the four characters "TRV_"
// turns "TRV_DupReport" into "DupReport"; without this class the labels would be bare numbers.
class TraitsName {
public:
    template <class T>
    static std::string GetName(int)
    {
        return std::string(T::ClassName).substr(4);
    }
};

// The pattern form: tests are defined first, then listed by name, then instantiated with the
// types.
TYPED_TEST_SUITE_P(ReportContract);

TYPED_TEST_P(ReportContract, ConstructionDefaultsAndRegistry)
{
    using Report = typename TypeParam::Report;
    // The product, the user and the parameters are null, so a report has to work without them.
    Report report(nullptr, nullptr, nullptr);
    EXPECT_EQ(report.IsObjectValid(), 1u);
    EXPECT_EQ(report.GetType(), TypeParam::Type);
    EXPECT_EQ(report.GetReportType(), TypeParam::Type);
    EXPECT_STREQ(report.GetReportTitle(), TypeParam::Title);
    TypeParam::ExpectOwnDefaults(report);
    // The lookup knows the type code only. A missing registration gives null and ends the test
    // here, before the call.
    TRV_HbkReportCreator create = TRV_HbkFindReportCreator(TypeParam::Type);
    ASSERT_NE(create, nullptr);
    std::unique_ptr<TRV_HbkReport> made(create(nullptr, nullptr, nullptr));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetType(), TypeParam::Type);
    // The code alone would not prove the class, since another class could return the same number.
    EXPECT_NE(dynamic_cast<Report*>(made.get()), nullptr);
}

TYPED_TEST_P(ReportContract, BadFilesAreRefusedWithTheirMessages)
{
    using Report = typename TypeParam::Report;
    const std::string className = TypeParam::ClassName;
    uint32_t error = 0;
    {
        // Each case has a capture in a block of its own, so a message of one case cannot satisfy
        // the check of another.
        ReportCapture capture;
        Report loaded(nullptr, nullptr, nullptr);
        EXPECT_EQ(loaded.Load((this->m_Dir / "missing.qrp").c_str(), 1, nullptr, &error), 0);
        // The exact code is left open here; the check only asks that the failure sets one.
        EXPECT_NE(error, 0u);
        EXPECT_TRUE(capture.Contains(className + "::Load: Cannot open (ERR:"));
    }
    {
        // Another report type's file.
        const std::string other = this->m_Dir / "other.qrp";
        // The file is this one section and nothing more. The refusal must come from its FileType,
        // before any data is looked for.
        TRV_StringStor store;
        ASSERT_EQ(store.Create(other.c_str(), &error), 1);
        TRV_ConfigObj state(TypeParam::ForeignState, nullptr);
        state.AddField("FileType", TypeParam::ForeignType, 0);
        ASSERT_EQ(state.Serialize(&store), 1);
        ASSERT_EQ(store.Close(&error), 1);
        ReportCapture capture;
        Report loaded(nullptr, nullptr, nullptr);
        EXPECT_EQ(loaded.Load(other.c_str(), 1, nullptr, &error), 0);
        // A file of the wrong type and a damaged file give the same code; the message tells them
        // apart.
        EXPECT_EQ(error, 100139u);
        EXPECT_TRUE(capture.Contains(TypeParam::WrongTypeText));
    }
    // Declared outside the blocks because the damaged file is made from it and the last case saves
    // it again.
    typename TypeParam::Filled filled;
    const std::string good = this->m_Dir / "good.qrp";
    ASSERT_EQ(filled.Value.Save(good.c_str(), nullptr, nullptr, &error), 1);
    {
        // A file whose header is whole and whose data is not: the header
        // alone still loads.
        const std::string damaged = this->m_Dir / "damaged.qrp";
        TypeParam::Damage(good, damaged);
        ReportCapture capture;
        Report loaded(nullptr, nullptr, nullptr);
        EXPECT_EQ(loaded.Load(damaged.c_str(), 1, nullptr, &error), 0);
        EXPECT_EQ(error, 100139u);
        EXPECT_TRUE(capture.Contains(TypeParam::DamagedText + damaged));
        Report header(nullptr, nullptr, nullptr);
        // With 0 as the second argument only the header is read, so the damage behind it goes
        // unnoticed. A new object is used, so nothing from the failed load can help.
        EXPECT_EQ(header.Load(damaged.c_str(), 0, nullptr, &error), 1);
    }
    {
        ReportCapture capture;
        // The parent directory does not exist, and Save must fail rather than create it.
        EXPECT_EQ(filled.Value.Save((this->m_Dir / "no/such/dir.qrp").c_str(), nullptr, nullptr, &error), 0);
        EXPECT_TRUE(capture.Contains(className + "::Save: Cannot create (ERR:"));
    }
}

TYPED_TEST_P(ReportContract, NativeFileRoundTripsTheReport)
{
    using Report = typename TypeParam::Report;
    typename TypeParam::Filled filled;
    const std::string path = this->m_Dir / "report.qrp";
    uint32_t error = 0;
    ASSERT_EQ(filled.Value.Save(path.c_str(), nullptr, nullptr, &error), 1) << error;
    // The flag is read on the saved object, IsLoaded below on the loaded one; each marks its own
    // direction.
    EXPECT_EQ(filled.Value.IsSaved(), 1);
    Report loaded(nullptr, nullptr, nullptr);
    ASSERT_EQ(loaded.Load(path.c_str(), 1, nullptr, &error), 1) << error;
    EXPECT_EQ(loaded.IsLoaded(), 1);
    EXPECT_EQ(loaded.GetReportType(), TypeParam::Type);
    // The loaded report is dumped afresh from its own objects, and the expected text comes from
    // the report still in memory, so no fixed text needs care when the fill functions change.
    EXPECT_EQ(TypeParam::Dump(loaded), TypeParam::Dump(filled.Value));
    EXPECT_STREQ(loaded.GetCommandName(), filled.Value.GetCommandName());
    EXPECT_STREQ(loaded.GetReportTitle(), filled.Value.GetReportTitle());
}

// The report saved to the database loads back whole; an empty report is not
// saved, and a report of another type is not loaded.
template <class Traits>
void ReportContract<Traits>::CheckTables(TRV_SqlManager* sql)
{
    const std::string className = Traits::ClassName;
    {
        ReportCapture capture;
        Report empty(nullptr, nullptr, nullptr);
        // Has to run before the filled report is saved: the count of zero holds only while the
        // database is new, and it proves that the refused save left no row behind.
        EXPECT_EQ(Traits::SaveSql(empty, sql), 0);
        EXPECT_TRUE(capture.Contains(className + "::Save: unable to save an empty report"));
        EXPECT_EQ(Count(sql, "SELECT COUNT(*) FROM reports"), 0);
    }
    typename Traits::Filled filled;
    ASSERT_EQ(Traits::SaveSql(filled.Value, sql), 1);
    // Read after the save, which gives the report its id; the load below finds the report by it.
    const uint32_t id = filled.Value.GetReportId();
    EXPECT_EQ(Count(sql, "SELECT COUNT(*) FROM reports WHERE type = " + std::to_string(Traits::Type)), 1);
    Report loaded(nullptr, nullptr, nullptr);
    ASSERT_EQ(Traits::LoadSql(loaded, sql, id), 1);
    EXPECT_EQ(loaded.GetReportId(), id);
    // SqlDump and not Dump, because a type may get less back from tables than from a file.
    EXPECT_EQ(Traits::SqlDump(loaded), Traits::SqlDump(filled.Value));
    EXPECT_STREQ(loaded.GetCommandName(), filled.Value.GetCommandName());

    // A report of another type.
    uint32_t other = TRV_NO_ID;
    // Enters a report with a type and header texts but no data of that type, which is enough
    // because the load has to stop at the type.
    ASSERT_EQ(sql->CreateReport(Traits::ForeignType, "2024/03/05", "10:00:00", "host", "user", "Title", "", 1, 2,
                                "inputs", "sig", &other, nullptr),
              1);
    ASSERT_EQ(sql->CloseReport(other), 1);
    // Starts after the successful steps, so it holds the messages of the refused load only.
    ReportCapture capture;
    Report foreign(nullptr, nullptr, nullptr);
    EXPECT_EQ(Traits::LoadSql(foreign, sql, other), 0);
    EXPECT_TRUE(
        capture.Contains(className + "::Load: invalid report type - " + std::to_string(Traits::ForeignType)));
}

TYPED_TEST_P(ReportContract, SqliteDatabaseRoundTripsTheReport)
{
    // The "this->" is needed because the fixture is a base class that depends on the type
    // parameter, and plain names are not looked up there.
    this->CheckDatabase("SQLite");
}

// The same steps as for SQLite. A difference between the two results therefore points to the
// server and not to the test.
TYPED_TEST_P(ReportContract, PostgresqlDatabaseRoundTripsTheReport)
{
    this->CheckDatabase("PostgreSQL");
}

// Each TYPED_TEST_P of the suite must be named here; googletest reports a test that is defined but
// not listed.
REGISTER_TYPED_TEST_SUITE_P(ReportContract, ConstructionDefaultsAndRegistry, BadFilesAreRefusedWithTheirMessages,
                            NativeFileRoundTripsTheReport, SqliteDatabaseRoundTripsTheReport,
                            PostgresqlDatabaseRoundTripsTheReport);
// "Engines" becomes the front part of the suite names, and TraitsName gives the last part.
INSTANTIATE_TYPED_TEST_SUITE_P(Engines, ReportContract, ReportTypes, TraitsName);

}  // namespace
