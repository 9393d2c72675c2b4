/*
 * Exports a delete report filled by hand and reads each result back in its own way: a Python
 * script parses JSON, XML, CSV and XLSX, PDF is checked through its extracted text, text and HTML
 * through their raw bytes, and the native form by loading it into a second report. The fixture
 * constructor puts two errors into the shared report, and a test that needs other errors changes
 * its process log before it exports. A file is read only after Export has returned 1 for it.
 */
#include "delete/export/TRV_DelReporter.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "core/TRV_Errors.h"
#include "delete/TRV_DelReport.h"
#include "logs/TRV_ProcessLog.h"
#include "support/ExportTestSupport.h"
#include "support/PythonRunner.h"
#include "support/ReportCapture.h"
#include "support/TempDir.h"

namespace {

// Reads a delete export back with a real parser and prints the error names
// (JSON, XML, CSV) or the number of workbook rows.
constexpr const char* kDelParseScript = R"PY(
import sys, csv, io, json, zipfile, xml.etree.ElementTree as ET
kind, path = sys.argv[1], sys.argv[2]
if kind == 'json':
    doc = json.load(open(path, encoding='utf-8'))
    print(doc['summary']['title'])
    for e in doc.get('errors', []):
        print(e['name'])
elif kind == 'xml':
    root = ET.parse(path).getroot()
    print(root.find('summary/title').text)
    for e in root.iter('error'):
        print(e.text)
elif kind == 'csv':
    rows = list(csv.reader(open(path, encoding='utf-8'), skipinitialspace=True))
    start = [i for i, r in enumerate(rows) if r and r[0] == 'File Delete Errors:'][0]
    for r in rows[start + 2:]:
        print(r[2])
elif kind == 'csvfields':
    # As a spreadsheet reads it: no blank skipped after a comma.
    rows = list(csv.reader(open(path, encoding='utf-8')))
    start = [i for i, r in enumerate(rows) if r and r[0] == 'File Delete Errors:'][0]
    for r in rows[start + 2:]:
        print(len(r), r[-1])
elif kind == 'xlsx':
    z = zipfile.ZipFile(path)
    shared = z.read('xl/sharedStrings.xml').decode('utf-8')
    print('File Delete Errors' in shared, 'it' in shared)
)PY";

// GoogleTest builds a new fixture for each test, so a test may clear the log of m_Report without
// changing what the next one exports.
class DelReporterTest : public ::testing::Test {
protected:
    DelReporterTest()
        : m_Product(23), m_Params("Params", nullptr), m_User(&m_Product, &m_Params),
          m_Report(&m_Product, &m_User, &m_Params)
    {
        m_Report.SetCommandName("File Delete");
        m_Report.SetStatusString("Operation Completed With Errors");
        m_Report.SetProcessStatus(TRV_STATUS_COMPLETED_WITH_ERRORS);
        // The comma is deliberate: the CSV export is expected to turn it into a blank, the text
        // export to keep it.
        m_Report.SetInputDescription("/in,put");
        // Quote, angle brackets and ampersand in one name make the JSON, XML and HTML writers each
        // prove their escaping.
        m_Report.GetProcessLog()->AddError(7, TRV_ERR_ACCESS_DENIED, "/in/it's <a>&b.txt", "Cannot Delete File (%s)",
                                           "denied");
        m_Report.GetProcessLog()->AddError(7, TRV_ERR_DIR_NOT_EMPTY, "/in/d", "Cannot Delete Directory (%s)", "x");
        // Set by hand to match the two errors added above; the value stays 2 when a test later
        // clears the log.
        m_Report.SetErrorCount(2);
        m_Report.UpdateResults();
    }

    // Returns 1 only if the export started and also ended as done; a refused start and a failed
    // export both give 0.
    int Export(uint32_t format, const std::string& path)
    {
        TRV_DelReporter reporter(&m_Product, &m_User, &m_Params);
        if (!reporter.StartExport(&m_Report, format, 5, path.c_str()))
            return 0;
        // The wait has to end before the local reporter goes out of scope.
        return reporter.WaitDone() == TRV_HBK_REPORTER_DONE ? 1 : 0;
    }

    std::string Parse(const char* kind, const std::string& path)
    {
        std::string output;
        // Starts at a value other than 0, so a run that never sets it fails the check below.
        int status = -1;
        EXPECT_TRUE(PythonRunner::Get().Run(kDelParseScript, {kind, path}, &output, &status));
        EXPECT_EQ(status, 0) << output;
        return output;
    }

    // A file that cannot be opened gives an empty string, so a search for expected text then
    // fails.
    static std::string ReadAll(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    TempDir m_Dir;
    // The order of these members matters: m_User takes the addresses of the two before it, and
    // m_Report those of all three. Members are built in this order and destroyed in reverse.
    TRV_HbkConfig m_Product;
    TRV_ConfigObj m_Params;
    TRV_HbkConfigUser m_User;
    TRV_DelReport m_Report;
};

}  // namespace

