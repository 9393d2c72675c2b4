/*
 * Tests the summary export of duplicate reports in text, CSV, HTML, XML, XLSX and PDF. One group
 * of tests replaces the classification with fixed categories, so that folding, shares and omitted
 * lists can be computed by hand; another lets the real classifier work on a report built for it.
 * Both call DoExport directly on the test's thread, and one further test goes through the
 * reporter's thread. Expected positions are offsets from a list's caption, so a change to the
 * number of items or header lines moves many of them at once.
 */
#include "dup/export/TRV_DupExporterSmr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "containers/TRV_StringList.h"
#include "libhbk/dup/DupClassifyTestSupport.h"
#include "libhbk/DupExportTestSupport.h"
#include "support/ExportTestSupport.h"

namespace {

// A summary writer whose classification gives fixed categories: mode 0
// (File Extension) 25 categories, "ext<i>" holding i + 1 files and
// 1000 x (i + 1) bytes, one named with markup; mode 1 exactly 20; mode 17
// one; mode 4 25 categories of 0 bytes and 0 files; other modes nothing.
class FixedSmr : public TRV_DupExporterSmr {
public:
    using TRV_DupExporterSmr::TRV_DupExporterSmr;
    // Records the mode of each classification request in call order, including those that yield
    // nothing, so a test can compare the whole sequence.
    std::vector<uint32_t> Modes;

protected:
    int ClassifyReport(TRV_DupReport*, uint32_t mode, TRV_List<uint64_t>* spaceList, TRV_List<uint64_t>* filesList,
                       uint64_t* totalSpace, uint64_t* totalFiles) override
    {
        Modes.push_back(mode);
        // The lists are emptied first, so items left from an earlier mode cannot mix with those of
        // this one.
        spaceList->Clear();
        filesList->Clear();
        const int count = mode == 0 || mode == 4 ? 25 : mode == 1 ? 20 : mode == 17 ? 1 : 0;
        *totalSpace = 0;
        *totalFiles = 0;
        // Counting down puts the largest category first, the order in which the folding test also
        // fills its lists. For mode 0 the first item is ext24 with 25 files and 25000 bytes, and
        // the totals are 325 files and 325000 bytes.
        for (int i = count - 1; i >= 0; --i) {
            // The markup name sits at i = 3. With 25 items it is among the six smallest and
            // disappears into "Other", but in the list of exactly 20 it stays visible as the 17th
            // item.
            const std::string name = i == 3 ? "<b>&amp;\"x\", y" : "ext" + std::to_string(i);
            const uint64_t space = mode == 4 ? 0 : 1000ull * (i + 1);
            const uint64_t files = mode == 4 ? 0 : static_cast<uint64_t>(i + 1);
            spaceList->AddItemToTail(space, name.c_str());
            filesList->AddItemToTail(files, name.c_str());
            *totalSpace += space;
            *totalFiles += files;
        }
        // Returning 0 for a mode without categories makes the writer leave out both of its lists,
        // captions included.
        return count ? 1 : 0;
    }
};

// Copies the node names in list order, so that a test can address them by index.
std::vector<std::string> Names(TRV_List<uint64_t>* list)
{
    std::vector<std::string> names;
    for (auto* node = list->GetHead(); node; node = node->m_Next)
        names.push_back(node->m_Name);
    return names;
}

class DupExporterSmrTest : public ::testing::Test {
protected:
    std::string Export(uint32_t format, const std::string& name)
    {
        const std::string path = m_Setup.Path(name);
        // A new writer per call starts with an empty Modes list, and DoExport has finished when it
        // returns, so no waiting is needed.
        FixedSmr writer(&m_Setup.Reporter);
        EXPECT_EQ(writer.DoExport(&m_Setup.Report, format, path.c_str()), 1);
        return path;
    }

