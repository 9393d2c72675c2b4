/*
 * Checks that a compare report comes back unchanged from its native file, a clone and a database,
 * and that damaged or foreign input is refused. FillCmpReport builds one report with awkward
 * values, a test stores it and reads it into a second report, and ExpectSameCmpReport compares the
 * two. The failure tests remove a field, cut the file short or write another report type, then
 * expect the read to return 0.
 */
#include "compare/TRV_CmpReport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_StringStor.h"
#include "core/TRV_Errors.h"
#include "libhbkl/ReportTestSupport.h"
#include "support/SqlTestSupport.h"
#include "reportdb/TRV_SqlManager.h"
#include "settings/TRV_CmpOperation.h"
#include "support/ReportCapture.h"
#include "support/TempDir.h"
#include "reports/TRV_ReportKinds.h"

namespace {

// A compare report with three changes, one of them named "it's,here.txt",
// counters that differ from the change count (a cut list) and a long
// owner description.
void FillCmpReport(TRV_CmpReport* report)
{
    TRV_CmpOperation operation(nullptr);
    // The limit lies far above three, so every change added below is kept in the list.
    operation.SetMaxChangeCount(1000);
    TRV_CmpList* list = report->GetChangeList();
    list->AddChange(&operation, TRV_CMP_CHANGE_MISSING, TRV_CMP_OBJECT_FILE, "/d/it's,here.txt",
                    "Destination File Does Not Exist");
    list->AddChange(&operation, TRV_CMP_CHANGE_EXTRA, TRV_CMP_OBJECT_DIR, "/d/x", "Extra Subdirectory in Destination Directory");
    // The formatted text is 32 + 200 + 14 + 200 = 446 characters long. A cut at 255 falls among
    // the b's, which lets the database test see a shortened text that still has the right
    // beginning.
    list->AddChange(&operation, TRV_CMP_CHANGE_OWNER, TRV_CMP_OBJECT_FILE, "/d/o",
                    "File Owner is Different: Source %s, Destination %s", std::string(200, 'a').c_str(),
                    std::string(200, 'b').c_str());
    // Seven in total against three listed: a reader that recounted the list instead of restoring
    // the counter would be caught.
    report->SetTotalChanges(7);
    report->SetChangedFiles(5);
    report->SetChangedDirs(2);
    report->SetChangedSpace(12345);
    report->SetTotalDirs(4);
    report->SetProcessedFiles(9);
    report->SetProcessStatus(TRV_STATUS_COMPLETED);
    report->SetCommandName("Compare Directories");
    report->SetDate("2026/12/18");
    report->SetTime("04:05:06");
    report->SetHostName("host");
    // Comes after the setters, so that the results can take in the values set above.
    report->UpdateResults();
}

// Pass false for fullDescriptions where the storage may shorten text; then only the first 255
// characters have to agree.
void ExpectSameCmpReport(const TRV_CmpReport& a, const TRV_CmpReport& b, bool fullDescriptions)
{
    EXPECT_EQ(a.GetTotalChanges(), b.GetTotalChanges());
    EXPECT_EQ(a.GetChangedFiles(), b.GetChangedFiles());
    EXPECT_EQ(a.GetChangedDirs(), b.GetChangedDirs());
    EXPECT_EQ(a.GetChangedSpace(), b.GetChangedSpace());
    EXPECT_EQ(a.GetTotalDirs(), b.GetTotalDirs());
    EXPECT_EQ(a.GetProcessedFiles(), b.GetProcessedFiles());
    EXPECT_EQ(a.GetProcessStatus(), b.GetProcessStatus());
    // Must precede the walk, which ends at the shorter list and would not notice surplus changes.
    // On failure it leaves this helper only, and the calling test goes on.
    ASSERT_EQ(a.GetChangeCount(), b.GetChangeCount());
    auto* x = a.GetChangeList()->GetChangeList()->GetHead();
    auto* y = b.GetChangeList()->GetChangeList()->GetHead();
    for (; x && y; x = x->m_Next, y = y->m_Next) {
        EXPECT_EQ(x->m_Item->ChangeId, y->m_Item->ChangeId);
        EXPECT_EQ(x->m_Item->ChangeType, y->m_Item->ChangeType);
        EXPECT_EQ(x->m_Item->ObjectType, y->m_Item->ObjectType);
        EXPECT_STREQ(x->m_Item->ObjectName, y->m_Item->ObjectName);
        if (fullDescriptions)
            EXPECT_STREQ(x->m_Item->Description, y->m_Item->Description);
        else
            EXPECT_EQ(std::string(x->m_Item->Description).substr(0, 255),
                      std::string(y->m_Item->Description).substr(0, 255));
    }
}

// Gives the database tests a suite name of their own, which the instantiation at the end refers
// to.
class CmpReportSqlTest : public SqlReportTest {};

}  // namespace

