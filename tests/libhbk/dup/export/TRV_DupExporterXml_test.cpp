#include "dup/export/TRV_DupExporterXml.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "libhbk/DupExportTestSupport.h"
#include "support/ReportCapture.h"

namespace {

// The texts of the elements an XPath-like path of ElementTree finds, as
// Python's XML parser reads them ("" for an element without text).
std::vector<std::string> Texts(const std::string& path, const std::string& find)
{
    const std::string script =
        "import sys, xml.etree.ElementTree as ET\n"
        "root = ET.parse(sys.argv[1]).getroot()\n"
        "for e in root.findall(sys.argv[2]):\n"
        "    print('x' + (e.text or '').encode().hex())\n";
    std::vector<std::string> texts;
    std::istringstream lines(RunPython(script, {path, find}));
    std::string line;
    while (std::getline(lines, line)) {
        std::string text;
        for (size_t i = 1; i + 1 < line.size(); i += 2)
            text.push_back(static_cast<char>(std::stoi(line.substr(i, 2), nullptr, 16)));
        texts.push_back(text);
    }
    return texts;
}

// A path as the XML report holds it: bytes that are not UTF-8 read as
// U+F700 + byte.
std::string AsXmlText(std::string path)
{
    for (const auto& [bad, kept] : {std::pair{"\xff", "\xEF\x9F\xBF"}, std::pair{"\xfe", "\xEF\x9F\xBE"}}) {
        for (size_t at = path.find(bad); at != std::string::npos; at = path.find(bad))
            path.replace(at, 1, kept);
    }
    return path;
}

class DupExporterXmlTest : public ::testing::Test {
protected:
    std::string Export(uint32_t mode, const std::string& name)
    {
        const std::string path = m_Setup.Path(name);
        EXPECT_EQ(m_Setup.Run(5, mode, path), TRV_DUP_REPORTER_DONE);
        int status = 0;
        EXPECT_EQ(RunTool("xmllint --noout '" + path + "'", &status), "");
        EXPECT_EQ(status, 0);
        return path;
    }

