#include "monitors/TRV_SmartDiskInfo.h"

#include "configobj/TRV_ConfigObj.h"
#include "text/TRV_String.h"

TRV_SmartDiskInfo::~TRV_SmartDiskInfo() = default;

const char* TRV_SmartDiskInfo::GetVendorName() const
{
    static const char* const kNames[] = {"Unknown", "Western Digital", "Intel", "Micron", "Samsung"};
    return m_VendorId < sizeof(kNames) / sizeof(kNames[0]) ? kNames[m_VendorId] : kNames[0];
}

const char* TRV_SmartDiskInfo::GetBusTypeName() const
{
    static const char* const kNames[] = {"Unknown", "SCSI", "ATAPI", "ATA", "1394", "SSA", "FIBRE", "USB", "RAID"};
    return m_BusType < sizeof(kNames) / sizeof(kNames[0]) ? kNames[m_BusType] : kNames[0];
}

void TRV_SmartDiskInfo::SetModelNumber(const char* text)
{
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
    TRV_ConfigObj* attributes = object->AddConfigObj("AttributeList");
    return attributes && m_Attributes.Serialize(attributes);
}

int TRV_SmartDiskInfo::Deserialize(const TRV_ConfigObj* object)
{
    int32_t fixed = 0, enabled = 0, queueing = 0;
    const TRV_ConfigObj* attributes = object ? object->GetConfigObj("AttributeList") : nullptr;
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
    return m_Attributes.Deserialize(attributes);
}
