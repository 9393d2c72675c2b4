/*
 * Checks the summary writer in its text, HTML, CSV, XML, XLSX and PDF forms, reading most results
 * back with outside tools or parsers instead of comparing whole files. Most tests use a subclass
 * that replaces the classification step with made-up categories, so the chart numbers are known in
 * advance; the last two use the real classifier. The fixture adds hostile names to a shared report
 * before each test and hands the same reporter to the writers. Data runs from the report tree
 * through classification into value lists, which are sorted, folded and written as chart tables or
 * pies.
 */
#include "size/export/TRV_SizeExporterSmr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "clsmodel/TRV_ClsModuleInfo.h"
#include "clsmodel/TRV_ClsModuleList.h"
#include "common/TRV_HbkProduct.h"
#include "containers/TRV_NameHashTable.h"
#include "containers/TRV_StringList.h"
#include "fs/TRV_FileSystem.h"
#include "libhbk/SizeTestSupport.h"
#include "records/TRV_Categories.h"
#include "settings/actions/TRV_ReportAction.h"
#include "size/export/TRV_SizeExportEntry.h"
#include "size/export/TRV_SizeReporter.h"
#include "support/CommandOutput.h"
#include "support/ExportTestSupport.h"
#include "support/ReportCapture.h"
#include "support/TempDir.h"

namespace {

// The summary writer with charts from a made-up classification: the
// extension chart gets the given number of categories (category i holds
// i + 1 files of 1000 bytes each), every other chart is left out as a
// failed classification is.
class ChartedSmr : public TRV_SizeExporterSmr {
public:
    using TRV_SizeExporterSmr::TRV_SizeExporterSmr;
    using TRV_SizeExporterSmr::NormalizeValueList;

    // With 0, even the extension chart fails, so an export has no charts at all. Category 3 has
    // the awkward name, so tests that look for it need at least 4.
    uint32_t Extensions = 0;
    // When set, the first classification raises the reporter's stop event; Reporter has to point
    // to that reporter by then.
    bool StopAfterFirst = false;
    TRV_SizeReporter* Reporter = nullptr;
    // One entry per classification call in call order, failed calls included, and not cleared
    // between exports. Nodes runs in step with it and holds the tree that was classified.
    std::vector<uint32_t> Modes;
    std::vector<TRV_SizeTree*> Nodes;

protected:
    int ClassifySizeTree(TRV_SizeReport*, TRV_SizeTree* node, uint32_t mode, TRV_List<uint64_t>* spaceList,
                         TRV_List<uint64_t>* filesList, uint64_t* totalSpace, uint64_t* totalFiles) override
    {
        // Recorded before any early return, so that tests also see the calls that yield no chart.
        Modes.push_back(mode);
        Nodes.push_back(node);
        if (StopAfterFirst)
            Reporter->GetStopEvent()->Set();
        if (mode != 0 || Extensions == 0)
            return 0;
        std::vector<std::string> names;
        // Sized at once, because the table keeps pointers to the records and growth of the vector
        // would move them. For the same reason all names are complete before the next loop takes
        // their addresses.
        std::vector<tagTRV_CLS_CATEGORY> records(Extensions);
        TRV_NameHashTable<tagTRV_CLS_CATEGORY*> table;
        for (uint32_t i = 0; i < Extensions; ++i)
            names.push_back("EXT" + std::to_string(i) + (i == 3 ? ", \"odd\" <x>" : "") + " Files");
        *totalSpace = 0;
        *totalFiles = 0;
        for (uint32_t i = 0; i < Extensions; ++i) {
            records[i].Name = names[i].data();
            records[i].Files = i + 1;
            // Space and files grow together: with 3 categories the totals are 1000 + 2000 + 3000 =
            // 6000 bytes and 1 + 2 + 3 = 6 files, so both charts have the same order and the same
            // percentages.
            records[i].Space = (i + 1) * 1000ull;
            *totalSpace += records[i].Space;
            *totalFiles += records[i].Files;
            table.AddItem(&records[i], records[i].Name);
        }
        // The lists have to be filled here, while the table, records and names still exist; all
        // three are locals of this call.
        return FillValueLists(&table, spaceList, filesList);
    }
};

std::vector<std::string> LinesExporterSmr(TRV_StringList* list)
{
    // One string per list item; an item that holds a line break stays one element.
    std::vector<std::string> lines;
    for (auto* node = list->GetHead(); node; node = node->m_Next)
        lines.push_back(node->m_Item);
    return lines;
}

bool HasLine(const std::vector<std::string>& lines, const std::string& line)
{
    // Compares whole lines, so column padding and trailing text count as well.
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

class SizeExporterSmrTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Beside the setup's odd names: a directory named as markup and a
        // file whose name holds a comma, quotes and a line break, both in
        // /srv, the first directory with several entries. Rows by size,
        // largest first: share, the markup directory, other, the file.
        TRV_SizeOperation operation(nullptr);
        TRV_FileTask task;
        // The "&amp;" is literally part of the name. Escaped output must therefore show
        // "&amp;amp;", which tells correct escaping from text passed through as it is.
        FillFileTask(&task, "/srv/<b>dir&amp;", "f", 7, "bob");
        ASSERT_EQ(m_Setup.Report.AddFile(&operation, &task), 1);
        FillFileTask(&task, "/srv", "=a,\"b\"\nc", 3, "alice");
        ASSERT_EQ(m_Setup.Report.AddFile(&operation, &task), 1);
        m_Setup.Report.SetSortingMode(0);
        // The two files were added after the setup had filled the report, so the total is taken
        // anew from the tree: the setup's 6 files and these 2 make 8. The results are updated
        // last, once total and title are in place.
        m_Setup.Report.SetTotalFiles(m_Setup.Report.GetSizeTree()->GetTotalFiles());
        m_Setup.Report.SetReportTitle("Disk <Space> & \"Usage\"");
        m_Setup.Report.UpdateResults();
    }