    DupExportSetup m_Setup;
};

TEST_F(DupExporterXmlTest, DetailedDocumentIsWellFormedAndHoldsEveryFile)
{
    m_Setup.Report.SetShowUsers(1);
    DupCategoryTable categories(2);
    categories.AttachTo(&m_Setup.Reporter);
    const std::string path = Export(5, "detailed.xml");
    EXPECT_EQ(XPath(path, "count(/report/sets/set)"), "4");
    EXPECT_EQ(XPath(path, "count(/report/sets/set/file)"), "9");
    // Three sets have an original; the set without one has no "yes".
    EXPECT_EQ(XPath(path, "count(//file[@original='yes'])"), "3");
    EXPECT_EQ(XPath(path, "count(/report/sets/set[3]/file[@original='yes'])"), "0");
    // Owners only for known user ids (the hostile set has none).
    EXPECT_EQ(XPath(path, "count(//file[@owner])"), "7");
    EXPECT_EQ(XPath(path, "string(/report/sets/set[1]/file[1]/@owner)"), "bob smith");
    EXPECT_EQ(XPath(path, "string(/report/sets/set[1]/@disk-space)"), "3000");
    EXPECT_EQ(XPath(path, "string(/report/sets/set[1]/file[1]/@mdate)").substr(0, 5), "2024/");
    EXPECT_EQ(XPath(path, "count(/report/categories/category)"), "2");

    std::vector<std::string> expected;
    for (const std::string& file : AllDupPaths(m_Setup.Report))
        expected.push_back(AsXmlText(file));
    EXPECT_EQ(Texts(path, "sets/set/file"), expected);
    EXPECT_EQ(Texts(path, "summary/title"), std::vector<std::string>{kDupTitle});
    EXPECT_EQ(Texts(path, "summary/command"), std::vector<std::string>{kDupCommand});
    EXPECT_EQ(Texts(path, "summary/file-filter"), std::vector<std::string>{"Off"});
    EXPECT_EQ(Texts(path, "categories/category")[1], "Text, <\"docs\"> & co");
    // The summary elements of a duplicate report, in order.
    EXPECT_EQ(XPath(path, "count(/report/summary/*)"), "16");
    EXPECT_EQ(XPath(path, "name(/report/summary/*[5])"), "total-space");
    EXPECT_EQ(XPath(path, "name(/report/summary/*[15])"), "input-dirs");

    // The layout: an empty line before every set and before the closing tag.
    const std::string text = ReadWholeFile(path);
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- ", 0), 0u);
    // "duplicates" counts as the summary's "duplicate-files" does (the
    // original left out), "files" every file of the set.
    EXPECT_NE(text.find("\n<sets shown='4' total='4'>\n\n\t<set id='0' duplicates='2' files='3' file-size='1000' "
                        "disk-space='3000'>\n"),
              std::string::npos);
    EXPECT_EQ(XPath(path, "sum(/report/sets/set/@duplicates)"), XPath(path, "string(/report/summary/duplicate-files)"));
    EXPECT_NE(text.find("\t</set>\n\n</sets>\n\n</report>\n"), std::string::npos);
}

TEST_F(DupExporterXmlTest, CompactDocumentHoldsTheFileThatStandsForEachSet)
{
    const std::string path = Export(1, "compact.xml");
    EXPECT_EQ(XPath(path, "count(/report/sets/set)"), "4");
    EXPECT_EQ(XPath(path, "count(//file)"), "0");
    const std::vector<std::string> paths = AllDupPaths(m_Setup.Report);
    EXPECT_EQ(Texts(path, "sets/set"),
              (std::vector<std::string>{paths[0], paths[3], AsXmlText(paths[5]), paths[7]}));
    const std::string text = ReadWholeFile(path);
    EXPECT_NE(text.find("</set>\n\t<set id='1'"), std::string::npos);

    // A list cut at the limit says of how many, in either layout.
    for (uint32_t mode : {1u, 5u}) {
        m_Setup.Reporter.SetMaxSet(2);
        const std::string cut = Export(mode, "cut.xml");
        EXPECT_EQ(XPath(cut, "count(/report/sets/set)"), "2") << mode;
        EXPECT_EQ(XPath(cut, "string(/report/sets/@shown)"), "2") << mode;
        EXPECT_EQ(XPath(cut, "string(/report/sets/@total)"), "4") << mode;
    }
    m_Setup.Reporter.SetMaxSet(1000);

    // No set: an empty sets element and the closing tag.
    m_Setup.Reporter.SetFilterActive(1);
    m_Setup.Reporter.SetFilteredSets(0);
    const std::string none = Export(1, "none.xml");
    EXPECT_EQ(XPath(none, "count(/report/sets/set)"), "0");
    EXPECT_EQ(XPath(none, "string(/report/summary/file-filter)"), "On");
}

TEST_F(DupExporterXmlTest, ElementNamesAndDates)
{
    struct Case {
        const char* Field;
        const char* Element;
    };
    const Case cases[] = {{"Total Files", "total-files"}, {"Input Dirs", "input-dirs"}, {"A<b>&c", "a-b--c"},
                          {"1st", "field1st"},            {"", "field"}};
    for (const Case& c : cases)
        EXPECT_EQ(TRV_DupExporterXml::ElementName(c.Field), c.Element) << c.Field;
    const std::string date = TRV_DupExporterXml::FormatXmlDate(DupTestTime(0));
    ASSERT_EQ(date.size(), 19u);
    EXPECT_EQ(date.substr(0, 8), "2024/03/");
}

TEST_F(DupExporterXmlTest, ZipAndFailure)
{
    m_Setup.Reporter.SetCompress(1);
    const std::string zip = m_Setup.Path("dups.zip");
    ASSERT_EQ(m_Setup.Run(5, 5, zip), TRV_DUP_REPORTER_DONE);
    EXPECT_EQ(ZipMembers(zip), std::vector<std::string>{"dups"});
    EXPECT_NE(ZipText(zip).find("</report>"), std::string::npos);

    ReportCapture capture;
    const std::string missing = m_Setup.Path("no dir/x.zip");
    EXPECT_EQ(m_Setup.Run(5, 5, missing), TRV_DUP_REPORTER_FAILED);
    EXPECT_TRUE(capture.Contains("TRV_DupExporterXml::DoExportZip: Cannot create report file (ERR:"));
    EXPECT_EQ(m_Setup.Dir.Entries(), std::vector<std::string>{"dups.zip"});
}

}  // namespace
