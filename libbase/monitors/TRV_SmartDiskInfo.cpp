/*
 * Describes one disk, saves and loads it with its attribute list, and judges its health from the
 * attributes. GetAttributeStatus rates a single attribute, and GetStatus combines these ratings
 * into a failing and a warning flag. Serialize and Deserialize form a pair that uses fixed keys,
 * while BuildDescription and GetDetails produce text for display. Unknown ids, sizes and names
 * fall back to "Unknown" texts.
 */
#include "monitors/TRV_SmartDiskInfo.h"

#include "configobj/TRV_ConfigObj.h"
#include "text/TRV_String.h"

#include <cstdio>

TRV_SmartDiskInfo::~TRV_SmartDiskInfo() = default;

const char* TRV_SmartDiskInfo::GetVendorName() const
{
    // Indexed by vendor id, so the order is fixed: 2 gives "Intel", and 5 or more falls back to
    // "Unknown".
    static const char* const kNames[] = {"Unknown", "Western Digital", "Intel", "Micron", "Samsung"};
    return m_VendorId < sizeof(kNames) / sizeof(kNames[0]) ? kNames[m_VendorId] : kNames[0];
}

const char* TRV_SmartDiskInfo::GetBusTypeName() const
{
    // The order is that of the Windows STORAGE_BUS_TYPE values 0 to 8: 3 gives "ATA", 7 gives
    // "USB", and 9 or more gives "Unknown".
    static const char* const kNames[] = {"Unknown", "SCSI", "ATAPI", "ATA", "1394", "SSA", "FIBRE", "USB", "RAID"};
    return m_BusType < sizeof(kNames) / sizeof(kNames[0]) ? kNames[m_BusType] : kNames[0];
}

void TRV_SmartDiskInfo::SetModelNumber(const char* text)
{
    // A null text is stored as an empty one, which BuildDescription later shows as "Unknown Disk".
    TRV_StrnCpy(m_ModelNumber, text ? text : "", sizeof(m_ModelNumber));
}

void TRV_SmartDiskInfo::SetFirmwareRevision(const char* text)
{
    TRV_StrnCpy(m_FirmwareRevision, text ? text : "", sizeof(m_FirmwareRevision));
}

void TRV_SmartDiskInfo::SetSerialNumber(const char* text)
{
    TRV_StrnCpy(m_SerialNumber, text ? text : "", sizeof(m_SerialNumber));
}

int TRV_SmartDiskInfo::Serialize(TRV_ConfigObj* object) const
{
    if (!object || !object->AddField("DiskId", m_DiskId, 1) || !object->AddField("VendorId", m_VendorId, 1) ||
        !object->AddField("ModelNumber", m_ModelNumber, 1) ||
        !object->AddField("FirmwareRevision", m_FirmwareRevision, 1) ||
        !object->AddField("SerialNumber", m_SerialNumber, 1) || !object->AddField("DiskSize", m_DiskSize, 1) ||
        !object->AddField("BusType", m_BusType, 1) || !object->AddField("FixedMedia", int32_t{m_FixedMedia}, 1) ||
        !object->AddField("SmartEnabled", int32_t{m_SmartEnabled}, 1) ||
        !object->AddField("CommandQueueing", int32_t{m_CommandQueueing}, 1))
        return 0;
    // The attributes get a child object of their own, because the list's Deserialize takes each
    // child object it meets for an attribute.
    TRV_ConfigObj* attributes = object->AddConfigObj("AttributeList");
    return attributes && m_Attributes.Serialize(attributes);
}

