/*
 * Checks how two disk usage reports are compared and how the resulting changes are written out.
 * Small file lists are turned into reports by MakeSizeReport, a manager compares two of them, and
 * the changes land in a TRV_SizeChangeReport whose list is read back and matched in order. The
 * table-driven test then saves that same report as HTML, text, CSV, XML, XLSX and PDF and looks
 * for the same count in each. Separate tests cover the default flags, the limit, a stopped
 * comparison, the threaded run and the e-mail table.
 */
#include "reportdocs/TRV_SizeChangeManager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "libhbki/reportdocs/ReportDocsTestSupport.h"
#include "reportdocs/TRV_SizeChangeReport.h"
#include "reportdocs/TRV_SizeChangeReportHtml.h"
#include "containers/TRV_StringList.h"
#include "support/CsvRows.h"
#include "support/ExportTestSupport.h"
#include "support/ReportCapture.h"
#include "support/TempDir.h"
#include "threads/TRV_Event.h"

namespace {

// The directory whose name an HTML, XML or CSV writer must escape.
const std::string kOdd = "/data/a&<b,c";

// Five files with 1650 bytes: 300 in kOdd, 350 below /data/b (300 of its own and 50 in sub) and
// 1000 in /data/c. ChangeCases changes entries by index and has these sums written into its
// expected values, so a new size or order here means working those out again.
std::vector<DocFile> BaseFiles()
{
    return {{kOdd, "f1", 100}, {kOdd, "f2", 200}, {"/data/b", "g1", 300}, {"/data/b/sub", "h", 50},
            {"/data/c", "k", 1000}};
}

// What the values hold depends on Type: before and after for types 0 to 4, the size and the number
// of files for 6 to 8, so a deleted /data/b is {7, "/data/b", 350, 2}. Name is empty for the
// totals (0 and 1).
struct ExpectedChange {
    uint32_t Type;
    std::string Name;
    uint64_t Value1;
    uint64_t Value2;
};

struct ChangeCase {
    const char* Title;
    std::vector<DocFile> Second;
    std::vector<ExpectedChange> Changes;
};

// Compares the plain start of the path, not whole components: "/data/b" drops "/data/b/sub" as
// well, and would drop a "/data/bx" too.
std::vector<DocFile> Without(std::vector<DocFile> files, const std::string& dirPrefix)
{
    std::vector<DocFile> kept;
    for (const DocFile& f : files)
        if (f.Dir.rfind(dirPrefix, 0) != 0)
            kept.push_back(f);
    return kept;
}

// The expected changes stand in the order the comparison must report them. A quantity that stays
// the same gets no entry, so the shrunk file (1650 - 600 = 1050 bytes) has no count lines. A
// removed directory gives one entry for its top and none for sub or the files in it.
std::vector<ChangeCase> ChangeCases()
{
    const uint64_t mib = 1048576;
    std::vector<DocFile> added = BaseFiles();
    added.push_back({kOdd, "big", mib});
    std::vector<DocFile> shrunk = BaseFiles();
    // Index 4 is /data/c/k, 1000 bytes before.
    shrunk[4].Size = 400;
    std::vector<DocFile> renamed = BaseFiles();
    renamed[0].Name = "f1.renamed";
    // The analysed directory is "/data": "/" above it is walked, never a
    // change of its own.
    return {
        {"file added", added,
         {{0, "", 1650, 1650 + mib},
          {1, "", 5, 6},
          {2, "/data", 1650, 1650 + mib},
          {3, "/data", 5, 6},
          {2, kOdd, 300, 300 + mib},
          {3, kOdd, 2, 3},
          {6, kOdd + "/big", mib, 1}}},
        {"directory removed", Without(BaseFiles(), "/data/b"),
         {{0, "", 1650, 1300},
          {1, "", 5, 3},
          {2, "/data", 1650, 1300},
          {3, "/data", 5, 3},
          {7, "/data/b", 350, 2}}},
        {"file shrunk", shrunk,
         {{0, "", 1650, 1050},
          {2, "/data", 1650, 1050},
          {2, "/data/c", 1000, 400},
          {4, "/data/c/k", 1000, 400}}},
        {"rename", renamed, {{8, kOdd + "/f1", 100, 1}, {6, kOdd + "/f1.renamed", 100, 1}}},
        {"nothing changed", BaseFiles(), {}},
    };
}

std::vector<ExpectedChange> Changes(const TRV_SizeChangeReport& report)
{
    std::vector<ExpectedChange> changes;
    for (auto* node = report.GetChangeList()->GetHead(); node; node = node->m_Next) {
        const TRV_SizeChange* c = node->m_Item;
        // A null name must not reach std::string, so it becomes "", as the expected totals have
        // it.
        changes.push_back({c->GetChangeType(), c->GetName() ? c->GetName() : "", c->GetValue1(), c->GetValue2()});
    }
    return changes;
}

// Binary mode keeps the line ends as written. A file that cannot be opened gives an empty text, so
// the searches in it find nothing.
std::string ChangeDocText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class SizeChangeCases : public ::testing::TestWithParam<size_t> {};

}  // namespace

