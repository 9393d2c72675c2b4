#include "rules/kinds/TRV_SearchRuleTime.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <vector>

#include "common/TRV_HbkDateTime.h"
#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Reporter.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_FileTask.h"
#include "rules/TRV_SearchRuleFactory.h"
#include "rules/kinds/TRV_RuleNumber.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"
#include "xml/TRV_XmlElement.h"
#include "xml/TRV_XmlExporter.h"
#include "xml/TRV_XmlImporter.h"

namespace {

const char* const kUnitsNames[] = {"Day", "Week", "Month", "Year", "Hour", "Minute", "Second"};

const tagTRV_XML_ENUM kXmlOperators[] = {
    {TRV_RULE_OP_EQ, "EQ"}, {TRV_RULE_OP_NE, "NE"}, {TRV_RULE_OP_LT, "LT"},
    {TRV_RULE_OP_GT, "GT"}, {TRV_RULE_OP_LE, "LE"}, {TRV_RULE_OP_GE, "GE"},
    {TRV_RULE_OP_IN, "IN"}, {TRV_RULE_OP_NI, "NI"}, {0, nullptr},
};

// Operators written as the element's text. "in the future" has no keyword
// of the operator table; it is written as FUTURE so that it reads back.
const tagTRV_XML_ENUM kValueOperators[] = {
    {TRV_RULE_OP_TODAY, "TODAY"}, {TRV_RULE_OP_WEEK, "WEEK"},     {TRV_RULE_OP_MONTH, "MONTH"},
    {TRV_RULE_OP_YEAR, "YEAR"},   {TRV_RULE_OP_FUTURE, "FUTURE"}, {0, nullptr},
};

const char* const kUnitsKeywords[] = {"DAYS", "WEEKS", "MONTHS", "YEARS", "HOURS", "MINUTES", "SECONDS"};

// Description words of operators 0 to 7 and 14 to 18.
const char* const kOperatorWords[] = {"Equals",        "Less Than", "More Than",    "Less or Equal",
                                      "More or Equal", "In Range",  "Out Of Range", "Not Equal"};
const char* const kPeriodWords[] = {"Today", "During This Week", "During This Month",
                                    "During This Year", "in the Future"};

constexpr uint64_t kTicksPerDay = 864000000000ull;
constexpr uint32_t kNoOperator = 0xFFFFFFFFu;

bool IsRange(uint32_t op)
{
    return op == TRV_RULE_OP_IN || op == TRV_RULE_OP_NI;
}

// The kind word of a description; null for a type that is no time rule.
const char* KindWord(uint32_t type)
{
    switch (type) {
    case TRV_RULE_TYPE_ATIME:
        return "Accessed";
    case TRV_RULE_TYPE_CTIME:
        return "Created";
    case TRV_RULE_TYPE_MTIME:
        return "Modified";
    default:
        return nullptr;
    }
}

}  // namespace

TRV_SearchRule* TRV_SearchRuleFactory::CreateRuleTime(uint32_t ruleType, const char* keyword)
{
    return MakeRule<TRV_SearchRuleTime>(
        "TRV_SearchRuleFactory::CreateRuleTime: Cannot create TRV_SearchRuleTime", ruleType, keyword);
}

TRV_SearchRuleTime::TRV_SearchRuleTime(uint32_t ruleType, const char* ruleName)
    : TRV_SearchRule(ruleType, ruleName)
{
}

TRV_SearchRuleTime::~TRV_SearchRuleTime() = default;

const char* TRV_SearchRuleTime::GetUnitsName(uint32_t units)
{
    return units <= TRV_TIME_UNITS_SECONDS ? kUnitsNames[units] : "INV";
}

