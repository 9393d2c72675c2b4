#include "dup/export/TRV_DupExporterHtml.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "containers/TRV_StringList.h"
#include "libhbk/DupExportTestSupport.h"

namespace {

class DupExporterHtmlTest : public ::testing::Test {
protected:
    std::string Export(uint32_t mode, const std::string& name)
    {
        const std::string path = m_Setup.Path(name);
        EXPECT_EQ(m_Setup.Run(0, mode, path), TRV_DUP_REPORTER_DONE);
        EXPECT_EQ(HtmlLint(path), "");
        return path;
    }

    static std::string X(const std::string& path, const std::string& expression)
    {
        return XPath(path, expression, true);
    }

    DupExportSetup m_Setup;
};

TEST_F(DupExporterHtmlTest, HostileTextsStayTextInBothModes)
{
    DupCategoryTable categories(3);
    categories.AttachTo(&m_Setup.Reporter);
    for (uint32_t mode : {1u, 5u}) {
        SCOPED_TRACE(mode);
        const std::string path = Export(mode, "dups" + std::to_string(mode) + ".html");
        // Nothing from the report became markup.
        EXPECT_EQ(X(path, "count(//script)"), "0");
        EXPECT_EQ(X(path, "count(//b)"), "0");
        EXPECT_EQ(X(path, "string(/html/head/title)"), kDupTitle);
        EXPECT_EQ(X(path, "string((//div[@class='caption'])[1])"), kDupTitle);
        // Result table (no start time): 14 fields and the filter, two a row,
        // the inputs on a row of their own.
        EXPECT_EQ(X(path, "count(//table[@class='summary']//tr)"), "9");
        EXPECT_EQ(X(path, "string(//table[@class='summary']//tr[last()]/td[2])"), "Inactive");
        // Categories, then the set table with one row per set.
        EXPECT_EQ(X(path, "count((//table[@class='dir'])[1]//tr)"), "4");
        EXPECT_EQ(X(path, "string((//table[@class='dir'])[1]//tr[4]/td[1])"), "Text, <\"docs\"> & co");
        EXPECT_EQ(X(path, "count((//table[@class='dir'])[2]//tr)"), "5");
        EXPECT_EQ(X(path, "string((//table[@class='dir'])[2]//tr[5]/td[1])"),
                  std::string("/srv/<dir> & co/") + kDupFormulaName);
        // Bars measure a set's duplicate space (2 x 1000 bytes) against the
        // report's (2092 bytes).
        EXPECT_EQ(X(path, "string((//table[@class='dir'])[2]//tr[2]/td[6]/div/@style)"), "width: 95px;");
    }
}

TEST_F(DupExporterHtmlTest, DetailedRowsLinkToOneFileTablePerSet)
{
    const std::string path = Export(5, "detailed.html");
    EXPECT_EQ(X(path, "count(//table[@class='dir'])"), "5");
    EXPECT_EQ(X(path, "count((//table[@class='dir'])[1]//a[@href])"), "4");
    EXPECT_EQ(X(path, "string((//table[@class='dir'])[1]//tr[2]//a/@href)"), "#0");
    EXPECT_EQ(X(path, "count(//div[@class='caption']/a[@name])"), "4");
    EXPECT_EQ(X(path, "string(//div[@class='caption']/a[@name='3'])"), std::string("/srv/<dir> & co/") + kDupFormulaName);
    // Files: 3 + 2 + 2 + 2 rows; one marker per set, on the first file of
    // the set without an original.
    EXPECT_EQ(X(path, "count((//table[@class='dir'])[position()>1]//tr[td])"), "9");
    EXPECT_EQ(X(path, "count(//td[@class='org'])"), "4");
    EXPECT_EQ(X(path, "string((//table[@class='dir'])[4]//tr[2]/td[2])"), "/srv/a/bad\xEF\x9F\xBF\xEF\x9F\xBEutf8");
    EXPECT_EQ(X(path, "count((//table[@class='dir'])[4]//tr[2]/td[@class='org'])"), "1");
    // A compact report has no links.
    const std::string compact = Export(1, "compact.html");
    EXPECT_EQ(X(compact, "count(//a[starts-with(@href, '#')])"), "0");
    EXPECT_EQ(X(compact, "count(//table[@class='dir'])"), "1");
}

TEST_F(DupExporterHtmlTest, StatusTableWhenTheRunHasTimes)
{
    m_Setup.Report.SetStartTime(DupTestTime(0));
    m_Setup.Report.SetStopTime(DupTestTime(62));
    m_Setup.Report.SetGlobalId("id<1>");
    const std::string path = Export(1, "status.html");
    // Seven rows of two pairs, then the inputs and the signature.
    EXPECT_EQ(X(path, "count(//table[@class='summary']//tr)"), "9");
    EXPECT_EQ(X(path, "string(//table[@class='summary']//tr[2]/td[2])"), kDupCommand);
    EXPECT_EQ(X(path, "string(//table[@class='summary']//tr[2]/td[4])"), "id<1>");
    EXPECT_EQ(X(path, "string(//table[@class='summary']//tr[5]/td[3])"), "Duplicate Sets:");
    EXPECT_EQ(X(path, "string(//table[@class='summary']//tr[5]/td[4])"), "4");
    EXPECT_EQ(X(path, "string(//table[@class='summary']//tr[4]/td[2])"), "0:01:02.000");
    EXPECT_EQ(X(path, "string(//table[@class='summary']//tr[8]/td[2])"), "/srv/a;/srv/b/file");
}

// A set's "Duplicates" and "Duplicate Space" are what the summary's
// "Duplicate Files" and "Duplicate Space" add up (one original per set left
// out); its "Files" and "Disk Space" count the original too.
TEST_F(DupExporterHtmlTest, SetFiguresAgreeWithTheSummary)
{
    m_Setup.Report.SetStartTime(DupTestTime(0));
    m_Setup.Report.SetStopTime(DupTestTime(62));
    for (uint32_t mode : {1u, 5u}) {
        SCOPED_TRACE(mode);
        const std::string path = Export(mode, "figures" + std::to_string(mode) + ".html");
        const std::string sets = "(//table[@class='dir'])[1]";
        EXPECT_EQ(X(path, "string(" + sets + "//tr[1]/th[2])"), "Files");
        EXPECT_EQ(X(path, "string(" + sets + "//tr[1]/th[3])"), "Duplicates");
        EXPECT_EQ(X(path, "string(" + sets + "//tr[1]/th[5])"), "Duplicate Space");
        const std::string summaryFiles =
            X(path, "string(//table[@class='summary']//td[.='Duplicate Files:']/following-sibling::td[1])");
        EXPECT_EQ(summaryFiles, "5");
        EXPECT_EQ(X(path, "sum(" + sets + "//tr[td]/td[3])"), summaryFiles);
        EXPECT_EQ(X(path, "sum(" + sets + "//tr[td]/td[2]) - count(" + sets + "//tr[td])"), summaryFiles);
        // 3 x 1000 bytes in the set, 2 x 1000 of them duplicates.
        EXPECT_EQ(X(path, "string(" + sets + "//tr[2]/td[4])"), "2.93 KB");
        EXPECT_EQ(X(path, "string(" + sets + "//tr[2]/td[5])"), "1.95 KB");
        // The bars are shares of the summary's duplicate space.
        const std::string bars = RunPython(
            "import re,sys\n"
            "html = open(sys.argv[1], encoding='utf-8').read()\n"
            "table = html.split(\"<table class='dir'\")[1]\n"
            "print(sum(int(w) for w in re.findall(r'width: (\\d+)px', table)))\n",
            {path});
        EXPECT_LE(std::stoi(bars), 100) << bars;
        EXPECT_GE(std::stoi(bars), 97) << bars;
    }
}

TEST_F(DupExporterHtmlTest, RowLimitCountsSetRowsAndFileRows)
{
    // 60 sets of 3 files, limit 100: the 60 set rows, then whole file tables
    // until the count passes the limit (13 tables reach 99, the 14th 102).
    TRV_DupReport& report = m_Setup.Report;
    report.ClearData();
    const uint32_t dir = report.GetPathHash()->GetPathId("/data");
    for (int s = 0; s < 60; ++s) {
        TRV_DupSet* set = nullptr;
        report.AddSet(&set);
        set->SetFileSize(100);
        for (int f = 0; f < 3; ++f) {
            TRV_DupFile* file = nullptr;
            set->AddFile(TRV_NO_ID, &file);
            file->SetName(("f" + std::to_string(s) + "_" + std::to_string(f)).c_str());
            file->SetPathId(dir);
            file->SetDate({DupTestTime(f), DupTestTime(f), DupTestTime(f)});
        }
        set->InitManualSelect();
        set->SetDiskSpace(300);
    }
    m_Setup.User.SetHtmlReportsMaxResults(100);
    const std::string path = Export(5, "limit.html");
    EXPECT_EQ(X(path, "count((//table[@class='dir'])[1]//tr[td])"), "60");
    EXPECT_EQ(X(path, "count(//table[@class='dir'])"), "15");
    EXPECT_EQ(m_Setup.Reporter.GetProgress(), 100u);
}

TEST_F(DupExporterHtmlTest, NoSetWritesNoSetTableAndAStringListGetsThePage)
{
    m_Setup.Reporter.SetFilterActive(1);
    m_Setup.Reporter.SetFilteredSets(0);
    const std::string path = Export(5, "none.html");
    EXPECT_EQ(X(path, "count(//table[@class='dir'])"), "0");
    EXPECT_EQ(X(path, "string(//table[@class='summary']//tr[last()]/td[2])"), "Active");

    TRV_StringList list;
    TRV_DupExporterHtml writer(&m_Setup.Reporter);
    ASSERT_EQ(writer.DoExport(&m_Setup.Report, &list), 1);
    const std::vector<std::string> lines = ListLines(&list);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "<!DOCTYPE html>");
    EXPECT_EQ(lines.back(), "</html>");
}

}  // namespace
