/*
 * Turns the JSON output of smartctl into the disk records of a report. GetSmartReport drives the
 * work: one Run lists the disks and ParseDeviceList extracts their names and types, then each
 * device gets a Run of its own whose output ParseDisk reads into a fresh record. Run and both
 * parsers return 0 with the reason in a failure string; from the scan it ends the report, from a
 * single disk it only skips that disk. The JSON helpers answer a missing or wrongly typed key with
 * a fallback, so the parsers need not check each field.
 */
#include "monitors/TRV_SmartInterface.h"

#include <algorithm>
#include <cctype>
#include <cinttypes>
#include <memory>

#include <nlohmann/json.hpp>

#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"
#include "fs/TRV_ReadOnlyGate.h"
#include "fs/TRV_Users.h"
#include "monitors/TRV_SmartDiskInfo.h"
#include "monitors/TRV_SmartReport.h"
#include "process/TRV_RunProgram.h"
#include "text/TRV_DateTime.h"
#include "text/TRV_Time.h"

using json = nlohmann::json;

namespace {

// smartctl's output of one run stays far below this.
constexpr uint32_t kOutputLimit = 4 * 1024 * 1024;
// Exit status bits of smartctl that mean nothing was read: the command line
// was refused, or the device could not be opened or identified.
constexpr int32_t kSmartctlFatalBits = 0x3;

// The lambda takes an unsigned char because tolower is undefined for negative values, which a
// plain char gives for bytes above 0x7F where char is signed.
std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

std::string Text(const json& object, const char* key)
{
    auto found = object.find(key);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

uint64_t Number(const json& object, const char* key, uint64_t fallback = 0)
{
    auto found = object.find(key);
    return found != object.end() && found->is_number_unsigned() ? found->get<uint64_t>() : fallback;
}

// The pointer leads into the given object, so it may be used only while that document lives
// unchanged.
const json* Child(const json& object, const char* key)
{
    auto found = object.find(key);
    return found != object.end() && found->is_object() ? &*found : nullptr;
}

// smartctl's own messages, joined; its error messages say why a disk could
// not be read.
std::string Messages(const json& document)
{
    std::string text;
    const json* smartctl = Child(document, "smartctl");
    // The document's end iterator is just a placeholder for a missing "smartctl" object. The
    // condition below tests the pointer first, so iterators of two different objects are never
    // compared.
    auto messages = smartctl ? smartctl->find("messages") : document.end();
    if (smartctl && messages != smartctl->end() && messages->is_array()) {
        for (const json& message : *messages) {
            std::string line = message.is_object() ? Text(message, "string") : std::string();
            if (!line.empty())
                text += (text.empty() ? "" : "; ") + line;
        }
    }
    return text;
}

// Searches family and model as one lower-case text, and the first mark found decides. The mark
// "wdc " keeps its trailing space so that it matches a whole leading word: "WDC WD40EFRX" becomes
// " wdc wd40efrx" and gives Western Digital.
uint32_t VendorOf(const std::string& family, const std::string& model)
{
    std::string name = Lower(family + " " + model);
    struct Vendor {
        const char* Mark;
        uint32_t Id;
    } const vendors[] = {{"western digital", TRV_SMART_VENDOR_WESTERN_DIGITAL},
                         {"wdc ", TRV_SMART_VENDOR_WESTERN_DIGITAL},
                         {"intel", TRV_SMART_VENDOR_INTEL},
                         {"micron", TRV_SMART_VENDOR_MICRON},
                         {"samsung", TRV_SMART_VENDOR_SAMSUNG}};
    for (const Vendor& vendor : vendors) {
        if (name.find(vendor.Mark) != std::string::npos)
            return vendor.Id;
    }
    return TRV_SMART_VENDOR_UNKNOWN;
}

// The device type is tested before the protocol, since a disk behind a USB bridge or RAID
// controller may still report ATA: "usbjmicron" with "ATA" gives USB, "sat" with "ATA" gives ATA.
// Types are matched by prefix because they can carry a suffix, as in "megaraid,0". An NVMe disk
// matches nothing here and stays unknown.
uint32_t BusOf(const std::string& type, const std::string& protocol)
{
    std::string kind = Lower(type);
    if (kind.rfind("usb", 0) == 0)
        return TRV_SMART_BUS_USB;
    for (const char* raid : {"megaraid", "cciss", "areca", "3ware", "aacraid", "hpt", "sssraid"}) {
        if (kind.rfind(raid, 0) == 0)
            return TRV_SMART_BUS_RAID;
    }
    if (protocol == "ATA")
        return TRV_SMART_BUS_ATA;
    if (protocol == "SCSI")
        return TRV_SMART_BUS_SCSI;
    return TRV_SMART_BUS_UNKNOWN;
}

// Adds one attribute per table row that has an id. A document without the ATA table, as for NVMe,
// leaves the disk's attribute list as it is and is no error.
void ReadAttributes(const json& document, TRV_SmartDiskInfo* disk)
{
    const json* attributes = Child(document, "ata_smart_attributes");
    auto table = attributes ? attributes->find("table") : document.end();
    if (!attributes || table == attributes->end() || !table->is_array())
        return;
    for (const json& row : *table) {
        if (!row.is_object() || !row.contains("id"))
            continue;
        auto attribute = std::make_unique<TRV_SmartAttribute>();
        attribute->SetAttributeId(static_cast<uint32_t>(Number(row, "id")));
        // Clamped before the cast, which would otherwise wrap: 300 becomes 255 instead of 44. A
        // missing number reads as 0.
        attribute->SetValue(static_cast<uint8_t>(std::min<uint64_t>(Number(row, "value"), 0xFF)));
        attribute->SetWorstValue(static_cast<uint8_t>(std::min<uint64_t>(Number(row, "worst"), 0xFF)));
        attribute->SetThreshold(static_cast<uint8_t>(std::min<uint64_t>(Number(row, "thresh"), 0xFF)));
        if (const json* raw = Child(row, "raw"))
            attribute->SetRawValue(Number(*raw, "value"));
        if (const json* flags = Child(row, "flags"))
            attribute->SetStatusFlags(static_cast<uint16_t>(std::min<uint64_t>(Number(*flags, "value"), 0xFFFF)));
        // The list owns the attribute only after a successful add; otherwise the unique_ptr keeps
        // it and deletes it.
        if (disk->GetAttributeList()->AddAttribute(attribute.get()))
            attribute.release();
    }
}

}  // namespace

TRV_SmartInterface::TRV_SmartInterface()
{
    SetObjectValid(1);
}

TRV_SmartInterface::~TRV_SmartInterface() = default;

// A null or empty name goes back to the default program.
void TRV_SmartInterface::SetProgram(const char* program)
{
    m_Program = program && *program ? program : TRV_SMARTCTL_PROGRAM;
}

// Succeeds when the program ran, whatever its exit code. smartctl also sets exit bits for disks it
// could read, and repeats its status in the JSON, where ParseDisk judges it.
int TRV_SmartInterface::Run(const std::vector<std::string>& arguments, std::string* output,
                            std::string* failure) const
{
    std::vector<std::string> argv{m_Program, "--json"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    int32_t exitCode = 0;
    uint32_t error = 0;
    // A health query changes nothing: it runs in read-only mode too.
    TRV_OwnProgramScope own;
    if (TRV_RunProgram(argv, m_Timeout, kOutputLimit, &exitCode, output, &error))
        return 1;
    // The timeout is rounded up to whole seconds for the message: 1500 ms reads as 2 seconds,
    // 30000 ms as 30.
    if (error == TRV_ERR_NOT_FOUND)
        *failure = "smartctl (smartmontools) is not installed";
    else if (error == TRV_ERR_PROCESS_TIMEOUT)
        *failure = "smartctl did not answer within " + std::to_string((m_Timeout + 999) / 1000) + " seconds";
    else
        *failure = "smartctl cannot be run (error " + std::to_string(error) + ")";
    return 0;
}

int TRV_SmartInterface::ParseDeviceList(const std::string& text, std::vector<tagTRV_SMART_DEVICE>* devices,
                                        std::string* failure)
{
    // With exceptions switched off, text that is not JSON gives a discarded value. It is not an
    // object, so the check below handles it together with valid JSON of the wrong shape.
    json document = json::parse(text, nullptr, false);
    auto list = document.is_object() ? document.find("devices") : document.end();
    if (!document.is_object() || list == document.end() || !list->is_array()) {
        std::string messages = document.is_object() ? Messages(document) : std::string();
        *failure = messages.empty() ? "smartctl gave no disk list" : messages;
        return 0;
    }
    // Cleared only once the list is known to be usable, so a failure leaves the caller's devices
    // alone. An empty list is a success with no devices.
    devices->clear();
    for (const json& entry : *list) {
        std::string name = entry.is_object() ? Text(entry, "name") : std::string();
        // A device name is one argument of its own; one that smartctl would
        // take for an option is not a device.
        if (name.empty() || name[0] == '-')
            continue;
        devices->push_back({name, Text(entry, "type")});
    }
    return 1;
}

// The checks that can fail come before the first setter, so on 0 the disk is untouched. Fields
// missing after that point become empty texts or zeros, not failures.
int TRV_SmartInterface::ParseDisk(const std::string& text, TRV_SmartDiskInfo* disk, std::string* failure)
{
    json document = json::parse(text, nullptr, false);
    if (!document.is_object()) {
        *failure = "smartctl gave no disk data";
        return 0;
    }
    const json* smartctl = Child(document, "smartctl");
    uint64_t exitStatus = smartctl ? Number(*smartctl, "exit_status") : 0;
    const json* device = Child(document, "device");
    // Only the two lowest bits are fatal. A status of 2 is refused, while 4 or 64 passes (4 & 3 is
    // 0) and the data is still read.
    if ((exitStatus & kSmartctlFatalBits) || !device) {
        std::string messages = Messages(document);
        *failure = messages.empty() ? "smartctl cannot read the disk" : messages;
        return 0;
    }
    std::string family = Text(document, "model_family");
    std::string model = Text(document, "model_name");
    if (model.empty())
        model = Text(document, "scsi_model_name");
    std::string firmware = Text(document, "firmware_version");
    if (firmware.empty())
        firmware = Text(document, "scsi_revision");
    // A SCSI disk names its maker in a separate key, so it joins the family text that VendorOf
    // searches.
    family.append(" ").append(Text(document, "scsi_vendor"));
    disk->SetVendorId(VendorOf(family, model));
    disk->SetModelNumber(model.c_str());
    disk->SetFirmwareRevision(firmware.c_str());
    disk->SetSerialNumber(Text(document, "serial_number").c_str());
    // NVMe output may give the size under its own key; when neither is present the size is 0.
    if (const json* capacity = Child(document, "user_capacity"))
        disk->SetDiskSize(Number(*capacity, "bytes"));
    else
        disk->SetDiskSize(Number(document, "nvme_total_capacity"));
    uint32_t bus = BusOf(Text(*device, "type"), Text(*device, "protocol"));
    disk->SetBusType(bus);
    // USB disks are the ones treated as removable; an unknown bus counts as fixed.
    disk->SetFixedMedia(bus != TRV_SMART_BUS_USB);
    if (const json* support = Child(document, "smart_support")) {
        auto enabled = support->find("enabled");
        disk->SetSmartEnabled(enabled != support->end() && enabled->is_boolean() && enabled->get<bool>());
    } else {
        // NVMe drives keep their health log always on.
        disk->SetSmartEnabled(Child(document, "smart_status") != nullptr);
    }
    ReadAttributes(document, disk);
    return 1;
}

// The report is emptied before anything runs, so a failed scan cannot leave older disks beside the
// new failure text. Host name, date and time are filled in only after the scan succeeded.
int TRV_SmartInterface::GetSmartReport(TRV_SmartReport* report)
{
    if (!report)
        return 0;
    report->ClearAll();
    std::string output, failure;
    std::vector<tagTRV_SMART_DEVICE> devices;
    // Parsing runs only if the program did, and whichever step fails has set the failure text.
    if (!Run({"--scan"}, &output, &failure) || !ParseDeviceList(output, &devices, &failure)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Disk health cannot be read: %s", failure.c_str());
        report->SetFailure(failure.c_str());
        return 0;
    }
    char host[260] = {};
    TRV_GetHostName(host, sizeof(host));
    report->SetHostName(host);
    char date[64] = {};
    TRV_GetDateStringEx("-", date, sizeof(date));
    report->SetDate(date);
    tagTRV_TIME now = {};
    TRV_GetCurrentTime(&now);
    char time[64] = {};
    // The braces widen each part to the unsigned int that %02u expects, and the padding keeps the
    // width fixed: 9, 5 and 3 give "09:05:03".
    snprintf(time, sizeof(time), "%02u:%02u:%02u", unsigned{now.Hour}, unsigned{now.Minute}, unsigned{now.Second});
    report->SetTime(time);

    uint32_t diskId = 0;
    for (const tagTRV_SMART_DEVICE& device : devices) {
        std::vector<std::string> arguments{"--info", "--health", "--attributes"};
        if (!device.Type.empty())
            arguments.insert(arguments.end(), {"--device", device.Type});
        // The device name goes last, after the options and the optional device type.
        arguments.push_back(device.Name);
        auto disk = std::make_unique<TRV_SmartDiskInfo>();
        if (!Run(arguments, &output, &failure) || !ParseDisk(output, disk.get(), &failure)) {
            TRV_REPORT(TRV_LEVEL_WARNING, "Disk health of %s cannot be read: %s", device.Name.c_str(), failure.c_str());
            continue;
        }
        // The id advances only for a disk that was read. If the second of three devices fails, the
        // other two get ids 0 and 1.
        disk->SetDiskId(diskId++);
        if (report->AddDiskInfo(disk.get()))
            disk.release();
    }
    return 1;
}
