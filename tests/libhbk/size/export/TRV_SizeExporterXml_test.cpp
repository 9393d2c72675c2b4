#include "size/export/TRV_SizeExporterXml.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "configobj/TRV_ConfigObj.h"
#include "containers/TRV_NameHashTable.h"
#include "containers/TRV_StringList.h"
#include "libhbk/SizeTestSupport.h"
#include "records/TRV_Categories.h"
#include "size/export/TRV_SizeReporter.h"
#include "size/TRV_SizeReport.h"

namespace {

using LinesExporterXml = std::vector<std::string>;

class SizeExporterXmlTest : public ::testing::Test {
protected:
    void SetUp() override { AddOddNames(&Report()); }

    TRV_SizeReport& Report() { return m_Setup.Report; }

    // Exports into a new file and checks that it is well-formed XML; its
    // path.
    std::string Export(uint32_t mode, int* result = nullptr)
    {
        std::string path = m_Setup.Dir / ("report" + std::to_string(++m_Count) + ".xml");
        int ok = ExportWith<TRV_SizeExporterXml>(&m_Reporter, &Report(), mode, path);
        if (result)
            *result = ok;
        int status = -1;
        EXPECT_EQ(RunTool("xmllint --noout '" + path + "'", &status), "") << mode;
        EXPECT_EQ(status, 0) << mode;
        return path;
    }

