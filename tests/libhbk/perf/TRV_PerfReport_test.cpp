/*
 * Checks that a performance report keeps its results whole in its exports and in its native file.
 * The fixture builds an empty report for each test, and Fill gives it two results with characters
 * that need escaping. The exports are then read by outside tools and a CSV reader, so a wrong
 * escape shows as a parse error or a changed name. The last test saves, loads, extends and finally
 * damages a native file.
 */
#include "perf/TRV_PerfReport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Errors.h"
#include "records/TRV_PerfResult.h"
#include "support/CsvRows.h"
#include "support/ExportTestSupport.h"
#include "support/TempDir.h"

namespace {

// Gives the bytes unchanged, and an empty string when the file cannot be opened.
std::string ReadPerfText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// One XPath value of the document as xmllint gives it.
std::string PerfXPath(const std::string& path, const std::string& expression)
{
    std::string value = RunTool({"xmllint", "--xpath", expression, path});
    // The tool's output ends with a line feed that is not part of the value; without this no
    // comparison would match.
    while (!value.empty() && value.back() == '\n')
        value.pop_back();
    return value;
}

class PerfReportTest : public ::testing::Test {
protected:
    PerfReportTest() : m_Product(23), m_Params("Params", nullptr), m_User(&m_Product, &m_Params),
                       m_Report(&m_Product, &m_User, &m_Params)
    {
    }

    // A report of two tests whose names and directory hold the characters
    // every format must escape.
    void Fill()
    {
        // Ampersand, angle brackets, comma and quotes together, so one text tests the markup and
        // the CSV rules alike.
        m_Report.SetTestDirectory("/disk/a&b <c>, \"d\"");
        // More decimals than an export prints: XML and CSV round it to 123.4568, the page, the
        // text and the PDF to 123.46.
        ASSERT_TRUE(m_Report.AddResult("Seq & Write <1 MB>", 123.456789));
        ASSERT_TRUE(m_Report.AddResult("Random, \"Read\"", 7.5));
        // Comes last, when the directory and both results are set.
        m_Report.UpdateResults();
    }

    // Members are built in this order, and the later ones take pointers to the earlier, so the
    // product and the parameters must stay before the user, and the user before the report.
    TempDir m_Dir;
    TRV_HbkConfig m_Product;
    TRV_ConfigObj m_Params;
    TRV_HbkConfigUser m_User;
    TRV_PerfReport m_Report;
};

}  // namespace

// Names are compared with case, so "a" is not "A". A refused result leaves the count as it was.
TEST_F(PerfReportTest, ResultNamesAreUnique)
{
    EXPECT_TRUE(m_Report.AddResult("A", 1.0));
    EXPECT_FALSE(m_Report.AddResult("A", 2.0));
    EXPECT_TRUE(m_Report.AddResult("a", 2.0));
    EXPECT_EQ(m_Report.GetResultCount(), 2u);
}

