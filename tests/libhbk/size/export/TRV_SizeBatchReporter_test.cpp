/*
 * Runs batch exports of one sample report into a temporary directory and compares the files found
 * there with the rule lists that went in. AddList fills the rule set from XML, RunBatch starts the
 * batch and polls it until it stops running, and Entries gives the directory back in a fixed
 * order. The batch keeps its last status between runs, so a test that wants a second run calls
 * StopAll first.
 */
#include "size/export/TRV_SizeBatchReporter.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "libhbk/SizeTestSupport.h"
#include "rules/kinds/TRV_SearchRuleCmd.h"
#include "rules/TRV_SearchRuleFactory.h"
#include "rules/TRV_SearchRuleSet.h"
#include "support/ReportCapture.h"
#include "support/XmlTestSupport.h"

namespace {

class SizeBatchReporterTest : public ::testing::Test {
protected:
    void AddList(const char* name, const std::string& xml)
    {
        TRV_SearchRuleList* list = nullptr;
        ASSERT_EQ(m_Set.AddRuleList(name, &list), 1);
        test_support::ParsedXml doc(xml);
        ASSERT_TRUE(doc.Parsed());
        ASSERT_EQ(list->ImportXml(doc.Root(), &m_Factory), 1);
    }

    // 0xFFFF means SaveReports refused to start, which keeps a refusal apart from the status of a
    // run that did start. Otherwise the result is the first status read that is not
    // TRV_STATUS_RUNNING.
    uint32_t RunBatch(uint32_t mode = TRV_SIZE_BATCH_LARGE)
    {
        if (!m_Batch.SaveReports(&m_Setup.Report, TRV_REPORT_FORMAT_CSV, mode, &m_Set, m_Setup.Dir.Path().c_str()))
            return 0xFFFF;
        while (m_Batch.GetProcessStatus() == TRV_STATUS_RUNNING)
            m_Batch.Wait(100);
        return m_Batch.GetProcessStatus();
    }

    std::vector<std::string> Entries()
    {
        std::vector<std::string> entries = m_Setup.Dir.Entries();
        std::sort(entries.begin(), entries.end());
        return entries;
    }

