// The synchronization plan's files on hostile names: CSV read back by
// Python's csv module, the text lines, the HTML page parsed by xmllint
// with no script; an action of an unknown directory is left out and
// reported; a stopped export keeps the earlier file of that name.
#include "sync/export/TRV_SyncExporter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "libhbk/SizeTestSupport.h"
#include "support/CsvRows.h"
#include "support/ReportCapture.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Builds one action inside the report and appends it. Directory ids come from the report's own
// path table, so the exporter can turn them back into paths; a nonzero badDir swaps the source id
// for 999999, which belongs to no path here, while the destination stays valid. A null name is
// kept as null, as for an action on a directory. The assertion returns from this helper only, so a
// caller goes on after a failure.
void AddSyncExportAction(TRV_SyncReport* report, int32_t type, const char* source, const char* dest,
                         const char* name, int32_t badDir = 0)
{
    tagTRV_SYNC_ACTION* action = report->AllocAction();
    ASSERT_NE(action, nullptr);
    action->ActionType = type;
    action->SourceDirId = badDir ? 999999 : static_cast<int32_t>(report->GetPathId(source));
    action->DestDirId = static_cast<int32_t>(report->GetPathId(dest));
    action->FileName = name ? report->CopyName(name, "test") : nullptr;
    report->AppendAction(action);
}

// Each repeat appends six actions, of which four are expected in an export: the unused one is
// passed over and the last one has an unknown source directory. The tests address rows by index,
// so a change to the order or number of actions here shifts their expectations.
void FillSyncPlan(TRV_SyncReport* report, uint32_t repeat = 1)
{
    report->SetReportTitle("Plan <of> & \"sync\"");
    report->GetResults()->AddField("Sync Files", "3", 0);
    for (uint32_t i = 0; i < repeat; ++i) {
        AddSyncExportAction(report, TRV_SYNC_ACTION_COPY_TO_DEST, "/src/a&b", "/dst/a&b", "x, \"y\";z:.txt");
        AddSyncExportAction(report, TRV_SYNC_ACTION_UNUSED, "/src", "/dst", "never");
        AddSyncExportAction(report, TRV_SYNC_ACTION_CREATE_DEST_DIR, "/src/<new>", "/dst/<new>", nullptr);
        AddSyncExportAction(report, TRV_SYNC_ACTION_DELETE_DEST_FILE, "/src", "/dst", "<script>alert(1)</script>");
        AddSyncExportAction(report, TRV_SYNC_ACTION_COPY_TO_SRC, "/src", "/dst", "=cmd|x");
        AddSyncExportAction(report, TRV_SYNC_ACTION_COPY_TO_DEST, "/src", "/dst", "lost", 1);
    }
}

// Runs one export to its end and returns its final status, or 1000 when the start itself is
// refused. The exporter is local, so the wait also ensures that the work is over before it is
// destroyed.
uint32_t ExportSyncPlan(TRV_SyncReport* report, uint32_t format, const std::string& path)
{
    TRV_SyncExporter exporter(nullptr, nullptr);
    if (!exporter.StartExport(report, format, path.c_str()))
        return 1000;
    return exporter.WaitDone();
}

}  // namespace

