#include "clsmodel/TRV_ClsModuleInfo.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "configobj/TRV_ConfigObj.h"
#include "libhbkl/clsmodel/ClsTestSupport.h"
#include "records/TRV_ExeVersion.h"
#include "support/ReportCapture.h"
#include "text/TRV_Time.h"
#include "xml/TRV_XmlExporter.h"

using rules_test::Xml;

namespace {

// The exported lines after the document's declaration and comment.
std::vector<std::string> ExportedLines(const TRV_ClsModuleInfo& info, int full)
{
    TRV_XmlExporter exporter("16.8.24");
    EXPECT_EQ(info.ExportXml(1, &exporter, full), 1);
    return cls_test::ExporterLines(exporter);
}

TRV_ClsModuleInfo ValidInfo()
{
    TRV_ClsModuleInfo info;
    info.SetModuleName("Photos");
    info.SetModuleVersion("1.0");
    return info;
}

}  // namespace

TEST(ClsModuleInfo, ConstructionDefaults)
{
    TRV_ClsModuleInfo info;
    EXPECT_EQ(info.IsObjectValid(), 1u);
    EXPECT_EQ(info.GetMinVersionType(), 0u);
    EXPECT_EQ(info.GetMatchCount(), 1u);
    EXPECT_EQ(info.GetPlatform(), TRV_CLS_PLATFORM_ALL);
    EXPECT_EQ(info.GetModuleId(), 0u);
    EXPECT_STREQ(info.GetModuleName(), "");
    EXPECT_STREQ(info.GetHbkVersion(), "16.8.24");
    EXPECT_STREQ(info.GetModuleStatus(), "Unknown");
    EXPECT_STREQ(info.GetModuleAuthor(), "Quillory");
    EXPECT_STREQ(info.GetHelpFileName(), "");
    EXPECT_EQ(info.IsProtected(), 1);
    EXPECT_EQ(info.GetMode(), TRV_CLS_MODE_MANUAL);
}

TEST(ClsModuleInfo, ModeAndPlatformNames)
{
    const char* modes[] = {"MANUAL",     "AUTO-EXTENSION", "AUTO-USER",    "AUTO-CDATE", "AUTO-MDATE",
                           "AUTO-ADATE", "AUTO-GROUP",     "AUTO-PROGRAM", "AUTO-DACL"};
    for (uint32_t mode = 0; mode < 9; ++mode)
        EXPECT_STREQ(TRV_ClsModuleInfo::GetModeName(mode), modes[mode]);
    EXPECT_STREQ(TRV_ClsModuleInfo::GetModeName(9), "MANUAL");
    EXPECT_STREQ(TRV_ClsModuleInfo::GetPlatformName(1), "WINDOWS");
    EXPECT_STREQ(TRV_ClsModuleInfo::GetPlatformName(2), "UNIX");
    EXPECT_STREQ(TRV_ClsModuleInfo::GetPlatformName(0), "ALL");
    EXPECT_STREQ(TRV_ClsModuleInfo::GetPlatformName(7), "ALL");
}

