/*
 * Checks the report that consolidates several disk space reports into one, first its counts and
 * category rows and then its HTML, XLSX and PDF output read back with other tools. Both tests feed
 * the same three reports in, each once by file extension and once by file size. Categories add up
 * over all three reports, while the hosts table takes only the latest report of a host, so the two
 * sections rest on different totals.
 */
#include "reportdocs/TRV_HbkConsReport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/TRV_CategoryClassifier.h"
#include "libhbki/reportdocs/ReportDocsTestSupport.h"
#include "size/TRV_SizeClassifier.h"
#include "support/ExportTestSupport.h"
#include "support/TempDir.h"
#include "reports/TRV_ReportKinds.h"

namespace {

// Holds characters with a special meaning in HTML, XML and CSV, so output that fails to escape
// them is noticed.
const std::string kConsHostile = "<b>&\"x\",y";

// A disk space report of one host and input, its info fields set as a
// stored report's.
std::unique_ptr<TRV_SizeReport> ConsReport(const std::string& host, uint32_t id, uint64_t time,
                                           const std::vector<DocFile>& files)
{
    auto report = MakeSizeReport(files, {}, time);
    report->SetHostName(host.c_str());
    report->SetReportId(id);
    report->SetReportType(TRV_REPORT_TYPE_DISK_SPACE);
    // Derived from the host, so both alpha reports count as the same input and the later one can
    // stand for the host.
    report->SetInputSignature(("sig-" + host).c_str());
    // Only report 1 gets the earlier day; reports 2 and 3 share the later one.
    report->SetDate(id == 1 ? "2024/03/01" : "2024/03/02");
    report->SetTime("10:00:00");
    return report;
}

// Early holds 2 files and 4000 bytes, Late 3 files and 8000, Other 2 files and 4000: together 7
// files and 16000 bytes.
struct ConsFixture {
    std::unique_ptr<TRV_SizeReport> Early = ConsReport("alpha", 1, 133500000000000000ull,
                                                       {{"/data", "a.txt", 1000}, {"/data", "b.pdf", 3000}});
    std::unique_ptr<TRV_SizeReport> Late = ConsReport(
        "alpha", 2, 133600000000000000ull, {{"/data", "a.txt", 1000}, {"/data", "b.pdf", 3000}, {"/data", "c.txt", 4000}});
    std::unique_ptr<TRV_SizeReport> Other = ConsReport(kConsHostile, 3, 133550000000000000ull,
                                                       {{"/srv", "x.doc", 2000}, {"/srv", "y.txt", 2000}});

    // Each report goes in twice, once per mode, and must still count once. A failed ASSERT here
    // leaves only this helper; the calling test goes on.
    void TakeIn(TRV_HbkConsReport* cons)
    {
        for (TRV_SizeReport* report : {Early.get(), Late.get(), Other.get()})
            for (uint32_t mode : {TRV_CLS_MODE_EXTENSION, TRV_CLS_MODE_SIZE})
                ASSERT_EQ(cons->ProcessReport(report, report, mode), 1);
    }
};

}  // namespace

TEST(HbkConsReport, CountsEachReportOnceAndAddsUpTheCategories)
{
    ConsFixture fixture;
    TRV_HbkConsReport cons(nullptr, nullptr, nullptr);
    fixture.TakeIn(&cons);
    EXPECT_EQ(cons.GetReportCount(), 3u);
    EXPECT_EQ(cons.GetTotalFiles(), 7u);
    EXPECT_EQ(cons.GetTotalSpace(), 16000u);
    EXPECT_EQ(cons.GetReportList()->Count(), 3u);
    ASSERT_EQ(cons.GetClassifierList()->Count(), 2u);
    TRV_SizeClassifier* byExtension = cons.GetClassifierList()->GetHead()->m_Item;
    const auto rows = cons.BuildValueList(byExtension);
    // The extensions are txt, pdf and doc. Text files add up to 1000 + 1000 + 4000 + 2000 = 8000
    // bytes in 4 files, pdf to 6000 and doc to 2000.
    ASSERT_EQ(rows.size(), 3u);
    // The text files of every report, the earlier report of alpha too.
    EXPECT_EQ(rows[0].Space, 8000u);
    EXPECT_EQ(rows[0].Files, 4u);

    // The limit includes the folded row: txt keeps its own, while pdf and doc share "Other (2)"
    // with 6000 + 2000 bytes, so no space is lost.
    cons.SetMaxCategories(2);
    const auto folded = cons.BuildValueList(byExtension);
    ASSERT_EQ(folded.size(), 2u);
    EXPECT_EQ(folded[1].Name, "Other (2)");
    EXPECT_EQ(folded[0].Space + folded[1].Space, 16000u);
}

