/*
 * Checks the PDF size report by exporting it to a real file and reading its text and page data
 * back with PDF tools. The fixture holds one report and one reporter; its export helper sets the
 * mode, picks the tree or the flat entry point and keeps the path, so that a test can look at page
 * size or page count afterwards. Small text helpers pick out the entry rows and even out the
 * blanks. Settings made on the report or the reporter stay in force for later exports of the same
 * test, so the order of set calls and exports matters.
 */
#include "size/export/TRV_SizeExporterPdf.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "libhbk/SizeTestSupport.h"
#include "settings/actions/TRV_ReportAction.h"
#include "support/ExportTestSupport.h"
#include "support/ReportCapture.h"

namespace {

// The lines of a laid-out PDF text that are entry rows.
std::vector<std::string> EntryLinesPdf(const std::string& text)
{
    std::vector<std::string> rows;
    for (const std::string& line : SplitLines(text)) {
        // The summary table has a row such as "File Filter Off", which also starts with "File "
        // and would otherwise be counted as an entry.
        if (line.rfind("Dir ", 0) == 0 || (line.rfind("File ", 0) == 0 && line.rfind("File Filter", 0) != 0))
            rows.push_back(line);
    }
    return rows;
}

bool Has(const std::string& text, const std::string& what)
{
    return text.find(what) != std::string::npos;
}

// The text with every run of blanks made one blank (column gaps depend on
// the page width).
std::string Squeeze(const std::string& text)
{
    std::string out;
    for (char c : text) {
        // Only blanks are merged; line breaks stay, so a pattern like "\nType Name" still ties a
        // header to the start of its line.
        if (c == ' ' && !out.empty() && out.back() == ' ')
            continue;
        out += c;
    }
    return out;
}

// A report of count directories /data/dNN, each holding three files, and
// nothing else; its input is /data, its entries sorted largest first.
void FillWideReport(TRV_SizeReport* report, int count)
{
    // A failed ASSERT in this helper leaves only the helper, not the calling test, which then goes
    // on with a partly filled report.
    ASSERT_EQ(report->ClearData(), 1);
    report->SetSortingMode(0);
    report->GetInputs()->Clear();
    report->GetInputs()->AddItemToTail(0u, "/data");
    TRV_SizeOperation operation(nullptr);
    TRV_FileTask task;
    for (int d = 0; d < count; ++d) {
        char dir[32];
        snprintf(dir, sizeof(dir), "/data/d%02d", d);
        for (int f = 0; f < 3; ++f) {
            // Files grow by one byte per directory: d00 adds up to 3 x 1000 = 3000 bytes and d59
            // to 3 x 1059 = 3177. No two directories tie, so sorting by size gives a fixed order
            // with d00 last.
            FillFileTask(&task, dir, "file" + std::to_string(f), 1000 + d);
            ASSERT_EQ(report->AddFile(&operation, &task), 1);
        }
    }
}

class SizeExporterPdfTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The literal is split before the final e because a hex escape takes every hex digit that
        // follows it: "\x9Fe" would be read as one escape that is too large for a char.
        Report().SetReportTitle("Disk \"Usage\" & Gr\xC3\xB6\xC3\x9F" "e");
        Report().GetResults()->AddField("Total Files", "6", 0);
        Report().GetResults()->AddField("Command", "Analyse, \"shares\"", 0);
    }

    TRV_SizeReport& Report() { return m_Setup.Report; }

    // Exports through the writer; its result, the laid-out text in text.
    int Export(uint32_t mode, const std::string& name, std::string* text = nullptr)
    {
        m_Reporter.SetReportMode(mode);
        TRV_SizeExporterPdf writer(&m_Reporter);
        m_Path = m_Setup.Dir / name;
        // Modes 6 and 7 are the flat layouts and have their own entry point; the others use the
        // tree export. The writer is new for each call, so only the reporter and the report carry
        // anything over.
        const int ok = (mode == 6 || mode == 7) ? writer.DoExportFlat(&Report(), m_Path.c_str())
                                                : writer.DoExport(&Report(), m_Path.c_str());
        if (text)
            *text = PdfText(m_Path);
        return ok;
    }

    SizeExportSetup m_Setup;
    // Takes pointers into m_Setup, so it has to be declared after it: members are built in order
    // of declaration and destroyed in reverse.
    TRV_SizeReporter m_Reporter{&m_Setup.Product, &m_Setup.User, &m_Setup.Params};
    std::string m_Path;
};

}  // namespace