TEST_P(SizeChangeCases, GiveTheExpectedChangesInEveryFormat)
{
    const ChangeCase c = ChangeCases()[GetParam()];
    SCOPED_TRACE(c.Title);
    auto first = MakeSizeReport(BaseFiles());
    auto second = MakeSizeReport(c.Second);
    TRV_SizeChangeReport report(nullptr, nullptr, nullptr);
    // The rename case needs this: with the default flags a rename gives no changes.
    report.SetChangeFlags(TRV_SIZE_CHANGE_FLAGS_ALL);
    TRV_SizeChangeManager manager(nullptr, nullptr, nullptr, nullptr);
    uint32_t error = 0;
    ASSERT_EQ(manager.DoCompare(first.get(), second.get(), &report, nullptr, &error), 1);
    EXPECT_EQ(error, 0u);
    const std::vector<ExpectedChange> got = Changes(report);
    // Has to end the test on a mismatch, as the loop below indexes both lists with the same i.
    ASSERT_EQ(got.size(), c.Changes.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].Type, c.Changes[i].Type) << i;
        EXPECT_EQ(got[i].Name, c.Changes[i].Name) << i;
        EXPECT_EQ(got[i].Value1, c.Changes[i].Value1) << i;
        EXPECT_EQ(got[i].Value2, c.Changes[i].Value2) << i;
    }

    TempDir dir;
    const std::string n = std::to_string(got.size());
    const std::string caption = n + " Changes Detected";
    ASSERT_EQ(report.SaveReport(0, (dir / "r.html").c_str()), 1);
    const std::string html = ChangeDocText(dir / "r.html");
    EXPECT_NE(html.find("<div class='caption'>" + n + " Disk Usage Changes Detected</div>"), std::string::npos);
    EXPECT_EQ(html.find("a&<b"), std::string::npos);
    // Without such a table find gives npos and substr throws, so the table must be there even when
    // nothing changed. Rows come with the class 'er' or without it, and the two counts together
    // make the number of changes.
    const std::string table = html.substr(html.find("<table class='changes'"));
    EXPECT_EQ(CountOf(table, "<tr class='er'><td>") + CountOf(table, "<tr><td>"), got.size());

    ASSERT_EQ(report.SaveReport(1, (dir / "r.txt").c_str()), 1);
    EXPECT_NE(ChangeDocText(dir / "r.txt").find("\n" + caption + "\n"), std::string::npos);

    ASSERT_EQ(report.SaveReport(2, (dir / "r.csv").c_str()), 1);
    bool ok = false;
    const CsvTable rows = ReadCsvRows(dir / "r.csv", {}, &ok);
    ASSERT_TRUE(ok);
    size_t at = 0;
    // The change rows follow a row whose single field is the caption; what stands before it is
    // skipped.
    while (at < rows.size() && !(rows[at].size() == 1 && rows[at][0] == caption))
        ++at;
    ASSERT_LT(at, rows.size());
    std::vector<std::vector<std::string>> csvChanges;
    for (size_t r = at + 1; r < rows.size(); ++r)
        if (!rows[r].empty())
            csvChanges.push_back(rows[r]);
    ASSERT_EQ(csvChanges.size(), got.size());
    size_t index = 0;
    for (auto* node = report.GetChangeList()->GetHead(); node; node = node->m_Next, ++index) {
        // The comma in kOdd would split an unquoted description into two fields, so comparing
        // whole rows checks the quoting too.
        const tagTRV_SIZE_CHANGE_TEXTS texts = node->m_Item->BuildTexts();
        EXPECT_EQ(csvChanges[index], (std::vector<std::string>{texts.Description, texts.Change, texts.Percent}));
    }

    ASSERT_EQ(report.SaveReport(5, (dir / "r.xml").c_str()), 1);
    // xmllint must be able to parse the document first, so the count also depends on kOdd being
    // escaped. Its output ends with a newline.
    EXPECT_EQ(RunTool({"xmllint", "--xpath", "count(/report/changes/change)", dir / "r.xml"}), n + "\n");
    EXPECT_EQ(RunTool({"xmllint", "--xpath", "string(/report/summary/input-dirs)", dir / "r.xml"}), "/data\n");

    ASSERT_EQ(report.SaveReport(16, (dir / "r.xlsx").c_str()), 1);
    const XlsxBook book = ReadXlsx(dir / "r.xlsx");
    ASSERT_TRUE(book.Read);
    EXPECT_EQ(book.RowsWith("Change Report", 1, caption).size(), 1u);

    ASSERT_EQ(report.SaveReport(6, (dir / "r.pdf").c_str()), 1);
    EXPECT_NE(PdfText(dir / "r.pdf").find(caption), std::string::npos);
}

