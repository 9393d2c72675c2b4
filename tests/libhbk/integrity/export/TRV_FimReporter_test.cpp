// The integrity report's documents: every format read back by a real
// parser (Python's csv, xmllint, pdftotext) on changes of hostile names,
// the max change cut, the string list of an e-mail body, and a stopped
// export that leaves the earlier file as it was.
#include "integrity/export/TRV_FimReporter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "containers/TRV_StringList.h"
#include "integrity/TRV_FimReport.h"
#include "libhbk/SizeTestSupport.h"
#include "support/CsvRows.h"
#include "support/ExportTestSupport.h"
#include "support/ReportCapture.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Each name strains another format: separators and quotes for CSV, a script tag for HTML and XML,
// a leading equals sign, a lone byte E9 that is not valid UTF-8, and a line break for the formats
// that work by lines.
const char* const kFimHostileNames[] = {"/d/a, \"b\";c:d.txt", "/d/<script>alert(1)</script>.js", "/d/=SUM(A1)&x",
                                        "/d/caf\xE9.txt", "/d/two\nlines"};

// Returns void because ASSERT_EQ leaves the function with a plain return.
void FillFimReport(TRV_FimReport* report, uint32_t count)
{
    report->SetReportTitle("Integrity <Check> & \"More\"");
    report->SetCommandName("fim, <nightly>");
    report->GetResults()->AddField("Total Files", "5", 0);
    report->GetResults()->AddField("Changed Files", "<5> & more", 0);
    // The changes follow from their index, and the tests count on it: names repeat after five,
    // types after eight, and the odd ones carry the owner text. Change 1 is thus the script name
    // with type 1 and "Owner Changed".
    for (uint32_t i = 0; i < count; ++i) {
        const char* name = kFimHostileNames[i % 5];
        ASSERT_EQ(report->AddChange(nullptr, i % 8, name, 10, i % 2 ? "Owner Changed: <root> & 'x'" : "File Missing"),
                  1);
    }
}

uint32_t ExportFim(TRV_FimReport* report, uint32_t format, const std::string& path, uint32_t maxChange = TRV_INFINITE,
                   int compress = 0)
{
    TRV_FimReporter reporter(nullptr, nullptr);
    reporter.SetMaxChange(maxChange);
    reporter.SetCompress(compress);
    // 1000 tells a refused start from a status given by WaitDone.
    if (!reporter.StartExport(report, format, path.c_str()))
        return 1000;
    // Waits for the export to end before the local reporter is destroyed and before a caller reads
    // the file.
    return reporter.WaitDone();
}

}  // namespace

TEST(TRV_FimReporter, CsvTextAndListHoldEveryNameWhole)
{
    TempDir dir;
    TRV_FimReport report(nullptr, nullptr, nullptr);
    FillFimReport(&report, 5);
    ASSERT_EQ(ExportFim(&report, TRV_REPORT_FORMAT_CSV, dir / "r.csv", 4), TRV_HBK_REPORTER_DONE);
    bool ok = false;
    const CsvTable rows = ReadCsvRows(dir / "r.csv", {.Strict = true, .SkipEmptyRows = true}, &ok);
    ASSERT_TRUE(ok);
    // The caption of the changes is row 6 and four changes follow it, rows 7 to 10, which makes
    // 11. The fifth name, the one with the line break, is cut by the maximum of 4.
    ASSERT_EQ(rows.size(), 11u);
    EXPECT_EQ(rows[1][0], "Integrity <Check> & \"More\"");
    EXPECT_EQ(rows[3], (std::vector<std::string>{"Command Name", "fim, <nightly>"}));
    EXPECT_EQ(rows[6], (std::vector<std::string>{"First 4 File System Changes:"}));
    EXPECT_EQ(rows[7], (std::vector<std::string>{"/d/a, \"b\";c:d.txt", "File Missing"}));
    EXPECT_EQ(rows[9][0], "/d/=SUM(A1)&x");
    // The invalid byte E9 is written as the character U+F7E9, that is 0xF700 plus the byte, so the
    // file is valid UTF-8 and the byte can still be told.
    EXPECT_EQ(rows[10][0], "/d/caf\xEF\x9F\xA9.txt");

    ASSERT_EQ(ExportFim(&report, TRV_REPORT_FORMAT_TEXT, dir / "r.txt"), TRV_HBK_REPORTER_DONE);
    const std::string text = ReadText(dir / "r.txt");
    EXPECT_EQ(text.rfind("GENERATOR: ", 0), 0u) << text;
    EXPECT_NE(text.find("\nCommand Name         fim, <nightly>\n"), std::string::npos) << text;
    // Without a maximum the caption drops its "First 4".
    EXPECT_NE(text.find("\nFile System Changes:\n\n"), std::string::npos) << text;
    // The line break is written as a backslash and an n, so a change stays on one line.
    EXPECT_NE(text.find("/d/two\\nlines File Missing\n"), std::string::npos) << text;

    TRV_StringList list;
    TRV_FimReporter reporter(nullptr, nullptr);
    ASSERT_EQ(reporter.StartExport(&report, TRV_REPORT_FORMAT_HTML, &list), 1);
    EXPECT_EQ(reporter.WaitDone(), TRV_HBK_REPORTER_DONE);
    EXPECT_EQ(ListLines(&list).front(), "<!DOCTYPE html>");
    TRV_FimReporter pdfToList(nullptr, nullptr);
    // The start is accepted; that a PDF cannot go into a string list shows only in the status of
    // the finished export.
    ASSERT_EQ(pdfToList.StartExport(&report, TRV_REPORT_FORMAT_PDF, &list), 1);
    EXPECT_EQ(pdfToList.WaitDone(), TRV_HBK_REPORTER_FAILED);
}

