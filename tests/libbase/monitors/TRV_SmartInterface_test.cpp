/*
 * Checks the disk-health reading against recorded smartctl JSON, first by parsing the texts
 * directly and then by running a shell script in smartctl's place. In a full run the scan names
 * the devices, each device is asked in turn, and the disks that parse go into the report's list.
 * The report must come back equal from a file, and a failed run must leave an empty report that
 * carries its reason. The fixtures are found through HBK_TEST_DATA_DIR, which has to name the
 * folder that holds smartctl/.
 */
#include "monitors/TRV_SmartInterface.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "configobj/TRV_ConfigObj.h"
#include "monitors/TRV_SmartReport.h"
#include "support/ReportCapture.h"
#include "support/TempDir.h"

namespace {

// The type a caller names for its disk-health report files (the report
// kinds, above this library, give theirs).
constexpr uint32_t kFileType = 7;

// The stream is not checked: a missing fixture gives an empty string, and the mistake shows up
// later as a failed parse in the calling test.
std::string SmartFixture(const char* name)
{
    std::string path = HBK_TEST_DATA_DIR;
    path.append("/smartctl/").append(name);
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A stand-in for smartctl that answers from the recorded outputs: the scan,
// then each disk by its device name (the last argument).
std::string WriteFakeSmartctl(const TempDir& dir, const std::string& extra = "")
{
    std::string data = HBK_TEST_DATA_DIR;
    data += "/smartctl";
    std::string script = "#!/bin/sh\n";
    // The extra text runs before anything else, so "exec sleep 30" replaces the shell and no
    // answer is ever printed. The empty loop walks over the arguments and leaves the final one in
    // $last.
    script.append(extra).append("for last; do :; done\n");
    // exec ends the script here, so a scan does not go on to the per-disk answer below.
    script.append("case \"$*\" in *--scan*) exec cat '").append(data).append("/scan.json';; esac\n");
    // For /dev/sda the basename is sda, which picks sda.json. A new device in scan.json therefore
    // needs a fixture named after it.
    script.append("exec cat \"").append(data).append("/$(basename \"$last\").json\"\n");
    std::string path = dir.WriteFile("smartctl", script);
    // The owner's execute bit is needed to start the script as a program.
    chmod(path.c_str(), 0700);
    return path;
}

}  // namespace

TEST(SmartRecords, NamesOfVendorsAndBusesAndTheCriticalAttributes)
{
    TRV_SmartDiskInfo disk;
    struct Vendor {
        uint32_t Id;
        const char* Name;
    } vendors[] = {{0, "Unknown"}, {1, "Western Digital"}, {2, "Intel"}, {3, "Micron"}, {4, "Samsung"}, {5, "Unknown"}};
    // Ids 0 and 5 lie just outside the named range 1 to 4, so both ends of the lookup are tried.
    for (const Vendor& v : vendors) {
        disk.SetVendorId(v.Id);
        EXPECT_STREQ(disk.GetVendorName(), v.Name) << v.Id;
    }
    // The position in this array is the bus type number; 9 is one past the last named type and
    // must fall back to Unknown.
    const char* buses[] = {"Unknown", "SCSI", "ATAPI", "ATA", "1394", "SSA", "FIBRE", "USB", "RAID", "Unknown"};
    for (uint32_t type = 0; type < 10; ++type) {
        disk.SetBusType(type);
        EXPECT_STREQ(disk.GetBusTypeName(), buses[type]) << type;
    }
    TRV_SmartAttribute attribute;
    // 196 and 199 are the direct neighbours of the critical 197 and 198, so a test by range
    // instead of by exact id would fail here.
    for (uint32_t id : {5u, 197u, 198u, 196u, 199u, 9u}) {
        attribute.SetAttributeId(id);
        EXPECT_EQ(attribute.IsCriticalAttribute(), id == 5 || id == 197 || id == 198) << id;
    }
}

TEST(SmartInterface, ReadsTheRecordedOutputOfAnAtaAndAnNvmeDisk)
{
    std::vector<tagTRV_SMART_DEVICE> devices;
    std::string failure;
    ASSERT_TRUE(TRV_SmartInterface::ParseDeviceList(SmartFixture("scan.json"), &devices, &failure)) << failure;
    // An ASSERT, because the indexing below would read past the vector if the scan gave fewer
    // devices.
    ASSERT_EQ(devices.size(), 3u);
    EXPECT_EQ(devices[0].Name, "/dev/sda");
    EXPECT_EQ(devices[0].Type, "sat");
    EXPECT_EQ(devices[2].Type, "nvme");

    TRV_SmartDiskInfo ata;
    ASSERT_TRUE(TRV_SmartInterface::ParseDisk(SmartFixture("sda.json"), &ata, &failure)) << failure;
    EXPECT_STREQ(ata.GetVendorName(), "Samsung");
    EXPECT_STREQ(ata.GetModelNumber(), "Samsung SSD 860 EVO 500GB");
    EXPECT_STREQ(ata.GetFirmwareRevision(), "RVT04B6Q");
    EXPECT_STREQ(ata.GetSerialNumber(), "S3Z2NB0K123456A");
    // The size is more than 32 bits can hold, as is the last attribute's raw value below; a
    // narrower field would cut both.
    EXPECT_EQ(ata.GetDiskSize(), 500107862016u);
    EXPECT_STREQ(ata.GetBusTypeName(), "ATA");
    EXPECT_EQ(ata.IsFixedMedia(), 1);
    EXPECT_EQ(ata.IsSmartEnabled(), 1);
    ASSERT_EQ(ata.GetAttributeList()->Count(), 4u);
    TRV_SmartAttribute* first = nullptr;
    TRV_SmartAttribute* last = nullptr;
    ASSERT_TRUE(ata.GetAttributeList()->GetHeadItem(&first));
    ASSERT_TRUE(ata.GetAttributeList()->GetTailItem(&last));
    EXPECT_EQ(first->GetAttributeId(), 5u);
    EXPECT_EQ(first->GetValue(), 100);
    EXPECT_EQ(first->GetWorstValue(), 100);
    EXPECT_EQ(first->GetThreshold(), 10);
    EXPECT_EQ(first->GetRawValue(), 3u);
    EXPECT_EQ(first->GetStatusFlags(), 51);
    EXPECT_TRUE(first->IsCriticalAttribute());
    EXPECT_EQ(last->GetRawValue(), 68719476736123u);

    TRV_SmartDiskInfo nvme;
    ASSERT_TRUE(TRV_SmartInterface::ParseDisk(SmartFixture("nvme0.json"), &nvme, &failure)) << failure;
    EXPECT_STREQ(nvme.GetVendorName(), "Intel");
    EXPECT_EQ(nvme.GetDiskSize(), 1024209543168u);
    // The bus names have no entry for NVMe, and such a disk has no ATA attribute table. Unknown
    // and an empty list are thus part of a successful reading, not signs of a failed one.
    EXPECT_STREQ(nvme.GetBusTypeName(), "Unknown");
    EXPECT_EQ(nvme.IsSmartEnabled(), 1);
    EXPECT_EQ(nvme.GetAttributeList()->Count(), 0u);

    struct Bad {
        const char* What;
        std::string Text;
        const char* Reason;
    } bad[] = {{"a disk that cannot be opened", SmartFixture("sdb.json"), "Permission denied"},
               {"not JSON", "Smartctl 7.3 plain text", "no disk data"},
               {"a cut document", SmartFixture("sda.json").substr(0, 300), "no disk data"}};
    for (const Bad& b : bad) {
        TRV_SmartDiskInfo disk;
        // Cleared for each case, so that a reason left by the one before cannot satisfy the search
        // below.
        failure.clear();
        EXPECT_FALSE(TRV_SmartInterface::ParseDisk(b.Text, &disk, &failure)) << b.What;
        EXPECT_NE(failure.find(b.Reason), std::string::npos) << b.What << ": " << failure;
    }
    // This is valid JSON, but "devices" is a number instead of an array, so the shape has to be
    // checked as well as the syntax.
    EXPECT_FALSE(TRV_SmartInterface::ParseDeviceList("{\"devices\": 3}", &devices, &failure));
}

TEST(SmartInterface, AReportHoldsEveryDiskThatCouldBeReadAndSurvivesItsFile)
{
    TempDir dir;
    TRV_SmartInterface smart;
    smart.SetProgram(WriteFakeSmartctl(dir).c_str());
    TRV_SmartReport report;
    ReportCapture capture;
    // One unreadable disk does not fail the whole run: /dev/sdb is reported as a message, while
    // the other two of the three scanned disks make the call succeed.
    ASSERT_TRUE(smart.GetSmartReport(&report));
    EXPECT_TRUE(capture.Contains("Disk health of /dev/sdb cannot be read: Smartctl open device: /dev/sdb failed"));
    ASSERT_EQ(report.GetDiskList()->Count(), 2u);
    EXPECT_STRNE(report.GetHostName(), "");
    // Date and time change from run to run, so their lengths are compared instead of their values.
    EXPECT_EQ(strlen(report.GetDate()), 10u);
    EXPECT_EQ(strlen(report.GetTime()), 8u);
    TRV_SmartDiskInfo* second = nullptr;
    ASSERT_TRUE(report.GetDiskList()->GetTailItem(&second));
    // The NVMe disk is third in the scan but gets id 1: ids count the disks that were read, and
    // the failed /dev/sdb leaves no gap.
    EXPECT_EQ(second->GetDiskId(), 1u);
    EXPECT_STREQ(second->GetSerialNumber(), "BTNH93840ABC1P0B");

    // The file form and the configuration-object form give the same report.
    std::string file = dir / "health.qrp";
    ASSERT_TRUE(report.Save(file.c_str(), kFileType));
    TRV_SmartReport loaded;
    ASSERT_TRUE(loaded.Load(file.c_str(), kFileType));
    // Both objects get the same name, which leaves the contents of the two reports as what Compare
    // can find different.
    TRV_ConfigObj before("R", nullptr), after("R", nullptr);
    ASSERT_TRUE(report.Serialize(&before));
    ASSERT_TRUE(loaded.Serialize(&after));
    EXPECT_EQ(before.Compare(&after), 1);
    TRV_SmartDiskInfo* disk = nullptr;
    // The id comes from the list node instead of being assumed. With two disks loaded, firstId + 7
    // below must match neither.
    uint32_t firstId = loaded.GetDiskList()->GetHead()->m_Id;
    ASSERT_TRUE(loaded.GetDiskInfo(firstId, &disk));
    EXPECT_EQ(disk->GetAttributeList()->Count(), 4u);
    EXPECT_FALSE(loaded.GetDiskInfo(firstId + 7, &disk));

    // A file of another kind is refused and the loaded report stays.
    TRV_ConfigObj other("Other", nullptr);
    // The type is 8 where 7 is asked for. Load has to decide this before it empties the list, or
    // the two loaded disks would be lost.
    other.AddField("FileType", kFileType + 1, 1);
    uint32_t error = 0;
    ASSERT_TRUE(other.Save((dir / "other.qrp").c_str(), nullptr, &error));
    EXPECT_FALSE(loaded.Load((dir / "other.qrp").c_str(), kFileType));
    EXPECT_EQ(loaded.GetDiskList()->Count(), 2u);
    // Its own file, read as another type, is refused too.
    EXPECT_FALSE(loaded.Load(file.c_str(), kFileType + 1));
    EXPECT_EQ(loaded.GetDiskList()->Count(), 2u);
}

TEST(SmartInterface, WithoutSmartctlOrAnAnswerTheReportFailsPlainly)
{
    TempDir dir;
    struct Case {
        const char* What;
        std::string Program;
        uint32_t Timeout;
        const char* Message;
    } cases[] = {
        {"not installed", dir / "no-such-smartctl", 5000,
         "Disk health cannot be read: smartctl (smartmontools) is not installed"},
        {"hangs", WriteFakeSmartctl(dir, "exec sleep 30\n"), 300, "smartctl did not answer within"},
    };
    for (const Case& c : cases) {
        TRV_SmartInterface smart;
        smart.SetProgram(c.Program.c_str());
        smart.SetTimeout(c.Timeout);
        TRV_SmartReport report;
        // An old host name is planted to show that a failed run clears what the report held
        // before.
        report.SetHostName("old");
        ReportCapture capture;
        EXPECT_FALSE(smart.GetSmartReport(&report)) << c.What;
        EXPECT_TRUE(capture.Contains(c.Message)) << c.What;
        EXPECT_EQ(report.GetDiskList()->Count(), 0u);
        EXPECT_STREQ(report.GetHostName(), "");
        // The reason travels with the report to the client that shows it.
        const std::string reason = std::string(c.Message).substr(strlen("Disk health cannot be read: ") *
                                                                 (strncmp(c.Message, "Disk", 4) == 0));
        // The report's own text lacks the lead-in "Disk health cannot be read: ". For the first
        // case strncmp gives 0, the factor is 1 and 28 characters are skipped; for the second the
        // factor is 0 and the message stays whole. rfind with position 0 then tests for a prefix,
        // as the timeout message goes on after the expected words.
        EXPECT_EQ(std::string(report.GetFailure()).rfind(reason, 0), 0u) << report.GetFailure();
        TRV_ConfigObj sent("SmartReport", nullptr);
        ASSERT_TRUE(report.Serialize(&sent));
        TRV_SmartReport received;
        ASSERT_TRUE(received.Deserialize(&sent));
        EXPECT_STREQ(received.GetFailure(), report.GetFailure());
    }
}