    std::string Export(ChartedSmr* writer, uint32_t format, const std::string& name)
    {
        std::string path = m_Setup.Dir / name;
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and so
        // cannot be used in a function that returns a string.
        EXPECT_EQ(writer->DoExport(&m_Setup.Report, format, path.c_str()), 1);
        return path;
    }

    SizeExportSetup m_Setup;
    TRV_SizeReporter m_Reporter{&m_Setup.Product, &m_Setup.User, &m_Setup.Params};
};

}  // namespace

// The directory table starts below the chain of single directories ("/",
// "srv") while the charts classify the whole tree.
TEST_F(SizeExporterSmrTest, TableStartsBelowSingleDirectoriesChartsCoverTheRoot)
{
    ChartedSmr writer(&m_Reporter);
    TRV_StringList list;
    ASSERT_EQ(writer.DoExport(&m_Setup.Report, TRV_REPORT_FORMAT_TEXT, &list), 1);
    std::vector<std::string> lines = LinesExporterSmr(&list);
    EXPECT_TRUE(HasLine(lines, "/srv"));
    ASSERT_FALSE(writer.Nodes.empty());
    for (TRV_SizeTree* node : writer.Nodes)
        EXPECT_EQ(node, m_Setup.Report.GetSizeTree());
    // Nine classifications are tried, in this order, although each of them fails here: one chart
    // that cannot be made does not end the export.
    EXPECT_EQ(writer.Modes, (std::vector<uint32_t>{0, 1, 4, 5, 6, 18, 19, 20, 16}));

    // With owners shown the user chart comes last.
    m_Setup.Report.SetShowUsers(1);
    ChartedSmr withUsers(&m_Reporter);
    list.Clear();
    ASSERT_EQ(withUsers.DoExport(&m_Setup.Report, TRV_REPORT_FORMAT_TEXT, &list), 1);
    EXPECT_EQ(withUsers.Modes.back(), 3u);
    // The nine charts and the one for users. They are counted although this class yields no data
    // for them, so the list holds the charts tried and not just those written.
    EXPECT_EQ(withUsers.GetCharts()->Count(), 10u);
    EXPECT_STREQ(withUsers.GetCharts()->GetTail()->m_Item->Title, "User Name");

    // An export tree is covered itself.
    TRV_SizeTree* other = nullptr;
    ASSERT_EQ(m_Setup.Report.GetDirectory("/srv/other", &other), 1);
    // From here on the report exports only this subtree, which changes both the caption of the
    // table and the tree handed to the classifier.
    m_Setup.Report.SetExportTree(other);
    ChartedSmr subtree(&m_Reporter);
    list.Clear();
    ASSERT_EQ(subtree.DoExport(&m_Setup.Report, TRV_REPORT_FORMAT_TEXT, &list), 1);
    EXPECT_TRUE(HasLine(LinesExporterSmr(&list), "/srv/other"));
    EXPECT_EQ(subtree.Nodes.front(), other);
}