TEST(ClsModuleInfo, ValidateMessages)
{
    struct Case {
        const char* Name;
        const char* Version;
        const char* HbkVersion;
        const char* Message;  // null: valid
    };
    const Case cases[] = {
        {"Photos", "1.0", "16.8.24", nullptr},
        {"My Photos (2024) v1.2", "1.0", "16.8.24", nullptr},
        {"", "1.0", "16.8.24", "Module name is missing"},
        {"a/b", "1.0", "16.8.24", "a/b - plugin name contains invalid characters."},
        {"..", "1.0", "16.8.24", ".. - plugin name contains invalid characters."},
        {".", "1.0", "16.8.24", ". - plugin name contains invalid characters."},
        {"..\\up", "1.0", "16.8.24", "..\\up - plugin name contains invalid characters."},
        {"a:b", "1.0", "16.8.24", "a:b - plugin name contains invalid characters."},
        {"tab\there", "1.0", "16.8.24", "tab\there - plugin name contains invalid characters."},
        {"what?", "1.0", "16.8.24", "what? - plugin name contains invalid characters."},
        {"Photos", "", "16.8.24", "Module version is missing"},
        {"Photos", "1.0", "", "Harbrook version is missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TRV_ClsModuleInfo info;
        info.SetModuleName(c.Name);
        info.SetModuleVersion(c.Version);
        info.SetHbkVersion(c.HbkVersion);
        ReportCapture capture;
        EXPECT_EQ(info.Validate(), c.Message ? 0 : 1);
        if (c.Message) {
            ASSERT_EQ(capture.Messages().size(), 1u);
            EXPECT_EQ(capture.Messages()[0].Text, c.Message);
            EXPECT_EQ(capture.Messages()[0].Level, TRV_LEVEL_ERROR);
        }
    }
}

TEST(ClsModuleInfo, ConfigurationFormKeysAndRoundTrip)
{
    TRV_ClsModuleInfo info = ValidInfo();
    info.SetModuleDate("2024-06-01");
    info.SetModuleTime("12:00:00");
    info.SetServerName("srv");
    info.SetFileName("/home/u/.config/Harbrook/plugins/Photos.qly");
    info.SetHelpFileName("help.html");
    info.SetUrl("https://example.org");
    info.SetMinVersionType(3);
    info.SetMatchCount(2);
    info.SetProtected(0);
    info.SetModuleAuthor("Someone");
    info.SetPlatform(TRV_CLS_PLATFORM_UNIX);
    info.SetMode(TRV_CLS_MODE_AUTO_MDATE);
    info.SetIconName("image_16px.png");
    info.SetModuleId(7);
    info.SetModuleStatus("Loaded");

    TRV_ConfigObj object("ModuleInfo", nullptr);
    ASSERT_EQ(info.Serialize(&object), 1);
    const char* keys[] = {"Name",  "Version",        "HarbrookVersion", "Date",      "Time",   "Server",
                          "File",  "Help",           "Url",             "MinVersionType", "MatchCount",
                          "Protected", "Author",     "Platform",        "Mode",      "IconName"};
    ASSERT_EQ(object.GetFieldCount(), 16u);
    for (uint32_t index = 0; index < 16; ++index)
        EXPECT_STREQ(object.GetFieldList()->GetNameByPos(index), keys[index]);
    EXPECT_STREQ(object.GetField("Protected"), "0");
    EXPECT_STREQ(object.GetField("Mode"), "4");

    TRV_ClsModuleInfo copy;
    ASSERT_EQ(copy.Deserialize(&object, 1), 1);
    EXPECT_STREQ(copy.GetModuleName(), "Photos");
    EXPECT_STREQ(copy.GetFileName(), "/home/u/.config/Harbrook/plugins/Photos.qly");
    EXPECT_STREQ(copy.GetUrl(), "https://example.org");
    EXPECT_EQ(copy.GetMinVersionType(), 3u);
    EXPECT_EQ(copy.GetMatchCount(), 2u);
    EXPECT_EQ(copy.IsProtected(), 0);
    EXPECT_EQ(copy.GetPlatform(), TRV_CLS_PLATFORM_UNIX);
    EXPECT_EQ(copy.GetMode(), TRV_CLS_MODE_AUTO_MDATE);
    EXPECT_STREQ(copy.GetIconName(), "image_16px.png");
    // Never stored: module id and status; the absolute versions are computed.
    EXPECT_EQ(copy.GetModuleId(), 0u);
    EXPECT_STREQ(copy.GetModuleStatus(), "Unknown");
    EXPECT_EQ(copy.GetAbsModuleVersion(), TRV_GetAbsVersion("1.0"));
    EXPECT_EQ(copy.GetAbsHbkVersion(), TRV_GetAbsVersion("16.8.24"));

    // SetContent copies the same way.
    TRV_ClsModuleInfo other;
    other.SetModuleId(3);
    ASSERT_EQ(other.SetContent(&info), 1);
    EXPECT_STREQ(other.GetServerName(), "srv");
    EXPECT_EQ(other.GetModuleId(), 3u);
}

TEST(ClsModuleInfo, AbsentKeysKeepFieldsAndNewerProductIsRefused)
{
    TRV_ConfigObj object("ModuleInfo", nullptr);
    object.AddField("Name", "Future", 0);
    object.AddField("HarbrookVersion", "16.9.0", 0);
    TRV_ClsModuleInfo info;
    info.SetModuleVersion("2.0");
    {
        ReportCapture capture;
        EXPECT_EQ(info.Deserialize(&object, 1), 0);
        ASSERT_EQ(capture.Messages().size(), 2u);
        EXPECT_EQ(capture.Messages()[0].Text, "Unable to load plugin 'Future'");
        EXPECT_EQ(capture.Messages()[1].Text, "Harbrook Version 16.9.0 or newer required.");
    }
    EXPECT_EQ(info.Deserialize(&object, 0), 1);
    EXPECT_STREQ(info.GetModuleVersion(), "2.0");
    EXPECT_STREQ(info.GetModuleAuthor(), "Quillory");
    EXPECT_EQ(info.GetAbsHbkVersion(), 160900u);
}

TEST(ClsModuleInfo, XmlImportDefaults)
{
    Xml xml("<plugin name='Photos'><version>1.0</version><harbrook>16.8.24</harbrook></plugin>");
    TRV_ClsModuleInfo info;
    info.SetModuleDate("old");
    info.SetHelpFileName("old.html");
    ASSERT_EQ(info.ImportXml(xml.Root()), 1);
    tagTRV_DATE today{};
    TRV_GetCurrentDate(&today);
    char expected[32];
    TRV_FormatDateString(&today, TRV_DATE_FORMAT_YYYY_MM_DD, expected, sizeof(expected));
    EXPECT_STREQ(info.GetModuleDate(), expected);
    EXPECT_EQ(strlen(info.GetModuleTime()), 8u);
    EXPECT_EQ(info.GetModuleTime()[2], ':');
    EXPECT_STREQ(info.GetHelpFileName(), "quilcls.html");
    EXPECT_STREQ(info.GetModuleAuthor(), "Quillory");
    EXPECT_STREQ(info.GetFileName(), "");
    EXPECT_EQ(info.IsProtected(), 1);
    EXPECT_EQ(info.GetMatchCount(), 1u);
    EXPECT_EQ(info.GetMinVersionType(), 0u);
    EXPECT_EQ(info.GetPlatform(), TRV_CLS_PLATFORM_ALL);
    EXPECT_EQ(info.GetMode(), TRV_CLS_MODE_MANUAL);
    EXPECT_EQ(info.GetAbsModuleVersion(), TRV_GetAbsVersion("1.0"));
}

TEST(ClsModuleInfo, XmlImportReadsEveryElement)
{
    Xml xml("<plugin name='Media'><version>2.1</version><harbrook>16.8.0</harbrook><date>2024-06-01</date>"
            "<time>12:34:56</time><file>/x/Media.qly</file><help>m.html</help><match>3</match><mvt>2</mvt>"
            "<protected>no</protected><author>Me</author><platform>all</platform><mode>AUTO-DACL</mode>"
            "<server>ignored</server><url>ignored</url></plugin>");
    TRV_ClsModuleInfo info;
    ASSERT_EQ(info.ImportXml(xml.Root()), 1);
    EXPECT_STREQ(info.GetModuleName(), "Media");
    EXPECT_STREQ(info.GetModuleVersion(), "2.1");
    EXPECT_STREQ(info.GetHbkVersion(), "16.8.0");
    EXPECT_STREQ(info.GetModuleDate(), "2024-06-01");
    EXPECT_STREQ(info.GetModuleTime(), "12:34:56");
    EXPECT_STREQ(info.GetFileName(), "/x/Media.qly");
    EXPECT_STREQ(info.GetHelpFileName(), "m.html");
    EXPECT_EQ(info.GetMatchCount(), 3u);
    EXPECT_EQ(info.GetMinVersionType(), 2u);
    EXPECT_EQ(info.IsProtected(), 0);
    EXPECT_STREQ(info.GetModuleAuthor(), "Me");
    EXPECT_EQ(info.GetMode(), TRV_CLS_MODE_AUTO_DACL);
    EXPECT_STREQ(info.GetServerName(), "");
    EXPECT_STREQ(info.GetUrl(), "");
}

TEST(ClsModuleInfo, XmlImportRefusals)
{
    struct Case {
        const char* Xml;
        std::vector<std::string> Messages;  // in order, at error level
    };
    const Case cases[] = {
        {"<plugin><version>1</version><harbrook>16.8.24</harbrook></plugin>", {}},
        {"<plugin name='A'><harbrook>16.8.24</harbrook></plugin>", {}},
        {"<plugin name='A'><version>1</version></plugin>", {}},
        {"<plugin name='A'><version>1</version><harbrook>16.8.25</harbrook></plugin>",
         {"Unable to load plugin 'A'", "Harbrook Version 16.8.25 or newer required."}},
        {"<plugin name='A'><version>1</version><harbrook>16.8.24</harbrook><match>many</match></plugin>", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Xml);
        Xml xml(c.Xml);
        TRV_ClsModuleInfo info;
        ReportCapture capture;
        EXPECT_EQ(info.ImportXml(xml.Root()), 0);
        std::vector<std::string> errors;
        for (const auto& m : capture.Messages()) {
            if (m.Level == TRV_LEVEL_ERROR)
                errors.push_back(m.Text);
        }
        EXPECT_EQ(errors, c.Messages);
    }
}

// Plug-ins for any platform load here: their rules are portable. Those
// made for Windows are loaded with a warning.
TEST(ClsModuleInfo, XmlImportPlatforms)
{
    struct Case {
        const char* Platform;
        uint32_t Value;
        bool Warning;
    };
    const Case cases[] = {
        {"ALL", TRV_CLS_PLATFORM_ALL, false},
        {"UNIX", TRV_CLS_PLATFORM_UNIX, false},
        {"WINDOWS", TRV_CLS_PLATFORM_WINDOWS, true},
        {"OS2", TRV_CLS_PLATFORM_ALL, true},  // unknown keyword: the importer's warning, platform ALL
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Platform);
        Xml xml(std::string("<plugin name='P'><version>1</version><harbrook>16.8.24</harbrook><platform>") +
                c.Platform + "</platform></plugin>");
        TRV_ClsModuleInfo info;
        ReportCapture capture;
        ASSERT_EQ(info.ImportXml(xml.Root()), 1);
        EXPECT_EQ(info.GetPlatform(), c.Value);
        bool warned = false;
        for (const auto& m : capture.Messages())
            warned = warned || m.Level == TRV_LEVEL_WARNING;
        EXPECT_EQ(warned, c.Warning);
        if (c.Value == TRV_CLS_PLATFORM_WINDOWS) {
            EXPECT_TRUE(capture.Contains("Plugin 'P' is marked for platform WINDOWS and is used on UNIX"));
        }
    }
}

