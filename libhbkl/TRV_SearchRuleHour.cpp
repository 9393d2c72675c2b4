/*
 * Matches files by time of day, reduced to seconds since midnight so that each test is an integer
 * comparison. ParseReferences turns the stored texts into hour, minute and second fields for
 * BuildDescription and into seconds for DoProcess; Init and both Deserialize forms end with it.
 * After a setter or a change to a range operator, Init has to run again before the rule is used.
 * Saving and XML export go back to the texts, not to the parsed values.
 */
#include "TRV_SearchRuleHour.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "TRV_ConfigObj.h"
#include "TRV_FileTask.h"
#include "TRV_HbkDateTime.h"
#include "TRV_Reporter.h"
#include "TRV_SearchRuleFactory.h"
#include "TRV_String.h"
#include "TRV_Time.h"
#include "TRV_XmlElement.h"
#include "TRV_XmlExporter.h"

namespace {

// The operator's number is the index, so the words must stay in the order of the TRV_RULE_OP
// values up to TRV_RULE_OP_NE.
const char* const kOperatorWords[] = {"At",          "Before",   "After",        "At or Before",
                                      "At or After", "In Range", "Out Of Range", "Not At"};

// Limits what an XML "op" can select: FindOperator looks only through these, and Deserialize fails
// for other operators.
const uint32_t kXmlOperators[] = {TRV_RULE_OP_EQ, TRV_RULE_OP_NE, TRV_RULE_OP_LT, TRV_RULE_OP_GT,
                                  TRV_RULE_OP_LE, TRV_RULE_OP_GE, TRV_RULE_OP_IN, TRV_RULE_OP_NI};

bool IsRange(uint32_t op)
{
    return op == TRV_RULE_OP_IN || op == TRV_RULE_OP_NI;
}

// A null result is how BuildDescription learns that the type is no hour rule.
const char* KindWord(uint32_t type)
{
    switch (type) {
    case TRV_RULE_TYPE_AHOUR:
        return "Last Accessed";
    case TRV_RULE_TYPE_CHOUR:
        return "Created";
    case TRV_RULE_TYPE_MHOUR:
        return "Modified";
    default:
        return nullptr;
    }
}

// Gives 0 and leaves *time alone for a type that is no hour rule; DoProcess turns that into a
// reported failure.
int FileTimeOf(uint32_t type, const TRV_FileTask* task, uint64_t* time)
{
    const tagTRV_FILE_DATE* dates = task->GetFileDate();
    switch (type) {
    case TRV_RULE_TYPE_AHOUR:
        *time = dates->LastAccessDate;
        return 1;
    case TRV_RULE_TYPE_CHOUR:
        *time = dates->CreationDate;
        return 1;
    case TRV_RULE_TYPE_MHOUR:
        *time = dates->ModificationDate;
        return 1;
    default:
        return 0;
    }
}

bool ReadDigits(const char* text, uint32_t first, uint32_t count, uint16_t* value)
{
    // Two digits are read for each part, so the number is at most 99 and the narrowing below loses
    // nothing.
    uint32_t number = 0;
    for (uint32_t i = first; i < first + count; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        number = number * 10 + static_cast<uint32_t>(text[i] - '0');
    }
    *value = static_cast<uint16_t>(number);
    return true;
}

// The fields are unsigned, so upper limits are enough. ParseReference checks digits, not limits:
// "25:00:00" parses, and BuildDescription uses this test to show it as invalid.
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
    : TRV_SearchRule(ruleType, ruleName)
{
}

TRV_SearchRuleHour::~TRV_SearchRuleHour() = default;

// The parsed time and its seconds stay as they were until ParseReferences runs again.
void TRV_SearchRuleHour::SetTime1(const char* text)
{
    TRV_StrnCpy(m_Time1, text, sizeof(m_Time1));
}

void TRV_SearchRuleHour::SetTime2(const char* text)
{
    TRV_StrnCpy(m_Time2, text, sizeof(m_Time2));
}

// "17:30:15" gives 17 * 3600 + 30 * 60 + 15 = 63015. The outputs are written only after the whole
// text has been read, so a failure leaves them unchanged.
int TRV_SearchRuleHour::ParseReference(const char* text, tagTRV_TIME* time, uint32_t* value)
{
    if (!text || !*text) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Invalid reference time string");
        return 0;
    }
    tagTRV_TIME parsed{};
    // Offsets up to 7 are read below without further checks, so the exact length has to be tested
    // first.
    if (strlen(text) != 8 || !ReadDigits(text, 0, 2, &parsed.Hour) ||
        !ReadDigits(text, 3, 2, &parsed.Minute) || !ReadDigits(text, 6, 2, &parsed.Second)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Invalid reference time string - %s", text);
        return 0;
    }
    *time = parsed;
    *value = parsed.Hour * 3600u + parsed.Minute * 60u + parsed.Second;
    return 1;
}