TEST_F(SizeExporterSmrTest, TextRowsAndCharts)
{
    ChartedSmr writer(&m_Reporter);
    writer.Extensions = 3;
    TRV_StringList list;
    ASSERT_EQ(writer.DoExport(&m_Setup.Report, TRV_REPORT_FORMAT_TEXT, &list), 1);
    std::vector<std::string> lines = LinesExporterSmr(&list);
    ASSERT_GE(lines.size(), 8u);
    EXPECT_EQ(lines[0], "GENERATOR: " + std::string(TRV_HbkGetProductName(23)) + " v16.8.24 - " +
                            m_Setup.Product.GetProductUrl());
    EXPECT_EQ(lines[2], "Disk <Space> & \"Usage\"");
    EXPECT_EQ(lines[4], "Summary:");
    EXPECT_TRUE(HasLine(lines, "Total Files      8"));
    EXPECT_TRUE(HasLine(lines, std::string(70, '-')));
    char expected[512];
    TRV_SizeTree* share = nullptr;
    ASSERT_EQ(m_Setup.Report.GetDirectory("/srv/share", &share), 1);
    // The percentage is taken from all of /srv: share plus 15 bytes, which are 7 in the markup
    // directory, 5 in other and 3 in the file. The 5 files are those below share at any depth.
    snprintf(expected, sizeof(expected), "D %-30s Dirs: %-10uFiles: %-10u%-18s%s", "share", share->GetTotalDirs(),
             5u, TRV_SizeExportEntry::FormatSize(share->GetTotalSpace()).c_str(),
             TRV_SizeExportEntry::FormatPercent(share->GetTotalSpace() * 100.0 / (share->GetTotalSpace() + 15))
                 .c_str());
    EXPECT_TRUE(HasLine(lines, expected)) << expected;
    EXPECT_TRUE(HasLine(lines, "Disk Space Usage Per File Extension"));
    EXPECT_TRUE(HasLine(lines, "Number of Files Per File Extension"));
    // EXT2 holds 3000 of 6000 bytes, hence 50.00%. By count, EXT0 has 1 of 6 files, hence 16.67%,
    // and the word "File" is in the singular.
    snprintf(expected, sizeof(expected), "%-42s %-18s %s", "EXT2 Files",
             TRV_SizeExportEntry::FormatSize(3000).c_str(), "50.00%");
    EXPECT_TRUE(HasLine(lines, expected)) << expected;
    snprintf(expected, sizeof(expected), "%-42s %-18s %s", "EXT0 Files", "1 File", "16.67%");
    EXPECT_TRUE(HasLine(lines, expected)) << expected;
}

// HTML and XML are well-formed whatever the names hold, and names stay data.
TEST_F(SizeExporterSmrTest, HtmlAndXmlAreEscapedAndParse)
{
    ChartedSmr writer(&m_Reporter);
    writer.Extensions = 5;
    std::string html = Export(&writer, TRV_REPORT_FORMAT_HTML, "summary.html");
    // The tool's error output is merged into the compared text, so a mere warning fails the check
    // as well as a bad exit code.
    EXPECT_EQ(CommandOutput("xmllint --html --noout '" + html + "' 2>&1; echo rc=$?"), "rc=0\n");
    std::string text = ReadText(html);
    EXPECT_NE(text.find("<title>Disk &lt;Space&gt; &amp; &quot;Usage&quot;</title>"), std::string::npos);
    EXPECT_NE(text.find("<tr><td style='color: #404040;'><b>&lt;b&gt;dir&amp;amp;</b></td>"),
              std::string::npos);
    // The unescaped name must not occur anywhere, or it would act as markup in the page.
    EXPECT_EQ(text.find("<b>dir"), std::string::npos);
    EXPECT_NE(text.find("<td>=a,&quot;b&quot;&#10;c</td>"), std::string::npos);
    EXPECT_NE(text.find("<div class='caption'>/srv</div>"), std::string::npos);
    EXPECT_NE(text.find("<tr class='er'><td style='color: #404040;'><b>share</b></td>"), std::string::npos);
    EXPECT_NE(text.find("<div class='caption'>Disk Space Usage Per File Extension</div>"), std::string::npos);
    EXPECT_NE(text.find("<th>File Extension</th><th width='100px'>File Count</th>"), std::string::npos);
    EXPECT_NE(text.find("EXT3, &quot;odd&quot; &lt;x&gt; Files"), std::string::npos);
    // Belongs to EXT4, the largest of the five categories (4 + 1 files).
    EXPECT_NE(text.find("<td>5 Files</td>"), std::string::npos);
    EXPECT_NE(text.find("font-family: verdana, arial, sans-serif;"), std::string::npos);

    std::string xml = Export(&writer, TRV_REPORT_FORMAT_XML, "summary.xml");
    EXPECT_EQ(CommandOutput("xmllint --noout '" + xml + "' 2>&1; echo rc=$?"), "rc=0\n");
    EXPECT_EQ(XPath(xml, "string(/report/summary/title)"),
              "Disk <Space> & \"Usage\"");
    EXPECT_EQ(XPath(xml, "string(/report/summary/total-files)"), "8");
    EXPECT_EQ(XPath(xml, "string(/report/summary/file-filter)"), "off");
    EXPECT_EQ(XPath(xml, "string(/report/results/@location)"), "/srv");
    EXPECT_EQ(XPath(xml, "string(/report/results/dir[1])"), "share");
    EXPECT_EQ(XPath(xml, "string(/report/results/dir[2])"), "<b>dir&amp;");
    EXPECT_EQ(XPath(xml, "string(/report/results/file[1])"), "=a,\"b\"\nc");
    EXPECT_EQ(XPath(xml, "string(/report/results/dir[2]/@owner)"), "bob");
    // One table by space and one by file count. The same writer has just written the HTML form, so
    // this also shows that charts of an earlier export are not written again.
    EXPECT_EQ(XPath(xml, "count(/report/categories)"), "2");
    // Rows run from largest to smallest, so the first is EXT4 with 5 x 1000 bytes.
    EXPECT_EQ(XPath(xml, "string(/report/categories[1]/category[1]/@disk-space)"),
              "5000");
}

