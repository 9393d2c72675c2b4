// TRV_ClsChange: one difference between two file classification reports of
// the same kind of scan (an earlier "first" and a later "second" one): the
// total disk space or file count, or the disk space or file count of one
// top-level category group, with its value in each report (0 where the
// group is missing), and the texts and icons that show it. The owning list
// (TRV_ClsChangeList) creates, numbers and deletes changes; one thread uses
// a change at a time.
#pragma once

#include <cstdint>

#include "core/TRV_Object.h"
#include "core/TRV_Types.h"

class TRV_ConfigObj;

// Value types.
constexpr uint32_t TRV_CLS_CHANGE_SPACE = 0;
constexpr uint32_t TRV_CLS_CHANGE_FILES = 1;
// The id of a change no list has numbered yet.
constexpr uint32_t TRV_CLS_CHANGE_NO_ID = 0xFFFFFFFF;
// The name of the changes of the report totals.
constexpr const char* TRV_CLS_CHANGE_TOTAL = "Total";

class TRV_ClsChange : public TRV_Object {
public:
    TRV_ClsChange();

    uint32_t GetChangeId() const { return m_ChangeId; }
    void SetChangeId(uint32_t id) { m_ChangeId = id; }
    uint32_t GetValueType() const { return m_ValueType; }
    void SetValueType(uint32_t type) { m_ValueType = type; }
    uint64_t GetValue1() const { return m_Value1; }
    void SetValue1(uint64_t value) { m_Value1 = value; }
    uint64_t GetValue2() const { return m_Value2; }
    void SetValue2(uint64_t value) { m_Value2 = value; }
    const char* GetName() const { return m_Name; }
    // Cut to 259 bytes.
    void SetName(const char* name);

    // 1 when the first value is smaller than the second.
    int IsIncrease() const { return m_Value1 < m_Value2 ? 1 : 0; }
    // "%s %s %s": name, "file count" or "disk space", "increased" or
    // "decreased". 1.
    int BuildDescription(char* buffer, uint32_t size) const;
    // "+" or "-", then the difference (" Files" after a count, a size
    // text for disk space). 1.
    int BuildChangeString(char* buffer, uint32_t size) const;
    // The difference in per cent of the first value; 0 when the first value
    // is 0 (a new group: BuildPercentString says "new").
    double GetChangePercent() const;
    // "+12.34 %", "-3.00 %", or "new" for a change from 0. 1.
    int BuildPercentString(char* buffer, uint32_t size) const;
    // Resource paths of the 16-pixel icons of the percent and the type.
    const char* GetChangePercentIcon() const;
    const char* GetChangeTypeIcon() const;
    // 3 below 10 %, 4 below 50 %, else 5 (a change from 0 is 5).
    uint32_t GetRepStatus() const;

    // "%s changed from %s to %s" on the console. 1.
    int Show() const;

    // "ChangeId", "ValueType", "Value1", "Value2", "Name" (the object is
    // cleared first); Deserialize reads them back. 1, or 0 for a null object
    // (Deserialize also for an object lacking a field).
    int Serialize(TRV_ConfigObj* object) const;
    int Deserialize(const TRV_ConfigObj* object);

private:
    int IsFromZero() const { return m_Value1 == 0 && m_Value2 != 0; }
    uint64_t Difference() const { return m_Value1 > m_Value2 ? m_Value1 - m_Value2 : m_Value2 - m_Value1; }

    uint32_t m_ChangeId = TRV_CLS_CHANGE_NO_ID;
    uint32_t m_ValueType = TRV_CLS_CHANGE_SPACE;
    uint64_t m_Value1 = 0;
    uint64_t m_Value2 = 0;
    char m_Name[TRV_MAX_NAME] = {};
};
