/*
 * Matches a file by the week day of one of its times. The chosen days are bits of one mask, filled
 * from day names in XML or from a saved number, and the same mask is turned back into names for
 * descriptions and export. DoProcess picks the time by rule type, converts it to a calendar date
 * and tests the bit of that day against the operator. GetFileInfoFlags tells the caller which kind
 * of time the rule type is about.
 */
#include "rules/kinds/TRV_SearchRuleWDay.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>

#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Reporter.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_FileTask.h"
#include "rules/TRV_SearchRuleFactory.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"
#include "xml/TRV_XmlElement.h"

namespace {

// DoProcess and BuildDescription treat whatever is not EQ as "not on", so a third operator would
// need branches of its own there.
const uint32_t kXmlOperators[] = {TRV_RULE_OP_EQ, TRV_RULE_OP_NE};

// The file time a week-day rule type reads; 0 for another type.
int FileTimeOf(uint32_t type, const TRV_FileTask* task, uint64_t* time)
{
    const tagTRV_FILE_DATE* dates = task->GetFileDate();
    switch (type) {
    case TRV_RULE_TYPE_AWDAY:
        *time = dates->LastAccessDate;
        return 1;
    case TRV_RULE_TYPE_CWDAY:
        *time = TRV_GetCreationOrModification(dates->CreationDate, dates->ModificationDate);
        return 1;
    case TRV_RULE_TYPE_MWDAY:
        *time = dates->ModificationDate;
        return 1;
    default:
        return 0;
    }
}

}  // namespace

TRV_SearchRule* TRV_SearchRuleFactory::CreateRuleWDay(uint32_t ruleType, const char* keyword)
{
    return MakeRule<TRV_SearchRuleWDay>(
        "TRV_SearchRuleFactory::CreateRuleWDay: Cannot create week day search rule", ruleType, keyword);
}

TRV_SearchRuleWDay::TRV_SearchRuleWDay(uint32_t ruleType, const char* ruleName)
    : TRV_SearchRule(ruleType, ruleName)
{
}

TRV_SearchRuleWDay::~TRV_SearchRuleWDay() = default;

void TRV_SearchRuleWDay::BuildDayNames(char* buffer, uint32_t size) const
{
    std::string names;
    for (uint32_t day = 0; day < 7; ++day) {
        // A mask of 0x22 has bits 1 and 5 set and gives "Monday Friday". Names come out in bit
        // order, whatever order they were read in, and bits above 6 are ignored.
        if (m_DaysMask & (1u << day)) {
            names += TRV_GetWeekDayName(day);
            names += ' ';
        }
    }
    // With no day set there is no blank to remove, and pop_back on an empty string is undefined.
    if (!names.empty())
        names.pop_back();
    TRV_StrnCpy(buffer, names.c_str(), size);
}

int TRV_SearchRuleWDay::BuildDescription(char* buffer, uint32_t size) const
{
    if (!buffer || size == 0)
        return 0;
    // Leaves an empty text behind when the rule type is refused below.
    buffer[0] = '\0';
    const char* kind = nullptr;
    switch (GetRuleType()) {
    case TRV_RULE_TYPE_AWDAY:
        kind = "Last Accessed";
        break;
    case TRV_RULE_TYPE_CWDAY:
        kind = "Created";
        break;
    case TRV_RULE_TYPE_MWDAY:
        kind = "Last Modified";
        break;
    default:
        TRV_REPORT(TRV_LEVEL_ERROR,
                   "TRV_SearchRuleWDay::BuildDescription: Unsupported rule type - %" PRId32,
                   static_cast<int32_t>(GetRuleType()));
        return 0;
    }
    char days[TRV_SEARCH_TEXT_SIZE];
    BuildDayNames(days, sizeof(days));
    snprintf(buffer, size, "%s %s Week Days: %s", kind, m_Operator == TRV_RULE_OP_EQ ? "On" : "Not On",
             days);
    return 1;
}

int TRV_SearchRuleWDay::Serialize(TRV_ConfigObj* object) const
{
    if (!TRV_SearchRule::Serialize(object))
        return 0;
    // Deserialize reads these same field names, so both must change together. The operator is
    // saved as "Operator" here but as "Op" by the user rule.
    return object->AddField("DaysMask", m_DaysMask, 1) && object->AddField("Operator", m_Operator, 1);
}

