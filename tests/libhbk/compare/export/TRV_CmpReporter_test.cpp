/*
 * Exports one report with five changes to each document format and checks the result by reading it
 * back. Export runs a reporter to its end, then Parse hands CSV, XML and HTML files to a Python
 * script that prints the change names, which are compared with CmpNames. Text is searched directly
 * and PDF through its extracted text. The remaining tests cover an empty change list, formats that
 * are refused and export into a string list.
 */
#include "compare/export/TRV_CmpReporter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "compare/TRV_CmpReport.h"
#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "containers/TRV_StringList.h"
#include "settings/TRV_CmpOperation.h"
#include "support/ExportTestSupport.h"
#include "support/PythonRunner.h"
#include "support/ReportCapture.h"
#include "support/TempDir.h"

namespace {

// Reads a written export back with Python's own parser and prints what the
// test compares: the change names (CSV rows below the caption and the
// columns' names, XML <name> elements, HTML cells of the change table).
constexpr const char* kCmpParseScript = R"PY(
import sys, csv, io, xml.etree.ElementTree as ET
from html.parser import HTMLParser
kind, path = sys.argv[1], sys.argv[2]
data = open(path, encoding='utf-8').read()
if kind == 'csv':
    rows = list(csv.reader(io.StringIO(data), skipinitialspace=True))
    start = [i for i, r in enumerate(rows) if r and r[0].endswith('File System Changes:')][0]
    assert rows[start + 2] == ['Id', 'Change Type', 'Object Type', 'Description', 'Name'], rows[start + 2]
    for r in rows[start + 3:]:
        print(r[4])
elif kind == 'xml':
    root = ET.fromstring(data)
    print(root.find('summary/title').text)
    for c in root.iter('change'):
        print(c.find('name').text)
elif kind == 'html':
    class P(HTMLParser):
        def __init__(self):
            super().__init__(); self.cells = []; self.cls = None; self.inrow = False
        def handle_starttag(self, tag, attrs):
            if tag == 'td': self.cells.append('')
        def handle_data(self, d):
            if self.cells: self.cells[-1] += d
    p = P(); p.feed(data); p.close()
    print('\n'.join(c.strip() for c in p.cells if c.startswith('/')))
)PY";

// The names and the title contain an apostrophe, a comma, angle brackets and an ampersand,
// characters that CSV, HTML or XML must quote or escape. An export that wrote them raw would not
// read back the same.
class CmpReporterTest : public ::testing::Test {
protected:
    CmpReporterTest()
        : m_Product(23), m_Params("Params", nullptr), m_User(&m_Product, &m_Params),
          m_Report(&m_Product, &m_User, &m_Params)
    {
        TRV_CmpOperation operation(nullptr);
        // The index at the end of each name shows which changes were written: with a limit of two,
        // "&1.txt" is the last to appear and "&2.txt" must be absent.
        for (int i = 0; i < 5; ++i)
            m_Report.GetChangeList()->AddChange(&operation, TRV_CMP_CHANGE_MISSING, TRV_CMP_OBJECT_FILE,
                                                ("/d/it's,<here>&" + std::to_string(i) + ".txt").c_str(),
                                                "Destination File Does Not Exist");
        m_Report.SetReportTitle("Compare & <Report>");
        m_Report.SetCommandName("Compare Directories");
        m_Report.UpdateResults();
    }

    // Returns 1 only if the export started and also ended as done. A refused start and a later
    // failure both give 0, so a test that needs to tell them apart uses the reporter directly.
    int Export(uint32_t format, const std::string& path, uint32_t maxChange)
    {
        TRV_CmpReporter reporter(&m_Product, &m_User);
        reporter.SetMaxChange(maxChange);
        if (!reporter.StartExport(&m_Report, format, path.c_str()))
            return 0;
        return reporter.WaitDone() == TRV_HBK_REPORTER_DONE ? 1 : 0;
    }

    // A parse error or failed assertion in the script ends Python with a nonzero status, and the
    // captured output is then shown with the failure.
    std::string Parse(const char* kind, const std::string& path)
    {
        std::string output;
        int status = -1;
        EXPECT_TRUE(PythonRunner::Get().Run(kCmpParseScript, {kind, path}, &output, &status));
        EXPECT_EQ(status, 0) << output;
        return output;
    }

    // A file that cannot be opened reads as an empty string, which would satisfy a check that some
    // text is absent. The tests therefore assert a successful export first.
    static std::string ReadAll(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    // The order matters: m_User points to m_Product and m_Params, and m_Report to all three, so
    // each is declared after the objects it uses.
    TempDir m_Dir;
    TRV_HbkConfig m_Product;
    TRV_ConfigObj m_Params;
    TRV_HbkConfigUser m_User;
    TRV_CmpReport m_Report;
};

// Has to build the same names as the fixture's constructor, one to a line as the script prints
// them. A count of 2 gives the names ending in &0.txt and &1.txt.
std::string CmpNames(int count)
{
    std::string names;
    for (int i = 0; i < count; ++i)
        names += "/d/it's,<here>&" + std::to_string(i) + ".txt\n";
    return names;
}

}  // namespace

