#include "classify/export/TRV_ClsExporterXml.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "classify/TRV_ClsReport.h"
#include "classify/export/TRV_ClsReporter.h"
#include "libhbk/classify/ClsReportTestSupport.h"
#include "support/ExportTestSupport.h"
#include "support/TempDir.h"

using namespace cls_test;

namespace {

// An outline of the document read back by Python's XML parser: the
// summary's title, plug-in and filter, then one line per group, class and
// file with its depth in the group tree.
const char* kOutline = R"(
import sys, xml.etree.ElementTree as ET
root = ET.parse(sys.argv[1]).getroot()
s = root.find('summary')
print('title=' + s.findtext('title'))
print('plugin=' + s.findtext('plugin'))
print('filter=' + s.findtext('file-filter'))
print('total-files=' + (s.findtext('total-files') or '-'))
def walk(e, d):
    for c in e:
        if c.tag == 'group':
            print('  ' * d + 'G ' + c.get('name') + ' ' + c.get('files'))
            walk(c, d + 1)
        elif c.tag == 'class':
            print('  ' * d + 'C ' + (c.get('name') or c.text) + ' ' + c.get('files'))
            for f in c:
                print('  ' * d + '  F ' + f.text + (' @' + f.get('owner') if f.get('owner') else ''))
g = root.find('groups')
walk(g if g is not None else root, 0)
)";

class ClsExporterXmlTest : public ::testing::Test {
protected:
    ClsExporterXmlTest() { FillReport(&m_Report, &m_Plugin); }

    std::string Export(uint32_t mode, uint32_t levels, uint32_t filesPerClass, int compress = 0)
    {
        m_Path = m_Dir / (compress ? "report.xml.zip" : "report.xml");
        TRV_ClsReporter reporter(nullptr, nullptr, nullptr);
        reporter.SetReportFormat(TRV_REPORT_FORMAT_XML);
        reporter.SetReportMode(mode);
        reporter.SetExportLevels(levels);
        reporter.SetFilesPerClass(filesPerClass);
        reporter.SetCompress(compress);
        TRV_ClsExporterXml writer(&reporter);
        EXPECT_EQ(writer.DoExport(&m_Report, m_Path.c_str()), 1);
        std::string file = m_Path;
        if (compress) {
            file = m_Dir / "unpacked.xml";
            std::ofstream(file) << ZipMember(m_Path, "report.xml");
        }
        const std::string script = m_Dir.WriteFile("outline.py", kOutline);
        return RunTool({"python3", script, file});
    }

    TempDir m_Dir;
    TRV_ClsReport m_Report{nullptr, nullptr, nullptr};
    ReportPlugin m_Plugin;
    std::string m_Path;
};

}  // namespace

// Mode 5: groups nest, classes carry their files (at most files per class),
// texts with quotes, ampersands and line ends come back unchanged.
TEST_F(ClsExporterXmlTest, FullReportWithFiles)
{
    const std::string outline = Export(TRV_CLS_MODE_FULL_FILES, 0xFFFFFFFFu, 2);
    EXPECT_NE(outline.find("title=File Classification Report\n"), std::string::npos) << outline;
    EXPECT_NE(outline.find("plugin=Test Plug-in\n"), std::string::npos);
    EXPECT_NE(outline.find("filter=off\n"), std::string::npos);
    EXPECT_NE(outline.find("total-files=12\n"), std::string::npos);
    EXPECT_NE(outline.find("G Top, \"one\" 8\n"), std::string::npos) << outline;
    EXPECT_NE(outline.find("  G Sub 'a'\nline 8\n"), std::string::npos) << outline;
    EXPECT_NE(outline.find("C Other <&> class 4\n"), std::string::npos) << outline;
    // Two files per class at most; the class of two groups in both.
    EXPECT_EQ(CountOf(outline, "  F "), 2u * 4u) << outline;
    EXPECT_EQ(CountOf(outline, "C Class, 1 \"x\" 4\n"), 2u) << outline;
    EXPECT_NE(outline.find("F /srv/other,dir/6comma,name.csv\n"), std::string::npos) << outline;
    EXPECT_NE(outline.find("F /srv/share/8report.pdf @user 0\n"), std::string::npos) << outline;
    EXPECT_NE(outline.find("<tag>&.xml"), std::string::npos) << outline;
}

// Mode 1: classes are single elements named by their text; levels cut the
// tree; a ZIP holds one member named after the file.
TEST_F(ClsExporterXmlTest, LevelsModesAndZip)
{
    const std::string flat = Export(TRV_CLS_MODE_FULL, 1, 100);
    EXPECT_EQ(CountOf(flat, "F "), 0u);
    EXPECT_EQ(CountOf(flat, "  G "), 0u) << flat;
    EXPECT_NE(flat.find("C Other <&> class 4\n"), std::string::npos) << flat;

    const std::string none = Export(TRV_CLS_MODE_FULL_FILES, 0xFFFFFFFFu, 0);
    EXPECT_EQ(CountOf(none, "F "), 0u);
    EXPECT_NE(none.find("C Plain"), std::string::npos) << none;

    const std::string zipped = Export(TRV_CLS_MODE_FULL_FILES, 0xFFFFFFFFu, 100, 1);
    EXPECT_EQ(CountOf(zipped, "  F "), 12u + 4u) << zipped;  // the shared class in two places
}

// An export group: the header, that group's subtree and the end only.
TEST_F(ClsExporterXmlTest, ExportGroupOnly)
{
    TRV_ClsResultsGroup* second = nullptr;
    ASSERT_EQ(m_Report.GetResultsModule()->GetGroup("Second group", &second), 1);
    m_Report.SetExportGroup(second);
    const std::string outline = Export(TRV_CLS_MODE_FULL, 0xFFFFFFFFu, 10);
    EXPECT_NE(outline.find("G Second group 4\n"), std::string::npos) << outline;
    EXPECT_EQ(outline.find("Top"), std::string::npos) << outline;
    const std::string text = RunTool({"cat", m_Path});
    EXPECT_EQ(text.find("<groups>"), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 10), "</report>\n");
}
