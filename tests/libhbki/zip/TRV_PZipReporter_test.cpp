/*
 * Drives the compression preview reporter end to end: a fixture fills one report with three
 * invented results, an export writes it into a temporary directory, and command-line tools or
 * small readers parse the output again. Results enter through an operation and a file task, and
 * UpdateResults is called once results and totals are set, before an export begins. An export is
 * started and then waited for, so its output is read after WaitDone has returned. The tests expect
 * status 1 for a finished export and 0 for a failed one.
 */
#include "zip/TRV_PZipReporter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "fs/TRV_FileTask.h"
#include "settings/TRV_PZipOperation.h"
#include "support/CsvRows.h"
#include "support/ExportTestSupport.h"
#include "support/TempDir.h"
#include "zip/TRV_PZipReport.h"

namespace {

// 2024-03-05 10:11:12 (UTC) as an absolute time.
constexpr uint64_t kPreviewTime = 133540482720000000ull;

class PZipReporterTest : public ::testing::Test {
protected:
    PZipReporterTest()
        : m_Product(23), m_Params("Params", nullptr), m_User(&m_Product, &m_Params), m_Operation(&m_User),
          m_Report(&m_Product, &m_User, &m_Params)
    {
        m_Operation.SetMaxResults(100);
        // The first path holds the characters that markup and CSV treat specially: angle brackets,
        // an ampersand, double quotes and a comma. The third file grows from 10 to 20 bytes, so
        // the report also has an entry that compression does not shrink.
        Offer("/data/a <b> & \"c\", d.txt", 1000, 100);
        Offer("/data/plain.log", 400, 300);
        Offer("/data/zero", 10, 20);
        m_Report.SetTotalFiles(3);
        // The totals are set by hand and have to agree with the offers above: 1000 + 400 + 10 =
        // 1410 bytes before and 100 + 300 + 20 = 420 after.
        m_Report.SetProcessedSpace(1410);
        m_Report.AddCompressedSpace(420);
        m_Report.SetReportTitle("Preview <of> & title");
        m_Report.UpdateResults();
    }

    // Name, size and dates are set directly on the task instead of being read from a file, and one
    // time serves for the three dates.
    void Offer(const std::string& path, uint64_t size, uint64_t compressed)
    {
        TRV_FileTask task;
        task.SetFullName(path.c_str());
        task.SetSize(size);
        task.SetFileDate(kPreviewTime, kPreviewTime, kPreviewTime);
        uint32_t error = 0;
        m_Report.AddResult(&m_Operation, &task, compressed, &error);
    }

    // One export to its end; the reporter's final status.
    uint32_t Export(TRV_PZipReport* report, uint32_t format, uint32_t mode, const std::string& path,
                    uint32_t maxResult = 0xFFFFFFFF, int compress = 0)
    {
        TRV_PZipReporter reporter(&m_Product, &m_User, &m_Params);
        reporter.SetMaxResult(maxResult);
        reporter.SetCompress(compress);
        // A refused start gives 0xFFFF, which differs from the 1 and 0 the tests expect, so a
        // refusal is not mistaken for an export that ran and failed.
        if (!reporter.StartExport(report, format, mode, path.c_str()))
            return 0xFFFF;
        return reporter.WaitDone();
    }

    TempDir m_Dir;
    // Members are built in declaration order and take the addresses of earlier ones, so the
    // product and parameters must stay ahead of the user, and the user ahead of the operation and
    // the report.
    TRV_HbkConfig m_Product;
    TRV_ConfigObj m_Params;
    TRV_HbkConfigUser m_User;
    TRV_PZipOperation m_Operation;
    TRV_PZipReport m_Report;
};

}  // namespace

