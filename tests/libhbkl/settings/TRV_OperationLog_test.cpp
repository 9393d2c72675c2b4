/*
 * Checks the log settings that an owner object embeds, in their stored form and in the command
 * XML. The log has no fixed names of its own: the owner passes the config keys and the element
 * name with each call. FilledOperationLog supplies values that differ from the constructed ones,
 * so kept, reset and imported settings can be told apart.
 */
#include <gtest/gtest.h>

#include <string>

#include "configobj/TRV_ConfigObj.h"
#include "libhbkl/settings/SettingsTestSupport.h"
#include "settings/TRV_OperationLog.h"
#include "support/ReportCapture.h"
#include "xml/TRV_XmlExporter.h"

using settings_test::Body;
using settings_test::Xml;

namespace {

// The three names stand for the save switch, the directory and the nested block of log options, in
// that order.
const tagTRV_OPERATION_LOG_KEYS kKeysOperationLog = {"SaveTaskLog", "TaskLogDirectory", "TaskLog"};

TRV_OperationLog FilledOperationLog()
{
    TRV_OperationLog log;
    log.SetSave(1);
    log.SetDirectory("/var/log/a b");
    log.GetOptions()->SetMode(TRV_LOG_MODE_HOURLY);
    log.GetOptions()->SetHistory(5);
    return log;
}

TEST(OperationLog, StoredUnderTheOwnersKeys)
{
    TRV_OperationLog log = FilledOperationLog();
    TRV_ConfigObj object("Owner", nullptr);
    ASSERT_EQ(log.Serialize(&object, kKeysOperationLog), 1);
    EXPECT_STREQ(object.GetField("SaveTaskLog"), "1");
    EXPECT_STREQ(object.GetField("TaskLogDirectory"), "/var/log/a b");
    ASSERT_NE(object.GetConfigObj("TaskLog"), nullptr);
    // Mode and history go into the nested "TaskLog" block, not beside the switch and the
    // directory.
    EXPECT_STREQ(object.GetConfigObj("TaskLog")->GetField("History"), "5");

    TRV_OperationLog read;
    ASSERT_EQ(read.Deserialize(&object, kKeysOperationLog), 1);
    EXPECT_EQ(read.GetSave(), 1);
    EXPECT_STREQ(read.GetDirectory(), "/var/log/a b");
    EXPECT_EQ(read.GetOptions()->GetMode(), TRV_LOG_MODE_HOURLY);

    // Absent keys and block keep what the log holds.
    TRV_ConfigObj empty("Owner", nullptr);
    // An object without the keys is not an error: the call returns 1.
    ASSERT_EQ(read.Deserialize(&empty, kKeysOperationLog), 1);
    EXPECT_EQ(read.GetOptions()->GetHistory(), 5u);
    read.Reset();
    EXPECT_EQ(read.GetSave(), 0);
    EXPECT_STREQ(read.GetDirectory(), "");
    EXPECT_EQ(read.GetOptions()->GetHistory(), 10u);
}

TEST(OperationLog, CommandXml)
{
    TRV_OperationLog log = FilledOperationLog();
    TRV_XmlExporter exporter("16.8.24");
    ASSERT_EQ(log.ExportXml(&exporter, 1, "task-log"), 1);
    // Hourly mode appears as 1. The format was not set above, so its 1 is the constructed value.
    EXPECT_EQ(Body(exporter), "  <task-log mode='1' format='1' history='5'>/var/log/a b</task-log>\n");
    // A log that is not saved writes nothing.
    TRV_OperationLog off;
    TRV_XmlExporter none("16.8.24");
    ASSERT_EQ(off.ExportXml(&none, 1, "task-log"), 1);
    EXPECT_EQ(Body(none), "");

    struct Case {
        const char* Xml;
        int Result;
        int32_t Save;
        const char* Directory;
        uint32_t History;
    } cases[] = {
        {"<c><task-log history='3'>/l</task-log></c>", 1, 1, "/l", 3},
        // Absent: off with the construction values, whatever was there.
        {"<c/>", 1, 0, "", 10},
        // Malformed: unchanged.
        {"<c><task-log history='x'>/l</task-log></c>", 0, 1, "/var/log/a b", 5},
    };
    for (const Case& c : cases) {
        Xml xml(c.Xml);
        ASSERT_TRUE(xml.Parsed());
        // Filled settings separate the two outcomes: an absent element succeeds and brings history
        // 10 with saving off, while a malformed one returns 0 and keeps history 5.
        TRV_OperationLog read = FilledOperationLog();
        ReportCapture capture;
        EXPECT_EQ(read.ImportXml(xml.Root(), "TASK-LOG"), c.Result) << c.Xml;
        EXPECT_EQ(read.GetSave(), c.Save) << c.Xml;
        EXPECT_STREQ(read.GetDirectory(), c.Directory) << c.Xml;
        EXPECT_EQ(read.GetOptions()->GetHistory(), c.History) << c.Xml;
    }
}

}  // namespace
