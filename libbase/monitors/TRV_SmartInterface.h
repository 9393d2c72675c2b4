// Reads the disk-health (S.M.A.R.T.) data of this computer's disks into a
// report through smartctl of smartmontools, run in its JSON mode (argument
// vectors, no shell, each run bounded in time): "--scan" lists the disks,
// then one run per disk reads its identity, health and attributes. Reading
// a disk needs root or CAP_SYS_RAWIO; a disk that cannot be opened is left
// out and reported. Without smartctl the report fails with a plain message.
// An object is used by one thread at a time; separate objects may run at
// once.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/TRV_Object.h"

class TRV_SmartDiskInfo;
class TRV_SmartReport;

constexpr const char* TRV_SMARTCTL_PROGRAM = "smartctl";
// Milliseconds one smartctl run may take.
constexpr uint32_t TRV_SMARTCTL_TIMEOUT = 30000;

// One disk as smartctl names it: the device and its device type ("sat",
// "nvme", "scsi", "usbjmicron" ...).
struct tagTRV_SMART_DEVICE {
    std::string Name;
    std::string Type;
};

class TRV_SmartInterface : public TRV_Object {
public:
    TRV_SmartInterface();
    ~TRV_SmartInterface() override;

    // The program run (a name looked up in PATH, or a path).
    void SetProgram(const char* program);
    const char* GetProgram() const { return m_Program.c_str(); }
    void SetTimeout(uint32_t milliseconds) { m_Timeout = milliseconds; }

    // Fills the report (emptied first) with this host's name, the local date
    // "YYYY-MM-DD" and time "HH:MM:SS", and one record per disk that could be
    // read, disk ids from 0 in scan order. 1 also when no disk could be read;
    // 0 (reported, report empty but for its failure text) when smartctl is
    // missing, does not answer in time or gives no disk list.
    int GetSmartReport(TRV_SmartReport* report);

    // The disks of smartctl's "--scan --json" output; 0 with the reason when
    // the text is not such a list.
    static int ParseDeviceList(const std::string& json, std::vector<tagTRV_SMART_DEVICE>* devices,
                               std::string* failure);
    // One disk's record from smartctl's JSON output of "--info --health
    // --attributes"; 0 with the reason (smartctl's own messages when it could
    // not read the disk) when the text holds no disk.
    static int ParseDisk(const std::string& json, TRV_SmartDiskInfo* disk, std::string* failure);

private:
    // Runs smartctl with the arguments and "--json"; 1 with its output, 0
    // with the reason.
    int Run(const std::vector<std::string>& arguments, std::string* output, std::string* failure) const;

    std::string m_Program = TRV_SMARTCTL_PROGRAM;
    uint32_t m_Timeout = TRV_SMARTCTL_TIMEOUT;
};