TEST(TRV_FimReporter, HtmlXmlAndPdfEscapeAndParse)
{
    TempDir dir;
    TRV_FimReport report(nullptr, nullptr, nullptr);
    FillFimReport(&report, 5);
    const std::string html = dir / "r.html";
    ASSERT_EQ(ExportFim(&report, TRV_REPORT_FORMAT_HTML, html, 3), TRV_HBK_REPORTER_DONE);
    EXPECT_EQ(HtmlLint(html), "");
    EXPECT_EQ(XPath(html, "count(//script)", true), "0");
    // Three changes and the row of headings.
    EXPECT_EQ(XPath(html, "count(//table[@class='changes']/tr)", true), "4");
    // XPath counts from 1 and row 1 holds the headings, so row 3 is change 1. Its name comes back
    // as plain text, and its type gives the class c1 below.
    EXPECT_EQ(XPath(html, "string(//table[@class='changes']/tr[3]/td[2])", true), "/d/<script>alert(1)</script>.js");
    EXPECT_EQ(XPath(html, "string(//table[@class='changes']/tr[3]/td[1]/@class)", true), "c1");
    EXPECT_EQ(XPath(html, "string(//table[@class='summary']/tr[1]/td[2])", true), "fim, <nightly>");
    EXPECT_EQ(XPath(html, "string(//div[@class='caption'][2])", true), "First 3 File System Changes");

    // XML lists every change whatever the max change.
    const std::string xml = dir / "r.xml";
    ASSERT_EQ(ExportFim(&report, TRV_REPORT_FORMAT_XML, xml, 1), TRV_HBK_REPORTER_DONE);
    EXPECT_EQ(XPath(xml, "count(/report/changes/change)"), "5");
    EXPECT_EQ(XPath(xml, "string(/report/summary/title)"), "Integrity <Check> & \"More\"");
    EXPECT_EQ(XPath(xml, "string(/report/summary/changed-files)"), "<5> & more");
    EXPECT_EQ(XPath(xml, "string(/report/summary/file-filter)"), "Off");
    EXPECT_EQ(XPath(xml, "string(/report/changes/change[2]/description)"), "Owner Changed: <root> & 'x'");
    // The third change has index 2, and 2 % 8 is its type.
    EXPECT_EQ(XPath(xml, "string(/report/changes/change[3]/@type)"), "2");

    const std::string pdf = dir / "r.pdf";
    ASSERT_EQ(ExportFim(&report, TRV_REPORT_FORMAT_PDF, pdf, 2), TRV_HBK_REPORTER_DONE);
    const std::string pdfText = PdfText(pdf);
    EXPECT_NE(pdfText.find("First 2 File System Changes:"), std::string::npos) << pdfText;
    // This text belongs to change 1, the last one that a maximum of 2 lets through.
    EXPECT_NE(pdfText.find("Owner Changed: <root> & 'x'"), std::string::npos) << pdfText;
    EXPECT_NE(RunTool({"pdfinfo", pdf}).find("Integrity <Check> & \"More\""), std::string::npos);

    // A ZIP archive holds one member named after the file.
    ASSERT_EQ(ExportFim(&report, TRV_REPORT_FORMAT_CSV, dir / "z.csv.zip", TRV_INFINITE, 1), TRV_HBK_REPORTER_DONE);
    // The member takes the archive's name without ".zip".
    EXPECT_EQ(ZipMembers(dir / "z.csv.zip"), (std::vector<std::string>{"z.csv"}));
}

TEST(TRV_FimReporter, FailedAndStoppedExportsKeepTheEarlierFile)
{
    TempDir dir;
    TRV_FimReport report(nullptr, nullptr, nullptr);
    // So many changes make it likely that the export is still running when StopAll is called.
    FillFimReport(&report, 100000);
    ReportCapture capture;
    const std::string bad = dir.WriteFile("bad.json", "earlier\n");
    // Format 21 passes the start and fails in the run, so the result is FAILED and not 1000.
    EXPECT_EQ(ExportFim(&report, 21, bad), TRV_HBK_REPORTER_FAILED);
    EXPECT_TRUE(capture.Contains("TRV_FimReporter: invalid report type - 21"));
    EXPECT_EQ(ReadText(bad), "earlier\n");

    const std::string path = dir.WriteFile("big.html", "earlier\n");
    TRV_FimReporter reporter(nullptr, nullptr);
    ASSERT_EQ(reporter.StartExport(&report, TRV_REPORT_FORMAT_HTML, path.c_str()), 1);
    reporter.StopAll();
    const uint32_t status = reporter.GetProcessStatus();
    // Stop and export race each other, so both endings are accepted: canceled, with the old
    // content still in place, or done before the stop took hold.
    if (status == TRV_STATUS_CANCELED)
        EXPECT_EQ(ReadText(path), "earlier\n");
    else
        EXPECT_EQ(status, TRV_HBK_REPORTER_DONE);
    // Only bad.json and big.html may be there; a partly written file left behind would be a third
    // entry.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 2);
}
