/*
 * Exports a filled report through TRV_HsmExporter and checks the files that come out.
 * FillExportReport builds the action list in memory, and ExportWithHsm takes one export from
 * StartExport to the status that WaitDone returns. StartExport returns while the work may still be
 * going on, so a file may be read only after WaitDone or StopAll. The last test uses this gap to
 * stop an export on its way.
 */
#include "organize/export/TRV_HsmExporter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "libhbk/OrganizeTestSupport.h"
#include "libhbk/SizeTestSupport.h"
#include "support/CsvRows.h"
#include "support/ReportCapture.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// A report of planned actions on awkward names: a comma, quotes, markup.
void FillExportReport(TRV_HsmReport* report, uint32_t count)
{
    // The summary fields are fixed texts that do not follow count: three files with two selected
    // is true for a count of 3 only.
    report->SetReportTitle("File Organizing Preview");
    report->GetResults()->AddField("Total Files", "3", 0);
    report->GetResults()->AddField("Selected Files", "2", 0);
    const char* names[] = {"a, \"b\".txt", "<script>x</script>.log", "plain"};
    const uint32_t types[] = {TRV_HSM_ACTION_COPY_TO, TRV_HSM_ACTION_DELETE, TRV_HSM_ACTION_EXECUTE};
    const char* values[] = {"/out, dir", nullptr, "/bin/scan -q"};
    for (uint32_t i = 0; i < count; ++i) {
        tagTRV_HSM_PREVIEW_ACTION* action = report->AllocAction();
        ASSERT_NE(action, nullptr);
        action->EntryType = 1;
        // Of each three actions the last is unselected: indexes 2, 5, 8 and so on.
        action->Selected = i % 3 == 2 ? 0 : 1;
        action->ActionType = types[i % 3];
        // The texts are literals, so the casts only fit the field type and nothing may write
        // through these pointers.
        action->ActionValue = const_cast<char*>(values[i % 3]);
        action->FileName = const_cast<char*>(names[i % 3]);
        action->PathId = report->GetPathHash()->GetPathId("/data/in");
        auto* list = report->GetActionList();
        // The old tail must be linked to the new action before Tail moves on, or the list breaks
        // there. The first action becomes the head as well.
        if (list->Tail)
            list->Tail->Next = action;
        else
            list->Head = action;
        list->Tail = action;
        ++list->Count;
    }
}

// Returns 1000 in place of a status when the start is refused. An unknown format is no such case:
// it starts and then ends as failed.
uint32_t ExportWithHsm(TRV_HsmReport* report, uint32_t format, const std::string& path)
{
    TRV_HsmExporter exporter(nullptr, nullptr);
    if (!exporter.StartExport(report, format, path.c_str()))
        return 1000;
    return exporter.WaitDone();
}

}  // namespace

// Every action is listed, selected or not, in each format; CSV fields read
// back whole with Python's csv module, the page parses and shows the names
// as they are.
TEST(TRV_HsmExporter, HtmlTextAndCsvListEveryAction)
{
    TempDir dir;
    TRV_HsmReport report(nullptr, nullptr, nullptr);
    FillExportReport(&report, 3);
    ASSERT_EQ(ExportWithHsm(&report, TRV_REPORT_FORMAT_CSV, dir / "r.csv"), TRV_HBK_REPORTER_DONE);
    const CsvTable rows = ReadCsvRows(dir / "r.csv", {.Strict = true, .SkipEmptyRows = true});
    // With blank rows skipped, rows 3 and 4 are the summary fields, 5 the heading and 6 to 8 the
    // actions.
    ASSERT_EQ(rows.size(), 9u);
    EXPECT_EQ(rows[3], (std::vector<std::string>{"Total Files", "3"}));
    EXPECT_EQ(rows[5], (std::vector<std::string>{"File Organizing Actions:"}));
    EXPECT_EQ(rows[6], (std::vector<std::string>{"Copy To: /out, dir", "/data/in/a, \"b\".txt"}));
    EXPECT_EQ(rows[7], (std::vector<std::string>{"Delete", "/data/in/<script>x</script>.log"}));
    EXPECT_EQ(rows[8][1], "/data/in/plain");

    ASSERT_EQ(ExportWithHsm(&report, TRV_REPORT_FORMAT_TEXT, dir / "r.txt"), TRV_HBK_REPORTER_DONE);
    const std::string text = ReadText(dir / "r.txt");
    EXPECT_NE(text.find("\nFile Organizing Preview\n\nSummary:\n\nTotal Files      3\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nFile Organizing Actions:\n\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\n" + std::string("Delete") + std::string(35, ' ') + "/data/in/<script>x</script>.log\n"),
              std::string::npos)
        << text;

    const std::string html = dir / "r.html";
    ASSERT_EQ(ExportWithHsm(&report, TRV_REPORT_FORMAT_HTML, html), TRV_HBK_REPORTER_DONE);
    EXPECT_EQ(HtmlLint(html), "");
    // One heading row and three actions. XPath counts from 1, so tr[3] below is the second action.
    EXPECT_EQ(XPath(html, "count(//table[@class='actions']/tr)", true), "4");
    EXPECT_EQ(XPath(html, "string(//table[@class='actions']/tr[3]/td[2])", true), "/data/in/<script>x</script>.log");
    // The name with markup must arrive as text and not as an element.
    EXPECT_EQ(XPath(html, "count(//script)", true), "0");
    EXPECT_EQ(XPath(html, "string(//title)", true), "Harbrook File Organizing Preview Report");
    EXPECT_EQ(XPath(html, "string(//table[@class='actions']/tr[2]/@class)", true), "er");
}

// An unknown format fails and leaves no file; a stopped export leaves the
// earlier file of that name as it was; a second start is refused.
TEST(TRV_HsmExporter, FailedAndStoppedExportsKeepTheEarlierFile)
{
    TempDir dir;
    TRV_HsmReport report(nullptr, nullptr, nullptr);
    // The large list gives StopAll a chance to arrive while the CSV export is still running.
    FillExportReport(&report, 200000);
    ReportCapture capture;
    EXPECT_EQ(ExportWithHsm(&report, 3, dir / "bad.qrp"), TRV_HBK_REPORTER_FAILED);
    EXPECT_TRUE(capture.Contains("TRV_HsmExporter: invalid report type - 3"));
    EXPECT_FALSE(fs::exists(dir / "bad.qrp"));

    const std::string path = dir.WriteFile("big.csv", "earlier\n");
    TRV_HsmExporter exporter(nullptr, nullptr);
    ASSERT_EQ(exporter.StartExport(&report, TRV_REPORT_FORMAT_CSV, path.c_str()), 1);
    EXPECT_EQ(exporter.StartExport(&report, TRV_REPORT_FORMAT_CSV, path.c_str()), 0);
    exporter.StopAll();
    const uint32_t status = exporter.GetProcessStatus();
    // Timing decides which of the two ends is reached, so the test accepts both but ties the old
    // contents to the canceled one.
    if (status == TRV_STATUS_CANCELED)
        EXPECT_EQ(ReadText(path), "earlier\n");
    else
        EXPECT_EQ(status, TRV_HBK_REPORTER_DONE);  // it finished first: the whole new file
    // One entry in the directory: big.csv, with no partial file beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 1);
}