TEST_F(SizeExporterPdfTest, EveryLayoutWritesItsColumnsAndRows)
{
    // Page is the paper size in points as pdfinfo prints it, A4 upright for mode 1 and on its side
    // for the wider column sets. Paths marks the flat layouts, whose rows carry full paths instead
    // of names under a directory title.
    struct Case {
        uint32_t Mode;
        const char* Page;
        const char* Header;
        bool Paths;
    } cases[] = {
        {1, "595.276 x 841.89", "\nType Name Last Modified Dirs Files Size Size (%)\n", false},
        {5, "841.89 x 595.276", "\nType Name Created Last Modified Last Accessed Dirs Files Size Size (%)\n", false},
        {6, "841.89 x 595.276", "\nType Dirs Files Size Last Modified Name\n", true},
        {7, "841.89 x 595.276", "\nType Dirs Files Size Created Last Modified Last Accessed Name\n", true},
    };
    for (const Case& c : cases) {
        std::string text;
        ASSERT_EQ(Export(c.Mode, "layout" + std::to_string(c.Mode) + ".pdf", &text), 1) << c.Mode;
        EXPECT_TRUE(Has(RunTool({"pdfinfo", m_Path}), c.Page)) << c.Mode;
        EXPECT_TRUE(Has(Squeeze(text), c.Header)) << c.Mode << "\n" << text;
        EXPECT_FALSE(Has(text, "Owner")) << c.Mode;
        // Running header and footer, summary table.
        EXPECT_TRUE(Has(text, "Disk \"Usage\" & Gr\xC3\xB6\xC3\x9F" "e")) << c.Mode;
        EXPECT_TRUE(Has(text, "Harbrook v16.8.24")) << c.Mode;
        EXPECT_TRUE(Has(text, m_Setup.Product.GetProductUrl())) << c.Mode;
        EXPECT_TRUE(Has(Squeeze(text), "\nCommand Analyse, \"shares\"\n")) << c.Mode;
        EXPECT_TRUE(Has(Squeeze(text), "\nFile Filter Off\n")) << c.Mode;
        // The entries of the inputs /srv/share and /srv/other: 2 directories
        // and 6 files.
        EXPECT_EQ(EntryLinesPdf(text).size(), 8u) << c.Mode << "\n" << text;

        // Read again without the helper's layout, so that a directory title stands alone between
        // two line breaks and a long path can be searched in one piece.
        const std::string raw = RunTool({"pdftotext", m_Path, "-"});
        if (c.Paths) {
            EXPECT_TRUE(Has(text, "Disk Space Usage - /srv/share, /srv/other\n")) << "the inputs head the table";
            EXPECT_TRUE(Has(raw, "/srv/share/a b/quote\"'s, comma")) << c.Mode;
            // The three escaped bytes are UTF-8 for U+FFFD, the replacement character, which is
            // expected inside the name where a character cannot be printed.
            EXPECT_TRUE(Has(raw, "/srv/share/a b/x/new\xEF\xBF\xBDline")) << c.Mode;
        } else {
            for (const char* title : {"\n/srv/share\n", "\n/srv/share/a b\n", "\n/srv/other\n"})
                EXPECT_TRUE(Has(raw, title)) << c.Mode << " " << title;
            EXPECT_FALSE(Has(raw, "\n/srv\n")) << "the directories above the inputs have no table";
            EXPECT_TRUE(Has(text, "quote\"'s, comma")) << c.Mode;
            EXPECT_FALSE(Has(raw, "/srv/share/a b/quote")) << "tree rows carry names";
        }
    }
}