int TRV_SmartDiskInfo::Deserialize(const TRV_ConfigObj* object)
{
    int32_t fixed = 0, enabled = 0, queueing = 0;
    const TRV_ConfigObj* attributes = object ? object->GetConfigObj("AttributeList") : nullptr;
    // The fields are read straight into the members. When a later key is missing, the result is 0
    // with the earlier members already replaced and the attribute list untouched. Without
    // "AttributeList" nothing changes, as that is tested first.
    if (!attributes || !object->GetField("DiskId", &m_DiskId) || !object->GetField("VendorId", &m_VendorId) ||
        !object->GetField("ModelNumber", m_ModelNumber, sizeof(m_ModelNumber)) ||
        !object->GetField("FirmwareRevision", m_FirmwareRevision, sizeof(m_FirmwareRevision)) ||
        !object->GetField("SerialNumber", m_SerialNumber, sizeof(m_SerialNumber)) ||
        !object->GetField("DiskSize", &m_DiskSize) || !object->GetField("BusType", &m_BusType) ||
        !object->GetField("FixedMedia", &fixed) || !object->GetField("SmartEnabled", &enabled) ||
        !object->GetField("CommandQueueing", &queueing))
        return 0;
    SetFixedMedia(fixed);
    SetSmartEnabled(enabled);
    SetCommandQueueing(queueing);
    // Replaces the old attributes; if one cannot be read, the list ends up empty while the disk
    // fields above keep their new values.
    return m_Attributes.Deserialize(attributes);
}

// ---- health

namespace {

// One row of the name table. GetAttributeName searches from the top and takes the first match, so
// an id should have one row, but the order of rows does not matter.
struct SmartAttributeName {
    uint32_t Id;
    const char* Name;
};

// The attribute names most drives share.
const SmartAttributeName kSmartNames[] = {
    {1, "Raw Read Error Rate"},
    {2, "Throughput Performance"},
    {3, "Spin-Up Time"},
    {4, "Start/Stop Count"},
    {5, "Reallocated Sectors Count"},
    {7, "Seek Error Rate"},
    {8, "Seek Time Performance"},
    {9, "Power-On Hours"},
    {10, "Spin Retry Count"},
    {11, "Recalibration Retries"},
    {12, "Power Cycle Count"},
    {170, "Available Reserved Space"},
    {171, "Program Fail Count"},
    {172, "Erase Fail Count"},
    {173, "Wear Leveling Count"},
    {174, "Unexpected Power Loss Count"},
    {177, "Wear Range Delta"},
    {179, "Used Reserved Block Count"},
    {180, "Unused Reserved Block Count"},
    {181, "Program Fail Count Total"},
    {182, "Erase Fail Count Total"},
    {183, "Runtime Bad Block"},
    {184, "End-to-End Error"},
    {187, "Reported Uncorrectable Errors"},
    {188, "Command Timeout"},
    {189, "High Fly Writes"},
    {190, "Airflow Temperature"},
    {191, "G-Sense Error Rate"},
    {192, "Power-off Retract Count"},
    {193, "Load Cycle Count"},
    {194, "Temperature"},
    {195, "Hardware ECC Recovered"},
    {196, "Reallocation Event Count"},
    {197, "Current Pending Sector Count"},
    {198, "Uncorrectable Sector Count"},
    {199, "UltraDMA CRC Error Count"},
    {200, "Multi-Zone Error Rate"},
    {202, "Percentage Lifetime Used"},
    {231, "SSD Life Left"},
    {232, "Endurance Remaining"},
    {233, "Media Wearout Indicator"},
    {235, "Good Block Count"},
    {240, "Head Flying Hours"},
    {241, "Total LBAs Written"},
    {242, "Total LBAs Read"},
};

// Sectors that a drive could not read or had to move: a warning when not 0.
bool IsSectorCount(uint32_t id)
{
    // The same three ids as in TRV_SmartAttribute::IsCriticalAttribute; a change to one list
    // belongs in the other too.
    return id == 5 || id == 197 || id == 198;
}

}  // namespace

