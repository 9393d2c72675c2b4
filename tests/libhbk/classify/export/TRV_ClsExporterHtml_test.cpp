#include "classify/export/TRV_ClsExporterHtml.h"

#include <gtest/gtest.h>

#include <string>

#include "libhbk/SizeTestSupport.h"
#include "libhbk/classify/ClsExportTestSupport.h"

using namespace cls_test;

namespace {

class ClsHtml : public ::testing::Test {
protected:
    ClsExportSetup m_Setup;

    std::string Export(const std::string& name)
    {
        TRV_ClsExporterHtml exporter(&m_Setup.Reporter);
        EXPECT_EQ(exporter.DoExport(&m_Setup.Report, m_Setup.Path(name).c_str()), 1);
        return ReadAll(m_Setup.Path(name));
    }

    // Python's HTML parser: the texts of the cells, one per line, then
    // "LINKS" and each link target without a matching anchor.
    std::string Parse(const std::string& name)
    {
        static const char kScript[] = R"PY(
import sys
from html.parser import HTMLParser
class P(HTMLParser):
    def __init__(self):
        super().__init__()
        self.cells, self.hrefs, self.names, self.cell = [], [], set(), None
    def handle_starttag(self, tag, attrs):
        a = dict(attrs)
        if tag == 'a' and a.get('href', '').startswith('#'): self.hrefs.append(a['href'][1:])
        if tag == 'a' and 'name' in a: self.names.add(a['name'])
        if tag in ('td', 'th'): self.cell = ''
    def handle_endtag(self, tag):
        if tag in ('td', 'th') and self.cell is not None:
            self.cells.append(self.cell); self.cell = None
    def handle_data(self, data):
        if self.cell is not None: self.cell += data
p = P()
p.feed(open(sys.argv[1], encoding='utf-8', errors='replace').read())
for c in p.cells: print(c.replace('\n', '\\n'))
print('LINKS')
for h in p.hrefs:
    if h not in p.names: print('MISSING', h)
)PY";
        return RunPython(kScript, {m_Setup.Path(name)});
    }
};

}  // namespace

TEST_F(ClsHtml, TextsAreEscapedAndLinksFindTheirTables)
{
    cls_test::ClsCategoryTable categories(3);
    categories.AttachTo(&m_Setup.Reporter);
    const std::string html = Export("full.html");
    EXPECT_EQ(html.find("<b>bold</b>"), std::string::npos);
    EXPECT_NE(html.find("Classes &lt;b&gt;bold&lt;/b&gt; &amp; &quot;quoted&quot; &#39;x&#39;"), std::string::npos);
    EXPECT_EQ(html.find("<i>.txt"), std::string::npos);
    const std::string parsed = Parse("full.html");
    const std::string links = parsed.substr(parsed.find("LINKS"));
    EXPECT_EQ(links, "LINKS\n") << links;
    // Names come back as written; the cells of the file tables hold the path.
    EXPECT_NE(parsed.find("\nText, <\"docs\"> & co\n"), std::string::npos);
    EXPECT_NE(parsed.find("\nSub 'a'\\nline\n"), std::string::npos);
    EXPECT_NE(parsed.find("\n/srv/<dir> & \"co\"/=bad"), std::string::npos);
    EXPECT_NE(parsed.find("\nuser 1\n"), std::string::npos);
    EXPECT_NE(html.find("<td class='fname'>File Filter:</td><td class='fvalue'>Off</td>"), std::string::npos);
}

// A class of two groups has a file table under each: every id on the page is
// still unique (xmllint finds nothing), and every link finds its table.
TEST_F(ClsHtml, IdsAreUniqueWithClassesOfSeveralGroups)
{
    cls_test::ClsCategoryTable categories(3);
    categories.AttachTo(&m_Setup.Reporter);
    const std::string html = Export("ids.html");
    const std::string caption = ">Class, 1 &quot;x&quot; - ";
    const size_t first = html.find(caption);
    ASSERT_NE(first, std::string::npos) << html;
    EXPECT_NE(html.find(caption, first + 1), std::string::npos) << "the class has a table under each group";
    EXPECT_EQ(XmlLint(m_Setup.Path("ids.html"), true), "");
    const std::string parsed = Parse("ids.html");
    EXPECT_EQ(parsed.substr(parsed.find("LINKS")), "LINKS\n");
}

// The page fits the window: every table 100% wide, the data tables in boxes
// that scroll when needed, the summary laid out as on every report page.
TEST_F(ClsHtml, TablesFitTheWindow)
{
    cls_test::ClsCategoryTable categories(3);
    categories.AttachTo(&m_Setup.Reporter);
    const std::string html = Export("fit.html");
    for (const char* table : {"table.summary {", "table.group {", "table.files {"}) {
        const size_t at = html.find(table);
        ASSERT_NE(at, std::string::npos) << table;
        EXPECT_NE(html.substr(at, html.find('}', at) - at).find(" width: 100%;"), std::string::npos) << table;
    }
    const std::string path = m_Setup.Path("fit.html");
    EXPECT_NE(XPath(path, "count(//table[@class='files'])", true), "0");
    EXPECT_EQ(XPath(path, "count(//div[@class='tw']/table[@class='group' or @class='files'])", true),
              XPath(path, "count(//table[@class='group' or @class='files'])", true));
    EXPECT_EQ(XPath(path, "count(//table[@class='summary']//td[@class='fname'][.='Input Dirs:'])", true), "1");
}

// The page holds at most the row limit: five rows, then no more tables.
TEST_F(ClsHtml, RowLimitEndsThePage)
{
    m_Setup.User.SetHtmlReportsMaxResults(5);
    cls_test::ClsCategoryTable categories(3);
    categories.AttachTo(&m_Setup.Reporter);
    const std::string html = Export("limited.html");
    // Every table row (category, group, class, file) carries one bar.
    size_t bars = 0;
    for (size_t at = html.find("<div class='bar'"); at != std::string::npos; at = html.find("<div class='bar'", at + 5))
        ++bars;
    EXPECT_EQ(bars, 5u);
    EXPECT_EQ(html.find("class='files'"), std::string::npos);
    EXPECT_NE(html.find("</html>"), std::string::npos);
}

// Mode 1: no file tables and no class links.
TEST_F(ClsHtml, CompactModeHasNoFileTables)
{
    m_Setup.Reporter.SetReportMode(TRV_CLS_MODE_FULL);
    const std::string html = Export("compact.html");
    EXPECT_EQ(html.find("class:"), std::string::npos);
    EXPECT_EQ(html.find("class='files'"), std::string::npos);
    EXPECT_NE(html.find("<a href='#g/"), std::string::npos);
}