TEST_F(SizeExporterPdfTest, ShownOwnersReplaceTheLastAccessColumnInTheTree)
{
    Report().SetShowUsers(1);
    std::string text;
    ASSERT_EQ(Export(5, "owners.pdf", &text), 1);
    EXPECT_TRUE(Has(Squeeze(text), "Created Last Modified Owner Dirs")) << text;
    EXPECT_FALSE(Has(text, "Last Accessed"));
    EXPECT_TRUE(Has(text, "alice"));
    EXPECT_TRUE(Has(text, "bob"));
    EXPECT_TRUE(Has(text, "NA")) << "an entry without a known owner";

    // The flat layout does not trade columns: Last Accessed stays and Owner is put between it and
    // Name.
    ASSERT_EQ(Export(7, "owners-flat.pdf", &text), 1);
    EXPECT_TRUE(Has(Squeeze(text), "Last Accessed Owner Name")) << text;
    EXPECT_TRUE(Has(text, "alice"));
}

TEST_F(SizeExporterPdfTest, StatusFrameNeedsBothTimes)
{
    std::string text;
    ASSERT_EQ(Export(1, "noframe.pdf", &text), 1);
    EXPECT_FALSE(Has(text, "Start Time:"));

    Report().SetStartTime(133500000000000000ull);
    // Times count in steps of 100 ns, so 10000 steps make a millisecond. The 754321 ms between
    // start and stop are 12 minutes (720 s) and 34.321 s, which the frame must show as
    // "0:12:34.321".
    Report().SetStopTime(133500000000000000ull + 754321ull * 10000);
    Report().SetGlobalId("GID-42");
    Report().SetLabel("weekly");
    ASSERT_EQ(Export(1, "frame.pdf", &text), 1);
    for (const char* label : {"Command:", "Label:", "Start Time:", "Status:", "Stop Time:", "Report ID:", "Input Dirs:",
                              "Input Signature:", "Total Dirs:", "Processed Dirs:", "Total Files:", "Processed Files:",
                              "Total Space:", "Processed Space:", "Process Time:", "Performance:", "Host Name:",
                              "Errors:"})
        EXPECT_TRUE(Has(text, label)) << label << "\n" << text;
    // The frame's heading is put together from the Command result field and the report title.
    EXPECT_TRUE(Has(text, "Analyse, \"shares\" - Disk \"Usage\" & Gr\xC3\xB6\xC3\x9F" "e"));
    EXPECT_TRUE(Has(text, "GID-42"));
    EXPECT_TRUE(Has(text, "weekly"));
    EXPECT_TRUE(Has(text, "0:12:34.321"));
    EXPECT_TRUE(Has(text, "host-1"));
    EXPECT_FALSE(Has(text, "Results Signature:")) << "only with a results signature";

    Report().SetResultsSignature("SIG-9");
    ASSERT_EQ(Export(5, "frame5.pdf", &text), 1);
    EXPECT_TRUE(Has(text, "Results Signature:"));
    EXPECT_TRUE(Has(text, "SIG-9"));
    EXPECT_TRUE(Has(text, "User Name:"));
}

