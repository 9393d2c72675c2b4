/*
 * Builds a report whose category counts can be worked out by hand and checks the summary export in
 * six formats: XML, HTML, text, CSV, PDF and XLSX. ChartResults supplies the data, the fixture's
 * Export writes one file per call with mode 0, and the tests read the files back with a reader
 * suited to the format. Owner display and the registered plug-in change how many sections appear,
 * so the order of those calls within a test fixes the expected numbers. The last test calls the
 * exporter directly to reach string lists and refused formats.
 */
#include "search/export/TRV_SearchExporterSmr.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "containers/TRV_StringList.h"
#include "libhbk/DupExportTestSupport.h"
#include "libhbk/SearchViewTestSupport.h"
#include "libhbk/SizeTestSupport.h"
#include "settings/actions/TRV_ReportAction.h"
#include "support/CommandOutput.h"
#include "support/ExportTestSupport.h"
#include "support/ReportCapture.h"
#include "text/TRV_Time.h"

namespace {

// The date lies well inside the year, so a time zone offset of some hours cannot move a result
// into a neighbouring year's category.
uint64_t Year(uint16_t year)
{
    tagTRV_DATE date {year, 6, 1, 0};
    tagTRV_TIME noon {12, 0, 0, 0};
    return TRV_MakeAbsTime(&date, &noon);
}

// 25 extensions ("e0" ... "e24", one holding a comma), extension i in i + 1
// files of 10 bytes; five owners; years 2000 to 2024; one PDF document that
// the default plug-in knows; a deleted result.
std::vector<SearchSpecResult> ChartResults()
{
    std::vector<SearchSpecResult> results;
    for (uint32_t ext = 0; ext < 25; ++ext) {
        for (uint32_t i = 0; i <= ext; ++i) {
            SearchSpecResult r {"/srv/d" + std::to_string(ext % 3), "n" + std::to_string(i) + ".e" + std::to_string(ext),
                                10, TRV_SEARCH_RESULT_FILE, Year(static_cast<uint16_t>(2000 + ext)), 0x20,
                                "user" + std::to_string(ext % 5)};
            // The largest group, with 25 files, gets the extension "a,b" in place of "e24". Being
            // the largest it is never folded away, so the comma can be checked in the first
            // category.
            if (ext == 24)
                r.Name = "n" + std::to_string(i) + ".a,b";
            results.push_back(r);
        }
    }
    // A 26th extension with a single file, which ties with "e0" for the smallest category.
    results.push_back({"/srv/docs", "manual.pdf", 10, TRV_SEARCH_RESULT_FILE, Year(2024), 0x20, "user1"});
    results.push_back({"/srv", "deleted.bin", 99, 0, 0, 0x20, "", "", true});
    return results;
}

class SearchExporterSmrTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both limits are far above what these results need, so missing output cannot be put down
        // to them.
        m_Setup.User.SetPdfReportsMaxPage(1000);
        m_Setup.User.SetExcelReportsMaxRow(100000);
        m_Setup.Report.SetReportTitle("Summary <of> \"search\" & co");
        AddSearchResults(&m_Setup.Report, ChartResults());
    }

    // Returns the path so that calls can be nested in a reader. A function with a return value
    // cannot use ASSERT_EQ, so a failed export is recorded and the caller carries on with the
    // path.
    std::string Export(uint32_t format, const std::string& name,
                       const std::function<void(TRV_SearchReporter&)>& configure = {})
    {
        const std::string path = m_Setup.Path(name);
        EXPECT_EQ(m_Setup.Export(format, 0, path, configure), TRV_STATUS_COMPLETED) << name;
        return path;
    }

    SearchViewSetup m_Setup;
};

}  // namespace