// CSV reads back with Python's csv module: a name holding the delimiter,
// quotes or a line break stays one field; chart names have their commas as
// blanks.
TEST_F(SizeExporterSmrTest, CsvIsQuotedPerRfc4180)
{
    ChartedSmr writer(&m_Reporter);
    // Four is the least that brings in category 3 with its comma and quotes.
    writer.Extensions = 4;
    std::string csv = Export(&writer, TRV_REPORT_FORMAT_CSV, "summary.csv");
    std::vector<std::vector<std::string>> rows = ReadCsvRows(csv);
    auto find = [&](const std::string& first, size_t column = 0) -> const std::vector<std::string>* {
        for (const auto& row : rows) {
            // The size check comes first, as blank and short rows are part of the file and have no
            // such column.
            if (row.size() > column && row[column] == first)
                return &row;
        }
        return nullptr;
    };
    ASSERT_NE(find("Disk <Space> & \"Usage\""), nullptr);
    const auto* command = find("Command");
    ASSERT_NE(command, nullptr);
    EXPECT_EQ((*command)[1], "Analyse, \"shares\"");
    const auto* file = find("'=a,\"b\"\nc", 1);  // a formula start is kept as text
    ASSERT_NE(file, nullptr);
    // The fields are kind, name, directories, files, bytes and percent. The leading apostrophe
    // keeps a spreadsheet from reading the name as a formula, and the 3 bytes are 0.07 percent of
    // the whole.
    EXPECT_EQ(*file, (std::vector<std::string>{"F", "'=a,\"b\"\nc", "0", "1", "3", "0.07"}));
    const auto* markup = find("<b>dir&amp;", 1);
    ASSERT_NE(markup, nullptr);
    EXPECT_EQ((*markup)[0], "D");
    EXPECT_EQ((*markup)[3], "1");
    EXPECT_EQ((*markup)[4], "7");
    // The comma has become a blank and the blank after it is still there, hence two blanks after
    // EXT3.
    const auto* odd = find("EXT3  \"odd\" <x> Files");
    ASSERT_NE(odd, nullptr);
    EXPECT_EQ(odd->size(), 3u);
}

// The string-list form writes the same lines as the file form.
TEST_F(SizeExporterSmrTest, StringListHoldsTheFileLines)
{
    for (uint32_t format : {TRV_REPORT_FORMAT_HTML, TRV_REPORT_FORMAT_TEXT, TRV_REPORT_FORMAT_CSV,
                            TRV_REPORT_FORMAT_XML}) {
        SCOPED_TRACE(format);
        // Each form gets its own writer, so neither can profit from what the other has left
        // behind.
        ChartedSmr toFile(&m_Reporter);
        ChartedSmr toList(&m_Reporter);
        toFile.Extensions = toList.Extensions = 2;
        std::string path = Export(&toFile, format, "same");
        TRV_StringList list;
        ASSERT_EQ(toList.DoExport(&m_Setup.Report, format, &list), 1);
        // A name holding a line break is one list line, but two file lines.
        std::string joined;
        for (const std::string& line : LinesExporterSmr(&list))
            joined += line + "\n";
        // Both sides are split by the same function after the list items are joined, so a name
        // with a line break counts as two lines on either side.
        std::vector<std::string> fileLines = SplitLines(ReadText(path));
        std::vector<std::string> listLines = SplitLines(joined);
        // The date and time of the HTML header differ by the second at most.
        for (auto* lines : {&fileLines, &listLines})
            lines->erase(std::remove_if(lines->begin(), lines->end(),
                                        [](const std::string& l) { return l.find("align=right") != l.npos; }),
                         lines->end());
        EXPECT_EQ(fileLines, listLines);
    }
}