TEST_F(SizeExporterPdfTest, CategoryChartListsEveryCategoryWithSpace)
{
    std::vector<std::string> names;
    std::vector<uint32_t> files;
    std::vector<uint64_t> spaces;
    for (int i = 0; i < 11; ++i) {
        names.push_back("kind" + std::to_string(i));
        files.push_back(static_cast<uint32_t>(i + 1));
        spaces.push_back(static_cast<uint64_t>(i + 1) * 1024);
    }
    // The twelfth category has files but no bytes. As slices are sized by space it must not show
    // up, while the eleven others (1 KB to 11 KB) all must.
    names.push_back("Docs & \"Sheets\"");
    files.push_back(3);
    spaces.push_back(0);
    CategoryTable categories(names, files, spaces);
    m_Reporter.SetCategories(&categories.Table);
    m_Reporter.SetCatMode(0);
    std::string text;
    ASSERT_EQ(Export(1, "cats.pdf", &text), 1);
    EXPECT_TRUE(Has(text, "Disk Space Usage Per File Extension")) << text;
    for (int i = 0; i < 11; ++i)
        EXPECT_TRUE(Has(text, "kind" + std::to_string(i))) << "beyond the ten of other formats: " << i;
    EXPECT_TRUE(Has(text, "11.00 KB"));
    EXPECT_FALSE(Has(text, "Docs & \"Sheets\"")) << "a category without space gets no slice";
    // A missing chart also fails here, since find then gives npos, the largest value. The five
    // blanks in the table header are column padding, so this search needs the text as laid out,
    // not squeezed.
    EXPECT_LT(text.find("Per File Extension"), text.find("Type     Name")) << "the chart comes before the tables";

    CategoryTable one({"Pictures"}, {2}, {4096});
    m_Reporter.SetCategories(&one.Table);
    // The caption follows the category mode: 0 gave "Per File Extension", 99 gives "Per Category".
    // One category holds 4096 of 4096 bytes, hence the 100.00 % below.
    m_Reporter.SetCatMode(99);
    ASSERT_EQ(Export(5, "one.pdf", &text), 1);
    EXPECT_TRUE(Has(text, "Disk Space Usage Per Category"));
    EXPECT_TRUE(Has(text, "100.00 %"));
    ASSERT_EQ(Export(6, "flat.pdf", &text), 1);
    EXPECT_FALSE(Has(text, "Per Category")) << "the flat layout has no chart";

    CategoryTable empty({}, {}, {});
    m_Reporter.SetCategories(&empty.Table);
    ASSERT_EQ(Export(1, "none.pdf", &text), 1);
    EXPECT_FALSE(Has(text, "Disk Space Usage Per"));
}

TEST_F(SizeExporterPdfTest, LevelsAndEntriesPerDirectoryLimitTheTables)
{
    m_Reporter.SetFilesPerDir(1);
    std::string text;
    ASSERT_EQ(Export(1, "one-each.pdf", &text), 1);
    // One row each comes from /srv/share, "a b", "x" and /srv/other. The directory "x" keeps its
    // own table even though its row in the table of "a b" is cut; there it is one of the 2 entries
    // left out, its 2 files and one further file making up the 3 files.
    EXPECT_EQ(EntryLinesPdf(text).size(), 4u) << "one entry examined per directory, every directory still shown";
    // A cut table says what it left out: /srv/share shows "a b" (4 of its
    // 5 files), "a b" one of its 4 files, "x" one of its 2.
    for (const char* cut : {"\xE2\x80\xA6 1 more entry, 1 file\n", "\xE2\x80\xA6 2 more entries, 3 files\n"})
        EXPECT_TRUE(Has(text, cut)) << cut << "\n" << text;

    m_Reporter.SetFilesPerDir(0xFFFFFFFF);
    // Two levels drop the two files of "x", which lies a level deeper: 8 rows become 6. The limit
    // per directory is lifted first so that only the level limit is at work.
    m_Reporter.SetExportLevels(2);
    ASSERT_EQ(Export(6, "two-levels.pdf", &text), 1);
    EXPECT_EQ(EntryLinesPdf(text).size(), 6u) << "the inputs' entries and those of /srv/share/a b";

    // With the filter on, a directory's unmatched first entry still counts.
    m_Reporter.SetExportLevels(0xFFFFFFFF);
    m_Reporter.SetFilterActive(1);
    m_Reporter.SetFilesPerDir(1);
    // The directory "x" ends up without a row: its first entry is hidden by the filter, its second
    // by the limit of one.
    MarkMatches(Report().GetSizeTree(), [](const std::string& name) { return name != "empty"; });
    ASSERT_EQ(Export(1, "filtered.pdf", &text), 1);
    EXPECT_TRUE(Has(Squeeze(text), "File Filter On"));
    EXPECT_FALSE(Has(text, "new")) << "the second entry of /srv/share/a b/x is beyond the limit";
    EXPECT_FALSE(Has(text, "empty"));
}

