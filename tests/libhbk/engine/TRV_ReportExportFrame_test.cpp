/*
 * Writes small pages through the export frame and reads them back with real parsers, so escaping
 * is judged by what a reader gets. One report with awkward text feeds the compact HTML page, the
 * XML page and the JSON summary; a status page gets its own texts. Each page is written inside a
 * callback given to ExportPlain, and the one sink is used again for the next file. A second test
 * checks the mappings from status to box class and PDF level, and from text to XML element name.
 */
#include "engine/TRV_ReportExportFrame.h"

#include <gtest/gtest.h>

#include <string>

#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Types.h"
#include "engine/TRV_ExportSink.h"
#include "libhbk/SizeTestSupport.h"
#include "reports/TRV_HbkReportInfo.h"
#include "support/PythonRunner.h"
#include "support/TempDir.h"

namespace {

// A report whose title and results hold every character the page languages
// must escape.
void FillFrameReport(TRV_HbkReportInfo* report)
{
    // The title carries an ampersand, angle brackets and double quotes. One result has brackets in
    // its name and the other characters in its value, so both sides of a row need escaping.
    report->SetReportTitle("R&D <Report> \"q\"");
    report->GetResults()->AddField("Total Dirs", "12", 0);
    report->GetResults()->AddField("Input <Dirs>", "/a & /b \"c\"", 0);
}

}  // namespace

// Every page the frame writes parses: HTML with xmllint --html, XML with
// xmllint, JSON with Python; outside texts come back as they were.
TEST(TRV_ReportExportFrame, PagesParseWithTheirTextsEscaped)
{
    TempDir dir;
    TRV_HbkReportInfo report;
    FillFrameReport(&report);
    TRV_ExportSink sink;
    tagTRV_HTML_PAGE_RULES rules;
    rules.TableRules = {"table.actions { width: 980px; }"};
    rules.BarWithoutBlank = 1;
    const std::string compact = dir / "compact.html";
    // The callback joins the writers with &&, so the first one that fails ends the page and makes
    // the callback return false.
    ASSERT_EQ(sink.ExportPlain(compact.c_str(), 1556, 0, "W", "DoExportPlain",
                               [&] {
                                   return TRV_ReportExportFrame::WriteCompactPageHead(&sink, report.GetReportTitle(),
                                                                                      rules) &&
                                          TRV_ReportExportFrame::WritePageHeader(&sink, nullptr, 1) &&
                                          TRV_ReportExportFrame::WriteCompactSummary(
                                              &sink, TRV_ReportExportFrame::ResultRows(&report), 1) &&
                                          TRV_ReportExportFrame::WritePageTail(&sink, 1);
                               }),
              1);
    EXPECT_EQ(HtmlLint(compact), "");
    EXPECT_EQ(XPath(compact, "string(//title)", true), report.GetReportTitle());
    // XPath counts from 1, so tr[2]/td[2] is the value of the second result, the one with the
    // special characters.
    EXPECT_EQ(XPath(compact, "string(//table[@class='summary']/tr[2]/td[2])", true), "/a & /b \"c\"");
    const std::string html = ReadText(compact);
    // The caller's table rule has to land after the summary rules and ahead of the tr.er rule;
    // searching for the joined text checks the order as well as the presence.
    EXPECT_NE(html.find("table.summary td { padding: 2px 20px; text-align: left;}\n"
                        "table.actions { width: 980px; }\ntr.er td"),
              std::string::npos);
    EXPECT_NE(html.find("background: #C8D8E8;}\ndiv.header"), std::string::npos);
    // The first result row carries the top padding and the last one the bottom padding; with two
    // results each row shows one of them.
    EXPECT_NE(html.find("<tr><td style='padding-top: 10px;'>Total Dirs</td>"), std::string::npos);
    EXPECT_NE(html.find("<tr><td style='padding-bottom: 10px;'>Input &lt;Dirs&gt;</td>"), std::string::npos);

    const std::string status = dir / "status.html";
    ASSERT_EQ(sink.ExportPlain(status.c_str(), 1556, 0, "W", "DoExportPlain",
                               [&] {
                                   return TRV_ReportExportFrame::WriteStatusPageHead(&sink, "<t>") &&
                                          TRV_ReportExportFrame::WritePageHeader(&sink, nullptr, 0) &&
                                          TRV_ReportExportFrame::WriteStatusBox(&sink, TRV_STATUS_ABORTED, "a<",
                                                                                "b") &&
                                          TRV_ReportExportFrame::WritePageTail(&sink, 0);
                               }),
              1);
    EXPECT_EQ(HtmlLint(status), "");
    EXPECT_EQ(XPath(status, "string(//div[@class='status']/table/@class)", true), "error");
    EXPECT_NE(ReadText(status).find("table.errors { width: 1300px;"), std::string::npos);

    const std::string xml = dir / "r.xml";
    ASSERT_EQ(sink.ExportPlain(xml.c_str(), 1556, 0, "W", "DoExportPlain",
                               [&] {
                                   return TRV_ReportExportFrame::WriteXmlHead(&sink, nullptr) &&
                                          TRV_ReportExportFrame::WriteXmlSummary(&sink, &report) &&
                                          TRV_ReportExportFrame::WriteXmlTail(&sink);
                               }),
              1);
    EXPECT_EQ(XPath(xml, "string(/report/summary/title)"), report.GetReportTitle());
    EXPECT_EQ(XPath(xml, "string(/report/summary/total-dirs)"), "12");
    // Input <Dirs> becomes input-_dirs_: letters are lowered, the blank turns into a hyphen and
    // each angle bracket into an underscore.
    EXPECT_EQ(XPath(xml, "string(/report/summary/input-_dirs_)"), "/a & /b \"c\"");

    const std::string json = dir / "r.json";
    ASSERT_EQ(sink.ExportPlain(json.c_str(), 1556, 0, "W", "DoExportPlain",
                               [&] {
                                   // WriteJsonSummary writes a member and not a whole document, so
                                   // the braces around it come from the caller.
                                   return sink.WriteString("{") &&
                                          TRV_ReportExportFrame::WriteJsonSummary(&sink, &report, "summary", 1, 0) &&
                                          sink.WriteString("}");
                               }),
              1);
    std::string output;
    ASSERT_TRUE(PythonRunner::Get().Run("import json,sys\nprint(json.load(open(sys.argv[1]))['summary']['Input "
                                        "<Dirs>'])\n",
                                        {json}, &output));
    EXPECT_EQ(output, "/a & /b \"c\"\n");
}

