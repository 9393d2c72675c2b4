/*
 * Exports duplicate reports as PDF and checks them from outside, through the text and properties
 * that the poppler command line tools extract. The fixture's Export runs the reporter, remembers
 * the path in m_Path and returns the plain text, so a test can inspect the same file again with
 * another tool or other options. Further tests cover long input lists, the page limit and exports
 * that fail.
 */
#include "dup/export/TRV_DupExporterPdf.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "libhbk/DupExportTestSupport.h"
#include "support/ExportTestSupport.h"
#include "support/ReportCapture.h"

namespace {

bool Has(const std::string& text, const std::string& what)
{
    return text.find(what) != std::string::npos;
}

// A field of pdfinfo's output, without the padding after its name.
std::string InfoField(const std::string& info, const std::string& name)
{
    for (const std::string& line : SplitLines(info)) {
        if (line.rfind(name + ":", 0) == 0) {
            // The search starts behind the colon: for "Title:   Dups" that is index 6, and the
            // value begins at 9. A field without a value and a field that is missing both give an
            // empty string.
            const size_t value = line.find_first_not_of(' ', name.size() + 1);
            return value == std::string::npos ? std::string() : line.substr(value);
        }
    }
    return std::string();
}

class DupExporterPdfTest : public ::testing::Test {
protected:
    // The export through the reporter thread; the raw text of the PDF.
    std::string Export(uint32_t mode, const std::string& name)
    {
        m_Path = m_Setup.Path(name);
        EXPECT_EQ(m_Setup.Run(6, mode, m_Path), TRV_DUP_REPORTER_DONE);
        return RunTool({"pdftotext", "-enc", "UTF-8", m_Path, "-"});
    }