TEST(HbkConsReport, ThreeFormatsReadBack)
{
    ConsFixture fixture;
    TRV_HbkConsReport cons(nullptr, nullptr, nullptr);
    cons.SetReportTitle("Quarterly & <All>");
    fixture.TakeIn(&cons);
    TempDir dir;

    ASSERT_EQ(cons.Save((dir / "c.html").c_str(), 0), 1);
    // With --noout the tool prints nothing but complaints, so empty output means the page was
    // parsed without any.
    EXPECT_EQ(RunTool({"xmllint", "--html", "--noout", dir / "c.html"}), "");
    const std::string html = ReadWholeFile(dir / "c.html");
    EXPECT_NE(html.find("<title>Quarterly &amp; &lt;All&gt;</title>"), std::string::npos);
    // alpha: its later report only, 8000 of the hosts' 12000 bytes.
    EXPECT_NE(html.find("<tr class='er'><td>alpha</td><td>2024/03/02 10:00:00</td><td>2</td><td>3</td>"),
              std::string::npos);
    // 8000 of 12000 is 66.67 %; the bar's width drops the fraction and gives 66 pixels.
    EXPECT_NE(html.find("<td>66.67 %</td><td><div class='bar' style='width: 66px;'>"), std::string::npos);
    EXPECT_NE(html.find("<tr><td>&lt;b&gt;&amp;&quot;x&quot;,y</td>"), std::string::npos);
    EXPECT_LT(html.find("Servers and NAS Storage Devices"), html.find("Disk Space Analysis Reports Included"));
    EXPECT_NE(html.find("<div class='caption'>Disk Space Usage Per File Size</div>"), std::string::npos);

    ASSERT_EQ(cons.Save((dir / "c.xlsx").c_str(), 16), 1);
    const XlsxBook book = ReadXlsx(dir / "c.xlsx");
    ASSERT_TRUE(book.Read);
    EXPECT_EQ(book.SheetNames, (std::vector<std::string>{"Summary", "File Extensions", "File Sizes"}));
    EXPECT_EQ(book.RowsWith("Summary", 1, kConsHostile).size(), 2u);  // hosts and reports tables
    EXPECT_NE(ZipMember(dir / "c.xlsx", "xl/charts/chart1.xml").find("pieChart"), std::string::npos);
    // A second save names its sheets anew.
    ASSERT_EQ(cons.Save((dir / "d.xlsx").c_str(), 16), 1);
    EXPECT_EQ(ReadXlsx(dir / "d.xlsx").SheetNames,
              (std::vector<std::string>{"Summary", "File Extensions_1", "File Sizes_1"}));

    ASSERT_EQ(cons.Save((dir / "c.pdf").c_str(), 6), 1);
    const std::string pdf = PdfText(dir / "c.pdf");
    EXPECT_NE(pdf.find("Disk Space Usage Per Server"), std::string::npos);
    EXPECT_NE(pdf.find("Analysis Reports Included in Summary"), std::string::npos);
    EXPECT_NE(pdf.find(kConsHostile), std::string::npos);

    // Format 5 is refused before any file is made.
    EXPECT_EQ(cons.Save((dir / "c.xml").c_str(), 5), 0);
    EXPECT_FALSE(std::filesystem::exists(dir / "c.xml"));
}
