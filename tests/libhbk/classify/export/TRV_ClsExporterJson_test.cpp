#include "classify/export/TRV_ClsExporterJson.h"

#include <gtest/gtest.h>

#include <string>

#include "clsmodel/TRV_ClsResultsModule.h"
#include "fs/TRV_FileSystem.h"
#include "libhbk/classify/ClsExportTestSupport.h"
#include "threads/TRV_Event.h"

using namespace cls_test;

namespace {

class ClsJson : public ::testing::Test {
protected:
    ClsExportSetup m_Setup;

    // json.load of the export, then the expression over the document.
    std::string Export(const std::string& name, const std::string& expression)
    {
        TRV_ClsExporterJson exporter(&m_Setup.Reporter);
        EXPECT_EQ(exporter.DoExport(&m_Setup.Report, m_Setup.Path(name).c_str()), 1);
        return JsonCheck(m_Setup.Path(name), expression);
    }
};

}  // namespace

// Every text is escaped: the title, the field values, names with quotes,
// line breaks and markup, and a file name that is not UTF-8.
TEST_F(ClsJson, HostileReportIsValidJson)
{
    ClsCategoryTable categories(3);
    categories.AttachTo(&m_Setup.Reporter);
    EXPECT_EQ(Export("full.json", "[doc['summary']['title'], doc['summary']['Command'], doc['categories'][0]]"),
              "OK\n[\"Classes <b>bold</b> & \\\"quoted\\\" 'x', \\\\ back\", \"Classify, \\\"shares\\\"\", "
              "{\"disk_space\": 3000, \"file_count\": 3, \"name\": \"Text, <\\\"docs\\\"> & co\"}]\n");
    // The top-level groups, their nesting and the hostile file's entry.
    EXPECT_EQ(JsonCheck(m_Setup.Path("full.json"),
                        "[g['name'] for g in doc['groups']] + [doc['groups'][0]['groups'][0]['name']]"),
              "OK\n[\"Top, \\\"one\\\"\", \"Second group\", \"Sub 'a'\\nline\"]\n");
    EXPECT_EQ(JsonCheck(m_Setup.Path("full.json"),
                        "[f for f in doc['groups'][1]['classes'][0]['files'] if 'bad' in f['file']][0]['file']"),
              "OK\n\"/srv/<dir> & \\\"co\\\"/=bad\xEF\xBF\xBD\\u0001 \\\"name\\\",;<i>.txt\"\n");
    EXPECT_EQ(JsonCheck(m_Setup.Path("full.json"),
                        "sorted(set(k for f in doc['groups'][1]['classes'][0]['files'] for k in f))"),
              "OK\n[\"accessed\", \"attributes\", \"created\", \"file\", \"modified\", \"owner\", \"size\"]\n");
    // Counts, sizes and attributes are numbers, never strings.
    EXPECT_EQ(JsonCheck(m_Setup.Path("full.json"),
                        "sorted(set(type(v).__name__ for g in doc['groups'] for v in [g['file_count'], g['disk_space']]"
                        " + [f[k] for c in g.get('classes', []) for f in c.get('files', []) for k in ('size', "
                        "'attributes')]))"),
              "OK\n[\"int\"]\n");
}

// Depth counts from the top-level groups: with one level the groups stand
// alone, with two their sub-groups and classes show, mode 1 lists no files.
TEST_F(ClsJson, LevelsAndModes)
{
    m_Setup.Reporter.SetExportLevels(1);
    EXPECT_EQ(Export("one.json", "[sorted(g) for g in doc['groups']]"),
              "OK\n[[\"disk_space\", \"file_count\", \"name\"], [\"disk_space\", \"file_count\", \"name\"]]\n");
    m_Setup.Reporter.SetExportLevels(2);
    m_Setup.Reporter.SetReportMode(TRV_CLS_MODE_FULL);
    EXPECT_EQ(Export("two.json", "[sorted(doc['groups'][0]), sorted(doc['groups'][0]['groups'][0]), "
                                 "sorted(doc['groups'][0]['classes'][0])]"),
              "OK\n[[\"classes\", \"disk_space\", \"file_count\", \"groups\", \"name\"], [\"classes\", "
              "\"disk_space\", \"file_count\", \"groups\", \"name\"], [\"disk_space\", \"file_count\", \"name\"]]\n");
    m_Setup.Reporter.SetReportMode(TRV_CLS_MODE_FULL_FILES);
    m_Setup.Reporter.SetFilesPerClass(0);
    EXPECT_EQ(Export("nofiles.json", "'files' in str(doc)"), "OK\nfalse\n");
}

// An export group is the one object of "groups".
TEST_F(ClsJson, ExportGroupIsTheOnlyGroup)
{
    TRV_ClsResultsGroup* group = nullptr;
    ASSERT_EQ(m_Setup.Report.GetResultsModule()->GetGroup("Second group", &group), 1);
    m_Setup.Report.SetExportGroup(group);
    EXPECT_EQ(Export("group.json", "[g['name'] for g in doc['groups']]"), "OK\n[\"Second group\"]\n");
}

// A report without result fields or groups is still a document.
TEST_F(ClsJson, EmptyReport)
{
    TRV_ClsReport empty(&m_Setup.Product, &m_Setup.User, &m_Setup.Params);
    empty.GetResults()->Clear();
    TRV_ClsExporterJson exporter(&m_Setup.Reporter);
    ASSERT_EQ(exporter.DoExport(&empty, m_Setup.Path("empty.json").c_str()), 1);
    EXPECT_EQ(JsonCheck(m_Setup.Path("empty.json"), "[sorted(doc), doc['groups']]"),
              "OK\n[[\"groups\", \"summary\"], []]\n");
}

TEST_F(ClsJson, StopLeavesNoFile)
{
    m_Setup.Reporter.GetStopEvent()->Set();
    TRV_ClsExporterJson exporter(&m_Setup.Reporter);
    EXPECT_EQ(exporter.DoExport(&m_Setup.Report, m_Setup.Path("stopped.json").c_str()), 0);
    EXPECT_FALSE(TRV_IsFileExists(m_Setup.Path("stopped.json").c_str()));
}