    DupExportSetup m_Setup;
    std::string m_Path;
};

TEST_F(DupExporterPdfTest, DocumentPropertiesAndHostileTexts)
{
    for (uint32_t mode : {1u, 5u}) {
        SCOPED_TRACE(mode);
        const std::string text = Export(mode, "dups" + std::to_string(mode) + ".pdf");
        const std::string info = RunTool({"pdfinfo", "-enc", "UTF-8", m_Path});
        EXPECT_EQ(InfoField(info, "Title"), kDupTitle);
        EXPECT_EQ(InfoField(info, "Keywords"),
                  "Harbrook, Disk Space Analysis, File Classification, Duplicate Files Finder");
        EXPECT_EQ(InfoField(info, "Creator"), "Harbrook v16.8.24");
        // The size is in points and equals A4 in portrait.
        EXPECT_TRUE(Has(info, "595.276 x 841.89")) << info;
        EXPECT_TRUE(Has(text, kDupTitle));
        EXPECT_TRUE(Has(text, kDupCommand));
        EXPECT_TRUE(Has(text, "File Filter"));
        EXPECT_TRUE(Has(text, "4 Duplicate File Sets"));
        EXPECT_TRUE(Has(text, "/srv/a/plain.txt"));
        EXPECT_TRUE(Has(text, "/srv/<dir> & co/=HYPERLINK"));
        // Invalid bytes are drawn as replacement characters.
        EXPECT_TRUE(Has(text, "/srv/a/bad\xEF\xBF\xBD\xEF\xBF\xBDutf8"));
        // Detailed: a table per set, titled by its count and space.
        EXPECT_EQ(Has(text, "3 Files, 2.93 KB Disk Space"), mode == 5);
        EXPECT_EQ(Has(text, "/srv/c,comma/trail"), mode == 5);
    }
}

// Every input is listed, one a row, however many there are; both summary
// forms (with and without the run's times).
TEST_F(DupExporterPdfTest, EveryInputIsListed)
{
    std::vector<std::string> inputs;
    for (int i = 0; i < 12; ++i) {
        inputs.push_back("/srv/input number " + std::to_string(i));
        m_Setup.Report.GetInputs()->AddItemToTail(0u, inputs.back().c_str());
    }
    m_Setup.Report.UpdateResults();
    for (int times : {0, 1}) {
        SCOPED_TRACE(times);
        // A time of 0 stands for a run without times, so the two passes reach both forms of the
        // summary on the same report.
        m_Setup.Report.SetStartTime(times ? DupTestTime(0) : 0);
        m_Setup.Report.SetStopTime(times ? DupTestTime(5) : 0);
        const std::string text = Export(1, "inputs" + std::to_string(times) + ".pdf");
        for (const std::string& input : inputs)
            EXPECT_TRUE(Has(text, input + "\n")) << input << "\n" << text;
    }
}

TEST_F(DupExporterPdfTest, StatusFrameMarkerAndCategoryChart)
{
    m_Setup.Report.SetStartTime(DupTestTime(0));
    m_Setup.Report.SetStopTime(DupTestTime(62));
    m_Setup.Report.SetLabel("Nightly <run>");
    DupCategoryTable categories(3);
    categories.AttachTo(&m_Setup.Reporter);
    // The comma expression first runs the export, which sets m_Path, and then passes that path on.
    // The text Export returns is dropped, because the marker check needs the -layout option, which
    // keeps the cells of a table row on one line.
    const std::string text = RunTool({"pdftotext", "-layout", "-enc", "UTF-8", (Export(5, "status.pdf"), m_Path), "-"});
    // No global id: the label takes its place.
    EXPECT_TRUE(Has(text, "Report Label:")) << text;
    EXPECT_TRUE(Has(text, "Nightly <run>"));
    EXPECT_TRUE(Has(text, "Duplicate Sets:"));
    EXPECT_TRUE(Has(text, "Duplicate Disk Space Per File Type"));
    EXPECT_TRUE(Has(text, "Text, <\"docs\"> & co"));
    // The marker sits in the row of the file that stands for each set.
    size_t markers = 0;
    for (const std::string& line : SplitLines(text)) {
        const size_t first = line.find_first_not_of(' ');
        // A marker counts when "O " is the first thing on a line after the indent, so a letter O
        // inside a name or caption is not taken for one.
        if (first != std::string::npos && line.compare(first, 2, "O ") == 0)
            ++markers;
    }
    EXPECT_EQ(markers, 4u) << text;
}

TEST_F(DupExporterPdfTest, PageLimitEndsTheDocument)
{
    TRV_DupReport& report = m_Setup.Report;
    report.ClearData();
    const uint32_t dir = report.GetPathHash()->GetPathId("/data");
    // 200 sets of two 100-byte files would need far more than two pages, so the limit is sure to
    // be reached.
    for (int s = 0; s < 200; ++s) {
        TRV_DupSet* set = nullptr;
        report.AddSet(&set);
        set->SetFileSize(100);
        for (int f = 0; f < 2; ++f) {
            TRV_DupFile* file = nullptr;
            set->AddFile(TRV_NO_ID, &file);
            file->SetName(("f" + std::to_string(s) + "_" + std::to_string(f)).c_str());
            file->SetPathId(dir);
        }
        set->InitManualSelect();
        set->SetDiskSpace(200);
    }
    m_Setup.User.SetPdfReportsMaxPage(2);
    const std::string text = Export(5, "limit.pdf");
    // The set table stops at the limit and no file table follows.
    EXPECT_LE(PdfPageCount(m_Path), 3);
    EXPECT_FALSE(Has(text, "Files, 200 Bytes Disk Space"));
    EXPECT_FALSE(Has(text, "/data/f199_0"));
}

TEST_F(DupExporterPdfTest, FailureLeavesAnOlderFileAsItWas)
{
    const std::string path = m_Setup.Path("kept.pdf");
    {
        // The inner block closes the stream, so the old content is on disk before the first export
        // is tried.
        std::ofstream out(path);
        out << "old";
    }
    TRV_DupExporterPdf writer(&m_Setup.Reporter);
    ReportCapture capture;
    // A report without a reporter's document settings still needs a path.
    EXPECT_EQ(writer.DoExport(&m_Setup.Report, nullptr), 0);
    EXPECT_EQ(m_Setup.Run(6, 5, m_Setup.Path("no dir/x.pdf")), TRV_DUP_REPORTER_FAILED);
    EXPECT_TRUE(capture.Contains("TRV_DupExporterPdf::DoExport: Cannot save PDF document - "));
    EXPECT_EQ(ReadWholeFile(path), "old");
    // The full listing also rules out a partly written file or a new "no dir" folder after the
    // failed run.
    EXPECT_EQ(m_Setup.Dir.Entries(), std::vector<std::string>{"kept.pdf"});
}

}  // namespace