int TRV_SearchRuleTime::BuildDescription(char* buffer, uint32_t size) const
{
    if (!buffer || size == 0)
        return 0;
    buffer[0] = '\0';
    const char* kind = KindWord(GetRuleType());
    if (!kind) {
        TRV_REPORT(TRV_LEVEL_ERROR,
                   "TRV_SearchRuleTime::BuildDescription: Unsupported rule type - %" PRId32,
                   static_cast<int32_t>(GetRuleType()));
        return 0;
    }
    const char* opWord = nullptr;
    if (m_Operator <= TRV_RULE_OP_NE)
        opWord = kOperatorWords[m_Operator];
    else if (m_Operator >= TRV_RULE_OP_TODAY && m_Operator <= TRV_RULE_OP_FUTURE)
        opWord = kPeriodWords[m_Operator - TRV_RULE_OP_TODAY];
    if (!opWord) {
        TRV_REPORT(TRV_LEVEL_ERROR,
                   "TRV_SearchRuleTime::BuildDescription: Unsupported operator type - %" PRId32,
                   static_cast<int32_t>(m_Operator));
        return 0;
    }
    char amount[TRV_SEARCH_TEXT_SIZE] = "";
    if (m_Operator < TRV_RULE_OP_TODAY) {
        if (IsRange(m_Operator))
            snprintf(amount, sizeof(amount), "%" PRIu32 " To %" PRIu32 " %ss", m_Time1, m_Time2,
                     GetUnitsName(m_Units));
        else
            snprintf(amount, sizeof(amount), "%" PRIu32 " %s%s Ago", m_Time1, GetUnitsName(m_Units),
                     m_Time1 == 1 ? "" : "s");
    }
    snprintf(buffer, size, "Files %s %s %s", kind, opWord, amount);
    return 1;
}

int TRV_SearchRuleTime::Init(TRV_HbkConfig*, TRV_HbkConfigUser*, TRV_ConfigObj*, TRV_SearchOperation*)
{
    SetReferenceTime(TRV_GetAbsTime());
    return 1;
}

void TRV_SearchRuleTime::SetReferenceTime(uint64_t time)
{
    m_RefTime = time;
    m_RefDayValid = TRV_GetAbsTimeDayNumber(time, &m_RefDay);
}

// Day numbers come from the local calendar, not from whole days of the
// absolute scale: on the absolute scale a day starts at midnight UTC, so
// outside UTC "today" and "n days ago" would change at the wrong hour. A time
// the calendar cannot place falls back to the absolute scale.
int64_t TRV_SearchRuleTime::DayDifference(uint64_t fileTime) const
{
    int64_t fileDay = 0;
    if (m_RefDayValid && TRV_GetAbsTimeDayNumber(fileTime, &fileDay))
        return m_RefDay - fileDay;
    return static_cast<int64_t>(m_RefTime / kTicksPerDay) - static_cast<int64_t>(fileTime / kTicksPerDay);
}

int TRV_SearchRuleTime::Serialize(TRV_ConfigObj* object) const
{
    if (!TRV_SearchRule::Serialize(object))
        return 0;
    if (m_Operator != 0 && !object->AddField("Op", m_Operator, 1))
        return 0;
    return object->AddField("Time1", m_Time1, 1) && object->AddField("Time2", m_Time2, 1) &&
           object->AddField("Units", m_Units, 1);
}

