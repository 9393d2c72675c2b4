/*
 * Turns one pair of values, an earlier and a later one, into the texts, icon paths and level that
 * present the change, and moves the record to and from a configuration object. Texts, icons and
 * level are worked out anew on each call, so nothing needs refreshing after a setter. The
 * percentage feeds both the percent text and the level, and the level in turn picks the percent
 * icon.
 */
#include "reportdocs/TRV_ClsChange.h"

#include <cinttypes>
#include <cstdio>

#include "configobj/TRV_ConfigObj.h"
#include "text/TRV_String.h"

namespace {

constexpr double kLowPercent = 10;
constexpr double kMiddlePercent = 50;

}  // namespace

TRV_ClsChange::TRV_ClsChange()
{
    SetObjectValid(1);
}

void TRV_ClsChange::SetName(const char* name)
{
    TRV_StrnCpy(m_Name, name ? name : "", sizeof(m_Name));
}

int TRV_ClsChange::BuildDescription(char* buffer, uint32_t size) const
{
    if (!buffer || size == 0)
        return 0;
    snprintf(buffer, size, "%s %s %s", m_Name, m_ValueType ? "file count" : "disk space",
             IsIncrease() ? "increased" : "decreased");
    return 1;
}

int TRV_ClsChange::BuildChangeString(char* buffer, uint32_t size) const
{
    if (!buffer || size == 0)
        return 0;
    char amount[TRV_MAX_NAME] = {};
    if (m_ValueType)
        snprintf(amount, sizeof(amount), "%" PRIu64 " Files", Difference());
    else
        TRV_FormatSize(Difference(), amount, sizeof(amount));
    snprintf(buffer, size, "%s%s", IsIncrease() ? "+" : "-", amount);
    return 1;
}

double TRV_ClsChange::GetChangePercent() const
{
    if (m_Value1 == 0)
        return 0;
    // Both operands become double before the division, which would otherwise drop the fraction:
    // 200 to 250 gives 50 / 200 * 100 = 25. The result has no sign; callers take the direction
    // from IsIncrease.
    return static_cast<double>(Difference()) / static_cast<double>(m_Value1) * 100.0;
}

int TRV_ClsChange::BuildPercentString(char* buffer, uint32_t size) const
{
    if (!buffer || size == 0)
        return 0;
    if (IsFromZero())
        snprintf(buffer, size, "new");
    else
        snprintf(buffer, size, "%s%.2f %c", IsIncrease() ? "+" : "-", GetChangePercent(), '%');
    return 1;
}

const char* TRV_ClsChange::GetChangePercentIcon() const
{
    // The direction picks the set of icons and the level the icon within it: 100 to 130 is 30 %,
    // level 4, and gives yau; 100 to 70 has the same level but gives yad.
    const uint32_t level = GetRepStatus();
    if (IsIncrease())
        return level == 3 ? ":/images/bau_16px.png" : level == 4 ? ":/images/yau_16px.png" : ":/images/rau_16px.png";
    return level == 3 ? ":/images/gad_16px.png" : level == 4 ? ":/images/yad_16px.png" : ":/images/rad_16px.png";
}

const char* TRV_ClsChange::GetChangeTypeIcon() const
{
    switch (m_ValueType) {
    case TRV_CLS_CHANGE_SPACE:
        return ":/images/hard_disk_16px.png";
    case TRV_CLS_CHANGE_FILES:
        return ":/images/attr_16px.png";
    default:
        return ":/images/ask_16px.png";
    }
}

uint32_t TRV_ClsChange::GetRepStatus() const
{
    // Tested before the percentage, because GetChangePercent gives 0 for a zero first value and a
    // new group would land in level 3.
    if (IsFromZero())
        return 5;
    const double percent = GetChangePercent();
    if (percent < kLowPercent)
        return 3;
    // A bound belongs to the higher level: exactly 10 % is 4 and exactly 50 % is 5. A group that
    // vanished, 80 to 0, is 100 % and so 5.
    return percent < kMiddlePercent ? 4 : 5;
}

int TRV_ClsChange::Show() const
{
    char first[TRV_MAX_NAME] = {};
    char second[TRV_MAX_NAME] = {};
    if (m_ValueType == TRV_CLS_CHANGE_SPACE) {
        TRV_FormatSize(m_Value1, first, sizeof(first));
        TRV_FormatSize(m_Value2, second, sizeof(second));
    } else if (m_ValueType == TRV_CLS_CHANGE_FILES) {
        snprintf(first, sizeof(first), "%" PRIu64 " Files", m_Value1);
        snprintf(second, sizeof(second), "%" PRIu64 " Files", m_Value2);
    }
    printf("%s changed from %s to %s\n", m_Name, first, second);
    return 1;
}

int TRV_ClsChange::Serialize(TRV_ConfigObj* object) const
{
    if (!object)
        return 0;
    object->Clear();
    // The chain stops at the first field that cannot be added, so after a 0 the object may hold
    // only the earlier fields.
    return object->AddField("ChangeId", m_ChangeId, 0) && object->AddField("ValueType", m_ValueType, 0) &&
                   object->AddField("Value1", m_Value1, 0) && object->AddField("Value2", m_Value2, 0) &&
                   object->AddField("Name", m_Name, 0)
               ? 1
               : 0;
}

int TRV_ClsChange::Deserialize(const TRV_ConfigObj* object)
{
    if (!object)
        return 0;
    // The fields go into locals first and reach the members only when all five were found, so a
    // failed read leaves the change as it was.
    uint32_t id = 0;
    uint32_t type = 0;
    uint64_t value1 = 0;
    uint64_t value2 = 0;
    const char* name = object->GetField("Name");
    if (!object->GetField("ChangeId", &id) || !object->GetField("ValueType", &type) ||
        !object->GetField("Value1", &value1) || !object->GetField("Value2", &value2) || !name)
        return 0;
    m_ChangeId = id;
    m_ValueType = type;
    m_Value1 = value1;
    m_Value2 = value2;
    SetName(name);
    return 1;
}
