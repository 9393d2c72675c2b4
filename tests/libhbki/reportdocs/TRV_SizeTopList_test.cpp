/*
 * Checks the lists of the largest directories and the largest files of a disk usage report, and
 * the documents written from them. Reports are made from small file lists, a list picks its
 * entries from a report, directly or in a thread, and the tests read those entries and then the
 * saved HTML, text, CSV, XLSX and PDF. Both lists run from the smallest at the head to the largest
 * at the tail, so the entry at the tail is the one a document shows first.
 */
#include "reportdocs/TRV_SizeDirList.h"
#include "reportdocs/TRV_SizeFileList.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "libhbki/reportdocs/ReportDocsTestSupport.h"
#include "support/CsvRows.h"
#include "support/ExportTestSupport.h"
#include "support/TempDir.h"

namespace {

// 250 files of 1 ... 250 KiB in five directories, owned by "alice".
std::vector<DocFile> TopFiles()
{
    // Odd numbers belong to alice, even ones have no owner, which gives the documents rows of both
    // kinds. The sizes add up to 250 * 251 / 2 = 31375 KiB.
    std::vector<DocFile> files;
    for (int i = 1; i <= 250; ++i)
        files.push_back({"/srv/d" + std::to_string(i % 5), "file" + std::to_string(i) + ".bin",
                         static_cast<uint64_t>(i) * 1024, i % 2 ? "alice" : ""});
    return files;
}

std::string TopText(const std::string& path)
{
    // Binary mode, so that the line ends compared below are those written.
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The numbers of the percent texts ("12.34%") found in a text.
double SumOfPercents(const std::string& text)
{
    double sum = 0;
    // Walks back from each '%' over at most one blank, then over digits and points: "12.34 %" adds
    // 12.34. A '%' with no number before it, as in "(%)", leaves begin equal to end and adds
    // nothing.
    for (size_t at = text.find('%'); at != std::string::npos; at = text.find('%', at + 1)) {
        size_t begin = at;
        if (begin > 0 && text[begin - 1] == ' ')
            --begin;
        const size_t end = begin;
        while (begin > 0 && (isdigit(static_cast<unsigned char>(text[begin - 1])) || text[begin - 1] == '.'))
            --begin;
        if (begin < end)
            sum += atof(text.substr(begin, end - begin).c_str());
    }
    return sum;
}

}  // namespace

TEST(SizeDirList, KeepsTheLargestWithTheLaterEqualFirstInDocuments)
{
    // Five directories of 5, 9, 7, 9 and 1 KiB.
    const std::vector<DocFile> files = {
        {"/t/a", "f", 5 * 1024}, {"/t/b", "f", 9 * 1024}, {"/t/c", "f", 7 * 1024}, {"/t/d", "f", 9 * 1024},
        {"/t/d", "g", 0},        {"/t/e", "f", 1024}};
    auto report = MakeSizeReport(files);
    TRV_SizeTree* t = nullptr;
    ASSERT_EQ(report->GetDirectory("/t", &t), 1);
    TRV_SizeDirList list(nullptr, nullptr, nullptr);
    // Room for three of the five: /t/e with 1 KiB and /t/a with 5 KiB drop out.
    list.SetMaxDirCount(3);
    ASSERT_EQ(list.DoProcessReport(report.get(), t), 1);
    std::vector<std::string> order;
    // Read from the tail, where the largest stands. /t/b and /t/d both have 9 KiB, and the later
    // one is nearer the tail.
    for (auto* node = list.GetDirList()->GetTail(); node; node = node->m_Prev)
        order.push_back(node->m_Item->Path);
    EXPECT_EQ(order, (std::vector<std::string>{"/t/d", "/t/b", "/t/c"}));
    EXPECT_EQ(list.GetMaxSpace(), 9u * 1024);
    // The total covers the dropped directories too: 5 + 9 + 7 + 9 + 1 = 31, where the three kept
    // make 25.
    EXPECT_EQ(list.GetTotalSpace(), 31u * 1024);
    ASSERT_EQ(list.DoProcessReport(report.get(), t), 1);  // runs add up until ClearAll
    EXPECT_EQ(list.GetProcessedReports(), 2u);
    EXPECT_EQ(list.GetTotalSpace(), 62u * 1024);
    list.ClearAll();
    EXPECT_EQ(list.GetDirCount(), 0u);

    // A single input holding one subdirectory with every file: only the
    // input at the top.
    auto nested = MakeSizeReport({{"/in/only", "x", 10}, {"/in/only", "y", 20}});
    ASSERT_EQ(list.StartProcess(nested.get(), nullptr, 100), 1);
    // The list is filled in the background from the report passed by pointer, so it is read once
    // the status has left 11.
    while (list.GetProcessStatus() == 11)
        list.Wait(10);
    ASSERT_EQ(list.GetProcessStatus(), 1u);
    // Has to hold before the tail is followed below.
    ASSERT_GE(list.GetDirCount(), 1u);
    // "/", "/in" and "/in/only" hold the same 30 bytes in two files, and the topmost stands for
    // the chain.
    EXPECT_STREQ(list.GetDirList()->GetTail()->m_Item->Path, "/");
    for (auto* node = list.GetDirList()->GetHead(); node; node = node->m_Next) {
        EXPECT_STRNE(node->m_Item->Path, "/in/only");
        EXPECT_STRNE(node->m_Item->Path, "/in");
    }
}

TEST(SizeDirList, ListsAsManyDirectoriesAsAskedBelowTheChainAboveTheInput)
{
    // "/srv/data" holds 150 directories: "/" and "/srv" above it have its
    // totals and fold into one entry, which takes no place of the 100.
    std::vector<DocFile> files;
    for (int i = 1; i <= 150; ++i)
        files.push_back({"/srv/data/d" + std::to_string(i), "f", static_cast<uint64_t>(i) * 1024});
    auto report = MakeSizeReport(files);
    TRV_SizeDirList list(nullptr, nullptr, nullptr);
    list.SetMaxDirCount(100);
    ASSERT_EQ(list.DoProcessReport(report.get(), nullptr), 1);
    // These are "/" and the 99 largest directories: 150 - 52 + 1 = 99, which makes 52 KiB the
    // smallest size kept.
    EXPECT_EQ(list.GetDirCount(), 100u);
    EXPECT_STREQ(list.GetDirList()->GetTail()->m_Item->Path, "/");
    EXPECT_EQ(list.GetDirList()->GetHead()->m_Item->Space, 52u * 1024);  // d150 .. d52 below "/"
    EXPECT_DOUBLE_EQ(list.GetPercent(list.GetDirList()->GetTail()->m_Item), 100.0);
}

TEST(SizeFileList, Top100Of250FilesInEveryFormat)
{
    auto report = MakeSizeReport(TopFiles());
    TRV_SizeFileList list(nullptr, nullptr, nullptr);
    ASSERT_EQ(list.DoProcessReport(report.get(), nullptr, 0, nullptr), 1);
    // No maximum was set, so 100 is what the list keeps by default: the files of 151 to 250 KiB.
    ASSERT_EQ(list.GetFileCount(), 100u);
    EXPECT_EQ(list.GetMaxFileSize(), 250u * 1024);
    uint64_t sum = 0;
    for (auto* node = list.GetFileList()->GetHead(); node; node = node->m_Next)
        sum += node->m_Item->Size;
    // Unlike the total of the directory list, this one covers the listed files alone: 151 + ... +
    // 250 = 20050 KiB.
    EXPECT_EQ(list.GetTotalSize(), sum);
    // Shares of the analysed space, as the top directories give theirs.
    const double listed = 100.0 * static_cast<double>(sum) / static_cast<double>(report->GetTotalSpace());
    // The base is the whole report, 31375 KiB, so file250 has about 0.8 % and the 100 files
    // together about 63.9 %, not 100 %.
    EXPECT_DOUBLE_EQ(list.GetPercent(list.GetFileList()->GetTail()->m_Item),
                     100.0 * 250 * 1024 / static_cast<double>(report->GetTotalSpace()));
    EXPECT_EQ(list.GetFileList()->GetHead()->m_Item->Size, 151u * 1024);
    EXPECT_STREQ(list.GetFileList()->GetTail()->m_Item->Path, "/srv/d0/file250.bin");
    const std::string heading = "Top 100 Files by File Size";
    EXPECT_EQ(list.GetHeading(), heading);

    TempDir dir;
    ASSERT_EQ(list.SaveReport(0, (dir / "t.html").c_str()), 1);
    const std::string html = TopText(dir / "t.html");
    EXPECT_NE(html.find("<div class='caption'>" + heading + "</div>"), std::string::npos);
    // Every other row has the class 'er', and half of the listed files have no owner: 50 each.
    EXPECT_EQ(CountOf(html, "<tr class='er'><td>"), 50u);
    EXPECT_EQ(CountOf(html, "<td>---</td>"), 50u);

    ASSERT_EQ(list.SaveReport(1, (dir / "t.txt").c_str()), 1);
    const std::string text = TopText(dir / "t.txt");
    // rfind from position 0 tests for a prefix: the heading must open the file.
    EXPECT_EQ(text.rfind(heading + "\n\n", 0), 0u);
    EXPECT_EQ(CountOf(text, "Size: "), 100u);

    ASSERT_EQ(list.SaveReport(2, (dir / "t.csv").c_str()), 1);
    bool ok = false;
    const CsvTable rows = ReadCsvRows(dir / "t.csv", {.SkipEmptyRows = true}, &ok);
    ASSERT_TRUE(ok);
    // One row for the heading and 100 for the files; there is no row of column titles.
    ASSERT_EQ(rows.size(), 101u);
    EXPECT_EQ(rows[0][0], heading);
    // The first two fields are taken from the row itself. What is compared is the number of fields
    // and the last three: the placeholder, the size in plain bytes (250 * 1024 = 256000) and the
    // path.
    EXPECT_EQ(rows[1], (std::vector<std::string>{rows[1][0], rows[1][1], "---", "256000", "/srv/d0/file250.bin"}));

    ASSERT_EQ(list.SaveReport(16, (dir / "t.xlsx").c_str()), 1);
    const XlsxBook book = ReadXlsx(dir / "t.xlsx");
    ASSERT_TRUE(book.Read);
    EXPECT_EQ(book.Text("Top Files", 2, 1), heading);
    EXPECT_EQ(book.Text("Top Files", 4, 2), "File Size (%)");
    double xlsxPercent = 0;
    // The column titles are in row 4, so the 100 files fill rows 5 to 104.
    for (int row = 5; row < 105; ++row)
        xlsxPercent += atof(book.Text("Top Files", row, 2).c_str());
    EXPECT_NEAR(xlsxPercent, listed, 0.1);
    const XlsxCell* created = book.Cell("Top Files", 5, 3);
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->Type, 'd');