int TRV_SearchRuleTime::Deserialize(TRV_XmlElement* element)
{
    m_Operator = TRV_RULE_OP_EQ;
    m_Units = TRV_TIME_UNITS_DAYS;
    if (!element)
        return 0;
    const char* value = element->GetValue();
    if (!*value) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Rule %s: rule value is missing.", element->GetName());
        return 0;
    }
    TRV_XmlImporter importer;
    uint32_t op = kNoOperator;
    importer.GetEnumProperty(element, "OP", kXmlOperators, kNoOperator, &op, 0);
    if (op == kNoOperator) {
        // No comparison operator: the value names the period.
        for (const tagTRV_XML_ENUM* entry = kValueOperators; entry->Name; ++entry) {
            if (TRV_StrCompareNoCase(value, entry->Name)) {
                m_Operator = entry->Value;
                return 1;
            }
        }
        TRV_REPORT(TRV_LEVEL_ERROR, "Rule %s: syntax error in the rule value.", element->GetName());
        return 0;
    }
    m_Operator = op;

    uint32_t position = 0;
    char token[TRV_SEARCH_TEXT_SIZE];
    if (!TRV_GetToken2(value, &position, token, sizeof(token), '(')) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Rule %s: syntax error in the rule value.", element->GetName());
        return 0;
    }
    char unitsText[TRV_SEARCH_TEXT_SIZE];
    TRV_StrCopyToUpper(token, unitsText, sizeof(unitsText));
    bool known = false;
    for (uint32_t units = 0; units <= TRV_TIME_UNITS_SECONDS && !known; ++units) {
        if (strcmp(unitsText, kUnitsKeywords[units]) == 0) {
            m_Units = units;
            known = true;
        }
    }
    if (!known) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Invalid time units - %s", token);
        return 0;
    }
    if (!TRV_GetToken3(value, &position, token, sizeof(token), "(). ")) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Rule %s: syntax error in the rule value.", element->GetName());
        return 0;
    }
    if (!TRV_ReadRuleNumber(element->GetName(), token, &m_Time1))
        return 0;
    if (IsRange(m_Operator)) {
        if (!TRV_GetToken3(value, &position, token, sizeof(token), "(). ")) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Rule %s: syntax error in the rule value.",
                       element->GetName());
            return 0;
        }
        if (!TRV_ReadRuleNumber(element->GetName(), token, &m_Time2))
            return 0;
    }
    return 1;
}

int TRV_SearchRuleTime::Deserialize(TRV_ConfigObj* object)
{
    if (!TRV_SearchRule::Deserialize(object))
        return 0;
    uint32_t op = m_Operator;
    uint32_t units = m_Units;
    object->GetField("Op", &op);
    object->GetField("Units", &units);
    // The operators of both XML forms: a comparison, or a named period.
    std::vector<uint32_t> accepted;
    for (const tagTRV_XML_ENUM* table : {kXmlOperators, kValueOperators}) {
        for (const tagTRV_XML_ENUM* entry = table; entry->Name; ++entry)
            accepted.push_back(entry->Value);
    }
    if (!TRV_CheckRuleOperator(GetRuleName(), op, accepted.data(), static_cast<uint32_t>(accepted.size())) ||
        !TRV_CheckRuleUnits(GetRuleName(), units, TRV_TIME_UNITS_SECONDS))
        return 0;
    m_Operator = op;
    m_Units = units;
    object->GetField("Time1", &m_Time1);
    object->GetField("Time2", &m_Time2);
    return 1;
}

int TRV_SearchRuleTime::ExportXml(uint32_t level, TRV_XmlExporter* exporter) const
{
    if (!exporter)
        return 0;
    char element[TRV_SEARCH_RULE_NAME_SIZE];
    TRV_StrCopyToLower(GetRuleName(), element, sizeof(element));
    for (const tagTRV_XML_ENUM* entry = kValueOperators; entry->Name; ++entry) {
        if (entry->Value == m_Operator)
            return exporter->AddElement(level, element, entry->Name);
    }
    char value[TRV_SEARCH_TEXT_SIZE];
    if (IsRange(m_Operator))
        snprintf(value, sizeof(value), "%ss(%" PRIu32 "...%" PRIu32 ")", GetUnitsName(m_Units), m_Time1,
                 m_Time2);
    else
        snprintf(value, sizeof(value), "%ss(%" PRIu32 ")", GetUnitsName(m_Units), m_Time1);
    return exporter->AddElement(level, element, value, {{"op", GetOpDescriptorEx(m_Operator)}});
}