// A failure in the first reference ends the parse, so the second keeps its earlier values. The
// operator must be final before this runs, since it decides whether the second is parsed at all.
int TRV_SearchRuleHour::ParseReferences()
{
    if (!ParseReference(m_Time1, &m_TimeOfDay1, &m_Value1))
        return 0;
    if (IsRange(m_Operator))
        return ParseReference(m_Time2, &m_TimeOfDay2, &m_Value2);
    return 1;
}

// A CHOUR rule with IN from 08:00:00 to 17:00:00 gives "Files Created In Range 08:00:00-17:00:00".
int TRV_SearchRuleHour::BuildDescription(char* buffer, uint32_t size) const
{
    if (!buffer || size == 0)
        return 0;
    buffer[0] = '\0';
    const char* kind = KindWord(GetRuleType());
    if (!kind) {
        TRV_REPORT(TRV_LEVEL_ERROR,
                   "TRV_SearchRuleHour::BuildDescription: Unsupported rule type - %" PRIu32,
                   GetRuleType());
        return 0;
    }
    // Guards the lookup in kOperatorWords, as SetOperator stores its argument unchecked.
    if (m_Operator > TRV_RULE_OP_NE) {
        TRV_REPORT(TRV_LEVEL_ERROR,
                   "TRV_SearchRuleHour::BuildDescription: Unsupported operator type - %" PRIu32,
                   m_Operator);
        return 0;
    }
    const tagTRV_TIME& a = m_TimeOfDay1;
    const tagTRV_TIME& b = m_TimeOfDay2;
    char amount[64];
    // The second time is tested for ranges alone, because for other operators it may never have
    // been parsed.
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

int TRV_SearchRuleHour::Init(TRV_HbkConfig*, TRV_HbkConfigUser*, TRV_ConfigObj*, TRV_SearchOperation*)
{
    return ParseReferences();
}

int TRV_SearchRuleHour::Serialize(TRV_ConfigObj* object) const
{
    if (!TRV_SearchRule::Serialize(object))
        return 0;
    if (m_Operator != 0 && !object->AddField("Op", m_Operator, 1))
        return 0;
    // Time2 is written for a single reference too. The first field that fails ends the work, so
    // the object can be left with some of the fields.
    return object->AddField("Time1", m_Time1, 1) && object->AddField("Time2", m_Time2, 1);
}

int TRV_SearchRuleHour::Deserialize(TRV_XmlElement* element)
{
    // Set before anything is read, so a missing "op" gives equality and not the operator of an
    // earlier load.
    m_Operator = TRV_RULE_OP_EQ;
    if (!element)
        return 0;
    const char* value = element->GetValue();
    if (!*value) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Rule %s: rule value is missing.", element->GetName());
        return 0;
    }
    const char* opText = element->GetProperties()->GetField("OP");
    if (opText && *opText &&
        !FindOperator(opText, kXmlOperators, sizeof(kXmlOperators) / sizeof(kXmlOperators[0]),
                      &m_Operator)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Unsupported operator type - %s", opText);
        return 0;
    }
    // Shared by both calls, so the second token starts where the first ended. The operator had to
    // be read before this point, because it decides whether a second time is expected.
    uint32_t position = 0;
    if (!TRV_GetToken2(value, &position, m_Time1, sizeof(m_Time1), '.')) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Rule %s: syntax error in the rule value.", element->GetName());
        return 0;
    }
    if (IsRange(m_Operator) && !TRV_GetToken2(value, &position, m_Time2, sizeof(m_Time2), '.')) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Rule %s: syntax error in the rule value.", element->GetName());
        return 0;
    }
    return ParseReferences();
}

// Ends with a parse, so the seconds DoProcess compares agree with the loaded texts and a malformed
// text fails the load.
int TRV_SearchRuleHour::Deserialize(TRV_ConfigObj* object)
{
    if (!TRV_SearchRule::Deserialize(object))
        return 0;
    object->GetField("Op", &m_Operator);
    object->GetField("Time1", m_Time1, sizeof(m_Time1));
    object->GetField("Time2", m_Time2, sizeof(m_Time2));
    return ParseReferences();
}

