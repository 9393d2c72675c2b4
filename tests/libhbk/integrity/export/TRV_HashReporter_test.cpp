// The hash signatures report's files over a real run of the engine on
// hostile names: the "Test" list equals sha256sum's digests sorted, CSV
// reads back whole with Python's csv module, the HTML page parses and runs
// no script; an unknown format and a stopped export leave the earlier file.
#include "integrity/export/TRV_HashReporter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "digest/TRV_FileSig.h"
#include "integrity/TRV_HashManager.h"
#include "integrity/TRV_HashReport.h"
#include "libhbk/SizeTestSupport.h"
#include "settings/TRV_HashOperation.h"
#include "support/CsvRows.h"
#include "support/ReportCapture.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// The engine runs once in the constructor for each test, and m_Report points into m_Manager, which
// owns it. The members are built in the order of their declaration, so the manager must stay below
// the objects whose addresses it takes.
class HashExportTest : public ::testing::Test {
protected:
    HashExportTest()
        : m_Product(23), m_Params("Params", nullptr), m_User(&m_Product, &m_Params), m_Operation(&m_User),
          m_Manager(&m_Product, &m_User, &m_Params)
    {
        m_Root = m_Dir / "in";
        // Two files hold the same content, "one", so their digests are equal and a list that
        // merged equal digests would come out one line short.
        const std::vector<std::pair<std::string, std::string>> files = {
            {"a, \"b\";c:d.txt", "one"}, {"<script>alert(1)</script>.html", "two"}, {"=cmd|x&y", "three"},
            {"caf\xE9.txt", "four"},     {"empty", ""},                             {"sub/dup.txt", "one"}};
        for (const auto& [name, content] : files) {
            fs::create_directories(fs::path(m_Root + "/" + name).parent_path());
            std::ofstream(m_Root + "/" + name, std::ios::binary) << content;
        }
        m_Dirs.AddItemToTail(0u, m_Root.c_str());
        // The type is set in the operation here, with no signature_type field in the parameters.
        m_Operation.SetSignatureType(TRV_SIG_SHA256);
        // EXPECT and not ASSERT, since a constructor cannot use the ASSERT macros.
        EXPECT_EQ(m_Manager.Init(&m_Operation, {&m_Dirs, nullptr, 0}), 1);
        EXPECT_EQ(m_Manager.StartProcess(), 1);
        EXPECT_EQ(m_Manager.Wait(TRV_INFINITE), TRV_WAIT_OBJECT);
        EXPECT_EQ(m_Manager.StopProcess(0), 1);
        m_Report = m_Manager.GetHashReport();
        m_Report->SetReportTitle("Hashes <of> & \"that\"");
    }

    uint32_t Export(uint32_t format, const std::string& path)
    {
        TRV_HashReporter reporter(&m_Product, &m_User);
        // A start that is refused gives 1000 in place of a reporter status.
        if (!reporter.StartExport(m_Report, format, 5, path.c_str()))
            return 1000;
        return reporter.WaitDone();
    }

    TempDir m_Dir;
    std::string m_Root;
    TRV_HbkConfig m_Product;
    TRV_ConfigObj m_Params;
    TRV_HbkConfigUser m_User;
    TRV_HashOperation m_Operation;
    TRV_HashManager m_Manager;
    TRV_List<uint32_t> m_Dirs;
    TRV_HashReport* m_Report = nullptr;
};

}  // namespace