int TRV_SearchRuleTime::CompareAge(int64_t dayDifference, uint64_t fileTime, bool* match) const
{
    const double days = static_cast<double>(dayDifference);
    const double seconds =
        static_cast<double>(static_cast<int64_t>(m_RefTime / TRV_ABS_TIME_TICKS_PER_SECOND) -
                            static_cast<int64_t>(fileTime / TRV_ABS_TIME_TICKS_PER_SECOND));
    double age = 0;
    switch (m_Units) {
    case TRV_TIME_UNITS_DAYS:
        age = days;
        break;
    case TRV_TIME_UNITS_WEEKS:
        age = days / 7.0;
        break;
    case TRV_TIME_UNITS_MONTHS:
        age = days / 30.0;
        break;
    case TRV_TIME_UNITS_YEARS:
        age = days / 365.0;
        break;
    case TRV_TIME_UNITS_HOURS:
        age = seconds / 3600.0;
        break;
    case TRV_TIME_UNITS_MINUTES:
        age = seconds / 60.0;
        break;
    case TRV_TIME_UNITS_SECONDS:
        age = seconds;
        break;
    default:
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleTime::DoProcess: unsupported time units - %" PRIu32,
                   m_Units);
        return 0;
    }
    const double a = m_Time1;
    const double b = m_Time2;
    switch (m_Operator) {
    case TRV_RULE_OP_EQ:
        *match = age == a;
        break;
    case TRV_RULE_OP_LT:
        *match = age < a;
        break;
    case TRV_RULE_OP_GT:
        *match = age > a;
        break;
    case TRV_RULE_OP_LE:
        *match = age <= a;
        break;
    case TRV_RULE_OP_GE:
        *match = age >= a;
        break;
    case TRV_RULE_OP_IN:
        *match = a <= age && age <= b;
        break;
    case TRV_RULE_OP_NI:
        *match = age < a || age > b;
        break;
    case TRV_RULE_OP_NE:
        *match = age != a;
        break;
    default:
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleTime::DoProcess: unsupported time operator - %" PRIu32,
                   m_Operator);
        return 0;
    }
    return 1;
}

int TRV_SearchRuleTime::DoProcess(TRV_FileTask* task, TRV_Event*, uint32_t searchFlags,
                                  tagTRV_SEARCH_RESULT* result) const
{
    result->State = TRV_SEARCH_STATE_NO_MATCH;
    const tagTRV_FILE_DATE* dates = task->GetFileDate();
    uint64_t t = 0;
    switch (GetRuleType()) {
    case TRV_RULE_TYPE_ATIME:
        t = dates->LastAccessDate;
        break;
    case TRV_RULE_TYPE_CTIME:
        t = TRV_GetCreationOrModification(dates->CreationDate, dates->ModificationDate);
        break;
    case TRV_RULE_TYPE_MTIME:
        t = dates->ModificationDate;
        break;
    default:
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleTime::DoProcess: unsupported time rule type - %" PRIu32,
                   GetRuleType());
        return 0;
    }
    const int64_t dayDifference = DayDifference(t);
    bool match = false;
    switch (m_Operator) {
    case TRV_RULE_OP_TODAY:
        match = dayDifference == 0;
        break;
    case TRV_RULE_OP_WEEK:
        match = dayDifference <= 7;
        break;
    case TRV_RULE_OP_MONTH:
        match = dayDifference <= 30;
        break;
    case TRV_RULE_OP_YEAR:
        match = dayDifference <= 365;
        break;
    case TRV_RULE_OP_FUTURE:
        match = dayDifference < 0;
        break;
    default:
        // The periods above ignore units and amounts; the comparisons need both.
        if (!CompareAge(dayDifference, t, &match))
            return 0;
        break;
    }
    if (!match)
        return 1;
    char matchData[TRV_SEARCH_TEXT_SIZE] = "";
    if (searchFlags & TRV_SEARCH_FLAG_MATCH_DATA)
        TRV_HbkBuildDateTimeString(t, 1027, matchData, sizeof(matchData));
    SetMatch(result, searchFlags, matchData);
    return 1;
}

void TRV_SearchRuleTime::GetFileInfoFlags(uint32_t* flags) const
{
    if (!flags)
        return;
    switch (GetRuleType()) {
    case TRV_RULE_TYPE_ATIME:
        *flags |= TRV_RULE_INFO_ACCESS_TIME;
        break;
    case TRV_RULE_TYPE_CTIME:
        *flags |= TRV_RULE_INFO_CREATION_TIME;
        break;
    case TRV_RULE_TYPE_MTIME:
        *flags |= TRV_RULE_INFO_MODIFICATION_TIME;
        break;
    default:
        break;
    }
}