    DupExportSetup m_Setup;
};

TEST(DupExporterSmrFold, FoldingKeepsTheLargestAndOther)
{
    struct Case {
        uint32_t Items;
        uint32_t Limit;
        bool Zero;
        uint32_t Count;
        uint64_t Other;  // 0: no "Other"
    };
    // With a limit of 20, 25 items keep the 19 largest and use the last place for "Other". Exactly
    // 20 items need no folding, a sum of 0 gives no "Other" and leaves 19, and a limit of 0
    // switches folding off.
    const Case cases[] = {
        {25, 20, false, 20, 1 + 2 + 3 + 4 + 5 + 6},  // the six smallest folded
        {20, 20, false, 20, 0},
        {11, 10, false, 10, 1 + 2},
        {25, 20, true, 19, 0},  // folded items add up to 0
        {25, 0, false, 25, 0},
    };
    for (const Case& c : cases) {
        TRV_List<uint64_t> list;
        // The list is filled from the largest value down, so the items to be folded are those at
        // the tail.
        for (uint32_t i = c.Items; i > 0; --i)
            list.AddItemToTail(c.Zero ? 0 : i, ("c" + std::to_string(i)).c_str());
        ASSERT_EQ(TRV_DupExporterSmr::NormalizeValueList(&list, c.Limit), 1);
        EXPECT_EQ(list.Count(), c.Count) << c.Items << "/" << c.Limit;
        const bool other = std::string(list.GetTail()->m_Name) == "Other";
        EXPECT_EQ(other, c.Other != 0) << c.Items << "/" << c.Limit;
        if (other) {
            EXPECT_EQ(list.GetTail()->m_Item, c.Other);
            // The item before "Other" must be the smallest one kept: for 25 items and a count of
            // 20 that is index 18, named c7 (25 - 20 + 2); for 11 and 10 it is c3.
            EXPECT_EQ(Names(&list)[c.Count - 2], "c" + std::to_string(c.Items - c.Count + 2));
        }
    }
}

TEST_F(DupExporterSmrTest, CsvListsFoldIntoOtherAndKeepNamesInTheirFields)
{
    const std::string path = Export(2, "summary.csv");
    const auto rows = ReadCsvRows(path, {.Delimiter = ',', .SkipEmptyRows = true});
    auto find = [&](const std::string& first) {
        // Reading the first field of every row without a check relies on the parser having skipped
        // empty rows. The first match wins, and rows.size() means that the caption does not occur.
        for (size_t i = 0; i < rows.size(); ++i) {
            if (rows[i][0] == first)
                return i;
        }
        return rows.size();
    };
    EXPECT_EQ(rows[1], std::vector<std::string>{kDupTitle});
    EXPECT_EQ(rows[find("Command")], (std::vector<std::string>{"Command", std::string("'") + kDupCommand}));
    // Top sets: the path, the files, the bytes and the share of the first set.
    size_t at = find("4 Duplicate File Sets");
    ASSERT_LT(at + 4, rows.size());
    EXPECT_EQ(rows[at + 1], (std::vector<std::string>{"/srv/a/plain.txt", "3", "3000", "100.00"}));
    // Set shares are relative to the largest set and not to the total: 20 / 3000 is 0.67%.
    EXPECT_EQ(rows[at + 4], (std::vector<std::string>{std::string("/srv/<dir> & co/") + kDupFormulaName, "2", "20",
                                                      "0.67"}));
    // 25 extensions: 19 and "Other" with the six smallest.
    at = find("Disk Space Usage Per File Extension");
    ASSERT_LT(at + 20, rows.size());
    // Category shares are relative to the total: 25000 / 325000 is 7.69%. "Other" below holds 1000
    // x (1 + ... + 6) = 21000 bytes, or 6.46%.
    EXPECT_EQ(rows[at + 1], (std::vector<std::string>{"ext24", "25000", "7.69"}));
    EXPECT_EQ(rows[at + 20], (std::vector<std::string>{"Other", "21000", "6.46"}));
    EXPECT_EQ(rows[at + 21][0], "Number of Files Per File Extension");
    // A name holding a comma stays one field.
    EXPECT_EQ(rows[find("Disk Space Usage Per File Category") + 17][0], "<b>&amp;\"x\", y");
    // Exactly 20: all of them, no "Other"; one category: one row; all zero: 19.
    at = find("Disk Space Usage Per File Category");
    EXPECT_EQ(rows[at + 20][0], "ext0");
    at = find("Disk Space Usage Per Top Directory");
    // A single item takes the row after the caption, so the next caption follows at offset 2.
    EXPECT_EQ(rows[at + 2][0], "Number of Files Per Top Directory");
    at = find("Disk Space Usage Per Creation Time");
    // Nineteen items from ext24 down end at ext6. The six folded ones add up to 0, so no "Other"
    // row stands between them and the next caption.
    EXPECT_EQ(rows[at + 19][0], "ext6");
    EXPECT_EQ(rows[at + 20][0], "Number of Files Per Creation Time");
    // The index past the end shows that the caption is missing altogether, not just the items
    // under it.
    EXPECT_EQ(find("Disk Space Usage Per Modification Time"), rows.size());
}

TEST_F(DupExporterSmrTest, XmlAndHtmlAreReadByTheirParsers)
{
    const std::string xml = Export(5, "summary.xml");
    int status = 0;
    // With --noout xmllint prints nothing for a well-formed file, so empty output is the success
    // case.
    EXPECT_EQ(RunTool("xmllint --noout '" + xml + "'", &status), "");
    EXPECT_EQ(XPath(xml, "count(/report/sets/set)"), "4");
    EXPECT_EQ(XPath(xml, "string(/report/sets/@description)"), "4 Duplicate File Sets");
    EXPECT_EQ(XPath(xml, "string(/report/summary/title)"), kDupTitle);
    // Four modes of the fixed classification give categories, each with a space list and a file
    // list, which makes eight.
    EXPECT_EQ(XPath(xml, "count(/report/categories)"), "8");
    EXPECT_EQ(XPath(xml, "count(/report/categories[1]/category)"), "20");
    EXPECT_EQ(XPath(xml, "string(/report/categories[1]/category[20])"), "Other");
    EXPECT_EQ(XPath(xml, "string(/report/categories[2]/@description)"), "Number of Files Per File Extension");
    EXPECT_EQ(XPath(xml, "count(/report/categories[2]/category[@file-count])"), "20");

    const std::string html = Export(0, "summary.html");
    EXPECT_EQ(HtmlLint(html), "");
    EXPECT_EQ(XPath(html, "count(//b)", true), "0");
    EXPECT_EQ(XPath(html, "string(/html/head/title)", true), kDupTitle);
    // One table of sets and eight category tables.
    EXPECT_EQ(XPath(html, "count(//table[@class='dir'])", true), "9");
    // 14 result fields, two a row as on every report page, the inputs on a
    // row of their own.
    EXPECT_EQ(XPath(html, "count(//table[@class='summary']//tr)", true), "8");
    // The condition on non-empty text leaves out a blank cell that fills up a row, so just named
    // fields are counted.
    EXPECT_EQ(XPath(html, "count(//table[@class='summary']//td[@class='fname'][. != ''])", true), "14");
    // The header is row 1, so the 20th item is found in row 21.
    EXPECT_EQ(XPath(html, "string(//table[@class='dir'][2]//tr[21]/td[1])", true), "Other");
}

TEST_F(DupExporterSmrTest, TextCaptionsAndTheSingleSet)
{
    // One set: the singular caption.
    m_Setup.Reporter.SetFilterActive(1);
    m_Setup.Reporter.SetFilteredSets(1);
    // The maximum equals the 154 bytes of the one marked set, which gives the 100.00% expected
    // below; measured against the largest set of 3000 bytes it would be 5.13%.
    m_Setup.Reporter.SetMaxFilteredSpace(154);
    m_Setup.Report.GetSetList()->GetHead()->m_Next->m_Next->m_Item->SetFiltered(1);
    const std::vector<std::string> lines = SplitLines(ReadWholeFile(Export(1, "summary.txt")));
    ASSERT_GE(lines.size(), 30u);
    EXPECT_EQ(lines[2], kDupTitle);
    size_t at = 0;
    // The exact match on the whole line also checks the singular: "1 Duplicate File Sets" would
    // not end the search, and the assertion after the loop would fail.
    while (at < lines.size() && lines[at] != "1 Duplicate File Set")
        ++at;
    ASSERT_LT(at + 2, lines.size());
    EXPECT_EQ(lines[at - 2], std::string(70, '-'));
    // The path column is 45 bytes wide. The name takes 16 of them, its two invalid bytes written
    // unchanged and counted as one each, and 29 spaces fill the rest.
    EXPECT_EQ(lines[at + 2].substr(0, 45), "/srv/a/bad\xff\xfeutf8" + std::string(45 - 16, ' '));
    EXPECT_NE(lines[at + 2].find("100.00%"), std::string::npos) << lines[at + 2];
}

TEST_F(DupExporterSmrTest, PdfChartsStartOnANewPage)
{
    const std::string path = Export(6, "summary.pdf");
    const std::string info = RunTool({"pdfinfo", path});
    EXPECT_NE(info.find("Disk Space Analysis, Disk Space Usage"), std::string::npos) << info;
    // A4 in landscape, with the sides swapped compared with the portrait pages of the full PDF
    // report.
    EXPECT_NE(info.find("841.89 x 595.276"), std::string::npos) << info;
    EXPECT_GE(PdfPageCount(path), 2);
    const std::string text = PdfText(path);
    EXPECT_NE(text.find(kDupTitle), std::string::npos);
    EXPECT_NE(text.find("4 Duplicate File Sets"), std::string::npos);
    EXPECT_NE(text.find("Disk Space Usage Per File Extension"), std::string::npos);
    EXPECT_NE(text.find("Number of Files Per Top Directory"), std::string::npos);
}

TEST_F(DupExporterSmrTest, XlsxHoldsOneSheetWithTenItemListsAndCharts)
{
    const std::string path = Export(16, "summary.xlsx");
    XlsxBook book = ReadXlsx(path);
    ASSERT_TRUE(book.Read);
    EXPECT_EQ(book.SheetNames, std::vector<std::string>{"Summary"});
    EXPECT_EQ(book.Properties["keywords"], "Duplicate Files");
    const std::vector<int> caption = book.RowsWith("Summary", 1, "Disk Space Usage Per File Extension");
    ASSERT_EQ(caption.size(), 1u);
    // Offsets from the caption: column names at 2, the first item at 3 and the tenth at 12. Ten
    // items mean nine categories and "Other".
    EXPECT_EQ(book.Text("Summary", caption[0] + 2, 2), "Disk Space");
    EXPECT_EQ(book.Text("Summary", caption[0] + 3, 1), "ext24");
    EXPECT_EQ(book.Text("Summary", caption[0] + 12, 1), "Other");
    // The value has to be stored as a number and not as text, since text cells cannot be summed or
    // charted as values.
    EXPECT_EQ(book.Cell("Summary", caption[0] + 12, 2)->Type, 'n');
    // The next list starts 19 rows below the last item (its chart between).
    EXPECT_EQ(book.Text("Summary", caption[0] + 12 + 19, 1), "Number of Files Per File Extension");
    // Either form of the caption is accepted, but the two together may occur just once on the
    // sheet.
    EXPECT_EQ(book.RowsWith("Summary", 1, "Top 4 Duplicate File Sets").size() +
                  book.RowsWith("Summary", 1, "4 Duplicate File Sets").size(),
              1u);
    // Eight lists, six with a chart (the top directory's lists hold one item).
    EXPECT_NE(ZipMember(path, "xl/charts/chart6.xml"), "");
    EXPECT_EQ(ZipMember(path, "xl/charts/chart7.xml"), "");
}

TEST_F(DupExporterSmrTest, TopSetLimitsPerFormat)
{
    // 35 sets: 20 listed in CSV, 10 in XLSX, each under its "Top" caption;
    // the PDF's charts follow on a page of their own.
    TRV_DupReport& report = m_Setup.Report;
    report.ClearData();
    const uint32_t dir = report.GetPathHash()->GetPathId("/data");
    // The sets are numbered from 0 and are all of equal size, so their names reveal their
    // position: f19 belongs to the 20th set and f9 to the tenth.
    for (int s = 0; s < 35; ++s) {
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
    const auto rows = ReadCsvRows(Export(2, "top.csv"), {.Delimiter = ',', .SkipEmptyRows = true});
    size_t at = 0;
    while (at < rows.size() && rows[at][0] != "Top 20 of 35 Duplicate File Sets")
        ++at;
    ASSERT_LT(at + 21, rows.size());
    // The last listed set also has a share of 100.00, because it is as large as the first one. The
    // next caption directly after it proves the cut at 20.
    EXPECT_EQ(rows[at + 20], (std::vector<std::string>{"/data/f19_0", "2", "200", "100.00"}));
    EXPECT_EQ(rows[at + 21][0], "Disk Space Usage Per File Extension");

    XlsxBook book = ReadXlsx(Export(16, "top.xlsx"));
    const std::vector<int> caption = book.RowsWith("Summary", 1, "Top 10 of 35 Duplicate File Sets");
    ASSERT_EQ(caption.size(), 1u);
    EXPECT_EQ(book.Text("Summary", caption[0] + 12, 1), "/data/f9_0");
    // An empty cell after the tenth set shows that the list ends there.
    EXPECT_EQ(book.Text("Summary", caption[0] + 13, 1), "");

    const std::string pdf = Export(6, "top.pdf");
    // The option -l 1 stops the extraction after page 1, so the text of the first page can be
    // checked apart from that of the whole document.
    const std::string first = RunTool({"pdftotext", "-l", "1", pdf, "-"});
    EXPECT_NE(first.find("Top 20 of 35 Duplicate File Sets"), std::string::npos);
    EXPECT_EQ(first.find("Disk Space Usage Per File Extension"), std::string::npos);
    EXPECT_NE(PdfText(pdf).find("Disk Space Usage Per File Extension"), std::string::npos);
}

// The duplicate classifier fills the category lists of every format: 25
// extensions ("X<i> Files", two files of (i + 1) x 100 bytes each, one
// extension with markup, quotes and a comma) fold into 19 and "Other" (9
// and "Other" in XLSX; the PDF's pie charts get all 25); the attribute mode
// yields nothing and is left out.
class DupExporterSmrClassifiedTest : public DupExporterSmrTest {
protected:
    // The classifier's name for the extension <b>&"x",y: upper-case letters with " Files"
    // appended.
    static constexpr const char* kHostile = "<B>&\"X\",Y Files";

    // The base fixture already holds a filled report, so its data is cleared and replaced before
    // each test of this class. UpdateResults comes last, after the new sets are in place.
    DupExporterSmrClassifiedTest()
    {
        TRV_DupReport& report = m_Setup.Report;
        report.ClearData();
        std::vector<DupSpecSet> sets;
        for (int i = 0; i < 25; ++i) {
            const std::string ext = i == 20 ? "<b>&\"x\",y" : "x" + std::to_string(i);
            // The remainder spreads the 25 sets over three directories: d0 gets 9 sets, d1 and d2
            // get 8 each. The second file lies in a subfolder but still counts towards the same
            // top directory.
            const std::string dir = "/data/d" + std::to_string(i % 3);
            sets.push_back({static_cast<uint64_t>(i + 1) * 100, {{dir, "a." + ext}, {dir + "/sub", "b." + ext}}});
        }
        AddDupSets(&report, sets);
        report.SetReportTitle(kDupTitle);
        report.UpdateResults();
    }

    // Hides the base version, so the tests of this class use the real writer and its classifier
    // instead of the fixed categories.
    std::string Export(uint32_t format, const std::string& name)
    {
        const std::string path = m_Setup.Path(name);
        TRV_DupExporterSmr writer(&m_Setup.Reporter);
        EXPECT_EQ(writer.DoExport(&m_Setup.Report, format, path.c_str()), 1);
        return path;
    }
};

TEST_F(DupExporterSmrClassifiedTest, CsvAndTextListsFoldIntoOther)
{
    const auto rows = ReadCsvRows(Export(2, "summary.csv"), {.Delimiter = ',', .SkipEmptyRows = true});
    auto find = [&](const std::string& first) {
        for (size_t i = 0; i < rows.size(); ++i) {
            if (rows[i][0] == first)
                return i;
        }
        return rows.size();
    };
    size_t at = find("Disk Space Usage Per File Extension");
    ASSERT_LT(at + 21, rows.size());
    // Shares of the classifier's total, 2 x 100 x (1 + ... + 25) bytes.
    EXPECT_EQ(rows[at + 1], (std::vector<std::string>{"X24 Files", "5000", "7.69"}));
    // The extension with markup is i = 20, the fifth largest: 2 x 2100 = 4200 bytes.
    EXPECT_EQ(rows[at + 5], (std::vector<std::string>{kHostile, "4200", "6.46"}));
    EXPECT_EQ(rows[at + 19], (std::vector<std::string>{"X6 Files", "1400", "2.15"}));
    // The six smallest extensions add up to 200 x (1 + ... + 6) = 4200 bytes, which happens to
    // equal the fifth item.
    EXPECT_EQ(rows[at + 20], (std::vector<std::string>{"Other", "4200", "6.46"}));
    EXPECT_EQ(rows[at + 21][0], "Number of Files Per File Extension");
    at = find("Number of Files Per File Extension");
    ASSERT_LT(at + 21, rows.size());
    // Six folded extensions with two files each are 12 of the 50 files, or 24%.
    EXPECT_EQ(rows[at + 20], (std::vector<std::string>{"Other", "12", "24.00"}));
    // Three top directories, each with its share of the 50 files.
    at = find("Number of Files Per Top Directory");
    ASSERT_LT(at + 3, rows.size());
    // Nine sets of two files lie below the largest top directory and eight sets below the last,
    // which gives 18 and 16.
    EXPECT_EQ(rows[at + 1][1], "18");
    EXPECT_EQ(rows[at + 3][1], "16");
    EXPECT_NE(find("Disk Space Usage Per Modification Year"), rows.size());
    EXPECT_EQ(find("Disk Space Usage Per File Attribute"), rows.size());
    // Owners are not shown in this report, so the user mode is not asked for and its list does not
    // appear.
    EXPECT_EQ(find("Disk Space Usage Per User Name"), rows.size());

    const std::vector<std::string> lines = SplitLines(ReadWholeFile(Export(1, "summary.txt")));
    size_t line = 0;
    while (line < lines.size() && lines[line] != "Disk Space Usage Per File Extension")
        ++line;
    ASSERT_LT(line + 22, lines.size());
    // The space after the name belongs to the comparison, so a longer name with the same beginning
    // would not pass.
    EXPECT_EQ(lines[line + 2].substr(0, 10), "X24 Files ");
    EXPECT_EQ(lines[line + 21].substr(0, 6), "Other ");
    // Twenty items fill offsets 2 to 21, and the blank line closes the list.
    EXPECT_EQ(lines[line + 22], "");
}

TEST_F(DupExporterSmrClassifiedTest, XmlHtmlXlsxAndPdfHoldTheCategories)
{
    const std::string xml = Export(5, "summary.xml");
    int status = 0;
    EXPECT_EQ(RunTool("xmllint --noout '" + xml + "'", &status), "");
    // Selecting the list by its description keeps these checks independent of how many lists come
    // before it.
    const std::string ext = "/report/categories[@description='Disk Space Usage Per File Extension']";
    EXPECT_EQ(XPath(xml, "count(" + ext + "/category)"), "20");
    EXPECT_EQ(XPath(xml, "string(" + ext + "/category[20])"), "Other");
    EXPECT_EQ(XPath(xml, "string(" + ext + "/category[20]/@disk-space)"), "4200");
    EXPECT_EQ(XPath(xml, "string(" + ext + "/category[5])"), kHostile);
    EXPECT_EQ(XPath(xml, "count(/report/categories[contains(@description, 'File Attribute')])"), "0");
    EXPECT_EQ(XPath(xml, "count(/report/categories[@description='Number of Files Per Top Directory']/category)"), "3");

    const std::string html = Export(0, "summary.html");
    EXPECT_EQ(HtmlLint(html), "");
    EXPECT_EQ(XPath(html, "count(//b)", true), "0");
    // The space table and the file table share this first heading; each has a header and 20 items,
    // so 2 x 21 = 42 rows.
    EXPECT_EQ(XPath(html, "count(//table[@class='dir'][.//th[1]='File Extension']//tr)", true), "42");
    EXPECT_EQ(XPath(html, "string(//table[@class='dir'][.//th[1]='File Extension'][1]//tr[21]/td[1])", true),
              "Other");

    XlsxBook book = ReadXlsx(Export(16, "summary.xlsx"));
    ASSERT_TRUE(book.Read);
    const std::vector<int> caption = book.RowsWith("Summary", 1, "Disk Space Usage Per File Extension");
    ASSERT_EQ(caption.size(), 1u);
    EXPECT_EQ(book.Text("Summary", caption[0] + 3, 1), "X24 Files");
    EXPECT_EQ(book.Text("Summary", caption[0] + 11, 1), "X16 Files");
    EXPECT_EQ(book.Text("Summary", caption[0] + 12, 1), "Other");
    // The sheet keeps nine extensions, X24 to X16, so 16 are folded here: 200 x (1 + ... + 16) =
    // 27200 bytes, against 4200 in the formats with 20 items.
    EXPECT_EQ(book.Text("Summary", caption[0] + 12, 2), "27200");
    EXPECT_EQ(book.RowsWith("Summary", 1, "Disk Space Usage Per File Attribute").size(), 0u);

    // The PDF has a pie chart per list.
    const std::string text = PdfText(Export(6, "summary.pdf"));
    EXPECT_NE(text.find("Disk Space Usage Per File Extension"), std::string::npos);
    EXPECT_NE(text.find("Number of Files Per Top Directory"), std::string::npos);
    EXPECT_NE(text.find("X24 Files"), std::string::npos);
    EXPECT_EQ(text.find("File Attribute"), std::string::npos);
}

TEST_F(DupExporterSmrTest, ReporterWritesTheSummaryAsAPlainFile)
{
    // The reporter's thread writes the summary with its category lists, as
    // a plain file even when compressing.
    m_Setup.Reporter.SetCompress(1);
    const std::string path = m_Setup.Path("summary.xml");
    ASSERT_EQ(m_Setup.Run(5, 0, path), TRV_DUP_REPORTER_DONE);
    // Reading the file directly as XML works just because it was not packed, although compression
    // is on.
    EXPECT_EQ(XPath(path, "count(/report/sets/set)"), "4");
    EXPECT_NE(XPath(path, "count(/report/categories)"), "0");
    // The modes asked, in order; the user mode only with owners shown.
    m_Setup.Report.SetShowUsers(1);
    // A separate reporter that is never started supplies the settings, so the direct exports below
    // do not depend on the state left by the run above.
    TRV_DupReporter idle(&m_Setup.Product, &m_Setup.User, &m_Setup.Params);
    FixedSmr writer(&idle);
    TRV_StringList list;
    ASSERT_EQ(writer.DoExport(&m_Setup.Report, 1, &list), 1);
    EXPECT_EQ(writer.Modes, (std::vector<uint32_t>{0, 1, 17, 4, 5, 6, 18, 19, 20, 16, 3}));
    // PDF output cannot go into a string list, so this call has to report failure.
    EXPECT_EQ(writer.DoExport(&m_Setup.Report, 6, &list), 0);
    EXPECT_EQ(m_Setup.Run(3, 0, m_Setup.Path("x.qrp")), TRV_DUP_REPORTER_FAILED);
    // The listing confirms that the failed run left no file and that the summary kept its own name
    // without an archive beside it.
    EXPECT_EQ(m_Setup.Dir.Entries(), std::vector<std::string>{"summary.xml"});
}

}  // namespace
