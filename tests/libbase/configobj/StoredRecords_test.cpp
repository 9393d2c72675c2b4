// Files of libbase's own records as an earlier release wrote them: each
// reads back to the record it was made from and is written again byte for
// byte (the files are sealed with a fixed key, so equal bytes mean equal
// keys, kinds, values and order).
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "configobj/TRV_ConfigObj.h"
#include "jobs/TRV_JobTrigger.h"
#include "monitors/TRV_SpaceMon.h"
#include "monitors/TRV_SpaceMonAction.h"
#include "net/TRV_NetSettings.h"
#include "options/TRV_ProcessOptions.h"
#include "support/TempDir.h"
#include "support/XmlTestSupport.h"
#include "xml/TRV_XmlExporter.h"

namespace stored_records {
namespace {

// The stored files are sealed with this key, so a different value here would no longer reproduce
// their bytes.
constexpr const char* kKey = "records-fixture";

std::string Fixture(const char* name)
{
    return std::string(HBK_TEST_DATA_DIR "/config/records/") + name;
}

// A file that cannot be opened gives an empty string and no error, so a caller has to check for
// emptiness where that matters. Binary mode keeps the bytes as they are for the comparison.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The object saved with the fixture key, as the file's bytes.
std::string Saved(const TRV_ConfigObj& object)
{
    // The directory lives until the function returns, and the bytes are read before that.
    TempDir dir;
    const std::string path = dir.Path() + "/record.qly";
    uint32_t error = 0;
    EXPECT_EQ(object.Save(path.c_str(), kKey, &error), 1) << error;
    return ReadAll(path);
}

// A failed load is recorded and the object is returned all the same, because the ASSERT macros
// cannot be used in a function that returns a value.
TRV_ConfigObj LoadFixture(const char* name)
{
    TRV_ConfigObj object("Record", nullptr);
    uint32_t error = 0;
    EXPECT_EQ(object.Load(Fixture(name).c_str(), kKey, &error), 1) << name << " " << error;
    return object;
}

// The base keeps the numbers of two actions apart: 10 gives 11 to 15 and 20 gives 21 to 25. Two of
// these fields written in each other's place, or values taken from the wrong action, therefore
// change the bytes.
TRV_SpaceMonAction* FilledAction(uint32_t base)
{
    auto* action = new TRV_SpaceMonAction();
    action->SetTriggered(1);
    action->SetTriggerTime(base + 1);
    action->SetTriggerCount(base + 2);
    action->SetCondType(TRV_SPACEMON_COND_ABOVE);
    action->SetCondValue(base + 3);
    action->SetCondUnits(TRV_SPACEMON_UNIT_GB);
    action->SetRepStatus(TRV_LEVEL_ERROR);
    // Angle brackets and quotes here, and a tab in the command name, check that such characters
    // survive being stored and read.
    action->SetRepStatusString("Disk <almost> \"full\"");
    action->SetSendEmail(1);
    action->SetEmailFormat(2);
    action->SetEmailAddress("ops@example.com");
    action->SetExecuteCommand(1);
    action->SetCommandType(TRV_SPACEMON_CMD_SAVED);
    action->SetCommandName("Clean up\tnow");
    action->SetRepeatAction(1);
    action->SetRepeatTimeValue(base + 4);
    action->SetRepeatTimeUnits(TRV_SPACEMON_REPEAT_MINUTES);
    action->SetAnalyzeTaskId(base + 5);
    return action;
}

// Sets the monitor's own values and its actions. The stored files hold exactly these values, so
// changing one here breaks the comparison for both spacemon.qly and spacemon.runtime.qly.
void FillMonitor(TRV_SpaceMon* monitor)
{
    monitor->SetMonitorId(7);
    monitor->SetEnabled(0);
    monitor->SetName("Data = disk");
    monitor->SetPath("/srv/data dir");
    monitor->SetFrequency(300);
    monitor->SetAutoDisable(1);
    monitor->SetMaxErrorCount(4);
    monitor->SetStatus(TRV_STATUS_COMPLETED);
    monitor->SetRepStatus(TRV_SPACEMON_REP_WARNING);
    monitor->SetStatusString("Low on space");
    monitor->SetUpdateTime(1700000000);
    // 2^40 does not fit in 32 bits, so a size cut to that width on the way would be noticed.
    monitor->SetTotalDiskSpace(1ull << 40);
    monitor->SetFreeDiskSpace((1ull << 30) + 5);
    // 2^30 of 2^40 bytes is 100 / 1024 percent, exactly 0.09765625. A binary floating-point number
    // holds this without rounding, so no digits are lost through the value itself.
    monitor->SetFreeSpacePercent(0.09765625);
    monitor->SetErrorCount(3);
    monitor->SetReadOnly(1);
    monitor->SetAnalyzeDiskSpace(1);
    monitor->SetAnalyzeFrequency(12);
    monitor->SetAnalyzeDeltaThreshold(256);
    monitor->SetAnalyzeCommandId(44);
    monitor->SetAnalyzeCommandName("Analyze data");
    monitor->SetAnalyzeReportLabel("weekly");
    monitor->SetLastAnalyzeTime(1700000500);
    // Three actions are added and one is deleted again, which leaves two whose ids do not follow
    // on from each other. Code that numbered them afresh on writing or reading would give other
    // bytes.
    monitor->AddAction(FilledAction(10));
    monitor->AddAction(new TRV_SpaceMonAction());
    monitor->AddAction(FilledAction(20));
    monitor->DeleteAction(1);  // the ids keep their gap
}

// Week days, month days, a date and a time are all set beside the one-time mode, so the record is
// checked with more filled in than a single kind of schedule would suggest.
TRV_JobTrigger FilledTrigger()
{
    TRV_JobTrigger trigger;
    trigger.SetId(3);
    trigger.SetMode(TRV_TRIGGER_ONE_TIME);
    trigger.SetEnabled(0);
    trigger.SetTimeUnits(TRV_TRIGGER_UNIT_MINUTE);
    trigger.SetTimeValue(45);
    trigger.SetWeekDays("1,7");
    trigger.SetMonthDays("2, 15");
    trigger.SetDate("2030/12/31");
    trigger.SetTime("23:59:30");
    return trigger;
}

// This record has plain members and is stored with Save and Load, where the other records use
// Serialize and Deserialize. The paths all differ, so two of them stored under each other's key
// would show.
TRV_NetSettings FilledNetSettings()
{
    TRV_NetSettings settings;
    settings.TlsEnabled = 0;
    settings.CertificateFile = "/etc/hbk/server cert.pem";
    settings.KeyFile = "/etc/hbk/server.key";
    settings.CaFile = "/etc/hbk/ca.pem";
    settings.Fingerprint = "AB:CD:EF";
    settings.MaxMessageSize = 123456;
    settings.BindAddress = "127.0.0.1,::1";
    settings.MaxLoginConnections = 40;
    settings.MaxLoginConnectionsPerAddress = 4;
    settings.HandshakeTimeout = 2500;
    settings.LoginTimeout = 9000;
    settings.ReportsDirectory = "/var/lib/hbk/reports";
    settings.ClientCaFile = "/etc/hbk/clients.pem";
    settings.ClientCertificateFile = "/etc/hbk/client.pem";
    settings.ClientKeyFile = "/etc/hbk/client.key";
    return settings;
}

// The values from 11 to 20 are each used once, so that neighbours such as the file delay and the
// block delay cannot be swapped unnoticed. Both process.qly and process.xml depend on this record,
// so a change here affects two tests.
TRV_ProcessOptions FilledProcessOptions()
{
    TRV_ProcessOptions options;
    options.SetOverwriteMode(TRV_OVERWRITE_IF_NEWER);
    options.SetStreamCount(3);
    options.SetDirScanThreads(8);
    options.SetDirScanMode(1);
    options.SetFileDelay(11);
    options.SetBlockDelay(12);
    options.SetRetryCount(13);
    options.SetRetryTimeOut(14);
    options.SetMaxPendingTask(15);
    options.SetMaxInputList(16);
    options.SetCopyMetaData(0x1AF);
    options.SetPerfMode(2);
    options.SetWipeMode(17);
    options.SetDoWipe(1);
    options.SetDoMove(0);
    options.SetCompressedCopy(1);
    options.SetAbortOnErrors(1);
    options.SetMaxErrors(18);
    options.SetAbortTimeout(19);
    options.SetAbortTimeUnits(1);
    options.SetAbortTimeValue(20);
    return options;
}

// Ties a stored file to the two ways of producing its bytes: from a record filled in code, and
// from a record that was read from the file.
struct StoredCase {
    const char* File;
    // The record filled as the fixture's, written into the object.
    std::function<int(TRV_ConfigObj*)> WriteFilled;
    // A fresh record read from the object and written into the other one.
    std::function<int(const TRV_ConfigObj*, TRV_ConfigObj*)> ReadAndWrite;
};

// The cases named defaults write a record on which nothing was set, so a changed default value
// fails there. The monitor is stored from the same filled values with 0 and with 1 as the second
// argument, and each form has its own file.
const StoredCase kCases[] = {
    {"spacemon.qly",
     [](TRV_ConfigObj* out) {
         TRV_SpaceMon monitor;
         FillMonitor(&monitor);
         return monitor.Serialize(out, 0);
     },
     [](const TRV_ConfigObj* in, TRV_ConfigObj* out) {
         TRV_SpaceMon monitor;
         // The second call runs only if reading succeeded, and the result is 1 only if both did,
         // which is what the test compares with.
         return monitor.Deserialize(in, 0) && monitor.Serialize(out, 0);
     }},
    {"spacemon.runtime.qly",
     [](TRV_ConfigObj* out) {
         TRV_SpaceMon monitor;
         FillMonitor(&monitor);
         return monitor.Serialize(out, 1);
     },
     [](const TRV_ConfigObj* in, TRV_ConfigObj* out) {
         TRV_SpaceMon monitor;
         // Reading and writing must be given the same second argument as the writer above, or the
         // bytes would be compared with the wrong form.
         return monitor.Deserialize(in, 1) && monitor.Serialize(out, 1);
     }},
    {"spacemon.defaults.qly",
     [](TRV_ConfigObj* out) {
         TRV_SpaceMon monitor;
         return monitor.Serialize(out, 1);
     },
     [](const TRV_ConfigObj* in, TRV_ConfigObj* out) {
         TRV_SpaceMon monitor;
         return monitor.Deserialize(in, 1) && monitor.Serialize(out, 1);
     }},
    {"trigger.qly", [](TRV_ConfigObj* out) { return FilledTrigger().Serialize(out); },
     [](const TRV_ConfigObj* in, TRV_ConfigObj* out) {
         TRV_JobTrigger trigger;
         return trigger.Deserialize(in) && trigger.Serialize(out);
     }},
    {"trigger.defaults.qly", [](TRV_ConfigObj* out) { return TRV_JobTrigger().Serialize(out); },
     [](const TRV_ConfigObj* in, TRV_ConfigObj* out) {
         TRV_JobTrigger trigger;
         return trigger.Deserialize(in) && trigger.Serialize(out);
     }},
    {"net.qly", [](TRV_ConfigObj* out) { return FilledNetSettings().Save(out); },
     [](const TRV_ConfigObj* in, TRV_ConfigObj* out) {
         TRV_NetSettings settings;
         return settings.Load(in) && settings.Save(out);
     }},
    {"net.defaults.qly", [](TRV_ConfigObj* out) { return TRV_NetSettings().Save(out); },
     [](const TRV_ConfigObj* in, TRV_ConfigObj* out) {
         TRV_NetSettings settings;
         return settings.Load(in) && settings.Save(out);
     }},
    {"process.qly", [](TRV_ConfigObj* out) { return FilledProcessOptions().Serialize(out); },
     [](const TRV_ConfigObj* in, TRV_ConfigObj* out) {
         TRV_ProcessOptions options;
         return options.Deserialize(in) && options.Serialize(out);
     }},
    {"process.defaults.qly", [](TRV_ConfigObj* out) { return TRV_ProcessOptions().Serialize(out); },
     [](const TRV_ConfigObj* in, TRV_ConfigObj* out) {
         TRV_ProcessOptions options;
         return options.Deserialize(in) && options.Serialize(out);
     }},
};

}  // namespace

// Checks writing alone first and then reading followed by writing. The first half pins the written
// form without help from the reader; the second finds a field the reader drops, provided its
// stored value differs from the default a fresh record starts with.
TEST(StoredRecords, EarlierFilesReadBackAndAreWrittenAgainByteForByte)
{
    for (const StoredCase& c : kCases) {
        SCOPED_TRACE(c.File);
        const std::string fixture = ReadAll(Fixture(c.File));
        // A missing file reads as empty and stops the test here, cases further down the table
        // included.
        ASSERT_FALSE(fixture.empty());
        // The record made as the fixture's is written as the file.
        TRV_ConfigObj filled("Record", nullptr);
        ASSERT_EQ(c.WriteFilled(&filled), 1);
        EXPECT_EQ(Saved(filled), fixture);
        // The file read into a fresh record is that record again.
        TRV_ConfigObj stored = LoadFixture(c.File);
        // A new object, so that only what the record itself writes gets into it. Saving the loaded
        // object directly would prove nothing about the record.
        TRV_ConfigObj again("Record", nullptr);
        ASSERT_EQ(c.ReadAndWrite(&stored, &again), 1);
        EXPECT_EQ(Saved(again), fixture);
    }
}

// Covers the written XML only; nothing is read back from it. The whole document is compared as
// text, so spacing and element order count as well.
TEST(StoredRecords, ProcessOptionsXmlFormIsTheEarlierOne)
{
    TRV_XmlExporter exporter("16.8.24");
    ASSERT_EQ(FilledProcessOptions().ExportXml(&exporter, 1, TRV_PROCESS_OPTIONS_XML_ALL), 1);
    EXPECT_EQ(test_support::Document(exporter), ReadAll(Fixture("process.xml")));
}

}  // namespace stored_records
