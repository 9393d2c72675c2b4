/*
 * Drives exports through the reporter, which runs them on a thread of its own and publishes a
 * status to poll. A run goes from StartExport through the running status to a final one: 1 for
 * success, 0 for failure, 17 for canceled. A reporter accepts one start, so each export here gets
 * a new one. The choice and titling of categories is tested without any thread.
 */
#include "classify/export/TRV_ClsReporter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "classify/TRV_ClsReport.h"
#include "fs/TRV_FileSystem.h"
#include "reportstore/TRV_HbkReportFiles.h"
#include "threads/TRV_Event.h"
#include "libhbk/classify/ClsExportTestSupport.h"
#include "libhbk/classify/ClsReportTestSupport.h"
#include "support/ReportCapture.h"
#include "support/TempDir.h"

using namespace cls_test;

namespace {

// Runs one export to its end and returns the final status. A refused start gives 0xFFFFFFFF, which
// keeps it apart from 0, the status of an export that started and then failed.
uint32_t RunExport(TRV_ClsReporter* reporter, TRV_ClsReport* report, uint32_t format, uint32_t mode,
                   const std::string& path)
{
    if (!reporter->StartExport(report, format, mode, path.c_str()))
        return 0xFFFFFFFF;
    while (reporter->GetProcessStatus() == TRV_CLS_REPORTER_RUNNING)
        reporter->Wait(20);
    // This comes after the status has left running; called earlier, it could cut the export short.
    reporter->StopAll();
    return reporter->GetProcessStatus();
}

}  // namespace

TEST(TRV_ClsReporter, ConstructionDefaults)
{
    TRV_ClsReporter reporter(nullptr, nullptr, nullptr);
    // 10 is the status before any start. Format and mode hold 0xFFFFFFFF until an export sets
    // them.
    EXPECT_EQ(reporter.GetProcessStatus(), 10u);
    EXPECT_EQ(reporter.GetReportFormat(), 0xFFFFFFFFu);
    EXPECT_EQ(reporter.GetReportMode(), 0xFFFFFFFFu);
    EXPECT_EQ(reporter.GetFileFlags(), 0x614u);
    EXPECT_EQ(reporter.GetExportLevels(), 0xFFFFFFFFu);
    EXPECT_EQ(reporter.GetFilesPerClass(), 0xFFFFFFFFu);
    EXPECT_EQ(reporter.GetCatMode(), 0xFFFFFFFFu);
    EXPECT_EQ(reporter.GetManageReports(), 0);
}

// The report's own Export writes a native file through a reporter thread.
TEST(TRV_ClsReporter, NativeExportLoadsBack)
{
    // Declared first and therefore destroyed last, so the folder outlives both reports.
    TempDir dir;
    TRV_ClsReport report(nullptr, nullptr, nullptr);
    ReportPlugin plugin;
    FillReport(&report, &plugin);
    const std::string path = dir / "exported.qrp";
    uint32_t error = 0;
    ASSERT_EQ(report.Export(path.c_str(), TRV_REPORT_FORMAT_NATIVE, TRV_CLS_MODE_FULL_FILES, &error), 1);
    TRV_ClsReport loaded(nullptr, nullptr, nullptr);
    ASSERT_EQ(loaded.Load(path.c_str(), 1, nullptr, &error), 1);
    // Compares the contents of both reports as text, so anything lost in saving or loading shows
    // up as a difference.
    EXPECT_EQ(ReportText(&loaded), ReportText(&report));
}

TEST(TRV_ClsReporter, InvalidModeAndFormatFail)
{
    TempDir dir;
    TRV_ClsReport report(nullptr, nullptr, nullptr);
    ReportPlugin plugin;
    FillReport(&report, &plugin);
    {
        ReportCapture capture;
        TRV_ClsReporter reporter(nullptr, nullptr, nullptr);
        // The result is 0 and not 0xFFFFFFFF: the start is accepted, and the mode is rejected
        // later on the thread.
        EXPECT_EQ(RunExport(&reporter, &report, TRV_REPORT_FORMAT_NATIVE, 2, dir / "a.qrp"), 0u);
        EXPECT_TRUE(capture.Contains("TRV_ClsReporter::ThreadFunc: invalid report mode - 2"));
        EXPECT_STREQ(reporter.GetStatusString(), "Operation Failed");
        EXPECT_FALSE(TRV_IsFileExists((dir / "a.qrp").c_str()));
        // A reporter serves one start.
        ReportCapture again;
        // Mode and format are valid this time, so the refusal can come from nothing but the
        // earlier start, even though that run has already ended.
        EXPECT_EQ(reporter.StartExport(&report, TRV_REPORT_FORMAT_NATIVE, 5, (dir / "b.qrp").c_str()), 0);
        EXPECT_TRUE(again.Contains("TRV_ClsReporter::StartExport: export manager is already running."));
    }
    {
        ReportCapture capture;
        TRV_ClsReporter reporter(nullptr, nullptr, nullptr);
        // The mode is valid here, so the run gets as far as DoProcessFull before the format is
        // rejected.
        EXPECT_EQ(RunExport(&reporter, &report, 77, TRV_CLS_MODE_FULL_FILES, dir / "a.bin"), 0u);
        EXPECT_TRUE(capture.Contains("TRV_ClsReporter::DoProcessFull: invalid report format - 77"));
    }
}