int TRV_SearchRuleWDay::Deserialize(TRV_XmlElement* element)
{
    m_Operator = TRV_RULE_OP_EQ;
    // The names below are only added to the mask, so days from an earlier read would stay set
    // without this.
    m_DaysMask = 0;
    if (!element)
        return 0;
    const char* value = ReadXmlValue(element, kXmlOperators, sizeof(kXmlOperators) / sizeof(kXmlOperators[0]), &m_Operator);
    if (!value)
        return 0;
    uint32_t position = 0;
    char token[TRV_SEARCH_TEXT_SIZE];
    // The position carries the reading point from one token to the next. "Saturday Sunday" sets
    // 0x40 and then 0x01, giving 0x41; a repeated name sets the same bit again and changes
    // nothing.
    while (TRV_GetToken1(value, &position, token, sizeof(token))) {
        bool known = false;
        for (uint32_t day = 0; day < 7 && !known; ++day) {
            // Unlike strcmp, this comparison returns non-zero when the texts are equal.
            if (TRV_StrCompareNoCase(token, TRV_GetWeekDayName(day))) {
                m_DaysMask |= 1u << day;
                known = true;
            }
        }
        // One unknown name refuses the whole rule. Days read before it stay in the mask, so a rule
        // that returned 0 must not be used.
        if (!known) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleWDay::ImportXml: Invalid week day - %s", token);
            return 0;
        }
    }
    return 1;
}

int TRV_SearchRuleWDay::Deserialize(TRV_ConfigObj* object)
{
    if (!TRV_SearchRule::Deserialize(object))
        return 0;
    object->GetField("DaysMask", &m_DaysMask);
    object->GetField("Operator", &m_Operator);
    return 1;
}

int TRV_SearchRuleWDay::ExportXml(uint32_t level, TRV_XmlExporter* exporter) const
{
    char days[TRV_SEARCH_TEXT_SIZE];
    // Written as names separated by blanks, the form Deserialize splits again: 0x41 goes out as
    // "Sunday Saturday".
    BuildDayNames(days, sizeof(days));
    return ExportXmlLine(level, exporter, m_Operator, days);
}

int TRV_SearchRuleWDay::DoProcess(TRV_FileTask* task, TRV_Event*, uint32_t searchFlags,
                                  tagTRV_SEARCH_RESULT* result) const
{
    result->State = TRV_SEARCH_STATE_NO_MATCH;
    uint64_t t = 0;
    // A wrong rule type is an error and returns 0, whereas a time without a calendar date below is
    // an ordinary non-match and returns 1.
    if (!FileTimeOf(GetRuleType(), task, &t)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleWDay::DoProcess: Unsupported rule type - %" PRIu32,
                   GetRuleType());
        return 0;
    }
    tagTRV_DATE date{};
    // The range test protects the shift below, where day 0 would give a negative count. Such a
    // file matches neither EQ nor NE.
    if (!TRV_ConvertAbsTime(t, &date, nullptr) || date.DayOfWeek < 1 || date.DayOfWeek > 7)
        return 1;  // no calendar date: nothing to compare
    // Calendar days count from 1 for Sunday and mask bits from 0, so Monday, day 2, tests 1 << 1 =
    // 0x02.
    const bool isSet = (m_DaysMask & (1u << (date.DayOfWeek - 1))) != 0;
    const bool on = m_Operator == TRV_RULE_OP_EQ;
    // A file of a Monday with the mask 0x41 has its bit clear: under NE both sides are false and
    // it matches, under EQ they differ and it does not.
    if (isSet != on)
        return 1;
    char matchData[TRV_SEARCH_TEXT_SIZE] = "";
    // The text is formatted only when the search asks for match data.
    if (searchFlags & TRV_SEARCH_FLAG_MATCH_DATA) {
        const char* kind = GetRuleType() == TRV_RULE_TYPE_AWDAY   ? "Last Accessed"
                           : GetRuleType() == TRV_RULE_TYPE_CWDAY ? "Created"
                                                                  : "Modified";
        snprintf(matchData, sizeof(matchData), "%s %s %s", kind, on ? "On" : "Not On",
                 TRV_GetWeekDayName(date.DayOfWeek - 1u));
    }
    SetMatch(result, searchFlags, matchData);
    return 1;
}

void TRV_SearchRuleWDay::GetFileInfoFlags(uint32_t* flags) const
{
    if (!flags)
        return;
    // Bits are added and none cleared, so several rules can fill the same word in turn.
    switch (GetRuleType()) {
    case TRV_RULE_TYPE_AWDAY:
        *flags |= TRV_RULE_INFO_ACCESS_TIME;
        break;
    case TRV_RULE_TYPE_CWDAY:
        *flags |= TRV_RULE_INFO_CREATION_TIME;
        break;
    case TRV_RULE_TYPE_MWDAY:
        *flags |= TRV_RULE_INFO_MODIFICATION_TIME;
        break;
    default:
        break;
    }
}
