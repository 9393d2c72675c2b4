/*
 * Drives the export controller with report records built in memory and checks the rows it gathers,
 * from the records' own totals at level 0 and from directory contents at the deeper levels. A
 * subclass answers the controller's loads from a map of file lists, and a helper starts a run and
 * polls until its status leaves 11, the value it has while running. The filled row set is then
 * read back by label, saved as CSV or put into a SQL table. End statuses are 1 for completed, 0
 * for failed and 17 for stopped.
 */
#include "reportdocs/TRV_ExportCtrl.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "config/TRV_ExportProfile.h"
#include "libhbki/reportdocs/ReportDocsTestSupport.h"
#include "libhbkl/ReportTestSupport.h"
#include "reportdb/TRV_ExportData.h"
#include "reportdb/TRV_ExportDataField.h"
#include "reportdb/TRV_ExportDataRow.h"
#include "support/CsvRows.h"
#include "support/ReportCapture.h"
#include "support/SqlTestSupport.h"
#include "support/TempDir.h"
#include "threads/TRV_Event.h"

namespace {

// Parent id that marks a record as a primary report; with any other value the record is secondary
// and names the report it belongs to.
constexpr uint32_t kPrimary = 0xFFFFFFFF;

// The controller with the server's report files replaced by reports held
// here (the transport's download is the remote interface's own, tested
// with it): the one fake of these tests.
class LocalExportCtrl : public TRV_ExportCtrl {
public:
    LocalExportCtrl() : TRV_ExportCtrl(nullptr, nullptr, nullptr, nullptr) {}
    // Keyed by report id. An id without an entry makes the load fail, so a test has to fill in
    // each report it exports above level 0.
    std::map<uint32_t, std::vector<DocFile>> Files;
    // A download that lasts until the controller is stopped.
    bool Slow = false;
    // Set once a slow load has begun, so that a test can stop the controller in the middle of a
    // load and not before it.
    TRV_Event Loading{1, 0};

protected:
    // Level 0 goes to the base class, as server rows need no files. For deeper levels the listed
    // files are added one by one, which builds the directory tree that the controller then walks.
    int LoadReport(TRV_HbkReportInfo* info, uint32_t level, TRV_SizeReport* report) override
    {
        if (Slow) {
            Loading.Set();
            // The wait ends with the stop; the ten second limit keeps a stop that never arrives
            // from hanging the test run.
            GetStopEvent()->Wait(10000);
            return 0;
        }
        if (level == 0)
            return TRV_ExportCtrl::LoadReport(info, level, report);
        auto found = Files.find(info->GetReportId());
        if (found == Files.end())
            return 0;
        TRV_SizeOperation operation(nullptr);
        TRV_FileTask task;
        for (const DocFile& file : found->second) {
            FillFileTask(&task, file.Dir, file.Name, file.Size);
            report->AddFile(&operation, &task);
        }
        // Copies just the info part (id, label, host, times) over the report and leaves its files
        // in place. Done after the files are added, so the info fields end up as the record has
        // them.
        static_cast<TRV_HbkReportInfo&>(*report) = *info;
        // Levels count from this input: with "/srv" as input, "/srv/a/x" lies at level 2.
        report->GetInputs()->AddItemToTail(0u, "/srv");
        return 1;
    }
};

struct Record {
    uint32_t Id;
    uint32_t Parent;
    const char* Host;
    const char* Input;
    const char* Label;
    uint64_t Time;
    uint32_t Files;
    uint64_t Space;
};

// Owns the records and lists them as plain pointers, the form StartProcess takes. It has to
// outlive each run that uses List.
class ExportRecords {
public:
    explicit ExportRecords(const std::vector<Record>& records)
    {
        for (const Record& r : records) {
            auto info = std::make_unique<TRV_HbkReportInfo>();
            info->SetReportId(r.Id);
            info->SetParentReportId(r.Parent);
            info->SetHostName(r.Host);
            info->SetInputSignature(r.Input);
            info->SetLabel(r.Label);
            info->SetAbsTime(r.Time);
            info->SetTotalFiles(r.Files);
            info->SetTotalSpace(r.Space);
            // The pointer is listed before the move; moving the unique_ptr hands on ownership but
            // leaves the object where it is.
            List.AddItemToTail(info.get());
            m_Owned.push_back(std::move(info));
        }
    }
    TRV_List<TRV_HbkReportInfo*> List;

private:
    std::vector<std::unique_ptr<TRV_HbkReportInfo>> m_Owned;
};

// Runs one export to its end and returns the end status. The run works on the caller's records and
// data, so returning early would leave it using them.
uint32_t RunExport(LocalExportCtrl* ctrl, ExportRecords* records, uint32_t level, TRV_ExportData* data)
{
    EXPECT_EQ(ctrl->StartProcess(&records->List, level, data), 1);
    while (ctrl->GetProcessStatus() == 11)
        ctrl->Wait(10);
    return ctrl->GetProcessStatus();
}

// Gives a field as "files/space", such as "20/200", or "none" when the row has no field for the
// label.
std::string FieldText(TRV_ExportDataRow* row, const char* label)
{
    TRV_ExportDataField* field = nullptr;
    if (!row->GetField(label, &field) || !field)
        return "none";
    return std::to_string(field->GetFileCount()) + "/" + std::to_string(field->GetDiskSpace());
}

}  // namespace