int TRV_SmartDiskInfo::BuildDescription(char* buffer, uint32_t capacity) const
{
    if (!buffer || !capacity)
        return 0;
    // A size of 0 means unknown and is left out, so the text is then the model alone. A text
    // longer than the capacity is cut by snprintf, and the result is still 1.
    if (m_DiskSize) {
        char size[64];
        TRV_FormatSize(m_DiskSize, size, sizeof(size));
        snprintf(buffer, capacity, "%s - %s", m_ModelNumber[0] ? m_ModelNumber : "Unknown Disk", size);
    } else {
        snprintf(buffer, capacity, "%s", m_ModelNumber[0] ? m_ModelNumber : "Unknown Disk");
    }
    return 1;
}

// Returns 5 for failing, 4 for warning and 1 otherwise; GetStatus compares against these numbers.
// With threshold 36, a value of 36 gives 5. Attribute 197 with value 100, threshold 0 and raw
// value 8 gives 4.
uint32_t TRV_SmartDiskInfo::GetAttributeStatus(const TRV_SmartAttribute& attribute) const
{
    // Normalised values fall as a drive wears, so at or below the threshold is failing. A
    // threshold of 0 sets no limit. This test comes first so that failing wins over a warning.
    if (attribute.GetThreshold() && attribute.GetValue() <= attribute.GetThreshold())
        return 5;
    // Only the low 48 bits count, the six bytes of a S.M.A.R.T. raw value; a raw value of
    // 0x0001000000000000 therefore raises no warning.
    if (IsSectorCount(attribute.GetAttributeId()) && (attribute.GetRawValue() & 0xFFFFFFFFFFFFull))
        return 4;
    return 1;
}

int TRV_SmartDiskInfo::GetStatus(int* failing, int* warning) const
{
    int fail = 0, warn = 0;
    for (auto* node = m_Attributes.GetHead(); node; node = node->m_Next) {
        const uint32_t status = GetAttributeStatus(*node->m_Item);
        // The flags gather over the whole list, so one disk can be both failing and warning. An
        // empty list leaves both at 0.
        fail |= status == 5;
        warn |= status == 4;
    }
    if (failing)
        *failing = fail;
    if (warning)
        *warning = warn;
    // The result does not tell the health; that is in the two outputs, either of which may be
    // null.
    return 1;
}

const char* TRV_SmartDiskInfo::GetAttributeName(uint32_t attributeId) const
{
    // Has to precede the table search, where 177 is "Wear Range Delta" for the other vendors.
    if (m_VendorId == TRV_SMART_VENDOR_SAMSUNG && attributeId == 177)
        return "Wear Leveling Count";
    if (m_VendorId == TRV_SMART_VENDOR_INTEL && attributeId == 233)
        return "Media Wearout Indicator";
    for (const SmartAttributeName& row : kSmartNames) {
        if (row.Id == attributeId)
            return row.Name;
    }
    return "Unknown Attribute";
}

int TRV_SmartDiskInfo::GetDetails(TRV_ConfigObj* object) const
{
    if (!object)
        return 0;
    // This text stays when the size is 0.
    char size[64] = "Unknown";
    if (m_DiskSize)
        TRV_FormatSize(m_DiskSize, size, sizeof(size));
    // These keys are labels for display, with spaces, and the values are all text; Deserialize
    // cannot read them back, as it looks for "ModelNumber" and the like. Failed additions are not
    // reported: the result is 1 for any object that is not null.
    object->AddField("Model Number", m_ModelNumber, 0);
    object->AddField("Serial Number", m_SerialNumber, 0);
    object->AddField("Firmware Revision", m_FirmwareRevision, 0);
    object->AddField("Vendor", GetVendorName(), 0);
    object->AddField("Bus Type", GetBusTypeName(), 0);
    object->AddField("Disk Size", size, 0);
    object->AddField("Fixed Media", m_FixedMedia ? "Yes" : "No", 0);
    object->AddField("SMART Enabled", m_SmartEnabled ? "Yes" : "No", 0);
    object->AddField("Command Queueing", m_CommandQueueing ? "Yes" : "No", 0);
    return 1;
}