TEST_F(HashExportTest, TestListEqualsSha256sumSorted)
{
    ASSERT_EQ(Export(TRV_REPORT_FORMAT_HASH_TEST, m_Dir / "test.txt"), TRV_HBK_REPORTER_DONE);
    int status = 0;
    // The names pass between find and xargs with a zero byte after each, so blanks and quotes do
    // not split them. Then the first 64 characters, the digest, are kept and put in upper case,
    // and LC_ALL=C sorts by bytes whatever the locale of the machine.
    const std::string sums = RunTool("cd '" + m_Root + "' && find . -type f -print0 | xargs -0 sha256sum | cut -c1-64 "
                                     "| tr a-f A-F | LC_ALL=C sort", &status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(ReadText(m_Dir / "test.txt"), sums);
    // Six files give six lines, the digest of "one" twice.
    EXPECT_EQ(SplitLines(sums).size(), 6u);
}

TEST_F(HashExportTest, CsvTextAndHtmlHoldEveryNameWhole)
{
    ASSERT_EQ(Export(TRV_REPORT_FORMAT_CSV, m_Dir / "r.csv"), TRV_HBK_REPORTER_DONE);
    bool ok = false;
    const CsvTable rows = ReadCsvRows(m_Dir / "r.csv", {.Strict = true, .SkipEmptyRows = true}, &ok);
    ASSERT_TRUE(ok);
    std::vector<std::string> names;
    bool headingSeen = false;
    bool columnsSeen = false;
    for (const auto& row : rows) {
        // Tested before the flags are updated, so the row with the column names, which has two
        // fields as well, is not taken for a record. The substr drops the root and the slash after
        // it.
        if (columnsSeen && row.size() == 2)
            names.push_back(row[1].substr(m_Root.size() + 1));
        // The caption, then the names of the columns.
        columnsSeen = columnsSeen || (headingSeen && row == std::vector<std::string>{"SHA256", "Name"});
        // Set after columnsSeen, so the column names count only in a row later than the caption.
        headingSeen = headingSeen || row == std::vector<std::string>{"SHA256s:"};
    }
    EXPECT_TRUE(columnsSeen) << ReadText(m_Dir / "r.csv");
    // Sorted because the test does not rely on the order of the records in the file.
    std::sort(names.begin(), names.end());
    // As byte E9 is not valid UTF-8, it comes back as the three bytes of U+F7E9; the other names
    // are unchanged.
    EXPECT_EQ(names, (std::vector<std::string>{"<script>alert(1)</script>.html", "=cmd|x&y", "a, \"b\";c:d.txt",
                                               "caf\xEF\x9F\xA9.txt", "empty", "sub/dup.txt"}))
        << ReadText(m_Dir / "r.csv");

    ASSERT_EQ(Export(TRV_REPORT_FORMAT_TEXT, m_Dir / "r.txt"), TRV_HBK_REPORTER_DONE);
    const std::string text = ReadText(m_Dir / "r.txt");
    EXPECT_NE(text.find("\nHashes <of> & \"that\"\n\nSummary:\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nSHA256s:\n\n"), std::string::npos) << text;

    const std::string html = m_Dir / "r.html";
    ASSERT_EQ(Export(TRV_REPORT_FORMAT_HTML, html), TRV_HBK_REPORTER_DONE);
    EXPECT_EQ(HtmlLint(html), "");
    EXPECT_EQ(XPath(html, "count(//script)", true), "0");
    // The page's title is a fixed text; the title set on the report in the fixture does not
    // replace it.
    EXPECT_EQ(XPath(html, "string(//title)", true), "Harbrook Hash Signatures Report");
    // Six records and the row of headings.
    EXPECT_EQ(XPath(html, "count(//table[@class='signatures']/tr)", true), "7");
    EXPECT_EQ(XPath(html, "string(//table[@class='summary']/tr[last()]/td[1])", true), "File Filter");
    EXPECT_EQ(XPath(html, "string(//table[@class='signatures']/tr[2]/@class)", true), "er");
}

TEST_F(HashExportTest, UnknownFormatAndSelectedOnlyExports)
{
    ReportCapture capture;
    const std::string xml = m_Dir.WriteFile("r.xml", "earlier\n");
    // The reporter starts and then fails on the format, so the result is FAILED and not 1000, and
    // the file written above keeps its text.
    EXPECT_EQ(Export(TRV_REPORT_FORMAT_XML, xml), TRV_HBK_REPORTER_FAILED);
    EXPECT_TRUE(capture.Contains("TRV_HashReporter::ThreadFunc: invalid report type - 5"));
    EXPECT_EQ(ReadText(xml), "earlier\n");

    // Selected-only with nothing selected: the headings and no record.
    m_Report->SetExportSelected(1);
    ASSERT_EQ(Export(TRV_REPORT_FORMAT_CSV, m_Dir / "s.csv"), TRV_HBK_REPORTER_DONE);
    const std::string csv = ReadText(m_Dir / "s.csv");
    EXPECT_NE(csv.find("\nSelected SHA256s:\n\n"), std::string::npos) << csv;
    const std::string tail = "SHA256s:\n\nSHA256,Name\n";
    // With a shorter text the unsigned subtraction below would wrap and substr would throw.
    ASSERT_GE(csv.size(), tail.size()) << csv;
    // The text has to end with the column names, which proves that no record follows. The tail
    // begins inside the caption "Selected SHA256s:".
    EXPECT_EQ(csv.substr(csv.size() - tail.size()), tail) << csv;
}