// The number of sections: nine charts of two tables without owners or the
// plug-in (the file-category chart is left out, and said so), ten with the
// plug-in, eleven with owner names too ("User Name" last), in every format.
TEST_F(SearchExporterSmrTest, SectionsWithAndWithoutOwnersAndPlugin)
{
    {
        // The inner block ends the capture before the plug-in is registered, so the message can
        // only come from the export without it.
        ReportCapture capture;
        const std::string xml = Export(5, "bare.xml");
        // Standard error is merged into the output and the exit code added, so a warning fails the
        // comparison just as an error does.
        EXPECT_EQ(CommandOutput("xmllint --noout '" + xml + "' 2>&1; echo rc=$?"), "rc=0\n");
        EXPECT_EQ(XPath(xml, "count(/report/categories)"), "18");
        EXPECT_TRUE(capture.Contains(
            "TRV_SearchClassifier::InitModule: Invalid plugin name - Default File Classification Plugin"));
    }
    // The registration stays in force for the rest of the test. From here on there are ten charts,
    // or 20 tables, and 11 charts with 22 tables once owners are shown.
    RegisterSearchDefaultPlugin(&m_Setup.User);
    const std::string xml = Export(5, "plugin.xml");
    EXPECT_EQ(XPath(xml, "count(/report/categories)"), "20");
    EXPECT_EQ(XPath(xml, "count(/report/categories[@description='Disk Space Usage Per User Name'])"), "0");

    m_Setup.Report.SetShowUsers(1);
    const std::string owners = Export(5, "owners.xml");
    EXPECT_EQ(XPath(owners, "count(/report/categories)"), "22");
    // Each chart gives a space table followed by a file count table, so the last chart's count
    // table is number 22.
    EXPECT_EQ(XPath(owners, "string(/report/categories[22]/@description)"), "Number of Files Per User Name");
    EXPECT_EQ(XPath(owners, "string(/report/results/result[1]/@owner)"), "user0");

    const std::string html = Export(0, "owners.html");
    EXPECT_EQ(CommandOutput("xmllint --html --noout '" + html + "' 2>&1; echo rc=$?"), "rc=0\n");
    const std::string page = ReadText(html);
    EXPECT_EQ(CountOf(page, "<div class='caption'>Disk Space Usage Per "), 11u);
    EXPECT_EQ(CountOf(page, "<div class='caption'>Number of Files Per "), 11u);
    EXPECT_NE(page.find("Summary &lt;of&gt; &quot;search&quot; &amp; co"), std::string::npos);
    EXPECT_EQ(page.find("<of>"), std::string::npos);

    const std::string text = ReadText(Export(1, "owners.txt"));
    EXPECT_EQ(CountOf(text, std::string(79, '-') + "\n"), 23u);  // the results and 22 tables
    EXPECT_EQ(CountOf(text, "Disk Space Usage Per "), 11u);

    const std::string csv = Export(2, "owners.csv");
    const auto rows = ReadCsvRows(csv, {.Delimiter = ',', .SkipEmptyRows = true});
    size_t captions = 0;
    // A caption is a row with one field. Testing the size keeps data rows out, and the comparison
    // adds 0 or 1 to the count.
    for (const auto& row : rows)
        captions += row.size() == 1 && row[0].rfind("Number of Files Per ", 0) == 0;
    EXPECT_EQ(captions, 11u);

    const std::string pdf = Export(6, "owners.pdf");
    const std::string pdfText = PdfText(pdf);
    EXPECT_EQ(CountOf(pdfText, "Disk Space Usage Per "), 11u) << pdfText.substr(0, 2000);
    EXPECT_NE(pdfText.find("Number of Files Per User Name"), std::string::npos);

    const std::string xlsx = Export(16, "owners.xlsx");
    XlsxBook book = ReadXlsx(xlsx);
    ASSERT_TRUE(book.Read);
    EXPECT_EQ(book.SheetNames, (std::vector<std::string>{"Summary"}));
    size_t tables = 0;
    for (const auto& [position, cell] : book.Sheets["Summary"])
        tables += position.second == 1 && cell.Value.rfind("Disk Space Usage Per ", 0) == 0;
    EXPECT_EQ(tables, 11u);
}

// Folding: 26 extensions keep 19 and "Other" with the seven smallest in the
// line formats, 9 and "Other" in XLSX; the PDF's pie charts get every
// category (how many slices a chart draws is the drawing layer's); a comma
// in a category name is a blank in the CSV form.
TEST_F(SearchExporterSmrTest, FoldingIntoOther)
{
    const std::string xml = Export(5, "fold.xml");
    const std::string ext = "/report/categories[@description='Number of Files Per File Extension']";
    // The 19 kept categories hold 25 down to 7 files; the twentieth is "Other".
    EXPECT_EQ(XPath(xml, "count(" + ext + "/category)"), "20");
    EXPECT_EQ(XPath(xml, "string(" + ext + "/category[1])"), "A,B Files");
    EXPECT_EQ(XPath(xml, "string(" + ext + "/category[1]/@file-count)"), "25");
    EXPECT_EQ(XPath(xml, "string(" + ext + "/category[20])"), "Other");
    EXPECT_EQ(XPath(xml, "string(" + ext + "/category[20]/@file-count)"), "22");  // 1 + 1 + 2 + ... + 6

    const auto rows = ReadCsvRows(Export(2, "fold.csv"), {.Delimiter = ',', .SkipEmptyRows = true});
    bool found = false;
    // Three fields in the row show that the comma in the name did not split it.
    for (const auto& row : rows)
        found = found || (row.size() == 3 && row[0] == "A B Files" && row[1] == "25");
    EXPECT_TRUE(found);

    XlsxBook book = ReadXlsx(Export(16, "fold.xlsx"));
    const std::vector<int> caption = book.RowsWith("Summary", 1, "Number of Files Per File Extension");
    ASSERT_EQ(caption.size(), 1u);
    // Offsets count from the caption row: headings at +2, the nine kept categories (25 down to 17
    // files) at +3 to +11 and "Other" at +12. The empty cell at +13 shows that the table ends
    // there.
    EXPECT_EQ(book.Text("Summary", caption[0] + 2, 1), "File Extension");
    EXPECT_EQ(book.Text("Summary", caption[0] + 3, 1), "A,B Files");
    EXPECT_EQ(book.Text("Summary", caption[0] + 12, 1), "Other");
    EXPECT_EQ(book.Text("Summary", caption[0] + 12, 2), "137");  // 1 + 1 + 2 + ... + 16
    EXPECT_EQ(book.Text("Summary", caption[0] + 13, 1), "");

    const std::string pdfText = PdfText(Export(6, "fold.pdf"));
    EXPECT_NE(pdfText.find("A,B Files"), std::string::npos);
}

