#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/TRV_Command.h"
#include "configobj/TRV_ConfigObj.h"
#include "fs/TRV_FileAttributes.h"
#include "libhbkl/settings/OperationFills.h"
#include "libhbkl/settings/OperationTestSupport.h"
#include "libhbkl/settings/SettingsTestSupport.h"
#include "settings/TRV_AttrOperation.h"
#include "support/ReportCapture.h"
#include "text/TRV_Time.h"

using operation_test::FillAttrOperation;
using operation_test::FieldNames;
using operation_test::SavedCommand;
using operation_test::SetRules;
using operation_test::Stored;
using settings_test::ExportCommand;
using settings_test::Xml;

namespace {

tagTRV_DATE_TIME Date(uint16_t year, uint16_t month, uint16_t day, uint16_t hour, uint16_t minute, uint16_t second)
{
    tagTRV_DATE_TIME date{};
    date.Date.Year = year;
    date.Date.Month = month;
    date.Date.Day = day;
    date.Time.Hour = hour;
    date.Time.Minute = minute;
    date.Time.Second = second;
    return date;
}

std::string Text(const tagTRV_DATE_TIME* date)
{
    char text[TRV_ATTR_DATE_TEXT_SIZE];
    TRV_AttrOperation::BuildDateTimeString(date, text, sizeof(text));
    return text;
}

TEST(AttrOperation, ConstructionDefaults)
{
    tagTRV_DATE before{};
    TRV_GetCurrentDate(&before);
    TRV_AttrOperation operation(nullptr);
    EXPECT_EQ(operation.IsObjectValid(), 1u);
    EXPECT_EQ(operation.GetProcessMode(), TRV_ATTR_PROCESS_FILES);
    EXPECT_EQ(operation.GetSetAttributes(), 0u);
    EXPECT_EQ(operation.GetResetAttributes(), 0u);
    EXPECT_EQ(operation.GetUpdateCreationDate(), 0);
    EXPECT_EQ(operation.GetUpdateModificationDate(), 0);
    EXPECT_EQ(operation.GetUpdateLastAccessDate(), 0);
    // The current date and time, read once and copied.
    EXPECT_GE(operation.GetCreationDate()->Date.Year, before.Year);
    EXPECT_EQ(Text(operation.GetCreationDate()), Text(operation.GetModificationDate()));
    EXPECT_EQ(Text(operation.GetCreationDate()), Text(operation.GetLastAccessDate()));
    EXPECT_STREQ(operation.GetProcessModeName(), "FILES");
    EXPECT_STREQ(TRV_AttrOperation::GetProcessModeName(1), "DIRS");
    EXPECT_STREQ(TRV_AttrOperation::GetProcessModeName(2), "ALL");
    EXPECT_STREQ(TRV_AttrOperation::GetProcessModeName(3), "INV");
}

TEST(AttrOperation, DateTexts)
{
    tagTRV_DATE_TIME date = Date(2024, 3, 5, 10, 7, 9);
    EXPECT_EQ(Text(&date), "2024:03:05:10:07:09");
    char small[10];
    EXPECT_EQ(TRV_AttrOperation::BuildDateTimeString(&date, small, sizeof(small)), 0);

    struct Case {
        const char* Text;
        int Result;
        const char* Parsed;  // the date afterwards (starts as 2001:01:01:01:01:01)
    } cases[] = {
        {"2024:03:05:10:07:09", 1, "2024:03:05:10:07:09"},
        {"2024:3:5:1:2:3", 1, "2024:03:05:01:02:03"},
        {"2024:03:05:10:07:09:99", 1, "2024:03:05:10:07:09"},
        {"2024:02:29:00:00:00", 1, "2024:02:29:00:00:00"},
        {"2024:3:5", 0, "2001:01:01:01:01:01"},
        {"", 0, "2001:01:01:01:01:01"},
        {"2023:02:29:00:00:00", 0, "2001:01:01:01:01:01"},
        {"2024:13:01:00:00:00", 0, "2001:01:01:01:01:01"},
        {"2024:00:01:00:00:00", 0, "2001:01:01:01:01:01"},
        {"2024:04:31:00:00:00", 0, "2001:01:01:01:01:01"},
        {"2024:01:01:24:00:00", 0, "2001:01:01:01:01:01"},
        {"2024:01:01:00:60:00", 0, "2001:01:01:01:01:01"},
        {"2024:01:01:00:00:60", 0, "2001:01:01:01:01:01"},
        {"1600:12:31:00:00:00", 0, "2001:01:01:01:01:01"},
        {"20245:01:01:00:00:00", 0, "2001:01:01:01:01:01"},
        {"2024:001:01:00:00:00", 0, "2001:01:01:01:01:01"},
        {"2024:0x:01:00:00:00", 0, "2001:01:01:01:01:01"},
        {"2024-03-05 10:07:09", 0, "2001:01:01:01:01:01"},
    };
    for (const Case& c : cases) {
        tagTRV_DATE_TIME parsed = Date(2001, 1, 1, 1, 1, 1);
        parsed.Date.DayOfWeek = 4;
        parsed.Time.Milliseconds = 321;
        EXPECT_EQ(TRV_AttrOperation::ParseDateTimeString(c.Text, &parsed), c.Result) << c.Text;
        EXPECT_EQ(Text(&parsed), c.Parsed) << c.Text;
        // The two other members are never touched.
        EXPECT_EQ(parsed.Date.DayOfWeek, 4u) << c.Text;
        EXPECT_EQ(parsed.Time.Milliseconds, 321u) << c.Text;
    }
    EXPECT_EQ(TRV_AttrOperation::ParseDateTimeString(nullptr, &date), 0);
}

TEST(AttrOperation, StoredForm)
{
    TRV_AttrOperation operation(nullptr);
    FillAttrOperation(&operation);
    TRV_ConfigObj object("CommandData", nullptr);
    object.AddField("Stale", 1u, 0);
    ASSERT_EQ(operation.Serialize(&object), 1);
    EXPECT_EQ(FieldNames(object),
              (std::vector<std::string>{"CommandId", "CommandName", "InputsMode", "ProcessOptions", "ExcludeDirs",
                                        "Rules", "ProcessMode", "SetAttributes", "ResetAttributes",
                                        "UpdateCreationDate", "CreationDate", "UpdateModificationDate",
                                        "ModificationDate", "UpdateLastAccessDate", "LastAccessDate"}));
    EXPECT_STREQ(object.GetField("CreationDate"), "2024:03:05:10:07:09");
    EXPECT_STREQ(object.GetField("SetAttributes"), "3");

    TRV_AttrOperation read(nullptr);
    ASSERT_EQ(read.Deserialize(&object), 1);
    EXPECT_EQ(Stored(read), Stored(operation));
    EXPECT_EQ(read.Deserialize(nullptr), 0);
    EXPECT_EQ(operation.Serialize(nullptr), 0);

    // An older file without dates keeps the settings' own.
    TRV_ConfigObj older("CommandData", nullptr);
    older.AddField("UpdateCreationDate", 1, 0);
    TRV_AttrOperation kept(nullptr);
    std::string creation = Text(kept.GetCreationDate());
    ASSERT_EQ(kept.Deserialize(&older), 1);
    EXPECT_EQ(kept.GetUpdateCreationDate(), 1);
    EXPECT_EQ(Text(kept.GetCreationDate()), creation);
}

TEST(AttrOperation, XmlImportDefaults)
{
    Xml xml("<attributes name='x'/>");
    TRV_AttrOperation operation(nullptr);
    FillAttrOperation(&operation);
    std::string creation = Text(operation.GetCreationDate());
    ASSERT_EQ(operation.ImportXml(xml.Root()), 1);
    EXPECT_EQ(operation.GetProcessMode(), TRV_ATTR_PROCESS_FILES);
    EXPECT_EQ(operation.GetSetAttributes(), 0u);
    EXPECT_EQ(operation.GetResetAttributes(), 0u);
    EXPECT_EQ(operation.GetUpdateCreationDate(), 0);
    EXPECT_EQ(operation.GetUpdateModificationDate(), 0);
    EXPECT_EQ(operation.GetUpdateLastAccessDate(), 0);
    // The dates themselves stay.
    EXPECT_EQ(Text(operation.GetCreationDate()), creation);
    // No rules: the rules the settings had are gone.
    EXPECT_EQ(operation.GetRuleCount(), 0u);
    EXPECT_EQ(operation.GetExcludeDirs()->GetFieldCount(), 0u);
    EXPECT_EQ(operation.GetProcessOptions()->GetDirScanThreads(), 1u);
    EXPECT_EQ(operation.GetCommandId(), 17u);
}

TEST(AttrOperation, XmlImportOfEachElement)
{
    struct Case {
        std::string Body;
        uint32_t Mode, Set, Reset;
        int32_t Creation, Modification, Access;
    } cases[] = {
        {"<process>DIRS</process>", 1, 0, 0, 0, 0, 0},
        {"<process> all </process>", 2, 0, 0, 0, 0, 0},
        {"<process/>", 0, 0, 0, 0, 0, 0},
        {"<set>READONLY HIDDEN SYSTEM</set>", 0, 0x7, 0, 0, 0, 0},
        {"<reset>ARCHIVE TEMPORARY</reset>", 0, 0, 0x120, 0, 0, 0},
        {"<set></set>", 0, 0, 0, 0, 0, 0},
        {"<cdate>2024:03:05:10:07:09</cdate>", 0, 0, 0, 1, 0, 0},
        {"<mdate>2020:1:2:3:4:5</mdate><adate>2021:06:07:08:09:10</adate>", 0, 0, 0, 0, 1, 1},
        // The mode element and the process options element side by side,
        // in either order.
        {"<process><stream-count>2</stream-count></process><process>ALL</process>", 2, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        Xml xml("<attributes>" + c.Body + "</attributes>");
        ASSERT_TRUE(xml.Parsed()) << c.Body;
        TRV_AttrOperation operation(nullptr);
        TRV_Command command(nullptr);
        ASSERT_EQ(operation.ImportXml(&command, xml.Root()), 1) << c.Body;
        EXPECT_EQ(operation.GetProcessMode(), c.Mode) << c.Body;
        EXPECT_EQ(operation.GetSetAttributes(), c.Set) << c.Body;
        EXPECT_EQ(operation.GetResetAttributes(), c.Reset) << c.Body;
        EXPECT_EQ(operation.GetUpdateCreationDate(), c.Creation) << c.Body;
        EXPECT_EQ(operation.GetUpdateModificationDate(), c.Modification) << c.Body;
        EXPECT_EQ(operation.GetUpdateLastAccessDate(), c.Access) << c.Body;
    }
    Xml dates("<attributes><mdate>2020:1:2:3:4:5</mdate></attributes>");
    TRV_AttrOperation operation(nullptr);
    ASSERT_EQ(operation.ImportXml(dates.Root()), 1);
    EXPECT_EQ(Text(operation.GetModificationDate()), "2020:01:02:03:04:05");
}

TEST(AttrOperation, FailedXmlImportsLeaveTheSettingsUnchanged)
{
    struct Case {
        std::string Body;
        const char* Message;
    } cases[] = {
        {"<process>LINKS</process>", "TRV_AttrOperation::ImportXml: Invalid process mode - LINKS"},
        {"<process>FILES DIRS</process>", "TRV_AttrOperation::ImportXml: Invalid process mode - FILES DIRS"},
        // A misspelt keyword is refused rather than read as nothing to set.
        {"<set>READONLY HIDEN</set>", "TRV_AttrOperation::ImportXml: Invalid file attribute - HIDEN in SET"},
        {"<reset>archive</reset>", "TRV_AttrOperation::ImportXml: Invalid file attribute - archive in RESET"},
        {"<cdate>2024:3:5</cdate>", "TRV_AttrOperation::ImportXml: invalid creation date string - 2024:3:5"},
        {"<mdate>2024:02:30:00:00:00</mdate>",
         "TRV_AttrOperation::ImportXml: invalid last modification date string - 2024:02:30:00:00:00"},
        {"<adate></adate>", "TRV_AttrOperation::ImportXml: invalid last access date string - "},
        {"<rules logic='NAND'/>", "Unsupported rules logic - NAND"},
        {"<exclude><file>/x</file></exclude>", "Invalid element 'FILE' in exclude list"},
        {"<process><stream-count>two</stream-count></process>", "two"},
    };
    for (const Case& c : cases) {
        Xml xml("<attributes>" + c.Body + "</attributes>");
        ASSERT_TRUE(xml.Parsed()) << c.Body;
        TRV_AttrOperation operation(nullptr);
        FillAttrOperation(&operation);
        std::string before = Stored(operation);
        ReportCapture capture;
        EXPECT_EQ(operation.ImportXml(xml.Root()), 0) << c.Body;
        EXPECT_TRUE(capture.Contains(c.Message)) << c.Body;
        EXPECT_EQ(Stored(operation), before) << c.Body;
    }
    TRV_AttrOperation operation(nullptr);
    EXPECT_EQ(operation.ImportXml(nullptr), 0);
}

TEST(AttrOperation, XmlExportForm)
{
    TRV_AttrOperation operation(nullptr);
    std::string plain = ExportCommand(operation, "attributes");
    EXPECT_NE(plain.find("<attributes name='Test'>\n\n\n  <process>FILES</process>\n\n  <process>\n"),
              std::string::npos)
        << plain;
    for (const char* absent : {"<set>", "<reset>", "<cdate>", "<mdate>", "<adate>", "<rules", "<exclude>"})
        EXPECT_EQ(plain.find(absent), std::string::npos) << absent;

    FillAttrOperation(&operation);
    std::string document = ExportCommand(operation, "attributes");
    const char* expected =
        "\n"
        "  <process>ALL</process>\n"
        "  <set>HIDDEN READONLY</set>\n"
        "  <reset>ARCHIVE</reset>\n"
        "  <cdate>2024:03:05:10:07:09</cdate>\n"
        "  <mdate>1999:12:31:23:59:59</mdate>\n"
        "  <adate>2000:02:29:00:00:00</adate>\n"
        "\n"
        "  <process>\n";
    EXPECT_NE(document.find(expected), std::string::npos) << document;
    EXPECT_NE(document.find("  </process>\n\n  <rules logic='AND'>\n"), std::string::npos) << document;
    EXPECT_NE(document.find("  </rules>\n\n  <exclude>\n    <dir>/dev</dir>\n  </exclude>\n"), std::string::npos)
        << document;

    // A date whose flag is off is not written.
    operation.SetModificationDate(0, nullptr);
    EXPECT_EQ(ExportCommand(operation, "attributes").find("<mdate>"), std::string::npos);
    EXPECT_EQ(operation.ExportXml(nullptr), 0);
}

TEST(AttrOperation, XmlRoundTrip)
{
    TRV_AttrOperation operation(nullptr);
    FillAttrOperation(&operation);
    SavedCommand saved(ExportCommand(operation, "attributes"), "ATTRIBUTES");
    EXPECT_TRUE(saved.WellFormed());
    ASSERT_NE(saved.Root(), nullptr);
    TRV_AttrOperation read(nullptr);
    ASSERT_EQ(read.ImportXml(saved.Root()), 1);
    TRV_AttrOperation expected(operation);
    expected.SetCommandId(read.GetCommandId());
    EXPECT_EQ(Stored(read), Stored(expected));

    // Switched-off dates do not travel; the reader keeps its own.
    operation.SetCreationDate(0, nullptr);
    SavedCommand second(ExportCommand(operation, "attributes"), "ATTRIBUTES");
    ASSERT_NE(second.Root(), nullptr);
    TRV_AttrOperation other(nullptr);
    std::string own = Text(other.GetCreationDate());
    ASSERT_EQ(other.ImportXml(second.Root()), 1);
    EXPECT_EQ(other.GetUpdateCreationDate(), 0);
    EXPECT_EQ(Text(other.GetCreationDate()), own);
}

TEST(AttrOperation, CopiesAndContent)
{
    TRV_AttrOperation operation(nullptr);
    FillAttrOperation(&operation);
    TRV_AttrOperation copy(operation);
    EXPECT_EQ(copy.IsObjectValid(), 1u);
    EXPECT_EQ(Stored(copy), Stored(operation));
    TRV_AttrOperation assigned(nullptr);
    assigned = operation;
    EXPECT_EQ(Stored(assigned), Stored(operation));
    TRV_AttrOperation content(nullptr);
    ASSERT_EQ(content.SetContent(&operation), 1);
    EXPECT_EQ(Stored(content), Stored(operation));
    copy.GetSearchRules()->ClearAll();
    EXPECT_EQ(operation.GetRuleCount(), 1u);
}

}  // namespace