// With max change 2 of five changes: CSV, text, HTML and PDF list two under
// the captions that name the limit; XML lists all five. Every document
// reads back with a real parser.
TEST_F(CmpReporterTest, EveryFormatParsesAndHonoursTheMaxChange)
{
    const std::string csv = m_Dir.Path() + "/r.csv";
    ASSERT_EQ(Export(TRV_REPORT_FORMAT_CSV, csv, 2), 1);
    EXPECT_NE(ReadAll(csv).find("First 2 File System Changes:"), std::string::npos);
    EXPECT_EQ(Parse("csv", csv), CmpNames(2));

    const std::string text = m_Dir.Path() + "/r.txt";
    ASSERT_EQ(Export(TRV_REPORT_FORMAT_TEXT, text, 2), 1);
    const std::string textData = ReadAll(text);
    EXPECT_NE(textData.find("First 2 File System Changes:"), std::string::npos);
    // The id is padded to six digits and counts from 0, so 000001 is the second change and the
    // last one within the limit.
    EXPECT_NE(textData.find("000001 File Missing - Destination File Does Not Exist - /d/it's,<here>&1.txt"), std::string::npos);
    EXPECT_EQ(textData.find("&2.txt"), std::string::npos);

    const std::string html = m_Dir.Path() + "/r.html";
    ASSERT_EQ(Export(TRV_REPORT_FORMAT_HTML, html, 2), 1);
    const std::string htmlData = ReadAll(html);
    EXPECT_NE(htmlData.find("<div class='caption'>First 2 File System Changes</div>"), std::string::npos);
    // Both kinds of row must occur, the one with class er and the plain one.
    EXPECT_NE(htmlData.find("<tr class='er'><td class='c1'>"), std::string::npos);
    EXPECT_NE(htmlData.find("<tr><td class='c1'>"), std::string::npos);
    // The script keeps only cells that start with a slash, which leaves the name column. The
    // parser has undone the escaping by then, so the names compare in their plain form.
    EXPECT_EQ(Parse("html", html), CmpNames(2));

    const std::string xml = m_Dir.Path() + "/r.xml";
    ASSERT_EQ(Export(TRV_REPORT_FORMAT_XML, xml, 2), 1);
    // The limit of two is passed here as well, yet all five names are expected, after the title
    // that the script prints first.
    EXPECT_EQ(Parse("xml", xml), "Compare & <Report>\n" + CmpNames(5));

    const std::string pdf = m_Dir.Path() + "/r.pdf";
    ASSERT_EQ(Export(TRV_REPORT_FORMAT_PDF, pdf, 2), 1);
    const std::string pdfText = PdfText(pdf);
    EXPECT_NE(pdfText.find("File System Changes"), std::string::npos);
    EXPECT_NE(pdfText.find("&1.txt"), std::string::npos);
    EXPECT_EQ(pdfText.find("&2.txt"), std::string::npos);
}

// A report without changes has no change section; the XML still closes.
TEST_F(CmpReporterTest, NoChangesNoSection)
{
    // Removes the five changes that the constructor added.
    m_Report.GetChangeList()->ClearAll();
    const std::string xml = m_Dir.Path() + "/r.xml";
    // The largest 32-bit value, so the limit cannot be the reason for a missing section.
    ASSERT_EQ(Export(TRV_REPORT_FORMAT_XML, xml, 0xFFFFFFFF), 1);
    EXPECT_EQ(Parse("xml", xml), "Compare & <Report>\n");
    const std::string csv = m_Dir.Path() + "/r.csv";
    ASSERT_EQ(Export(TRV_REPORT_FORMAT_CSV, csv, 0xFFFFFFFF), 1);
    // This text is part of the caption with and without a limit, so its absence rules out both
    // forms.
    EXPECT_EQ(ReadAll(csv).find("File System Changes"), std::string::npos);
}

// A format the reporter does not write fails without touching an older file
// of that name; into a string list only the line formats work.
TEST_F(CmpReporterTest, InvalidFormatsFail)
{
    const std::string path = m_Dir.Path() + "/r.out";
    // The old content serves as a marker: it must still be there after the refused export.
    std::ofstream(path) << "old";
    ReportCapture capture;
    EXPECT_EQ(Export(TRV_REPORT_FORMAT_ODBC, path, 10), 0);
    // The number in the message is the value of the refused format.
    EXPECT_TRUE(capture.Contains("TRV_CmpReporter: invalid report type - 4"));
    EXPECT_EQ(ReadAll(path), "old");

    TRV_StringList list;
    TRV_CmpReporter reporter(&m_Product, &m_User);
    // Starting succeeds here and the failure only shows in WaitDone, so the return value of
    // StartExport alone does not tell whether an export worked.
    ASSERT_EQ(reporter.StartExport(&m_Report, TRV_REPORT_FORMAT_NATIVE, &list), 1);
    EXPECT_EQ(reporter.WaitDone(), TRV_HBK_REPORTER_FAILED);
    TRV_CmpReporter lines(&m_Product, &m_User);
    ASSERT_EQ(lines.StartExport(&m_Report, TRV_REPORT_FORMAT_TEXT, &list), 1);
    EXPECT_EQ(lines.WaitDone(), TRV_HBK_REPORTER_DONE);
    // The five changes take one line each, so more than ten lines means that the rest of the
    // report was written too.
    EXPECT_GT(list.Count(), 10u);
}