// The results section: "First 20" of more, the count of fewer, no section
// without results; deleted results left out; the PDF alone honours the
// filter option.
TEST_F(SearchExporterSmrTest, ResultsSection)
{
    const std::string xml = Export(5, "results.xml");
    EXPECT_EQ(XPath(xml, "string(/report/results/@description)"), "First 20 File Search Results");
    EXPECT_EQ(XPath(xml, "count(/report/results/result)"), "20");
    EXPECT_EQ(XPath(xml, "string(/report/results/result[1])"), "/srv/d0/n0.e0");

    struct Case {
        uint32_t Count;
        const char* Caption;
    };
    // One result and five results cover the singular and plural captions, both below the limit of
    // 20.
    for (const Case& c : {Case {1, "1 File Search Result"}, Case {5, "5 File Search Results"}}) {
        SearchViewSetup small;
        AddSearchResults(&small.Report, ManyResults(c.Count));
        const std::string path = small.Path("small.xml");
        ASSERT_EQ(small.Export(5, 0, path), TRV_STATUS_COMPLETED);
        EXPECT_EQ(XPath(path, "string(/report/results/@description)"), c.Caption);
    }
    SearchViewSetup empty;
    empty.Report.UpdateResults();
    const std::string path = empty.Path("empty.xml");
    ASSERT_EQ(empty.Export(5, 0, path), TRV_STATUS_COMPLETED);
    EXPECT_EQ(XPath(path, "count(/report/results)"), "0");
    EXPECT_EQ(XPath(path, "count(/report/categories)"), "0");

    tagTRV_FILE_FIND_RESULT* record = nullptr;
    // Records are numbered from 0 in the order added: n0.e0, n0.e1, n1.e1, n0.e2. Record 3 is
    // therefore the n0.e2 expected in the PDF.
    ASSERT_EQ(m_Setup.Report.GetResult(3, &record), 1);
    record->Selected = 1;
    auto filtered = [](TRV_SearchReporter& r) { r.SetFilterActive(1); };
    const std::string pdfText = PdfText(Export(6, "filtered.pdf", filtered));
    EXPECT_NE(pdfText.find("n0.e2"), std::string::npos);
    EXPECT_EQ(pdfText.find("n0.e0"), std::string::npos);
    // The same callback is used, yet the unselected first result is still listed: this format
    // ignores the filter.
    const std::string html = ReadText(Export(0, "filtered.html", filtered));
    EXPECT_NE(html.find("/srv/d0/n0.e0"), std::string::npos);
}

// Into a string list (an e-mail body) in the four line formats; other
// formats are refused, into a list and into a file.
TEST_F(SearchExporterSmrTest, StringListsAndInvalidFormats)
{
    TRV_SearchExporterSmr writer(&m_Setup.Reporter);
    for (uint32_t format : {0u, 1u, 2u, 5u}) {
        // A new list for each format, so the line count cannot include lines of the format before.
        TRV_StringList lines;
        ASSERT_EQ(writer.DoExport(&m_Setup.Report, format, &lines), 1) << format;
        EXPECT_GT(lines.Count(), 40u) << format;
    }
    ReportCapture capture;
    TRV_StringList lines;
    EXPECT_EQ(writer.DoExport(&m_Setup.Report, 6, &lines), 0);
    const std::string path = m_Setup.Path("list.txt");
    EXPECT_EQ(writer.DoExport(&m_Setup.Report, 7, path.c_str()), 0);
    EXPECT_TRUE(capture.Contains("TRV_SearchExporterSmr::DoExport: invalid report format - 7"));
    // A refused format must not leave even an empty file behind.
    EXPECT_FALSE(std::ifstream(path).good());
}