    ASSERT_EQ(list.SaveReport(6, (dir / "t.pdf").c_str()), 1);
    const std::string pdf = PdfText(dir / "t.pdf");
    EXPECT_NE(pdf.find(heading), std::string::npos);
    // Rounding to two decimals is off by at most 0.005 a file, which is 0.5 over 100 files.
    EXPECT_NEAR(SumOfPercents(pdf), listed, 0.5);  // the bars print two decimals each
}

TEST(SizeFileList, EmptyListsGiveValidEmptyDocuments)
{
    TRV_SizeFileList files(nullptr, nullptr, nullptr, "Videos");
    TRV_SizeDirList dirs(nullptr, nullptr, nullptr);
    TempDir dir;
    const uint32_t formats[] = {0, 1, 2, 6, 16};
    for (uint32_t format : formats) {
        // Gives names such as f0, d6.pdf and d16.xlsx; the last two are opened again below, so
        // both places must agree.
        const std::string name = std::to_string(format) + (format == 16 ? ".xlsx" : format == 6 ? ".pdf" : "");
        EXPECT_EQ(files.SaveReport(format, (dir / ("f" + name)).c_str()), 1) << format;
        EXPECT_EQ(dirs.SaveReport(format, (dir / ("d" + name)).c_str()), 1) << format;
    }
    EXPECT_EQ(files.GetHeading(), "Top 0 Videos");
    EXPECT_NE(PdfText(dir / "d6.pdf").find("Harbrook Top Directories Report"), std::string::npos);
    const XlsxBook book = ReadXlsx(dir / "d16.xlsx");
    // The column titles are written even when no rows follow.
    EXPECT_EQ(book.Text("Top Directories", 4, 7), "Directory");
    // The directory list does not write format 5 and answers with 0.
    EXPECT_EQ(dirs.SaveReport(5, (dir / "x").c_str()), 0);
}