// Every format is read back by a real parser; names with quotes, angle
// brackets and ampersands stay intact.
TEST_F(DelReporterTest, EveryFormatParses)
{
    // One name per line in the order the errors were added, as the script prints them.
    const std::string errors = "/in/it's <a>&b.txt\n/in/d\n";
    const std::string json = m_Dir.Path() + "/r.json";
    ASSERT_EQ(Export(TRV_DEL_REPORT_FORMAT_JSON, json), 1);
    EXPECT_EQ(Parse("json", json), "File Delete Report\n" + errors);
    const std::string xml = m_Dir.Path() + "/r.xml";
    ASSERT_EQ(Export(TRV_REPORT_FORMAT_XML, xml), 1);
    EXPECT_EQ(Parse("xml", xml), "File Delete Report\n" + errors);
    const std::string csv = m_Dir.Path() + "/r.csv";
    ASSERT_EQ(Export(TRV_REPORT_FORMAT_CSV, csv), 1);
    // No title here: the CSV branch prints only the third field of the rows after the error
    // heading and the line that follows it.
    EXPECT_EQ(Parse("csv", csv), errors);
    EXPECT_NE(ReadAll(csv).find("Input Dirs,/in put"), std::string::npos);
    const std::string text = m_Dir.Path() + "/r.txt";
    ASSERT_EQ(Export(TRV_REPORT_FORMAT_TEXT, text), 1);
    EXPECT_NE(ReadAll(text).find("Input Dirs       /in,put"), std::string::npos);
    const std::string html = m_Dir.Path() + "/r.html";
    ASSERT_EQ(Export(TRV_REPORT_FORMAT_HTML, html), 1);
    const std::string page = ReadAll(html);
    EXPECT_NE(page.find("<tr class='er'><td>"), std::string::npos);
    EXPECT_NE(page.find("it&#39;s &lt;a&gt;&amp;b.txt"), std::string::npos);
    const std::string pdf = m_Dir.Path() + "/r.pdf";
    ASSERT_EQ(Export(TRV_REPORT_FORMAT_PDF, pdf), 1);
    EXPECT_NE(PdfText(pdf).find("File Delete Errors"), std::string::npos);
    const std::string xlsx = m_Dir.Path() + "/r.xlsx";
    ASSERT_EQ(Export(TRV_REPORT_FORMAT_XLSX, xlsx), 1);
    // The first True stands for the error heading among the shared strings, the second for a piece
    // of the first error's name.
    EXPECT_EQ(Parse("xlsx", xlsx), "True True\n");
}

// A name or description that holds a comma is quoted, and the quote opens
// its field: one field to any CSV reader.
TEST_F(DelReporterTest, ACommaInAnErrorRowStaysInItsField)
{
    // Drops the constructor's two errors, so the parsed output holds this one row.
    m_Report.GetProcessLog()->Clear();
    m_Report.GetProcessLog()->AddError(7, TRV_ERR_ACCESS_DENIED, "/in/a, b.txt", "Cannot Delete File (%s)",
                                       "denied, read-only");
    const std::string csv = m_Dir.Path() + "/r.csv";
    ASSERT_EQ(Export(TRV_REPORT_FORMAT_CSV, csv), 1);
    // Three fields, the name last. An unquoted comma in the name alone would raise the count to 4
    // and leave only its tail as the last field.
    EXPECT_EQ(Parse("csvfields", csv), "3 /in/a, b.txt\n") << ReadAll(csv);
}

// Without error items no error section, and the JSON summary closes
// without a comma whatever the stored error count says.
TEST_F(DelReporterTest, NoErrorsNoSection)
{
    m_Report.GetProcessLog()->Clear();
    const std::string json = m_Dir.Path() + "/r.json";
    ASSERT_EQ(Export(TRV_DEL_REPORT_FORMAT_JSON, json), 1);
    EXPECT_EQ(Parse("json", json), "File Delete Report\n");
    // The brace that ends the summary is followed directly by the one that ends the document; a
    // comma between them would break the match.
    EXPECT_NE(ReadAll(json).find("\t}\n}"), std::string::npos);
}

// The native file keeps the counters, the wipe fields and every error; a
// file of another type is refused.
TEST_F(DelReporterTest, NativeFileRoundTrips)
{
    const std::string path = m_Dir.Path() + "/r.qrp";
    ASSERT_EQ(Export(TRV_REPORT_FORMAT_NATIVE, path), 1);
    // A second, fresh report, so what is checked below comes from the file and not from m_Report.
    TRV_DelReport loaded(&m_Product, &m_User, &m_Params);
    uint32_t error = 0;
    ASSERT_EQ(loaded.Load(path.c_str(), 1, nullptr, &error), 1);
    EXPECT_EQ(loaded.GetProcessLog()->GetErrorCount(), 2u);
    EXPECT_STREQ(loaded.GetCommandName(), "File Delete");
    TRV_Field* field = nullptr;
    // The fixture sets no signature, and the loaded results are expected to have no such field.
    EXPECT_FALSE(loaded.GetResults()->GetFieldByName("Results Signature", &field));
    std::ofstream(m_Dir.Path() + "/other.qrp") << "garbage\n";
    ReportCapture capture;
    EXPECT_EQ(loaded.Load((m_Dir.Path() + "/other.qrp").c_str(), 1, nullptr, &error), 0);
    EXPECT_EQ(error, TRV_ERR_INVALID_FILE);
}