int TRV_SearchRuleHour::ExportXml(uint32_t level, TRV_XmlExporter* exporter) const
{
    if (!exporter)
        return 0;
    char element[TRV_SEARCH_RULE_NAME_SIZE];
    TRV_StrCopyToLower(GetRuleName(), element, sizeof(element));
    // Room for both texts (11 characters each at most), the three dots and the terminator: 26
    // bytes of 28.
    char value[2 * TRV_RULE_REFERENCE_SIZE + 4];
    if (IsRange(m_Operator))
        snprintf(value, sizeof(value), "%s...%s", m_Time1, m_Time2);
    else
        snprintf(value, sizeof(value), "%s", m_Time1);
    return exporter->AddElement(level, element, value, {{"op", GetOpDescriptorEx(m_Operator)}});
}

int TRV_SearchRuleHour::DoProcess(TRV_FileTask* task, TRV_Event*, uint32_t searchFlags,
                                  tagTRV_SEARCH_RESULT* result) const
{
    result->State = TRV_SEARCH_STATE_NO_MATCH;
    uint64_t t = 0;
    // A result of 0 means the rule could not be evaluated; a file that merely does not match gives
    // 1 with the state set above.
    if (!FileTimeOf(GetRuleType(), task, &t)) {
        TRV_REPORT(TRV_LEVEL_ERROR,
                   "TRV_SearchRuleHour::DoProcess: Unsupported date rule type - %" PRIu32, GetRuleType());
        return 0;
    }
    if (m_Operator > TRV_RULE_OP_NE) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleHour::DoProcess: Unsupported date operator - %" PRIu32,
                   m_Operator);
        return 0;
    }
    tagTRV_TIME time{};
    // Leaves the state at no match even for "Not At" and "Out Of Range".
    if (!TRV_ConvertAbsTime(t, nullptr, &time))
        return 1;  // no calendar time: nothing to compare
    const uint32_t c = time.Hour * 3600u + time.Minute * 60u + time.Second;
    bool match = false;
    switch (m_Operator) {
    // Equality holds for one second of the day: "08:00:00" (28800) does not match a file of
    // 08:00:01 (28801).
    case TRV_RULE_OP_EQ:
        match = c == m_Value1;
        break;
    case TRV_RULE_OP_LT:
        match = c < m_Value1;
        break;
    case TRV_RULE_OP_GT:
        match = c > m_Value1;
        break;
    case TRV_RULE_OP_LE:
        match = c <= m_Value1;
        break;
    case TRV_RULE_OP_GE:
        match = c >= m_Value1;
        break;
    // For 08:00:00...17:00:00 the bounds are 28800 and 61200: a file at 17:00:00 matches, one at
    // 17:00:01 does not. The range lies within one day, so with 22:00:00...06:00:00 (79200 and
    // 21600) no time meets both tests.
    case TRV_RULE_OP_IN:
        match = m_Value1 <= c && c <= m_Value2;
        break;
    // The exact opposite of IN, so the two end seconds themselves do not match.
    case TRV_RULE_OP_NI:
        match = c < m_Value1 || c > m_Value2;
        break;
    default:  // TRV_RULE_OP_NE
        match = c != m_Value1;
        break;
    }
    if (!match)
        return 1;
    // The text is built from the full file time and only on request, which spares the formatting
    // for callers that need no match data.
    char matchData[TRV_SEARCH_TEXT_SIZE] = "";
    if (searchFlags & TRV_SEARCH_FLAG_MATCH_DATA)
        TRV_HbkBuildDateTimeString(t, 1027, matchData, sizeof(matchData));
    SetMatch(result, searchFlags, matchData);
    return 1;
}

// The flag must name the same time that FileTimeOf reads for the type. Flags already set by the
// caller are kept.
void TRV_SearchRuleHour::GetFileInfoFlags(uint32_t* flags) const
{
    if (!flags)
        return;
    switch (GetRuleType()) {
    case TRV_RULE_TYPE_AHOUR:
        *flags |= TRV_RULE_INFO_ACCESS_TIME;
        break;
    case TRV_RULE_TYPE_CHOUR:
        *flags |= TRV_RULE_INFO_CREATION_TIME;
        break;
    case TRV_RULE_TYPE_MHOUR:
        *flags |= TRV_RULE_INFO_MODIFICATION_TIME;
        break;
    default:
        break;
    }
}