// Folding: more than the limit keeps limit - 1 items and "Other" with the
// sum of the rest; exactly the limit changes nothing.
TEST_F(SizeExporterSmrTest, ChartsFoldTheSmallestIntoOther)
{
    // With 25 categories and a limit of 20, 19 stay and 25 - 19 = 6 are folded, giving 20 rows.
    // Exactly 20 is the edge where nothing may be folded.
    struct Case {
        uint32_t Extensions;
        uint32_t Rows;
        bool Other;
    } cases[] = {{25, 20, true}, {20, 20, false}, {1, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Extensions);
        ChartedSmr writer(&m_Reporter);
        writer.Extensions = c.Extensions;
        std::string xml = Export(&writer, TRV_REPORT_FORMAT_XML, "fold.xml");
        EXPECT_EQ(XPath(xml, "count(/report/categories[1]/category)"),
                  std::to_string(c.Rows));
        std::string last = XPath(xml, "string(/report/categories[1]/category[last()])");
        if (c.Other) {
            EXPECT_EQ(last, "Other");
            // The six smallest (1000 ... 6000 bytes) add up to 21000.
            EXPECT_EQ(XPath(xml, "string(/report/categories[1]/category[last()]/@disk-space)"),
                      "21000");
        } else {
            EXPECT_NE(last, "Other");
        }
    }

    // A zero sum adds no "Other".
    ChartedSmr writer(&m_Reporter);
    TRV_List<uint64_t> values;
    for (uint64_t v : {5, 4, 0, 0})
        values.AddItemToTail(v, ("v" + std::to_string(v)).c_str());
    // Four values exceed the limit of 3, so the first 2 stay and the rest, 0 + 0, is dropped. The
    // function relies on the order it is given, largest first, to fold the smallest.
    ASSERT_EQ(writer.NormalizeValueList(&values, 3), 1);
    EXPECT_EQ(values.Count(), 2u);
    EXPECT_STREQ(values.GetTail()->m_Name, "v4");
}

TEST_F(SizeExporterSmrTest, FilterShowsMatchingFilesOnlyButXmlKeepsTotals)
{
    // Only the file in /srv and the one below the markup directory match.
    TRV_SizeTree* srv = nullptr;
    ASSERT_EQ(m_Setup.Report.GetDirectory("/srv", &srv), 1);
    for (tagTRV_SIZE_LIST_ITEM* item = srv->GetItemList(); item; item = item->Next) {
        // Only files carry the match flag. A directory counts as shown through its filter totals
        // instead, so these are set by hand to agree with the flags: 1 file of 7 bytes for the
        // markup directory and 0 for the others.
        item->Match = item->SubTree ? 0 : 1;
        if (item->SubTree) {
            int markup = std::string(item->Name) == "<b>dir&amp;";
            item->SubTree->SetFilterFiles(markup ? 1 : 0);
            item->SubTree->SetFilterSpace(markup ? 7 : 0);
        }
    }
    srv->SetFilterFiles(2);
    // The 7 bytes below the markup directory and the 3 bytes of the file in /srv.
    srv->SetFilterSpace(10);
    m_Reporter.SetFilterActive(1);
    ChartedSmr writer(&m_Reporter);
    std::string xml = Export(&writer, TRV_REPORT_FORMAT_XML, "filtered.xml");
    EXPECT_EQ(XPath(xml, "count(/report/results/*)"), "2");
    // The total on the results element still counts every file, while the row of a directory below
    // shows its filtered space, 7 bytes.
    EXPECT_EQ(XPath(xml, "string(/report/results/@total-files)"),
              std::to_string(srv->GetTotalFiles()));
    EXPECT_EQ(XPath(xml, "string(/report/summary/file-filter)"), "on");
    EXPECT_EQ(XPath(xml, "string(/report/results/dir[1]/@disk-space)"), "7");
}

