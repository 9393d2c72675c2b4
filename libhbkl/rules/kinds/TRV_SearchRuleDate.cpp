#include "rules/kinds/TRV_SearchRuleDate.h"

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

const char* const kOperatorWords[] = {"On",          "Before",   "After",        "Before or On",
                                      "After or On", "In Range", "Out Of Range", "Not On"};

// "DD-Mon-YYYY"; a month outside 1-12 (a partial date) prints as its number.
void FormatDate(const tagTRV_DATE& date, char* buffer, uint32_t size)
{
    char month[8];
    if (!TRV_HbkGetMonthSName(date.Month, month, sizeof(month)))
        snprintf(month, sizeof(month), "%.2d", date.Month);
    snprintf(buffer, size, "%.2d-%s-%.4d", date.Day, month, date.Year);
}

}  // namespace

TRV_SearchRule* TRV_SearchRuleFactory::CreateRuleDate(uint32_t ruleType, const char* keyword)
{
    return MakeRule<TRV_SearchRuleDate>(
        "TRV_SearchRuleFactory::CreateRuleDate: Cannot create TRV_SearchRuleDate", ruleType, keyword);
}

TRV_SearchRuleDate::TRV_SearchRuleDate(uint32_t ruleType, const char* ruleName)
    : TRV_SearchRuleClock(ruleType, ruleName,
                          {TRV_RULE_TYPE_ADATE, TRV_RULE_TYPE_CDATE, TRV_RULE_TYPE_MDATE})
{
}

TRV_SearchRuleDate::~TRV_SearchRuleDate() = default;

int TRV_SearchRuleDate::ParseReference(const char* text, tagTRV_DATE* date, uint32_t* value)
{
    if (!text || !*text) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Invalid reference date string");
        return 0;
    }
    tagTRV_DATE parsed{};
    if (strlen(text) != 10 || !ReadDigits(text, 0, 4, &parsed.Year) ||
        !ReadDigits(text, 5, 2, &parsed.Month) || !ReadDigits(text, 8, 2, &parsed.Day)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Invalid reference date string - %s", text);
        return 0;
    }
    *date = parsed;
    *value = parsed.Year * 10000u + parsed.Month * 100u + parsed.Day;
    return 1;
}

int TRV_SearchRuleDate::ParseReferences()
{
    if (!ParseReference(m_Time1, &m_Date1, &m_Value1))
        return 0;
    if (IsRange(m_Operator))
        return ParseReference(m_Time2, &m_Date2, &m_Value2);
    return 1;
}

int TRV_SearchRuleDate::BuildDescription(char* buffer, uint32_t size) const
{
    if (!buffer || size == 0)
        return 0;
    buffer[0] = '\0';
    const char* kind = KindWord();
    if (!kind) {
        TRV_REPORT(TRV_LEVEL_ERROR,
                   "TRV_SearchRuleDate::BuildDescription: Unsupported rule type - %" PRId32,
                   static_cast<int32_t>(GetRuleType()));
        return 0;
    }
    if (m_Operator > TRV_RULE_OP_NE) {
        TRV_REPORT(TRV_LEVEL_ERROR,
                   "TRV_SearchRuleDate::BuildDescription: Unsupported operator type - %" PRId32,
                   static_cast<int32_t>(m_Operator));
        return 0;
    }
    char first[64];
    FormatDate(m_Date1, first, sizeof(first));
    char amount[160];
    if (IsRange(m_Operator)) {
        char second[64];
        FormatDate(m_Date2, second, sizeof(second));
        snprintf(amount, sizeof(amount), "%s To %s", first, second);
    } else {
        snprintf(amount, sizeof(amount), "%s", first);
    }
    snprintf(buffer, size, "Files %s %s %s", kind, kOperatorWords[m_Operator], amount);
    return 1;
}

int TRV_SearchRuleDate::ClockValue(uint64_t time, uint32_t* value) const
{
    tagTRV_DATE date{};
    if (!TRV_ConvertAbsTime(time, &date, nullptr))
        return 0;
    uint32_t b = 0;
    if (m_Date1.Year != 0)
        b += date.Year * 10000u;
    if (m_Date1.Month != 0)
        b += date.Month * 100u;
    if (m_Date1.Day != 0)
        b += date.Day;
    *value = b;
    return 1;
}

int TRV_SearchRuleDate::ReportUnsupported(tagTRV_SEARCH_RESULT* result, bool ruleType, uint32_t value) const
{
    if (ruleType)
        return SetRuleError(result, "Unsupported date rule type - %" PRIu32, value);
    return SetRuleError(result, "Unsupported date rule operator - %" PRIu32, value);
}