// Every export reads back through a real parser with the names whole.
TEST_F(PerfReportTest, ExportsPassRealParsers)
{
    Fill();
    uint32_t error = 0;
    const std::string xml = m_Dir / "r.xml";
    ASSERT_TRUE(m_Report.Export(xml.c_str(), TRV_PERF_EXPORT_XML, 0, &error));
    // The option keeps the document itself from being printed, so a well-formed file gives empty
    // output.
    EXPECT_EQ(RunTool({"xmllint", "--noout", xml}), "");
    EXPECT_EQ(PerfXPath(xml, "string(/report/summary/test-directory)"),
              "/disk/a&b <c>, \"d\"");
    EXPECT_EQ(PerfXPath(xml, "string(/report/results/result[1]/name)"), "Seq & Write <1 MB>");
    EXPECT_EQ(PerfXPath(xml, "string(/report/results/result[1]/performance)"), "123.4568");

    const std::string html = m_Dir / "r.html";
    ASSERT_TRUE(m_Report.Export(html.c_str(), TRV_PERF_EXPORT_HTML, 0, &error));
    EXPECT_EQ(RunTool({"xmllint", "--html", "--noout", html}), "");
    const std::string page = ReadPerfText(html);
    EXPECT_NE(page.find("<tr class='er'><td>Seq &amp; Write &lt;1 MB&gt;</td><td>123.46 MB/Sec</td></tr>"),
              std::string::npos)
        << page;
    EXPECT_NE(page.find("<tr><td>Random, &quot;Read&quot;</td><td>7.50 MB/Sec</td></tr>"), std::string::npos);

    const std::string csv = m_Dir / "r.csv";
    ASSERT_TRUE(m_Report.Export(csv.c_str(), TRV_PERF_EXPORT_CSV, 0, &error));
    CsvReadOptions strict;
    strict.Strict = true;
    strict.SkipEmptyRows = true;
    bool ok = false;
    const CsvTable rows = ReadCsvRows(csv, strict, &ok);
    ASSERT_TRUE(ok);
    // One heading row, six summary rows and two results, which puts the results at rows 7 and 8.
    ASSERT_EQ(rows.size(), 1u + 6u + 2u);
    EXPECT_EQ(rows[5], (std::vector<std::string>{"Test Directory", "/disk/a&b <c>, \"d\""}));
    EXPECT_EQ(rows[7], (std::vector<std::string>{"Seq & Write <1 MB>", "123.4568"}));
    EXPECT_EQ(rows[8], (std::vector<std::string>{"Random, \"Read\"", "7.5000"}));

    const std::string text = m_Dir / "r.txt";
    ASSERT_TRUE(m_Report.Export(text.c_str(), TRV_PERF_EXPORT_TEXT, 0, &error));
    const std::string plain = ReadPerfText(text);
    EXPECT_EQ(plain.rfind("GENERATOR: ", 0), 0u);
    EXPECT_NE(plain.find("Seq & Write <1 MB>                               : 123.46 MB/Sec\n"), std::string::npos)
        << plain;

    const std::string pdf = m_Dir / "r.pdf";
    ASSERT_TRUE(m_Report.Export(pdf.c_str(), TRV_PERF_EXPORT_PDF, 0, &error));
    const std::string pdfText = PdfText(pdf);
    EXPECT_NE(pdfText.find("Seq & Write <1 MB>"), std::string::npos) << pdfText;
    EXPECT_NE(pdfText.find("123.46 MB/Sec"), std::string::npos) << pdfText;

    // Two numbers that are no export format; each must make Export return false.
    for (uint32_t format : {3u, 16u})
        EXPECT_FALSE(m_Report.Export((m_Dir / "bad").c_str(), format, 0, &error));
}

// A reader of the XML finds the results element even when there is nothing in it.
TEST_F(PerfReportTest, EmptyReportKeepsItsSections)
{
    m_Report.UpdateResults();
    uint32_t error = 0;
    const std::string xml = m_Dir / "e.xml";
    ASSERT_TRUE(m_Report.Export(xml.c_str(), TRV_PERF_EXPORT_XML, 0, &error));
    EXPECT_NE(ReadPerfText(xml).find("<results>\n</results>"), std::string::npos);
}

TEST_F(PerfReportTest, SavedReportLoadsBack)
{
    Fill();
    m_Report.SetBufferedIo(1);
    // Called again because the buffered flag was set after Fill had updated the results.
    m_Report.UpdateResults();
    uint32_t error = 0;
    const std::string path = m_Dir / "r.qrp";
    ASSERT_TRUE(m_Report.Save(path.c_str(), nullptr, nullptr, &error));
    TRV_PerfReport loaded(&m_Product, &m_User, &m_Params);
    ASSERT_TRUE(loaded.Load(path.c_str(), 1, nullptr, &error));
    ASSERT_EQ(loaded.GetResultCount(), 2u);
    EXPECT_STREQ(loaded.GetTestDirectory(), "/disk/a&b <c>, \"d\"");
    EXPECT_EQ(loaded.GetBufferedIo(), 1);
    const TRV_PerfResult* first = loaded.GetPerfResults()->GetHead()->m_Item;
    EXPECT_STREQ(first->GetTaskName(), "Seq & Write <1 MB>");
    // The native file must keep more digits than the exports: 123.4568 would be off by about
    // 0.000011 and fail here.
    EXPECT_NEAR(first->GetPerformance(), 123.456789, 1e-6);
    // A result added after loading takes the next id.
    EXPECT_TRUE(loaded.AddResult("Third", 1.0));
    // The loaded results hold ids 0 and 1. Numbering that started afresh after Load would give an
    // id already in use.
    EXPECT_EQ(loaded.GetPerfResults()->GetTail()->m_Item->GetResultId(), 2u);

    // A damaged count line is refused, not read past.
    std::string text = ReadPerfText(path);
    // Searched from the end, because an earlier line may also hold just a 2.
    const size_t count = text.rfind("\n2\n");
    ASSERT_NE(count, std::string::npos);
    // The number is larger than 32 bits can hold, whose limit is 4294967295.
    text.replace(count, 3, "\n99999999999\n");
    // The temporary stream is closed at the end of this statement, so Load sees the whole text.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    EXPECT_FALSE(loaded.Load(path.c_str(), 1, nullptr, &error));
    EXPECT_EQ(error, TRV_ERR_INVALID_FILE);
}