TEST_F(SizeExporterSmrTest, RefusedFormatsAndSinks)
{
    ReportCapture capture;
    ChartedSmr writer(&m_Reporter);
    TRV_StringList list;
    // PDF is refused only for the string list; the file form is written in a later test.
    EXPECT_EQ(writer.DoExport(&m_Setup.Report, TRV_REPORT_FORMAT_PDF, &list), 0);
    EXPECT_TRUE(capture.Contains("TRV_SizeExporterSmr::DoExport: invalid report format - 6"));
    std::string path = m_Setup.Dir / "never.txt";
    EXPECT_EQ(writer.DoExport(&m_Setup.Report, 3, path.c_str()), 0);
    EXPECT_TRUE(capture.Contains("TRV_SizeExporterSmr::DoExport: invalid report format - 3"));
    // A refused format must not leave an empty file behind.
    EXPECT_EQ(TRV_IsPathExists(path.c_str()), 0);
    // Outside an export the writer has no target, so a direct write is refused and reported.
    EXPECT_EQ(writer.WriteString("x"), 0);
    EXPECT_TRUE(capture.Contains("TRV_SizeExporterSmr::WriteString: the file object is not set"));
    EXPECT_EQ(writer.DoExport(&m_Setup.Report, TRV_REPORT_FORMAT_HTML, (m_Setup.Dir / "no/such/dir.html").c_str()),
              0);
}

// Through the reporter: report mode 0 writes the summary.
TEST_F(SizeExporterSmrTest, ReporterWritesTheSummaryInModeZero)
{
    TRV_StringList list;
    // The reporter makes its own writer here, so these charts come from the real classification
    // and not from the test class.
    ASSERT_EQ(RunExport(&m_Reporter, &m_Setup.Report, TRV_REPORT_FORMAT_XML, TRV_SIZE_MODE_SUMMARY, &list),
              TRV_SIZE_REPORTER_DONE);
    std::vector<std::string> lines = LinesExporterSmr(&list);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    EXPECT_EQ(lines.back(), "</report>");
    std::string path = m_Setup.Dir / "summary.txt";
    ASSERT_EQ(RunExport(&m_Reporter, &m_Setup.Report, TRV_REPORT_FORMAT_TEXT, TRV_SIZE_MODE_SUMMARY, path),
              TRV_SIZE_REPORTER_DONE);
    EXPECT_NE(ReadText(path).find("Summary:"), std::string::npos);
}

// XLSX: the summary, the table and each chart's table on one sheet; a pie
// only for charts of two items or more, and at most 9 items and "Other".
TEST_F(SizeExporterSmrTest, XlsxHoldsTablesAndPies)
{
    // Rows are the chart rows on the sheet, Pies the drawn charts. The limit is lower than in XML:
    // 20 categories, left whole there, are folded here to 9 and "Other". Each chart makes two
    // pies, by space and by files, and a single category makes none.
    struct Case {
        uint32_t Extensions;
        size_t Rows;
        bool Other;
        int Pies;
    } cases[] = {{25, 10, true, 2}, {20, 10, true, 2}, {1, 1, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Extensions);
        ChartedSmr writer(&m_Reporter);
        writer.Extensions = c.Extensions;
        std::string path = Export(&writer, TRV_REPORT_FORMAT_XLSX, "summary" + std::to_string(c.Extensions) + ".xlsx");
        XlsxBook book = ReadXlsx(path);
        ASSERT_TRUE(book.Read);
        EXPECT_EQ(book.SheetNames, std::vector<std::string>{"Summary"});
        EXPECT_EQ(book.Properties["title"], "Disk <Space> & \"Usage\"");
        EXPECT_EQ(book.Properties["category"], "Disk Space Analysis");
        EXPECT_EQ(book.Text("Summary", 0, 2), "Generated By: " + std::string(m_Setup.Product.GetProductName()) +
                                                  " v16.8.24");
        EXPECT_EQ(book.Text("Summary", 2, 1), "Disk <Space> & \"Usage\"");
        EXPECT_EQ(book.Text("Summary", 4, 1), "Status");
        std::vector<int> filter = book.RowsWith("Summary", 1, "File Filter");
        ASSERT_EQ(filter.size(), 1u);
        EXPECT_EQ(book.Text("Summary", filter[0], 2), "Off");
        std::vector<int> caption = book.RowsWith("Summary", 1, "/srv");
        ASSERT_EQ(caption.size(), 1u);
        // Offsets count from the caption row: the header is 2 below, then follow share (+3), the
        // markup directory (+4), other (+5) and the file (+6).
        EXPECT_EQ(book.Text("Summary", caption[0] + 2, 4), "Disk Space");
        EXPECT_EQ(book.Text("Summary", caption[0] + 3, 1), "share");
        EXPECT_EQ(book.Text("Summary", caption[0] + 4, 1), "<b>dir&amp;");
        // Only the start of the name is compared, so the check does not depend on how the line
        // break in it comes back.
        EXPECT_EQ(book.Text("Summary", caption[0] + 6, 1).rfind("=a,\"b\"", 0), 0u);
        std::vector<int> title = book.RowsWith("Summary", 1, "Disk Space Usage Per File Extension");
        ASSERT_EQ(title.size(), 1u);
        EXPECT_EQ(book.Text("Summary", title[0] + 2, 3), "Percent");
        size_t items = 0;
        // Counts rows until the first empty cell, starting at the row below the header, which is 3
        // below the title.
        while (!book.Text("Summary", title[0] + 3 + static_cast<int>(items), 1).empty())
            ++items;
        EXPECT_EQ(items, c.Rows);
        // The last item is at title + 3 + items - 1, so with 10 items at title + 12.
        EXPECT_EQ(book.Text("Summary", title[0] + 2 + static_cast<int>(items), 1) == "Other", c.Other);
        std::string drawing = ZipMember(path, "xl/drawings/drawing1.xml");
        // The blank after the tag name keeps longer names that begin the same way, such as
        // chartSpace, from being counted.
        EXPECT_EQ(static_cast<int>(CountOf(drawing, "<c:chart ")), c.Pies);
    }
}