// The end of Range is not included: 0 to 4 are the five cases. A case added to ChangeCases does
// not run until the 5 grows with it.
INSTANTIATE_TEST_SUITE_P(BeforeAfter, SizeChangeCases, ::testing::Range<size_t>(0, 5));

TEST(SizeChangeManager, DefaultFlagsSeeNoRenameAndALimitKeepsTheTotals)
{
    std::vector<DocFile> renamed = BaseFiles();
    renamed[0].Name = "other";
    auto first = MakeSizeReport(BaseFiles());
    auto second = MakeSizeReport(renamed);
    TRV_SizeChangeManager manager(nullptr, nullptr, nullptr, nullptr);
    uint32_t error = 0;
    TRV_SizeChangeReport report(nullptr, nullptr, nullptr);
    ASSERT_EQ(manager.DoCompare(first.get(), second.get(), &report, nullptr, &error), 1);
    // A rename leaves the totals and the directory's sums as they were, so without the entries for
    // the two names nothing remains to report.
    EXPECT_EQ(report.GetChangeCount(), 0u);

    std::vector<DocFile> grown = Without(BaseFiles(), "/data/c");
    auto third = MakeSizeReport(grown);
    TRV_SizeChangeReport limited(nullptr, nullptr, nullptr);
    limited.SetMaxChanges(1);
    ASSERT_EQ(manager.DoCompare(first.get(), third.get(), &limited, nullptr, &error), 1);
    const std::vector<ExpectedChange> got = Changes(limited);
    // The totals stand outside the limit: 1650 to 650 bytes and 5 to 4 files, then the one change
    // allowed, the space of a directory.
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].Type, 0u);
    EXPECT_EQ(got[1].Type, 1u);
    EXPECT_EQ(got[2].Type, 2u);
}

TEST(SizeChangeManager, AStoppedComparisonKeepsWhatItFoundAndTheThreadEndsCanceled)
{
    auto first = MakeSizeReport(BaseFiles());
    auto second = MakeSizeReport(Without(BaseFiles(), "/data/b"));
    TRV_SizeChangeManager manager(nullptr, nullptr, nullptr, nullptr);
    TRV_Event stop(1, 1);
    uint32_t error = 0;
    TRV_SizeChangeReport report(nullptr, nullptr, nullptr);
    // A stop is not a failure: DoCompare still returns 1 and tells of it through error.
    ASSERT_EQ(manager.DoCompare(first.get(), second.get(), &report, &stop, &error), 1);
    EXPECT_EQ(error, TRV_SIZE_CHANGE_STOPPED);
    EXPECT_EQ(report.GetChangeCount(), 2u);  // the totals only

    TRV_SizeChangeReport threaded(nullptr, nullptr, nullptr);
    ASSERT_EQ(manager.Compare(first.get(), second.get(), &threaded), 1);
    // The comparison works on reports passed by pointer, so they must live, and the result must
    // not be read, until the status leaves 11.
    while (manager.GetProcessStatus() == 11)
        manager.Wait(10);
    EXPECT_EQ(manager.GetProcessStatus(), 1u);
    EXPECT_EQ(manager.GetProgress(), 100u);
    // The same number as in the "directory removed" case: two totals, two entries for /data and
    // the deleted directory.
    EXPECT_EQ(threaded.GetChangeCount(), 5u);
}

TEST(SizeChangeReport, EmailTableKeepsTheCountAndLimitsTheRows)
{
    TRV_SizeChangeReport report(nullptr, nullptr, nullptr);
    for (int i = 0; i < 25; ++i)
        ASSERT_EQ(report.AddChange(6, "/x/<f>", 10, 1), 1);
    TRV_StringList lines;
    TRV_SizeChangeReportHtml html(nullptr, nullptr, nullptr);
    // The limit of 10 cuts the rows but not the caption, which still counts 25.
    ASSERT_EQ(html.SaveChangeList(&report, &lines, 10), 1);
    std::string text;
    for (auto* node = lines.GetHead(); node; node = node->m_Next)
        text += std::string(node->m_Item) + "\n";
    EXPECT_NE(text.find("25 Disk Usage Changes Detected"), std::string::npos);
    EXPECT_EQ(CountOf(text, "New file: /x/&lt;f&gt;"), 10u);
    EXPECT_EQ(text.find("<html>"), std::string::npos);

    ReportCapture capture;
    TempDir dir;
    // The capture has to exist before this call to receive the message.
    EXPECT_EQ(report.SaveReport(3, (dir / "r.qrp").c_str()), 0);
    EXPECT_TRUE(capture.Contains("TRV_SizeChangeReport::SaveReport: unsupported report format - 3"));
}