TEST(CmpReportTest, NativeFileRoundTripsAndRefusesOtherTypes)
{
    TempDir dir;
    const std::string path = dir.Path() + "/r.qrp";
    TRV_CmpReport report(nullptr, nullptr, nullptr);
    FillCmpReport(&report);
    uint32_t error = 0;
    ASSERT_EQ(report.Save(path.c_str(), nullptr, nullptr, &error), 1);
    TRV_CmpReport loaded(nullptr, nullptr, nullptr);
    // The second argument selects how much is read: 1 brings the changes too, 0 only the state.
    ASSERT_EQ(loaded.Load(path.c_str(), 1, nullptr, &error), 1);
    ExpectSameCmpReport(report, loaded, true);
    TRV_Field* field = nullptr;
    // Nine files were processed but no elapsed time was set, and the rate reads zero.
    ASSERT_TRUE(loaded.GetResults()->GetFieldByName("Performance", &field));
    EXPECT_STREQ(field->GetValue(), "0 Files/Sec");

    // Only the state: the counters without the changes.
    TRV_CmpReport state(nullptr, nullptr, nullptr);
    ASSERT_EQ(state.Load(path.c_str(), 0, nullptr, &error), 1);
    EXPECT_EQ(state.GetChangeCount(), 0u);
    EXPECT_EQ(state.GetTotalChanges(), 7u);

    // Another report type is refused.
    TRV_StringStor store;
    ASSERT_TRUE(store.Create((dir.Path() + "/other.qrp").c_str(), &error));
    TRV_ConfigObj other("CmpState", nullptr);
    other.AddField("FileType", TRV_REPORT_TYPE_DELETE, 0);
    ASSERT_TRUE(other.Serialize(&store));
    // The store is closed before the load below opens the same file.
    ASSERT_TRUE(store.Close(&error));
    // Created before the failing load, so that the message is caught when it is reported.
    ReportCapture capture;
    EXPECT_EQ(loaded.Load((dir.Path() + "/other.qrp").c_str(), 1, nullptr, &error), 0);
    EXPECT_EQ(error, TRV_ERR_INVALID_FILE);
    EXPECT_TRUE(capture.Contains("Unable to load results file (Invalid File Type)."));
}

TEST(CmpReportTest, ConfigurationFormAndCloneKeepIds)
{
    TRV_CmpReport report(nullptr, nullptr, nullptr);
    FillCmpReport(&report);
    // The caller owns what Clone returns.
    std::unique_ptr<TRV_CmpReport> copy(report.Clone());
    ASSERT_TRUE(copy);
    ExpectSameCmpReport(report, *copy, true);

    // A change that lacks a field fails the read instead of borrowing the
    // field of the change before it.
    TRV_ConfigObj object("Report", nullptr);
    ASSERT_TRUE(report.Serialize(&object));
    // Changes are stored under their ids, which start at 0, so "1" is the second one. It has a
    // predecessor whose name could wrongly be reused, which the first change would not have.
    TRV_ConfigObj* second = object.GetConfigObj("Changes")->GetConfigObj("1");
    ASSERT_NE(second, nullptr);
    second->DeleteField("ObjectName");
    TRV_CmpReport damaged(nullptr, nullptr, nullptr);
    ReportCapture capture;
    EXPECT_EQ(damaged.Deserialize(&object), 0);
}

TEST(CmpReportTest, DamagedChangeLinesFailTheLoad)
{
    TempDir dir;
    const std::string path = dir.Path() + "/r.qrp";
    TRV_CmpReport report(nullptr, nullptr, nullptr);
    FillCmpReport(&report);
    uint32_t error = 0;
    ASSERT_EQ(report.Save(path.c_str(), nullptr, nullptr, &error), 1);
    // Cut the file before its last change's name.
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The last match is the name of the third change. The two changes before it stay whole, so the
    // load must fail on the incomplete one instead of returning a shorter list.
    text.resize(text.rfind("/d/o"));
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    TRV_CmpReport loaded(nullptr, nullptr, nullptr);
    ReportCapture capture;
    EXPECT_EQ(loaded.Load(path.c_str(), 1, nullptr, &error), 0);
    EXPECT_EQ(error, TRV_ERR_INVALID_FILE);
}

TEST_P(CmpReportSqlTest, DatabaseRoundTrip)
{
    TRV_CmpReport report(nullptr, nullptr, nullptr);
    FillCmpReport(&report);
    // Saving gives the report its id, which the load and the table name below both need.
    ASSERT_EQ(report.Save(m_Sql.get(), nullptr), 1);
    TRV_CmpReport loaded(nullptr, nullptr, nullptr);
    ASSERT_EQ(loaded.Load(m_Sql.get(), nullptr, report.GetReportId()), 1);
    // The description column holds 256 characters: the long owner
    // description is cut, not refused.
    ExpectSameCmpReport(report, loaded, false);
    // One row for each listed change, three, and not the seven of the total counter.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM rp_" + std::to_string(report.GetReportId()) + "_changes"), 3);
}

// Runs the suite once for each entry that SqlServers returns, with ParamName supplying the name of
// each run.
INSTANTIATE_TEST_SUITE_P(Servers, CmpReportSqlTest, ::testing::ValuesIn(SqlServers()), ParamName);