// PDF: the summary and table, then one pie per chart with every category.
TEST_F(SizeExporterSmrTest, PdfHoldsTablesAndUnfoldedPies)
{
    ChartedSmr writer(&m_Reporter);
    writer.Extensions = 25;
    std::string path = Export(&writer, TRV_REPORT_FORMAT_PDF, "summary.pdf");
    std::string text = PdfText(path);
    EXPECT_NE(text.find("Property"), std::string::npos);
    EXPECT_NE(text.find("Analyse, \"shares\""), std::string::npos);
    EXPECT_NE(text.find("Last Modified"), std::string::npos);
    EXPECT_NE(text.find("<b>dir&amp;"), std::string::npos);
    EXPECT_NE(text.find("Disk Space Usage Per File Extension"), std::string::npos);
    EXPECT_NE(text.find("Number of Files Per File Extension"), std::string::npos);
    EXPECT_NE(text.find("EXT0 Files"), std::string::npos);  // the smallest, not folded
    // The search is case-sensitive, so the directory named other in the table does not disturb it.
    EXPECT_EQ(text.find("Other"), std::string::npos);
    EXPECT_GE(PdfPageCount(path), 2);
}

// A stop request during the charts ends the export: no further chart, no
// file.
TEST_F(SizeExporterSmrTest, AStopRequestEndsTheExportBeforeTheNextChart)
{
    ChartedSmr writer(&m_Reporter);
    writer.StopAfterFirst = true;
    writer.Reporter = &m_Reporter;
    std::string path = m_Setup.Dir / "stopped.html";
    // The stop is raised inside the first classification, whose chart fails anyway, so it is the
    // check before the next chart that ends the export with 0.
    EXPECT_EQ(writer.DoExport(&m_Setup.Report, TRV_REPORT_FORMAT_HTML, path.c_str()), 0);
    EXPECT_EQ(writer.Modes.size(), 1u);
    EXPECT_EQ(TRV_IsPathExists(path.c_str()), 0);
    m_Reporter.GetStopEvent()->Reset();
}

// ---- charts from the size classifier

namespace {

// Registers the project's default classification plug-in for the user.
void RegisterDefaultPlugin(TRV_HbkConfigUser* user)
{
    TRV_ClsModuleInfo info;
    // The classifier looks the plug-in up by this name, so it has to match the one in its error
    // message exactly.
    info.SetModuleName("Default File Classification Plugin");
    info.SetFileName(
        (std::string(HBK_TEST_DATA_DIR) + "/../../data/plugins/Default File Classification Plugin.qly").c_str());
    ASSERT_EQ(user->GetModuleList()->AddModule(&info), 1);
}

}  // namespace