    SizeExportSetup m_Setup;
    TRV_SizeReporter m_Reporter{&m_Setup.Product, &m_Setup.User, &m_Setup.Params};
    int m_Count = 0;
};

// Every layout is well-formed XML with an element per exported entry (6
// directories and 9 files in the whole tree), and reading it back gives
// every name as it is, what XML cannot hold as U+F700 + byte.
TEST_F(SizeExporterXmlTest, EveryLayoutIsWellFormedAndGivesTheNamesBack)
{
    Report().SetShowUsers(1);
    struct Case {
        uint32_t Mode;
        const char* Dirs;
        const char* Files;
        const char* Prefix;
    } cases[] = {{1, "count(//dir)", "count(//dir/file)", ""},
                 {5, "count(//dir)", "count(//dir/file)", ""},
                 {6, "count(/report/data/dir)", "count(/report/data/file)", "/srv/share/"},
                 {7, "count(/report/data/dir)", "count(/report/data/file)", "/srv/share/"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Mode);
        int result = 0;
        std::string path = Export(c.Mode, &result);
        ASSERT_EQ(result, 1);
        const bool flat = c.Mode >= 6;
        // Tree: the inputs /srv/share and /srv/other, "a b" and "x"; flat:
        // the directory entries of the inputs, "a b" and "x".
        EXPECT_EQ(XPath(path, c.Dirs), flat ? "2" : "4");
        EXPECT_EQ(XPath(path, c.Files), "9");
        EXPECT_EQ(XPath(path, "string(//file[contains(., 'bold')])"), std::string(c.Prefix) + kMarkupName);
        EXPECT_EQ(XPath(path, "string(//file[contains(., 'line')])"),
                  std::string(flat ? "/srv/share/a b/x/" : "") + "new\nline");
        EXPECT_EQ(XPath(path, "string(//file[contains(., 'ctl')])"), std::string(c.Prefix) + "ctl\xEF\x9C\x81\x7F.bin");
        EXPECT_EQ(XPath(path, "string(//file[contains(., 'caf')])"), std::string(c.Prefix) + "caf\xEF\x9F\xA9.txt");
        EXPECT_EQ(XPath(path, "string(//file[contains(., 'bold')]/@owner)"),
                  c.Mode == 5 || c.Mode == 7 ? "carol <c>" : "");
        EXPECT_EQ(XPath(path, "string(//file[contains(., 'bold')]/@size)"), "3");
        EXPECT_EQ(XPath(path, "string(//file[contains(., 'bold')]/@mdate)"),
                  TRV_SizeExporterXml::BuildDateTimeString(133500000000000000ull + 10000000));
        if (flat) {
            EXPECT_EQ(XPath(path, "string(/report/data/@path)"), "/srv/share, /srv/other");
            EXPECT_EQ(XPath(path, "string(/report/data/dir[. = '/srv/share/a b']/@files)"), "4");
        } else {
            EXPECT_EQ(XPath(path, "string(/report/dir[1]/@name)"), "/srv/share");
            EXPECT_EQ(XPath(path, "string(/report/dir[2]/@name)"), "/srv/other");
            EXPECT_EQ(XPath(path, "string(/report/dir[1]/@percent)"), "100.00");
            EXPECT_EQ(XPath(path, "string(//dir[@name='a b']/@files)"), "4");
            EXPECT_EQ(XPath(path, "count(//dir[@name='a b']/dir[@name='x']/file)"), "2");
        }
    }
}

// Summary tags are the field names in lower case with "-" for blanks; a
// name no tag could carry is mended. Texts are escaped.
TEST_F(SizeExporterXmlTest, SummaryTagsAndEscapedTexts)
{
    Report().SetReportTitle("Shares & <homes>");
    Report().GetResults()->AddField("Total Space", "4.07 KB", 0);
    Report().GetResults()->AddField("2 Files (%)", "a'b\"c", 0);
    EXPECT_EQ(TRV_SizeExporterXml::SummaryTag("Total Files"), "total-files");
    EXPECT_EQ(TRV_SizeExporterXml::SummaryTag("2 Files (%)"), "_2-files----");
    EXPECT_EQ(TRV_SizeExporterXml::SummaryTag(""), "_");
    std::string path = Export(1);
    EXPECT_EQ(XPath(path, "string(/report/summary/title)"), "Shares & <homes>");
    EXPECT_EQ(XPath(path, "string(/report/summary/total-space)"), "4.07 KB");
    EXPECT_EQ(XPath(path, "string(/report/summary/_2-files----)"), "a'b\"c");
    EXPECT_EQ(XPath(path, "string(/report/summary/file-filter)"), "off");
    std::string text = ReadText(path);
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- ", 0), 0u);
    EXPECT_NE(text.find("\t<title>Shares &amp; &lt;homes&gt;</title>\n"), std::string::npos);
}

// Levels cut subtrees to an empty element; files per directory limit the file elements
// of the tree layout only (every subdirectory stays) and the exported
// entries of the flat one.
TEST_F(SizeExporterXmlTest, LevelsAndFilesPerDirectory)
{
    SetExportRoot(&Report(), "/srv/share");
    m_Reporter.SetExportLevels(1);
    std::string path = Export(5);
    EXPECT_EQ(XPath(path, "string(/report/dir/@name)"), "/srv/share");
    // One level: "a b" is an empty element with its figures.
    EXPECT_EQ(XPath(path, "count(/report/dir/dir)"), "1");
    EXPECT_EQ(XPath(path, "string(/report/dir/dir/@files)"), "4");
    EXPECT_EQ(XPath(path, "count(/report/dir/dir/*)"), "0");
    EXPECT_EQ(XPath(path, "count(/report/dir/file)"), "4");

    m_Reporter.SetExportLevels(0);
    path = Export(5);
    EXPECT_EQ(XPath(path, "count(//dir)"), "0");
    EXPECT_EQ(XPath(path, "count(/report/summary)"), "1");

    m_Reporter.SetExportLevels(TRV_INFINITE);
    m_Reporter.SetFilesPerDir(2);
    path = Export(1);
    EXPECT_EQ(XPath(path, "count(//dir)"), "3");
    EXPECT_EQ(XPath(path, "count(//dir[count(file) > 2])"), "0");
    EXPECT_EQ(XPath(path, "count(//file)"), "6");
    // Flat: the first two exported entries of each directory (sorted by
    // size, ascending: two files each), the subdirectories beyond the limit
    // walked all the same.
    path = Export(6);
    EXPECT_EQ(XPath(path, "string(/report/data/@path)"), "/srv/share");
    EXPECT_EQ(XPath(path, "count(/report/data/*)"), "6");
    EXPECT_EQ(XPath(path, "count(/report/data/dir)"), "0");
    EXPECT_EQ(XPath(path, "count(/report/data/file[starts-with(., '/srv/share/a b/x/')])"), "2");
}

// The category block: every listed category with its files, bytes and
// share of the category space, the name escaped.
TEST_F(SizeExporterXmlTest, Categories)
{
    char names[2][16] = {"Docs & <Notes>", "Images"};
    tagTRV_CLS_CATEGORY categories[2] = {{names[0], nullptr, 0, 1, 4096, 0}, {names[1], nullptr, 0, 2, 1024, 0}};
    TRV_NameHashTable<tagTRV_CLS_CATEGORY*> table;
    for (tagTRV_CLS_CATEGORY& category : categories)
        table.AddItem(&category, category.Name);
    m_Reporter.SetCategories(&table);
    m_Reporter.SetCatSpace(8192);
    std::string path = Export(1);
    EXPECT_EQ(XPath(path, "count(/report/categories/category)"), "2");
    EXPECT_EQ(XPath(path, "string(/report/categories/category[1])"), "Docs & <Notes>");
    EXPECT_EQ(XPath(path, "string(/report/categories/category[1]/@percent)"), "50.00");
    EXPECT_EQ(XPath(path, "string(/report/categories/category[2]/@files)"), "2");
    EXPECT_EQ(XPath(path, "string(/report/categories/category[2]/@size)"), "1024");
    // The flat layout has no category block.
    EXPECT_EQ(XPath(Export(6), "count(//categories)"), "0");
}

TEST_F(SizeExporterXmlTest, ZipHoldsTheDocumentAsOneMember)
{
    std::string plain = Export(7);
    m_Reporter.SetCompress(1);
    std::string zip = m_Setup.Dir / "Space & Co.xml";
    ASSERT_EQ(ExportWith<TRV_SizeExporterXml>(&m_Reporter, &Report(), 7, zip), 1);
    EXPECT_EQ(ZipMembers(zip), LinesExporterXml{"Space & Co"});
    EXPECT_EQ(ZipText(zip), ReadText(plain));
}

TEST_F(SizeExporterXmlTest, FailuresLeaveNoFile)
{
    ExpectCreateFailure<TRV_SizeExporterXml>(&m_Reporter, &Report(), m_Setup.Dir, 5, 0,
                                        "TRV_SizeExporterXml::DoExportPlain: Cannot create report file - ");
    ExpectCreateFailure<TRV_SizeExporterXml>(&m_Reporter, &Report(), m_Setup.Dir, 6, 0,
                                        "TRV_SizeExporterXml::DoExportFlatPlain: Cannot create report file - ");
    ExpectCreateFailure<TRV_SizeExporterXml>(&m_Reporter, &Report(), m_Setup.Dir, 1, 1,
                                        "TRV_SizeExporterXml::DoExportZip: Cannot create report file (ERR:");
    ExpectCreateFailure<TRV_SizeExporterXml>(&m_Reporter, &Report(), m_Setup.Dir, 7, 1,
                                        "TRV_SizeExporterXml::DoExportFlatZip: Cannot create report file (ERR:");
    ExpectFailedWriteKeepsTheOldFile<TRV_SizeExporterXml>(&m_Reporter, &Report(), m_Setup.Dir, 1);
}

// The reporter exports XML into files; XML has no string-list form.
TEST_F(SizeExporterXmlTest, TheReporterExportsXmlIntoFilesOnly)
{
    for (uint32_t mode : {1u, 7u}) {
        std::string path = m_Setup.Dir / ("run" + std::to_string(mode) + ".xml");
        ASSERT_EQ(RunExport(&m_Reporter, &Report(), TRV_REPORT_FORMAT_XML, mode, path), TRV_SIZE_REPORTER_DONE);
        int status = -1;
        EXPECT_EQ(RunTool("xmllint --noout '" + path + "'", &status), "");
        EXPECT_EQ(status, 0);
        EXPECT_EQ(XPath(path, "count(//file)"), "9");
        ReportCapture capture;
        TRV_StringList list;
        EXPECT_EQ(RunExport(&m_Reporter, &Report(), TRV_REPORT_FORMAT_XML, mode, &list), TRV_SIZE_REPORTER_FAILED);
        EXPECT_TRUE(capture.Contains("TRV_SizeReporter: invalid report format - 5"));
        EXPECT_EQ(list.Count(), 0u);
    }
}

}  // namespace