TEST_F(SizeExporterPdfTest, PageLimitStopsFurtherDirectories)
{
    FillWideReport(&Report(), 60);
    std::string text;
    ASSERT_EQ(Export(1, "all.pdf", &text), 1);
    const int allPages = PdfPageCount(m_Path);
    // Makes sure the limit of 3 set below really cuts something; with a short report the later
    // checks would prove nothing.
    ASSERT_GE(allPages, 6);
    // Largest first: the smallest directory comes last.
    EXPECT_TRUE(Has(text, "/data/d00\n"));

    m_Setup.User.SetPdfReportsMaxPage(3);
    for (uint32_t mode : {1u, 7u}) {
        ASSERT_EQ(Export(mode, "capped" + std::to_string(mode) + ".pdf", &text), 1);
        const int pages = PdfPageCount(m_Path);
        EXPECT_GE(pages, 3) << mode;
        EXPECT_LE(pages, 4) << "only the directory in progress runs over: " << mode;
        // The table of /data (tree) or its rows (flat) still list d00; its
        // own table or file rows do not come.
        EXPECT_TRUE(Has(text, "d00")) << mode;
        EXPECT_FALSE(Has(text, mode == 1 ? "/data/d00\n" : "/data/d00/file")) << mode;
    }
    // The summary already fills the one page allowed, so no directory is started and the page
    // count is exact.
    m_Setup.User.SetPdfReportsMaxPage(1);
    ASSERT_EQ(Export(5, "summary-only.pdf", &text), 1);
    EXPECT_EQ(PdfPageCount(m_Path), 1);
    EXPECT_TRUE(EntryLinesPdf(text).empty());
}

TEST_F(SizeExporterPdfTest, FailedSaveWritesNothing)
{
    ReportCapture capture;
    const std::string missing = m_Setup.Dir / "missing/report.pdf";
    m_Reporter.SetReportMode(1);
    TRV_SizeExporterPdf writer(&m_Reporter);
    EXPECT_EQ(writer.DoExport(&Report(), missing.c_str()), 0);
    EXPECT_TRUE(capture.Contains("TRV_SizeExporterPdf::DoExport: Cannot save PDF document - " + missing));
    m_Reporter.SetReportMode(6);
    EXPECT_EQ(writer.DoExportFlat(&Report(), missing.c_str()), 0);
    EXPECT_TRUE(capture.Contains("TRV_SizeExporterPdf::DoExportFlat: Cannot save PDF document - " + missing));
    // Neither a partial file nor the absent directory may be left behind.
    EXPECT_TRUE(m_Setup.Dir.Entries().empty());
}

TEST_F(SizeExporterPdfTest, ReporterDispatchesFormatSix)
{
    for (uint32_t mode : {1u, 5u, 6u, 7u}) {
        const std::string path = m_Setup.Dir / ("run" + std::to_string(mode) + ".pdf");
        EXPECT_EQ(RunExport(&m_Reporter, &Report(), TRV_REPORT_FORMAT_PDF, mode, path), TRV_SIZE_REPORTER_DONE);
        EXPECT_EQ(m_Reporter.GetProgress(), 100u);
        EXPECT_EQ(EntryLinesPdf(PdfText(path)).size(), 8u) << mode;
    }
    ReportCapture capture;
    TRV_StringList list;
    // The reporter refuses PDF when the target is a string list; only the file form is served.
    EXPECT_EQ(RunExport(&m_Reporter, &Report(), TRV_REPORT_FORMAT_PDF, 5, &list), TRV_SIZE_REPORTER_FAILED);
    EXPECT_TRUE(capture.Contains("TRV_SizeReporter: invalid report format - 6"));
}