TEST(TRV_ClsReporter, FillExpCatsChoosesAndTitles)
{
    std::vector<tagTRV_CLS_CATEGORY> storage(12);
    std::vector<tagTRV_CLS_CATEGORY*> categories;
    for (size_t i = 0; i < storage.size(); ++i) {
        // Selects entries 0, 4 and 8. With the filter on, 12 categories therefore give 3, and a
        // count of 1 still finds the selected entry 0.
        storage[i].Selected = i % 4 == 0;
        // The vector has its full size from the start, so the stored addresses stay valid.
        categories.push_back(&storage[i]);
    }
    struct Case {
        uint32_t Count;
        int Filter;
        int All;
        // Without a filter the list is cut to 10 and the title says "Top 10". The All flag lifts
        // that cut, and a count of one takes the singular.
        uint32_t Listed;
        const char* Title;
    } cases[] = {
        {12, 0, 0, 10, "Top 10 File Categories"},
        {1, 0, 0, 1, "1 File Category"},
        {3, 0, 0, 3, "3 File Categories"},
        {12, 0, 1, 12, "12 File Categories"},
        {12, 1, 0, 3, "3 Selected File Categories"},
        {1, 1, 0, 1, "1 Selected File Category"},
    };
    for (const Case& c : cases) {
        TRV_ClsReporter reporter(nullptr, nullptr, nullptr);
        reporter.SetFilterActive(c.Filter);
        TRV_List<tagTRV_CLS_CATEGORY*> list;
        char title[TRV_MAX_NAME] = {};
        ASSERT_EQ(reporter.FillExpCats(categories.data(), c.Count, &list, title, sizeof(title), c.All), 1);
        EXPECT_EQ(list.Count(), c.Listed) << c.Title;
        EXPECT_STREQ(title, c.Title);
    }
}

// Every format has its writer, in the full modes and as the summary, and
// a finished export reports success.
TEST(TRV_ClsReporter, EveryFormatIsWritten)
{
    ClsExportSetup setup(6);
    const uint32_t formats[] = {TRV_REPORT_FORMAT_HTML, TRV_REPORT_FORMAT_TEXT, TRV_REPORT_FORMAT_CSV,
                                TRV_REPORT_FORMAT_XML,  TRV_REPORT_FORMAT_PDF,  TRV_REPORT_FORMAT_XLSX,
                                TRV_REPORT_FORMAT_JSON};
    // Seven formats as a summary and six in the full mode, where XML is skipped, make 13 exports.
    for (uint32_t mode : {TRV_CLS_MODE_SUMMARY, TRV_CLS_MODE_FULL_FILES}) {
        for (uint32_t format : formats) {
            // The full XML writer comes with the report's XML form.
            if (format == TRV_REPORT_FORMAT_XML && mode != TRV_CLS_MODE_SUMMARY)
                continue;
            // Mode and format are part of the name, so a file left by an earlier export cannot
            // satisfy the existence check.
            const std::string path = setup.Path("r" + std::to_string(mode) + "_" + std::to_string(format));
            TRV_ClsReporter reporter(&setup.Product, &setup.User, &setup.Params);
            reporter.SetExportLevels(0xFFFFFFFF);
            reporter.SetFilesPerClass(5);
            EXPECT_EQ(RunReporter(&reporter, &setup.Report, format, mode, path), 1u) << mode << " " << format;
            EXPECT_STREQ(reporter.GetStatusString(), "Operation Successfully Completed");
            EXPECT_TRUE(TRV_IsFileExists(path.c_str())) << path;
        }
    }
}

// A stop asked while the summary runs its classifications: the export is
// reported as canceled and leaves no file.
TEST(TRV_ClsReporter, StoppedSummaryIsCanceled)
{
    // Enough files that the summary is still classifying when the stop
    // comes (with 6 an idle machine finished it between two polls).
    ClsExportSetup setup(3000);
    const std::string path = setup.Path("stopped.json");
    TRV_ClsReporter reporter(&setup.Product, &setup.User, &setup.Params);
    ASSERT_EQ(reporter.StartExport(&setup.Report, TRV_REPORT_FORMAT_JSON, TRV_CLS_MODE_SUMMARY, path.c_str()), 1);
    // The first chart is done: the thread has started and is classifying.
    while (reporter.GetProcessStatus() == TRV_CLS_REPORTER_RUNNING && reporter.GetProgress() == 0)
        reporter.Wait(5);
    // If the export had already finished, the stop would have nothing to cancel and the checks
    // below would say nothing about stopping.
    ASSERT_EQ(reporter.GetProcessStatus(), TRV_CLS_REPORTER_RUNNING);
    // Setting the event asks for the stop without waiting, so the loop below can watch the thread
    // reach its final status by itself.
    reporter.GetStopEvent()->Set();
    while (reporter.GetProcessStatus() == TRV_CLS_REPORTER_RUNNING)
        reporter.Wait(20);
    EXPECT_EQ(reporter.GetProcessStatus(), 17u);
    EXPECT_STREQ(reporter.GetStatusString(), "Operation Canceled");
    EXPECT_FALSE(TRV_IsFileExists(path.c_str()));
    reporter.StopAll();
}
