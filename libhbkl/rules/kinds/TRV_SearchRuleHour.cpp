/*
 * Turns clock times into seconds since midnight, so that a file's time of day can be compared with
 * a reference as plain numbers. ParseReferences converts the reference texts held by the base
 * class into m_Value1 and m_Value2, and ClockValue puts a file time on the same scale. The parsed
 * hour, minute and second are kept as well, because BuildDescription prints them.
 */
#include "rules/kinds/TRV_SearchRuleHour.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "common/TRV_HbkDateTime.h"
#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Reporter.h"
#include "fs/TRV_FileTask.h"
#include "rules/TRV_SearchRuleFactory.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"
#include "xml/TRV_XmlElement.h"
#include "xml/TRV_XmlExporter.h"

namespace {

// Indexed by the operator code, so the order is fixed: range operators sit at 5 and 6, and NE is
// last at 7.
const char* const kOperatorWords[] = {"At",          "Before",   "After",        "At or Before",
                                      "At or After", "In Range", "Out Of Range", "Not At"};

// Compares upper limits only, so 23:59:59 passes and 24:00:00 does not.
bool IsValidTime(const tagTRV_TIME& time)
{
    return time.Hour <= 23 && time.Minute <= 59 && time.Second <= 59;
}

}  // namespace

TRV_SearchRule* TRV_SearchRuleFactory::CreateRuleHour(uint32_t ruleType, const char* keyword)
{
    return MakeRule<TRV_SearchRuleHour>(
        "TRV_SearchRuleFactory::CreateRuleHour: Cannot create TRV_SearchRuleHour", ruleType, keyword);
}

TRV_SearchRuleHour::TRV_SearchRuleHour(uint32_t ruleType, const char* ruleName)
    : TRV_SearchRuleClock(ruleType, ruleName,
                          {TRV_RULE_TYPE_AHOUR, TRV_RULE_TYPE_CHOUR, TRV_RULE_TYPE_MHOUR})
{
}

TRV_SearchRuleHour::~TRV_SearchRuleHour() = default;

int TRV_SearchRuleHour::ParseReference(const char* text, tagTRV_TIME* time, uint32_t* value)
{
    if (!text || !*text) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Invalid reference time string");
        return 0;
    }
    // Parsing goes into a local, so a refused text leaves both outputs untouched. The digit pairs
    // start at 0, 3 and 6: "13:45:30" gives 13 * 3600 + 45 * 60 + 30 = 49530.
    tagTRV_TIME parsed{};
    if (strlen(text) != 8 || !ReadDigits(text, 0, 2, &parsed.Hour) ||
        !ReadDigits(text, 3, 2, &parsed.Minute) || !ReadDigits(text, 6, 2, &parsed.Second)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Invalid reference time string - %s", text);
        return 0;
    }
    *time = parsed;
    *value = parsed.Hour * 3600u + parsed.Minute * 60u + parsed.Second;
    return 1;
}

int TRV_SearchRuleHour::ParseReferences()
{
    if (!ParseReference(m_Time1, &m_TimeOfDay1, &m_Value1))
        return 0;
    // The second text is parsed only for a range; with other operators it may be absent or
    // malformed without failing the rule.
    if (IsRange(m_Operator))
        return ParseReference(m_Time2, &m_TimeOfDay2, &m_Value2);
    return 1;
}

int TRV_SearchRuleHour::BuildDescription(char* buffer, uint32_t size) const
{
    if (!buffer || size == 0)
        return 0;
    // Emptied first, so the caller finds an empty string when the type or operator is refused
    // below.
    buffer[0] = '\0';
    const char* kind = KindWord();
    if (!kind) {
        TRV_REPORT(TRV_LEVEL_ERROR,
                   "TRV_SearchRuleHour::BuildDescription: Unsupported rule type - %" PRIu32,
                   GetRuleType());
        return 0;
    }
    // Guards the index into kOperatorWords, whose last entry belongs to NE.
    if (m_Operator > TRV_RULE_OP_NE) {
        TRV_REPORT(TRV_LEVEL_ERROR,
                   "TRV_SearchRuleHour::BuildDescription: Unsupported operator type - %" PRIu32,
                   m_Operator);
        return 0;
    }
    const tagTRV_TIME& a = m_TimeOfDay1;
    const tagTRV_TIME& b = m_TimeOfDay2;
    char amount[64];
    // The second time is checked only when it will be printed. An out-of-range time changes the
    // text to "(Invalid Time)" but the method still returns 1.
    if (!IsValidTime(a) || (IsRange(m_Operator) && !IsValidTime(b)))
        snprintf(amount, sizeof(amount), "(Invalid Time)");
    else if (IsRange(m_Operator))
        snprintf(amount, sizeof(amount), "%.2d:%.2d:%.2d-%.2d:%.2d:%.2d", a.Hour, a.Minute, a.Second,
                 b.Hour, b.Minute, b.Second);
    else
        snprintf(amount, sizeof(amount), "%.2d:%.2d:%.2d", a.Hour, a.Minute, a.Second);
    snprintf(buffer, size, "Files %s %s %s", kind, kOperatorWords[m_Operator], amount);
    return 1;
}

// Uses the same formula as ParseReference; change one and the other must follow, or file times and
// references no longer compare. A failed conversion returns 0 and leaves *value unset.
int TRV_SearchRuleHour::ClockValue(uint64_t time, uint32_t* value) const
{
    tagTRV_TIME clock{};
    if (!TRV_ConvertAbsTime(time, nullptr, &clock))
        return 0;
    *value = clock.Hour * 3600u + clock.Minute * 60u + clock.Second;
    return 1;
}

// The message goes to the reporter alone; the result is not touched, and the 0 tells the caller
// that processing failed.
int TRV_SearchRuleHour::ReportUnsupported(tagTRV_SEARCH_RESULT*, bool ruleType, uint32_t value) const
{
    if (ruleType)
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleHour::DoProcess: Unsupported date rule type - %" PRIu32, value);
    else
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleHour::DoProcess: Unsupported date operator - %" PRIu32, value);
    return 0;
}