// Every format reads back through a real parser, with the texts escaped
// where the format needs it; the long layout carries the three dates.
TEST_F(PZipReporterTest, SixFormatsReadBack)
{
    const std::string html = m_Dir / "r.html";
    const std::string text = m_Dir / "r.txt";
    const std::string csv = m_Dir / "r.csv";
    const std::string xml = m_Dir / "r.xml";
    const std::string pdf = m_Dir / "r.pdf";
    const std::string xlsx = m_Dir / "r.xlsx";
    for (const auto& [format, path] : std::vector<std::pair<uint32_t, std::string>>{
             {0, html}, {1, text}, {2, csv}, {5, xml}, {16, xlsx}})
        ASSERT_EQ(Export(&m_Report, format, 5, path), 1u) << path;
    // The short layout leaves the path its column on a portrait page.
    ASSERT_EQ(Export(&m_Report, 6, 0, pdf), 1u);

    // With --noout the tool prints nothing for a well-formed document, so the output is exactly
    // "ok" when its exit status is zero.
    EXPECT_EQ(RunTool({"sh", "-c", "xmllint --noout '" + xml + "' && echo ok"}), "ok\n");
    const std::string xmlText = RunTool({"cat", xml});
    EXPECT_NE(xmlText.find("<title>Preview &lt;of&gt; &amp; title</title>"), std::string::npos) << xmlText;
    EXPECT_NE(xmlText.find("<saved-disk-space>"), std::string::npos);
    // The search stops at the first digit of the day, so it holds in whichever time zone the date
    // is printed: 10:11 UTC on 5 March is the 4th, 5th or 6th locally.
    EXPECT_NE(xmlText.find("cdate='2024/03/0"), std::string::npos) << xmlText;
    EXPECT_EQ(CountOf(xmlText, "<result "), 3u);

    // Error output is merged in here, so a parser message fails the comparison even when the exit
    // status is zero.
    EXPECT_EQ(RunTool({"sh", "-c", "xmllint --html --noout '" + html + "' 2>&1 && echo ok"}), "ok\n");
    const std::string htmlText = RunTool({"cat", html});
    EXPECT_NE(htmlText.find("/data/a &lt;b&gt; &amp;"), std::string::npos);
    EXPECT_EQ(htmlText.find("<b> &"), std::string::npos);
    EXPECT_NE(htmlText.find("3 - Compression Preview Results"), std::string::npos);

    bool ok = false;
    const CsvTable rows = ReadCsvRows(csv, {}, &ok);
    ASSERT_TRUE(ok);
    bool found = false;
    for (const auto& row : rows) {
        // The comma and quotes in the path would split or alter the row if they were badly quoted,
        // and then no row would match. Column 5 is the saving: 1000 - 100 = 900.
        if (row.size() == 7 && row[6] == "/data/a <b> & \"c\", d.txt") {
            found = true;
            EXPECT_EQ(row[3], "1000");
            EXPECT_EQ(row[5], "900");
        }
    }
    EXPECT_TRUE(found);

    EXPECT_NE(RunTool({"cat", text}).find("File Name: /data/plain.log"), std::string::npos);
    const std::string pdfText = PdfText(pdf);
    EXPECT_NE(pdfText.find("Compression Preview Results"), std::string::npos) << pdfText;
    EXPECT_NE(pdfText.find("/data/plain.log"), std::string::npos);
    // grep -c prints 0 when nothing matches, so the document properties must not carry the title
    // of another kind of report.
    EXPECT_EQ(RunTool({"sh", "-c", "pdfinfo '" + pdf + "' | grep -c 'File Search'"}), "0\n");

    const XlsxBook book = ReadXlsx(xlsx);
    ASSERT_TRUE(book.Read);
    EXPECT_EQ(book.SheetNames, std::vector<std::string>{"Results"});
    const std::vector<int> header = book.RowsWith("Results", 7, "File Name");
    ASSERT_EQ(header.size(), 1u);
    // Spreadsheet columns count from 1 and the CSV ones above from 0, so column 7 here is row[6]
    // there and column 4 is row[3]. The first result sits directly below the header.
    EXPECT_EQ(book.Text("Results", header[0] + 1, 7), "/data/a <b> & \"c\", d.txt");
    EXPECT_EQ(book.Text("Results", header[0] + 1, 4), "1000");
    EXPECT_EQ(book.Cell("Results", header[0] + 1, 1)->Type, 'd');
    EXPECT_EQ(book.Properties.at("keywords"), "Compression Preview");
}

// An empty report gives complete documents in every format; MaxResult 0
// writes no row; the filter writes only the entries that passed it.
TEST_F(PZipReporterTest, LimitsAndEmptyReports)
{
    TRV_PZipReport empty(&m_Product, &m_User, &m_Params);
    empty.UpdateResults();
    for (uint32_t format : {0u, 1u, 2u, 5u, 6u, 16u}) {
        const std::string path = m_Dir / ("empty." + std::to_string(format));
        EXPECT_EQ(Export(&empty, format, 0, path), 1u) << format;
        EXPECT_TRUE(std::filesystem::exists(path)) << format;
    }
    EXPECT_EQ(RunTool({"sh", "-c", "xmllint --noout '" + m_Dir / "empty.5" + "' && echo ok"}), "ok\n");

    const std::string none = m_Dir / "none.xml";
    // A limit of 0 means no rows, not unlimited; the helper's default of 0xFFFFFFFF is what lets
    // every result through.
    ASSERT_EQ(Export(&m_Report, 5, 0, none, 0), 1u);
    EXPECT_EQ(CountOf(RunTool({"cat", none}), "<result "), 0u);
    const std::string one = m_Dir / "one.xml";
    ASSERT_EQ(Export(&m_Report, 5, 0, one, 1), 1u);
    EXPECT_EQ(CountOf(RunTool({"cat", one}), "<result "), 1u);

    // One entry is marked as matching, so a single row proves that the other two were held back.
    // The reporter is built by hand because Export does not switch the filter on.
    m_Report.GetFiles()->GetTail()->m_Item->FilterMatch = 1;
    TRV_PZipReporter reporter(&m_Product, &m_User, &m_Params);
    reporter.SetFilterActive(1);
    const std::string filtered = m_Dir / "filtered.xml";
    ASSERT_TRUE(reporter.StartExport(&m_Report, 5, 0, filtered.c_str()));
    ASSERT_EQ(reporter.WaitDone(), 1u);
    const std::string filteredText = RunTool({"cat", filtered});
    EXPECT_EQ(CountOf(filteredText, "<result "), 1u);
    EXPECT_NE(filteredText.find("<file-filter>Active</file-filter>"), std::string::npos);
}

// The compressed form is a ZIP holding one member named after the output
// without ".zip"; a format outside the table fails and leaves no file.
TEST_F(PZipReporterTest, CompressedExportAndBadFormat)
{
    const std::string zip = m_Dir / "r.csv.zip";
    ASSERT_EQ(Export(&m_Report, 2, 0, zip, 0xFFFFFFFF, 1), 1u);
    EXPECT_EQ(RunTool({"unzip", "-Z1", zip}), "r.csv\n");
    EXPECT_NE(RunTool({"unzip", "-p", zip}).find("/data/plain.log"), std::string::npos);
    const std::string bad = m_Dir / "bad.out";
    // The expected 0 comes from WaitDone: the start accepts format 4 and the export itself fails,
    // since a refused start would give 0xFFFF.
    EXPECT_EQ(Export(&m_Report, 4, 0, bad), 0u);
    EXPECT_FALSE(std::filesystem::exists(bad));
}