TEST(TRV_SyncExporter, CsvTextAndHtmlListThePlannedActions)
{
    TempDir dir;
    TRV_SyncReport report(nullptr, nullptr, nullptr);
    FillSyncPlan(&report);
    // Must exist before the export runs, or the message about the unknown directory would not be
    // captured.
    ReportCapture capture;
    ASSERT_EQ(ExportSyncPlan(&report, TRV_REPORT_FORMAT_CSV, dir / "p.csv"), TRV_HBK_REPORTER_DONE);
    EXPECT_TRUE(capture.Contains("TRV_SyncExporter: unknown directory id - 999999"));
    bool ok = false;
    const CsvTable rows = ReadCsvRows(dir / "p.csv", {.Strict = true, .SkipEmptyRows = true}, &ok);
    ASSERT_TRUE(ok);
    // Empty rows are skipped, so the indexes below count only rows with content: five up to and
    // including the actions heading (index 4), then the four exported actions at 5 to 8.
    ASSERT_EQ(rows.size(), 9u) << ReadText(dir / "p.csv");
    EXPECT_EQ(rows[1][0], "Plan <of> & \"sync\"");
    EXPECT_EQ(rows[4], (std::vector<std::string>{"File Synchronization Actions:"}));
    // The name holds a comma, quotes and a semicolon, yet each path has to come back as a single
    // field.
    EXPECT_EQ(rows[5], (std::vector<std::string>{"Copy", "/src/a&b/x, \"y\";z:.txt", "-->", "/dst/a&b/x, \"y\";z:.txt"}));
    // An action on the destination alone has two fields, the verb and the destination path, with
    // no source and no arrow.
    EXPECT_EQ(rows[6], (std::vector<std::string>{"Create", "/dst/<new>"}));
    EXPECT_EQ(rows[7], (std::vector<std::string>{"Delete", "/dst/<script>alert(1)</script>"}));
    // A copy to the source keeps the source path on the left and turns the arrow round instead.
    // The name starts with an equals sign, but the field starts with the directory.
    EXPECT_EQ(rows[8], (std::vector<std::string>{"Copy", "/src/=cmd|x", "<--", "/dst/=cmd|x"}));

    ASSERT_EQ(ExportSyncPlan(&report, TRV_REPORT_FORMAT_TEXT, dir / "p.txt"), TRV_HBK_REPORTER_DONE);
    const std::string text = ReadText(dir / "p.txt");
    // The verb and its colon are padded to 17 characters, so the paths of all actions start in the
    // same column.
    EXPECT_NE(text.find("\nFile Synchronization Actions:\n\nCopy:            /src/a&b/x, \"y\";z:.txt --> "
                        "/dst/a&b/x, \"y\";z:.txt\nCreate:          /dst/<new>\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("\nCopy:            /src/=cmd|x <-- /dst/=cmd|x\n"), std::string::npos) << text;

    const std::string html = dir / "p.html";
    ASSERT_EQ(ExportSyncPlan(&report, TRV_REPORT_FORMAT_HTML, html), TRV_HBK_REPORTER_DONE);
    EXPECT_EQ(HtmlLint(html), "");
    EXPECT_EQ(XPath(html, "count(//script)", true), "0");
    // One heading row plus the four exported actions, so the first action is tr[2].
    EXPECT_EQ(XPath(html, "count(//table[@class='actions']/tr)", true), "5");
    // XPath gives the text after entities are decoded, so the name reads as it was planned; the
    // script count of 0 above shows that it did not become an element.
    EXPECT_EQ(XPath(html, "string(//table[@class='actions']/tr[4]/td[4])", true), "/dst/<script>alert(1)</script>");
    // Unlike the CSV row, the HTML row of a creation does carry an arrow.
    EXPECT_EQ(XPath(html, "string(//table[@class='actions']/tr[3]/td[3])", true), "-->");
    // Striped by the position in the whole list: the creation is the third action.
    EXPECT_EQ(XPath(html, "string(//table[@class='actions']/tr[3]/@class)", true), "er");
    EXPECT_EQ(XPath(html, "string(//table[@class='actions']/tr[5]/td[3])", true), "--<");
}

TEST(TRV_SyncExporter, FailedAndStoppedExportsKeepTheEarlierFile)
{
    TempDir dir;
    TRV_SyncReport report(nullptr, nullptr, nullptr);
    // 30000 repeats make 180000 actions, 120000 of them exported, to give the calls below time to
    // arrive while the CSV export is still running.
    FillSyncPlan(&report, 30000);
    ReportCapture capture;
    const std::string xml = dir.WriteFile("p.xml", "earlier\n");
    EXPECT_EQ(ExportSyncPlan(&report, TRV_REPORT_FORMAT_XML, xml), TRV_HBK_REPORTER_FAILED);
    EXPECT_TRUE(capture.Contains("TRV_SyncExporter: invalid report type - 5"));
    EXPECT_EQ(ReadText(xml), "earlier\n");

    const std::string path = dir.WriteFile("big.csv", "earlier\n");
    TRV_SyncExporter exporter(nullptr, nullptr);
    ASSERT_EQ(exporter.StartExport(&report, TRV_REPORT_FORMAT_CSV, path.c_str()), 1);
    // One exporter takes one export at a time: a second start during the first is refused with 0.
    EXPECT_EQ(exporter.StartExport(&report, TRV_REPORT_FORMAT_CSV, path.c_str()), 0);
    exporter.StopAll();
    // How far the export gets before the stop depends on timing, so both ends are accepted:
    // canceled, with the earlier content untouched, or completed.
    if (exporter.GetProcessStatus() == TRV_STATUS_CANCELED)
        EXPECT_EQ(ReadText(path), "earlier\n");
    else
        EXPECT_EQ(exporter.GetProcessStatus(), TRV_HBK_REPORTER_DONE);
    // Just p.xml and big.csv; a temporary file left by either export would make it three.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 2);
}

// A mirror's copy over a destination file newer than its source, and a
// two-way conflict, carry what the user must see before the run.
TEST(TRV_SyncExporter, MarksACopyOverANewerDestinationAndAConflict)
{
    TempDir dir;
    TRV_SyncReport report(nullptr, nullptr, nullptr);
    // Times are in units of 100 ns, so this is one second.
    constexpr uint64_t kSecond = 10000000;
    const uint64_t base = TRV_UnixTimeToAbsTime(1700000000, 0);
    auto add = [&](int32_t type, const char* name, uint64_t sourceTime, uint64_t destTime, int32_t flags = 0) {
        AddSyncExportAction(&report, type, "/src", "/dst", name);
        // The helper has just appended the action, so it is the list's tail; the fields that the
        // helper does not set are filled in here.
        tagTRV_SYNC_ACTION* action = report.GetActionList()->Tail;
        action->DestExists = 1;
        action->SourceTime = sourceTime;
        action->DestTime = destTime;
        action->Flags = flags;
    };
    // Newer by 1.1 s where times are kept exactly; by 2.5 s where they are
    // kept to 2 seconds (within the window: not newer).
    add(TRV_SYNC_ACTION_COPY_TO_DEST, "newer.txt", base, base + kSecond + kSecond / 10);
    add(TRV_SYNC_ACTION_COPY_TO_DEST, "near.txt", base, base + 2 * kSecond + kSecond / 2, TRV_SYNC_FLAG_COARSE_TIMES);
    add(TRV_SYNC_ACTION_COPY_TO_DEST, "older.txt", base + 60 * kSecond, base);
    add(TRV_SYNC_ACTION_KEEP_CONFLICT, "both.txt", base, base + 60 * kSecond);
    // The destination's edit is 60 seconds newer, so the source's is the older one and the kept
    // name is built from its time, base.
    const std::string kept = TRV_SyncReport::GetConflictName("both.txt", base);
    ASSERT_FALSE(kept.empty());

    ASSERT_EQ(ExportSyncPlan(&report, TRV_REPORT_FORMAT_TEXT, dir / "p.txt"), TRV_HBK_REPORTER_DONE);
    const std::string text = ReadText(dir / "p.txt");
    // The line break straight after near.txt and older.txt is part of the check: it proves that
    // neither line carries a mark.
    EXPECT_NE(text.find("\nCopy:            /src/newer.txt --> /dst/newer.txt [Destination Is Newer]\n"
                        "Copy:            /src/near.txt --> /dst/near.txt\n"
                        "Copy:            /src/older.txt --> /dst/older.txt\n"
                        "Keep Both:       /src/both.txt <-- /dst/both.txt [Changed On Both Sides, The Older Edit "
                        "Kept As: " +
                        kept + "]\n"),
              std::string::npos)
        << text;

    ASSERT_EQ(ExportSyncPlan(&report, TRV_REPORT_FORMAT_CSV, dir / "p.csv"), TRV_HBK_REPORTER_DONE);
    bool ok = false;
    const CsvTable rows = ReadCsvRows(dir / "p.csv", {.Strict = false, .SkipEmptyRows = true}, &ok);
    ASSERT_TRUE(ok);
    // Guards the indexes below, which count back from the end: with fewer than four rows the
    // unsigned subtraction would wrap round. The four actions are the last rows, so size - 4 is
    // newer.txt.
    ASSERT_GE(rows.size(), 4u);
    EXPECT_EQ(rows[rows.size() - 4],
              (std::vector<std::string>{"Copy", "/src/newer.txt", "-->", "/dst/newer.txt", "Destination Is Newer"}));
    EXPECT_EQ(rows[rows.size() - 3], (std::vector<std::string>{"Copy", "/src/near.txt", "-->", "/dst/near.txt"}));

    const std::string html = dir / "p.html";
    ASSERT_EQ(ExportSyncPlan(&report, TRV_REPORT_FORMAT_HTML, html), TRV_HBK_REPORTER_DONE);
    EXPECT_EQ(HtmlLint(html), "");
    EXPECT_EQ(XPath(html, "string(//table[@class='actions']/tr[2]/td[5])", true), "Destination Is Newer");
    // XPath's string() is empty for a missing cell as well as for an empty one, so either form
    // passes.
    EXPECT_EQ(XPath(html, "string(//table[@class='actions']/tr[3]/td[5])", true), "");
}

// The report's Export: its own file for the native format (it loads back),
// the exporter for a document format, a refusal for a format without a
// file.
TEST(TRV_SyncExporter, TheReportsExportWritesItsOwnFileOrADocument)
{
    TempDir dir;
    TRV_SyncReport report(nullptr, nullptr, nullptr);
    FillSyncPlan(&report);
    ReportCapture capture;
    uint32_t error = 0;
    ASSERT_EQ(report.Export((dir / "p.qrp").c_str(), TRV_REPORT_FORMAT_NATIVE, 0, &error), 1);
    // Loading into a fresh report means that the title compared below can only have come from the
    // file.
    TRV_SyncReport loaded(nullptr, nullptr, nullptr);
    ASSERT_EQ(loaded.Load((dir / "p.qrp").c_str(), 1, nullptr, &error), 1);
    EXPECT_STREQ(loaded.GetReportTitle(), "Plan <of> & \"sync\"");

    ASSERT_EQ(report.Export((dir / "p.csv").c_str(), TRV_REPORT_FORMAT_CSV, 0, &error), 1);
    // The file is read as soon as Export returns, so Export has to return only after the document
    // is written.
    EXPECT_NE(ReadText(dir / "p.csv").find("File Synchronization Actions:"), std::string::npos);

    EXPECT_EQ(report.Export((dir / "p.sql").c_str(), TRV_REPORT_FORMAT_ODBC, 0, &error), 0);
    EXPECT_FALSE(fs::exists(dir / "p.sql"));
}
