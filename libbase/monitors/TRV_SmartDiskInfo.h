// The S.M.A.R.T. record of one disk: identity (vendor, model, firmware,
// serial number, size, bus), whether S.M.A.R.T. is enabled, and its
// attributes. Owned by a disk-health report's disk list. Not copied: a
// report copies its disks through SetContent. One thread at a time.
#pragma once

#include <cstdint>

#include "core/TRV_Object.h"
#include "monitors/TRV_SmartAttributeList.h"

class TRV_ConfigObj;

// Vendor ids the report knows by name (GetVendorName); any other is unknown.
constexpr uint32_t TRV_SMART_VENDOR_UNKNOWN = 0;
constexpr uint32_t TRV_SMART_VENDOR_WESTERN_DIGITAL = 1;
constexpr uint32_t TRV_SMART_VENDOR_INTEL = 2;
constexpr uint32_t TRV_SMART_VENDOR_MICRON = 3;
constexpr uint32_t TRV_SMART_VENDOR_SAMSUNG = 4;

// Bus types (GetBusTypeName); 0 and anything above 8 are unknown.
constexpr uint32_t TRV_SMART_BUS_UNKNOWN = 0;
constexpr uint32_t TRV_SMART_BUS_SCSI = 1;
constexpr uint32_t TRV_SMART_BUS_ATAPI = 2;
constexpr uint32_t TRV_SMART_BUS_ATA = 3;
constexpr uint32_t TRV_SMART_BUS_1394 = 4;
constexpr uint32_t TRV_SMART_BUS_SSA = 5;
constexpr uint32_t TRV_SMART_BUS_FIBRE = 6;
constexpr uint32_t TRV_SMART_BUS_USB = 7;
constexpr uint32_t TRV_SMART_BUS_RAID = 8;

class TRV_SmartDiskInfo : public TRV_Object {
public:
    TRV_SmartDiskInfo() { SetObjectValid(1); }
    ~TRV_SmartDiskInfo() override;
    TRV_SmartDiskInfo(const TRV_SmartDiskInfo&) = delete;
    TRV_SmartDiskInfo& operator=(const TRV_SmartDiskInfo&) = delete;

    uint32_t GetDiskId() const { return m_DiskId; }
    void SetDiskId(uint32_t id) { m_DiskId = id; }
    uint32_t GetVendorId() const { return m_VendorId; }
    void SetVendorId(uint32_t id) { m_VendorId = id; }
    const char* GetVendorName() const;
    const char* GetModelNumber() const { return m_ModelNumber; }
    void SetModelNumber(const char* text);
    const char* GetFirmwareRevision() const { return m_FirmwareRevision; }
    void SetFirmwareRevision(const char* text);
    const char* GetSerialNumber() const { return m_SerialNumber; }
    void SetSerialNumber(const char* text);
    uint64_t GetDiskSize() const { return m_DiskSize; }
    void SetDiskSize(uint64_t bytes) { m_DiskSize = bytes; }
    uint32_t GetBusType() const { return m_BusType; }
    void SetBusType(uint32_t type) { m_BusType = type; }
    const char* GetBusTypeName() const;
    int IsFixedMedia() const { return m_FixedMedia; }
    void SetFixedMedia(int fixed) { m_FixedMedia = fixed ? 1 : 0; }
    int IsSmartEnabled() const { return m_SmartEnabled; }
    void SetSmartEnabled(int enabled) { m_SmartEnabled = enabled ? 1 : 0; }
    int GetCommandQueueing() const { return m_CommandQueueing; }
    void SetCommandQueueing(int queueing) { m_CommandQueueing = queueing ? 1 : 0; }
    TRV_SmartAttributeList* GetAttributeList() { return &m_Attributes; }
    const TRV_SmartAttributeList* GetAttributeList() const { return &m_Attributes; }

    // ---- health, as the SMART viewer shows it
    // "<model> - <size>" (the model alone when the size is unknown). 1.
    int BuildDescription(char* buffer, uint32_t capacity) const;
    // failing: an attribute at or below its non-zero threshold; warning:
    // a non-zero count of reallocated, pending or uncorrectable sectors. 1.
    int GetStatus(int* failing, int* warning) const;
    // The attribute's common name ("Unknown Attribute" for an id without
    // one); the vendor's own names where they differ.
    const char* GetAttributeName(uint32_t attributeId) const;
    // The status code of an attribute: 5 failing, 4 warning, 1 good.
    uint32_t GetAttributeStatus(const TRV_SmartAttribute& attribute) const;
    // The disk's properties as named fields ("Model Number", "Serial
    // Number", "Firmware Revision", "Vendor", "Bus Type", "Disk Size",
    // "Fixed Media", "SMART Enabled", "Command Queueing"). 1.
    int GetDetails(TRV_ConfigObj* object) const;

    // The fields and a child "AttributeList" into the object.
    int Serialize(TRV_ConfigObj* object) const;
    // The fields and attributes from the object; 0 when a field is missing.
    int Deserialize(const TRV_ConfigObj* object);

private:
    uint32_t m_DiskId = 0;
    uint32_t m_VendorId = TRV_SMART_VENDOR_UNKNOWN;
    char m_ModelNumber[260] = {};
    char m_FirmwareRevision[260] = {};
    char m_SerialNumber[260] = {};
    uint64_t m_DiskSize = 0;
    uint32_t m_BusType = TRV_SMART_BUS_UNKNOWN;
    int m_FixedMedia = 1;
    int m_SmartEnabled = 0;
    int m_CommandQueueing = 0;
    TRV_SmartAttributeList m_Attributes;
};