// The writer's own classification: the charts of the tree by extension,
// dates, years and attributes; the file-category chart is left out while
// the default plug-in is not registered, and said so.
TEST_F(SizeExporterSmrTest, ChartsComeFromTheSizeClassifier)
{
    // Set up before the export, so that the message about the missing plug-in is caught.
    ReportCapture capture;
    TRV_SizeExporterSmr writer(&m_Reporter);
    std::string html = m_Setup.Dir / "classified.html";
    ASSERT_EQ(writer.DoExport(&m_Setup.Report, TRV_REPORT_FORMAT_HTML, html.c_str()), 1);
    EXPECT_EQ(CommandOutput("xmllint --html --noout '" + html + "' 2>&1; echo rc=$?"), "rc=0\n");
    std::string text = ReadText(html);
    for (const char* caption : {"Disk Space Usage Per File Extension", "Number of Files Per File Extension",
                                "Disk Space Usage Per Creation Time", "Number of Files Per Modification Time",
                                "Disk Space Usage Per Last Access Year", "Number of Files Per File Attribute"})
        EXPECT_NE(text.find(std::string("<div class='caption'>") + caption + "</div>"), std::string::npos) << caption;
    EXPECT_EQ(text.find("Per File Category"), std::string::npos);
    EXPECT_EQ(text.find("Per User Name"), std::string::npos);
    EXPECT_NE(text.find("<td>PDF Files</td>"), std::string::npos);
    // The report has 8 files, one of them a PDF; the other 7 have no extension and share one
    // category.
    EXPECT_NE(text.find("<td>NOEXT Files</td><td>7 Files</td>"), std::string::npos);
    EXPECT_NE(text.find("<td>Last Modified 2024</td>"), std::string::npos);
    EXPECT_NE(text.find("<td>ARCHIVE</td><td>8 Files</td>"), std::string::npos);
    EXPECT_TRUE(capture.Contains(
        "TRV_SizeClassifier::InitModule: Invalid plugin name - Default File Classification Plugin"));

    std::string xml = m_Setup.Dir / "classified.xml";
    ASSERT_EQ(writer.DoExport(&m_Setup.Report, TRV_REPORT_FORMAT_XML, xml.c_str()), 1);
    // Eight charts of two tables each: every one but the file category.
    EXPECT_EQ(XPath(xml, "count(/report/categories)"), "16");
    const std::string extension = "/report/categories[@description='Disk Space Usage Per File Extension']";
    EXPECT_EQ(XPath(xml, "string(" + extension + "/category[1])"), "PDF Files");
    EXPECT_EQ(XPath(xml, "string(" + extension + "/category[1]/@disk-space)"), "4096");
    // 4096 bytes of 4171 in all are 98.20 percent; the remaining 75 bytes belong to the seven
    // files without an extension.
    EXPECT_EQ(XPath(xml, "string(" + extension + "/category[1]/@percent)"), "98.20");
    EXPECT_EQ(XPath(xml, "string(" + extension + "/category[2])"), "NOEXT Files");
    // Each table is sorted by its own value: by count the files without an extension come first
    // with 7, though they are second by space.
    EXPECT_EQ(XPath(xml, "string(/report/categories[@description='Number of Files Per File Extension']"
                         "/category[1]/@file-count)"),
              "7");
}

// With the plug-in registered and owners recorded, the file-category and
// owner charts appear too, in PDF and XLSX alike.
TEST_F(SizeExporterSmrTest, PdfAndXlsxChartsFromTheSizeClassifier)
{
    // Plug-in and shown owners are both set before the first export, as each of them adds a chart
    // that the previous test finds missing.
    RegisterDefaultPlugin(&m_Setup.User);
    m_Setup.Report.SetShowUsers(1);
    TRV_SizeExporterSmr writer(&m_Reporter);

    std::string pdf = m_Setup.Dir / "classified.pdf";
    ASSERT_EQ(writer.DoExport(&m_Setup.Report, TRV_REPORT_FORMAT_PDF, pdf.c_str()), 1);
    std::string text = PdfText(pdf);
    // The attribute chart has the single category ARCHIVE and still appears in the PDF, whereas
    // the XLSX form draws no pie for such a chart.
    for (const char* title : {"Disk Space Usage Per File Category", "Number of Files Per User Name",
                              "Disk Space Usage Per File Attribute", "PDF and PostScript Documents", "ARCHIVE",
                              "Last Modified 2024", "alice"})
        EXPECT_NE(text.find(title), std::string::npos) << title;

    std::string xlsx = m_Setup.Dir / "classified.xlsx";
    ASSERT_EQ(writer.DoExport(&m_Setup.Report, TRV_REPORT_FORMAT_XLSX, xlsx.c_str()), 1);
    XlsxBook book = ReadXlsx(xlsx);
    ASSERT_TRUE(book.Read);
    std::vector<int> extension = book.RowsWith("Summary", 1, "Disk Space Usage Per File Extension");
    ASSERT_EQ(extension.size(), 1u);
    EXPECT_EQ(book.Text("Summary", extension[0] + 3, 1), "PDF Files");
    EXPECT_EQ(book.Text("Summary", extension[0] + 4, 1), "NOEXT Files");
    std::vector<int> owners = book.RowsWith("Summary", 1, "Number of Files Per User Name");
    ASSERT_EQ(owners.size(), 1u);
    // Pies for the charts of two or more categories: extension, file
    // category and owner, by space and by files.
    std::string drawing = ZipMember(xlsx, "xl/drawings/drawing1.xml");
    // Three charts with two pies each. The charts by date, year and attribute have one category
    // apiece here and add only tables.
    EXPECT_EQ(CountOf(drawing, "<c:chart "), 6u);
    EXPECT_NE(ZipMember(xlsx, "xl/charts/chart1.xml").find("<c:pieChart>"), std::string::npos);
}