TEST(TRV_ReportExportFrame, StatusLevelsFollowTheProcessStatus)
{
    struct Case {
        uint32_t Status;
        const char* Box;
        uint32_t PdfLevel;
    };
    // FAILED gets the same idle box and level 7 as IDLE, while CANCELED and COMPLETED_WITH_ERRORS
    // are both warnings at level 4.
    const Case cases[] = {{TRV_STATUS_COMPLETED, "info", 3},
                          {TRV_STATUS_CANCELED, "warning", 4},
                          {TRV_STATUS_COMPLETED_WITH_ERRORS, "warning", 4},
                          {TRV_STATUS_ABORTED, "error", 5},
                          {TRV_STATUS_FAILED, "idle", 7},
                          {TRV_STATUS_IDLE, "idle", 7}};
    for (const Case& c : cases) {
        EXPECT_STREQ(TRV_ReportExportFrame::StatusBoxClass(c.Status), c.Box) << c.Status;
        EXPECT_EQ(TRV_ReportExportFrame::PdfStatusLevel(c.Status), c.PdfLevel) << c.Status;
    }
    EXPECT_EQ(TRV_ReportExportFrame::XmlElementName("Total Dirs"), "total-dirs");
    // An XML name cannot begin with a digit, so 1st gets a leading underscore.
    EXPECT_EQ(TRV_ReportExportFrame::XmlElementName("1st"), "_1st");
}