// Reports 1, 2 and 3 share host, input and label with times 5, 9 and 7, so report 2 alone counts:
// "20/200". Report 4 has another input and stands for itself. Under label C only report 6 counts,
// as its parent 2 was chosen; 7 hangs on the passed-over report 1 and 8 on an id that is not in
// the list.
TEST(ExportCtrl, ServerRowsFromTheNewestPrimaryReportsAndTheirSecondaries)
{
    ExportRecords records({
        {1, kPrimary, "alpha", "in1", "A", 5, 10, 100},
        {2, kPrimary, "alpha", "in1", "A", 9, 20, 200},
        {3, kPrimary, "alpha", "in1", "A", 7, 30, 300},
        {4, kPrimary, "alpha", "in2", "B", 1, 4, 40},
        {5, kPrimary, "beta", "in1", "A", 1, 5, 50},
        {6, 2, "alpha", "in1", "C", 1, 6, 60},
        {7, 1, "alpha", "in1", "C", 1, 7, 70},  // parent not selected: adds nothing
        {8, 99, "alpha", "in1", "C", 1, 8, 80},
    });
    LocalExportCtrl ctrl;
    TRV_ExportData data;
    ASSERT_EQ(RunExport(&ctrl, &records, 0, &data), 1u);
    EXPECT_EQ(ctrl.GetProgress(), 100u);
    ASSERT_EQ(data.Count(), 2u);
    TRV_ExportDataRow* alpha = nullptr;
    ASSERT_EQ(data.GetRowByServer("alpha", &alpha), 1);
    EXPECT_STREQ(alpha->GetLocation(), "Root");
    EXPECT_EQ(FieldText(alpha, "A"), "20/200");
    EXPECT_EQ(FieldText(alpha, "B"), "4/40");
    EXPECT_EQ(FieldText(alpha, "C"), "6/60");

    // Written as CSV and into a database table, values bound.
    TempDir dir;
    TRV_ExportProfile profile;
    for (const char* name : {"A", "B", "C"}) {
        TRV_ExportLabel* label = nullptr;
        ASSERT_EQ(profile.GetLabels()->AddLabel(name, &label), 1);
        label->SetSelected(1);
    }
    ASSERT_EQ(data.Save((dir / "rows.csv").c_str(), &profile, nullptr), 1);
    bool ok = false;
    const CsvTable rows = ReadCsvRows(dir / "rows.csv", {.Strict = true, .SkipEmptyRows = true}, &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(rows.size(), 2u);

    // Secondary records only: no rows, completed.
    ExportRecords orphans({{9, 3, "gamma", "in", "X", 1, 1, 1}});
    TRV_ExportData none;
    EXPECT_EQ(RunExport(&ctrl, &orphans, 0, &none), 1u);
    EXPECT_EQ(none.Count(), 0u);
}

// Report 1 has files in three directories at level 2 and makes three rows; "/srv/b/top" lies one
// level higher and makes none. Report 2 is secondary and only adds its label B to rows that exist.
TEST(ExportCtrl, DirectoryRowsTwoLevelsDownAndAMissingDirectoryFails)
{
    ExportRecords records({{1, kPrimary, "alpha", "in", "A", 5, 0, 0}, {2, 1, "alpha", "in", "B", 6, 0, 0}});
    LocalExportCtrl ctrl;
    ctrl.Files[1] = {{"/srv/a/x", "f", 10}, {"/srv/a/y", "f", 20}, {"/srv/b/z", "f", 30}, {"/srv/b", "top", 5}};
    ctrl.Files[2] = {{"/srv/a/x", "f", 11}, {"/srv/b/z", "f", 33}};
    TRV_ExportData data;
    ASSERT_EQ(RunExport(&ctrl, &records, 2, &data), 1u);
    ASSERT_EQ(data.Count(), 3u);
    std::vector<std::string> locations;
    for (auto* node = data.GetHead(); node; node = node->m_Next)
        locations.push_back(node->m_Item->GetLocation());
    EXPECT_EQ(locations, (std::vector<std::string>{"/srv/a/x", "/srv/a/y", "/srv/b/z"}));
    TRV_ExportDataRow* row = nullptr;
    // The row is looked up under the primary's id 1, yet it holds the secondary's field B as well.
    ASSERT_EQ(data.GetRowByLocation(1, "/srv/b/z", &row), 1);
    EXPECT_EQ(FieldText(row, "A"), "1/30");
    EXPECT_EQ(FieldText(row, "B"), "1/33");

    // This directory is in the secondary report only. No primary row exists to take its figures,
    // so the whole run fails.
    ctrl.Files[2].push_back({"/srv/c/new", "f", 1});
    TRV_ExportData failing;
    ReportCapture capture;
    EXPECT_EQ(RunExport(&ctrl, &records, 2, &failing), 0u);
    EXPECT_TRUE(capture.Contains("TRV_ExportCtrl::ProcessSecondaryReport: cannot get data row for report 2 location - "
                                 "/srv/c/new"));
    EXPECT_EQ(ctrl.StartProcess(&records.List, 2, &failing), 1);  // reusable after a failure
    // Waits for the second run to end, because it still uses the local records and data.
    while (ctrl.GetProcessStatus() == 11)
        ctrl.Wait(10);
}

TEST(ExportCtrl, AStoppedRunEndsCanceledAndTheControllerStartsAgain)
{
    ExportRecords records({{1, kPrimary, "alpha", "in", "A", 5, 0, 0}});
    LocalExportCtrl ctrl;
    ctrl.Slow = true;
    TRV_ExportData data;
    ASSERT_EQ(ctrl.StartProcess(&records.List, 1, &data), 1);
    ASSERT_EQ(ctrl.Loading.Wait(10000), 1u);
    EXPECT_EQ(ctrl.StopAll(), 1);
    // Read without polling: once StopAll returns, the run has already ended.
    EXPECT_EQ(ctrl.GetProcessStatus(), 17u);
    ctrl.Slow = false;
    ctrl.Files[1] = {{"/srv/a", "f", 1}};
    // The canceled load brought no files, so the same data object now gets exactly one row, for
    // "/srv/a".
    EXPECT_EQ(RunExport(&ctrl, &records, 1, &data), 1u);
    EXPECT_EQ(data.Count(), 1u);
}

class ExportCtrlSqlTest : public SqlReportTest {};

TEST_P(ExportCtrlSqlTest, RowsGoIntoATable)
{
    // The blank in the label and the apostrophe in the host would both break a statement put
    // together from raw text.
    ExportRecords records({{1, kPrimary, "alpha", "in", "Weekly Run", 5, 3, 300},
                           {2, kPrimary, "o'brien", "in", "Weekly Run", 5, 4, 400}});
    LocalExportCtrl ctrl;
    TRV_ExportData data;
    ASSERT_EQ(RunExport(&ctrl, &records, 0, &data), 1u);
    TRV_ExportProfile profile;
    TRV_ExportLabel* label = nullptr;
    ASSERT_EQ(profile.GetLabels()->AddLabel("Weekly Run", &label), 1);
    label->SetSelected(1);
    ASSERT_EQ(data.Export(m_Sql.get(), "usage_history", &profile, nullptr), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM usage_history"), 2);
    // In SQL the doubled quote stands for one, so a match shows that the name was stored
    // unchanged.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM usage_history WHERE server = 'o''brien'"), 1);
}

INSTANTIATE_TEST_SUITE_P(Servers, ExportCtrlSqlTest, ::testing::ValuesIn(SqlServers()), ParamName);