TEST(ClsModuleInfo, XmlExportWritesOnlyWhatDiffersFromTheDefaults)
{
    TRV_ClsModuleInfo info = ValidInfo();
    info.SetModuleDate("2024-06-01");
    info.SetModuleTime("12:00:00");
    info.SetModuleAuthor("");
    EXPECT_EQ(ExportedLines(info, 0), (std::vector<std::string>{"  <version>1.0</version>",
                                                              "  <harbrook>16.8.24</harbrook>",
                                                              "  <protected>yes</protected>"}));

    info.SetModuleAuthor("Quillory");
    info.SetHelpFileName("quilcls.html");
    info.SetPlatform(TRV_CLS_PLATFORM_WINDOWS);
    info.SetMode(12);  // out of the table: written as MANUAL
    info.SetMatchCount(2);
    info.SetMinVersionType(1);
    info.SetProtected(0);
    info.SetServerName("host");
    info.SetFileName("/p/a&b.qly");
    info.SetUrl("u");
    std::vector<std::string> full = {"  <version>1.0</version>",        "  <harbrook>16.8.24</harbrook>",
                                     "  <protected>no</protected>",      "  <platform>WINDOWS</platform>",
                                     "  <mode>MANUAL</mode>",            "  <author>Quillory</author>",
                                     "  <help>quilcls.html</help>",      "  <match>2</match>",
                                     "  <mvt>1</mvt>",                   "  <server>host</server>",
                                     "  <file>/p/a&amp;b.qly</file>",    "  <url>u</url>"};
    EXPECT_EQ(ExportedLines(info, 1), full);
    full.resize(9);
    EXPECT_EQ(ExportedLines(info, 0), full);
}
