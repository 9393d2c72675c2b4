// One S.M.A.R.T. attribute of a disk as the drive reports it: id, the
// normalised current and worst values, the failure threshold, the raw value
// and the attribute's status flags. Owned by its disk's attribute list;
// copied by value. One thread uses an object at a time.
#pragma once

#include <cstdint>

#include "core/TRV_Object.h"

class TRV_ConfigObj;

class TRV_SmartAttribute : public TRV_Object {
public:
    TRV_SmartAttribute() { SetObjectValid(1); }
    TRV_SmartAttribute(const TRV_SmartAttribute&) = default;
    TRV_SmartAttribute& operator=(const TRV_SmartAttribute&) = default;
    ~TRV_SmartAttribute() override;

    uint32_t GetAttributeId() const { return m_AttributeId; }
    void SetAttributeId(uint32_t id) { m_AttributeId = id; }
    uint8_t GetValue() const { return m_Value; }
    void SetValue(uint8_t value) { m_Value = value; }
    uint8_t GetWorstValue() const { return m_WorstValue; }
    void SetWorstValue(uint8_t value) { m_WorstValue = value; }
    uint8_t GetThreshold() const { return m_Threshold; }
    void SetThreshold(uint8_t value) { m_Threshold = value; }
    uint64_t GetRawValue() const { return m_RawValue; }
    void SetRawValue(uint64_t value) { m_RawValue = value; }
    uint16_t GetStatusFlags() const { return m_StatusFlags; }
    void SetStatusFlags(uint16_t flags) { m_StatusFlags = flags; }

    // 1 for the attributes whose raw value tells of failing media:
    // reallocated (5), pending (197) and uncorrectable (198) sectors.
    int IsCriticalAttribute() const { return m_AttributeId == 5 || m_AttributeId == 197 || m_AttributeId == 198; }

    // The fields into the object; 1, or 0 when one cannot be added.
    int Serialize(TRV_ConfigObj* object) const;
    // The fields from the object; 0 when one is missing or out of range.
    int Deserialize(const TRV_ConfigObj* object);

private:
    uint32_t m_AttributeId = 0;
    uint8_t m_Value = 0;
    uint8_t m_WorstValue = 0;
    uint8_t m_Threshold = 0;
    uint64_t m_RawValue = 0;
    uint16_t m_StatusFlags = 0;
};