    // The batch holds pointers into m_Setup, so m_Setup is declared first: it is built before
    // m_Batch and destroyed after it.
    SizeExportSetup m_Setup;
    TRV_SearchRuleFactory m_Factory{nullptr, 1};
    TRV_SearchRuleSet m_Set{nullptr};
    TRV_SizeBatchReporter m_Batch{&m_Setup.Product, &m_Setup.User, &m_Setup.Params};
};

TEST_F(SizeBatchReporterTest, SavesOneFilteredReportPerList)
{
    AddList("PDF", "<rules><extension>pdf</extension></rules>");
    // The slash in the list name cannot stand in a file name and comes out as an underscore, while
    // the apostrophe stays: "Bob's/files" gives "Bob's_files".
    AddList("Bob's/files", "<rules><user>bob</user></rules>");
    // An idle batch already answers with the in-progress text, so this string alone does not show
    // that a run has begun.
    EXPECT_STREQ(m_Batch.GetStatusString(), "Operation In Progress, Please Wait ...");
    ASSERT_EQ(RunBatch(), TRV_STATUS_COMPLETED);
    EXPECT_EQ(m_Batch.GetProgress(), 100u);
    EXPECT_EQ(m_Batch.GetRepStatus(), 1u);
    EXPECT_STREQ(m_Batch.GetStatusString(), "Operation Successfully Completed");
    EXPECT_EQ(Entries(), (std::vector<std::string>{"Disk Analysis Report Bob's_files.csv",
                                                   "Disk Analysis Report PDF.csv"}));
    // The per-list title with "- PDF" goes into the file; after the run the shared report object
    // carries the plain title.
    EXPECT_STREQ(m_Setup.Report.GetReportTitle(), "Disk Space Analysis Report");

    std::string pdf = ReadText(m_Setup.Dir / "Disk Analysis Report PDF.csv");
    EXPECT_NE(pdf.find("\nDisk Analysis Report - PDF\n"), std::string::npos);
    EXPECT_NE(pdf.find("File Filter,On"), std::string::npos);
    EXPECT_NE(pdf.find(",report.pdf\n"), std::string::npos);
    EXPECT_EQ(pdf.find("with blank"), std::string::npos);
    std::string bob = ReadText(m_Setup.Dir / "Disk Analysis Report Bob's_files.csv");
    EXPECT_NE(bob.find(",with blank\n"), std::string::npos);
    EXPECT_NE(bob.find(", lead\n"), std::string::npos);
    EXPECT_EQ(bob.find("report.pdf"), std::string::npos);

    // A finished batch starts again only after StopAll.
    ReportCapture capture;
    EXPECT_EQ(RunBatch(), 0xFFFFu);
    EXPECT_TRUE(capture.Contains("TRV_SizeBatchReporter::StartExport: already running."));
    m_Batch.StopAll();
    EXPECT_EQ(m_Batch.GetProcessStatus(), TRV_STATUS_IDLE);
    EXPECT_EQ(RunBatch(), TRV_STATUS_COMPLETED);
}

// The batch modes limit levels and files per directory.
TEST_F(SizeBatchReporterTest, SmallModeLimitsLevels)
{
    AddList("All", "<rules><match/></rules>");
    ASSERT_EQ(RunBatch(TRV_SIZE_BATCH_SMALL), TRV_STATUS_COMPLETED);
    std::string text = ReadText(m_Setup.Dir / "Disk Analysis Report All.csv");
    // Three levels from each input: "/srv/share", "a b" and "a b/x" get
    // sections, the directories above the inputs none.
    EXPECT_NE(text.find("\n/srv/share\n"), std::string::npos);
    EXPECT_NE(text.find("\n/srv/share/a b/x\n"), std::string::npos);
    EXPECT_NE(text.find("\n/srv/other\n"), std::string::npos);
    // The line breaks on both sides make the search match a whole line, so "/srv" is not found
    // inside "/srv/share".
    EXPECT_EQ(text.find("\n/srv\n"), std::string::npos);
}

TEST_F(SizeBatchReporterTest, AListThatCannotBePreparedFailsTheRun)
{
    AddList("PDF", "<rules><extension>pdf</extension></rules>");
    TRV_SearchRuleCmd broken;  // no command
    ASSERT_EQ(m_Set.AddRuleList("Broken", &m_Factory, &broken), 1);
    // Lists run in the order they were added. "PDF" is done before the broken list, and "Later"
    // shows that the run ends there instead of skipping to the next list.
    AddList("Later", "<rules><match/></rules>");
    ReportCapture capture;
    ASSERT_EQ(RunBatch(), TRV_STATUS_FAILED);
    EXPECT_TRUE(capture.Contains("TRV_SizeBatchReporter::DoSaveReports: cannot init CLS filter - Broken"));
    EXPECT_STREQ(m_Batch.GetStatusString(), "Operation Failed");
    EXPECT_EQ(Entries(), std::vector<std::string>{"Disk Analysis Report PDF.csv"});
}

// A stop during the second list keeps the first report and cancels the rest.
TEST_F(SizeBatchReporterTest, AStopKeepsTheReportsSavedBeforeIt)
{
    // The script lives in a directory of its own, so that Entries sees nothing but reports.
    TempDir tools;
    std::string script = tools.WriteFile("slow.sh", "#!/bin/sh\nsleep 30\n");
    ASSERT_EQ(chmod(script.c_str(), 0755), 0);
    AddList("PDF", "<rules><extension>pdf</extension></rules>");
    AddList("Slow", "<rules><cmd output='x'>" + script + "</cmd></rules>");
    AddList("Last", "<rules><match/></rules>");
    // SaveReports is called directly because RunBatch would return only after the run had ended.
    ASSERT_EQ(m_Batch.SaveReports(&m_Setup.Report, TRV_REPORT_FORMAT_CSV, TRV_SIZE_BATCH_LARGE, &m_Set,
                                  m_Setup.Dir.Path().c_str()),
              1);
    // Report 2 of 3 being in progress means that the first one is already saved.
    while (std::string(m_Batch.GetStatusString()) != "Please Wait, Exporting Report 2 of 3 ...")
        m_Batch.Wait(10);
    // The status is read right after this call without any wait, so Unlock has to return with the
    // canceled state in place.
    m_Batch.Unlock(__FILE__);
    EXPECT_EQ(m_Batch.GetProcessStatus(), TRV_STATUS_CANCELED);
    EXPECT_STREQ(m_Batch.GetStatusString(), "Operation Canceled");
    EXPECT_EQ(Entries(), std::vector<std::string>{"Disk Analysis Report PDF.csv"});
    m_Batch.StopAll();
    EXPECT_EQ(m_Batch.GetProcessStatus(), TRV_STATUS_IDLE);
}

}  // namespace
