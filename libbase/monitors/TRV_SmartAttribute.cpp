/*
 * Saves and loads one disk attribute, with all six fields required. Serialize widens the small
 * integers to 32 bits, and Deserialize reads them at that width and checks their range before
 * narrowing them.
 */
#include "monitors/TRV_SmartAttribute.h"

#include "configobj/TRV_ConfigObj.h"

TRV_SmartAttribute::~TRV_SmartAttribute() = default;

int TRV_SmartAttribute::Serialize(TRV_ConfigObj* object) const
{
    return object && object->AddField("AttributeId", m_AttributeId, 1) &&
           object->AddField("Value", uint32_t{m_Value}, 1) && object->AddField("WorstValue", uint32_t{m_WorstValue}, 1) &&
           object->AddField("Threshold", uint32_t{m_Threshold}, 1) && object->AddField("RawValue", m_RawValue, 1) &&
           object->AddField("StatusFlags", uint32_t{m_StatusFlags}, 1);
}

int TRV_SmartAttribute::Deserialize(const TRV_ConfigObj* object)
{
    // Everything is read into locals first, so a missing key or a bad number leaves the attribute
    // as it was.
    uint32_t id = 0, value = 0, worst = 0, threshold = 0, flags = 0;
    uint64_t raw = 0;
    if (!object || !object->GetField("AttributeId", &id) || !object->GetField("Value", &value) ||
        !object->GetField("WorstValue", &worst) || !object->GetField("Threshold", &threshold) ||
        !object->GetField("RawValue", &raw) || !object->GetField("StatusFlags", &flags))
        return 0;
    // Must come before the casts, which would wrap silently: a stored value of 256 would become 0.
    if (value > 0xFF || worst > 0xFF || threshold > 0xFF || flags > 0xFFFF)
        return 0;
    m_AttributeId = id;
    m_Value = static_cast<uint8_t>(value);
    m_WorstValue = static_cast<uint8_t>(worst);
    m_Threshold = static_cast<uint8_t>(threshold);
    m_RawValue = raw;
    m_StatusFlags = static_cast<uint16_t>(flags);
    return 1;
}
