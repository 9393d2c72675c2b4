#include "classify/TRV_ClsFileList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "libhbk/classify/ClsFilesTestSupport.h"
#include "support/CsvRows.h"
#include "support/PythonRunner.h"
#include "support/TempDir.h"

using namespace clsfiles_test;

namespace {

std::string ReadAllFileList(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Sizes from the largest listed file to the smallest.
std::vector<uint64_t> Sizes(const TRV_ClsFileList& list)
{
    std::vector<uint64_t> sizes;
    for (auto* item = list.GetTail(); item; item = item->m_Prev)
        sizes.push_back(item->m_Item->Size);
    return sizes;
}

int PyCheckFileList(const std::string& script, const std::vector<std::string>& args)
{
    std::string output;
    int status = -1;
    if (!PythonRunner::Get().Run(script, args, &output, &status))
        return -1;
    if (status != 0)
        ADD_FAILURE() << output;
    return status;
}

std::vector<std::string> Paths(const TRV_ClsFileList& list)
{
    std::vector<std::string> paths;
    for (auto* item = list.GetTail(); item; item = item->m_Prev)
        paths.push_back(item->m_Item->FullPath);
    return paths;
}

int Process(ClsFiles& files, TRV_ClsFileList& list, int selectedOnly = 0)
{
    TRV_List<TRV_ClsResultsGroup*> groups;
    for (auto* node = files.Tree()->GetGroupList()->GetHead(); node; node = node->m_Next)
        groups.AddItemToTail(node->m_Item);
    return list.DoProcess(&files.Report, &groups, nullptr, selectedOnly);
}

}  // namespace

// With limit 100 the list keeps the 100 largest of 150 files, largest last
// at the tail; the total is their sum and the largest size seen is kept.
TEST(TRV_ClsFileList, KeepsTheLargestFilesUpToTheLimit)
{
    ClsFiles files;
    uint64_t expected = 0;
    for (uint64_t i = 0; i < 150; ++i) {
        // Offered in a scrambled order.
        const uint64_t size = 1000 + (i * 37) % 150;
        files.Add("Docs", {{"Top"}}, "/srv/f" + std::to_string(i), size);
        if (size >= 1050)
            expected += size;
    }
    TRV_ClsFileList list(nullptr, nullptr, 100);
    ASSERT_EQ(Process(files, list), 1);
    ASSERT_EQ(list.Count(), 100u);
    std::vector<uint64_t> sizes = Sizes(list);
    EXPECT_EQ(sizes.front(), 1149u);
    EXPECT_EQ(sizes.back(), 1050u);
    EXPECT_TRUE(std::is_sorted(sizes.rbegin(), sizes.rend()));
    EXPECT_EQ(list.GetTotalSpace(), expected);
    EXPECT_EQ(list.GetMaxFileSize(), 1149u);
    EXPECT_EQ(list.GetReportCount(), 1u);
}

// A file as large as the smallest of a full list is not kept; equal sizes
// at the head and in the middle are listed after the earlier ones, at the
// tail before them.
TEST(TRV_ClsFileList, EqualSizesKeepTheirPlaces)
{
    struct Case {
        const char* Name;
        std::vector<std::pair<const char*, uint64_t>> Offered;
        uint32_t Limit;
        std::vector<std::string> Expected;  // largest first
    } cases[] = {
        {"full list, equal to smallest", {{"a", 5}, {"b", 9}, {"c", 5}}, 2, {"/d/b", "/d/a"}},
        {"equal at the head", {{"a", 5}, {"b", 9}, {"c", 5}}, 10, {"/d/b", "/d/a", "/d/c"}},
        {"equal at the tail", {{"a", 9}, {"b", 5}, {"c", 9}}, 10, {"/d/c", "/d/a", "/d/b"}},
        {"equal in the middle", {{"a", 1}, {"b", 9}, {"c", 5}, {"d", 5}}, 10, {"/d/b", "/d/c", "/d/d", "/d/a"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TRV_ClsFileList list(nullptr, nullptr, c.Limit);
        ClsFiles files;
        // The pool keeps its newest file first: add in reverse to offer in order.
        for (auto it = c.Offered.rbegin(); it != c.Offered.rend(); ++it)
            files.Add("K", {{"G"}}, std::string("/d/") + it->first, it->second);
        ASSERT_EQ(Process(files, list), 1);
        EXPECT_EQ(Paths(list), c.Expected);
    }
}

// DeleteFile drops one entry and keeps the total; an unknown id fails.
TEST(TRV_ClsFileList, DeleteFileKeepsTheTotal)
{
    ClsFiles files;
    files.Add("K", {{"G"}}, "/d/a", 100);
    files.Add("K", {{"G"}}, "/d/b", 300);
    TRV_ClsFileList list(nullptr, nullptr, 10);
    ASSERT_EQ(Process(files, list), 1);
    const uint32_t id = list.GetTail()->m_Item->FileId;
    EXPECT_EQ(list.DeleteFile(id), 1);
    EXPECT_EQ(list.Count(), 1u);
    EXPECT_EQ(list.GetTotalSpace(), 400u);
    EXPECT_EQ(list.DeleteFile(id), 0);
    EXPECT_EQ(list.DeleteFile(12345), 0);
}

// Only files the result filter marked, with selectedOnly; a second report
// adds to the same list.
TEST(TRV_ClsFileList, SelectedOnlyAndSeveralReports)
{
    ClsFiles files;
    files.Add("K", {{"G"}}, "/d/a", 100);
    files.Add("K", {{"G"}}, "/d/b", 300);
    files.Class("K")->GetFilePool()->GetFileList()->GetHead()->m_Item->Filter = 1;  // b
    TRV_ClsFileList list(nullptr, nullptr, 10);
    ASSERT_EQ(Process(files, list, 1), 1);
    EXPECT_EQ(Paths(list), std::vector<std::string>{"/d/b"});
    ClsFiles other;
    other.Add("K", {{"G"}}, "/e/c", 200);
    ASSERT_EQ(Process(other, list, 0), 1);
    EXPECT_EQ(Paths(list), (std::vector<std::string>{"/d/b", "/e/c"}));
    EXPECT_EQ(list.GetReportCount(), 2u);
}

// A class given directly is walked as well; a root directory gives "/name".
TEST(TRV_ClsFileList, ClassListAndRootDirectory)
{
    ClsFiles files;
    files.Add("K", {{"G"}}, "/root.bin", 7);
    TRV_ClsFileList list(nullptr, nullptr, 10);
    TRV_List<TRV_ClsResultsClass*> classes;
    classes.AddItemToTail(files.Class("K"));
    ASSERT_EQ(list.DoProcess(&files.Report, nullptr, &classes, 0), 1);
    EXPECT_EQ(Paths(list), std::vector<std::string>{"/root.bin"});
}

class ClsFileListWriters : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Files.Add("K", {{"G"}}, "/srv/a,b \"q\".txt", 2048, "alice");
        m_Files.Add("K", {{"G"}}, "/srv/=SUM(1).csv", 1024, "");
        m_Files.Add("K", {{"G"}}, "/srv/<b>&x.html", 4096, "bob");
    }
    int Fill(int showUsers)
    {
        m_Files.Report.SetShowUsers(showUsers);
        return Process(m_Files, m_List);
    }

    ClsFiles m_Files;
    TRV_ClsFileList m_List{&m_Files.Product, &m_Files.User, 100};
    TempDir m_Dir;
};

// Text: one line per file, largest first, with the owner column when a
// report showed owners ("NA" for none).
TEST_F(ClsFileListWriters, TextListsLargestFirst)
{
    ASSERT_EQ(Fill(1), 1);
    const std::string path = m_Dir / "top.txt";
    ASSERT_EQ(m_List.SaveReport(1, path.c_str()), 1);
    const std::string text = ReadAllFileList(path);
    const size_t first = text.find("<b>&x.html");
    const size_t second = text.find("a,b \"q\".txt");
    const size_t third = text.find("=SUM(1).csv");
    ASSERT_NE(first, std::string::npos);
    EXPECT_LT(first, second);
    EXPECT_LT(second, third);
    EXPECT_NE(text.find("Owner: bob "), std::string::npos);
    EXPECT_NE(text.find("Owner: NA "), std::string::npos);
    EXPECT_NE(text.find("File Size: 4.00 KB"), std::string::npos);
    EXPECT_EQ(text.find("\r\n"), std::string::npos);
}

// CSV: fields quoted where needed, formula-like names made plain, no owner
// column without owners.
TEST_F(ClsFileListWriters, CsvQuotesFields)
{
    ASSERT_EQ(Fill(0), 1);
    const std::string path = m_Dir / "top.csv";
    ASSERT_EQ(m_List.SaveReport(2, path.c_str()), 1);
    const std::string text = ReadAllFileList(path);
    EXPECT_NE(text.find(",2048,\"/srv/a,b \"\"q\"\".txt\"\n"), std::string::npos) << text;
    EXPECT_NE(text.find(",1024,/srv/=SUM(1).csv\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("alice"), std::string::npos);
    // Three lines, three fields each (date, size, path) once parsed.
    const CsvTable rows = ReadCsvRows(path);
    ASSERT_EQ(rows.size(), 3u);
    for (const std::vector<std::string>& row : rows)
        EXPECT_EQ(row.size(), 3u);
    EXPECT_EQ(rows[1][2], "/srv/a,b \"q\".txt");
}

// HTML: names escaped, the owner column widens the table.
TEST_F(ClsFileListWriters, HtmlEscapesNames)
{
    ASSERT_EQ(Fill(1), 1);
    const std::string path = m_Dir / "top.html";
    ASSERT_EQ(m_List.SaveReport(0, path.c_str()), 1);
    const std::string text = ReadAllFileList(path);
    EXPECT_NE(text.find("<td>/srv/&lt;b&gt;&amp;x.html</td>"), std::string::npos);
    EXPECT_EQ(text.find("<b>&x"), std::string::npos);
    EXPECT_NE(text.find("table.files { width: 1280px;"), std::string::npos);
    EXPECT_NE(text.find("<th width='100px'>User Name</th>"), std::string::npos);
    EXPECT_NE(text.find("<title>Harbrook Top Files Report</title>"), std::string::npos);
    EXPECT_NE(text.find("</html>"), std::string::npos);
}

// PDF and XLSX are written and readable; the XLSX rows hold the sizes as
// texts, the share of the total and the owner.
TEST_F(ClsFileListWriters, PdfAndXlsx)
{
    ASSERT_EQ(Fill(1), 1);
    const std::string pdf = m_Dir / "top.pdf";
    const std::string xlsx = m_Dir / "top.xlsx";
    ASSERT_EQ(m_List.SaveReport(6, pdf.c_str()), 1);
    ASSERT_EQ(m_List.SaveReport(16, xlsx.c_str()), 1);
    EXPECT_EQ(ReadAllFileList(pdf).rfind("%PDF", 0), 0u);
    EXPECT_EQ(PyCheckFileList("import openpyxl,sys\n"
                                      "ws=openpyxl.load_workbook(sys.argv[1])['Top Files']\n"
                                      "assert ws.cell(5,2).value=='File Size', ws.cell(5,2).value\n"
                                      "assert ws.cell(6,2).value=='4096', ws.cell(6,2).value\n"
                                      "assert ws.cell(6,3).value=='57.14%', ws.cell(6,3).value\n"
                                      "assert ws.cell(6,5).value=='bob'\n"
                                      "assert ws.cell(7,5).value=='alice'\n"
                                      "assert ws.cell(8,5).value=='NA'\n"
                                      "assert ws.cell(8,6).value=='/srv/=SUM(1).csv'\n"
                                      "wb=openpyxl.load_workbook(sys.argv[1])\n"
                                      "assert wb.properties.title=='Top 100 Files'\n",
                                      {xlsx}),
              0);
}

// An empty list writes no text, CSV or HTML file; PDF and XLSX hold the
// headings; an unknown format is refused.
TEST(TRV_ClsFileList, EmptyListAndUnknownFormat)
{
    TempDir dir;
    TRV_ClsFileList list(nullptr, nullptr, 100);
    for (uint32_t format : {0u, 1u, 2u}) {
        const std::string path = dir / ("empty" + std::to_string(format));
        EXPECT_EQ(list.SaveReport(format, path.c_str()), 0);
        EXPECT_FALSE(std::ifstream(path).good());
    }
    EXPECT_EQ(list.SaveReport(6, (dir / "empty.pdf").c_str()), 1);
    EXPECT_EQ(list.SaveReport(16, (dir / "empty.xlsx").c_str()), 1);
    EXPECT_EQ(list.SaveReport(5, (dir / "x.xml").c_str()), 0);
}
