/*
 * Turns a reference date, or a range of two, into plain numbers once and then compares each file's
 * date with them as integers. Texts, operator and parsed results live side by side in the rule:
 * the setters change only the texts, and ParseReferences, run by Init and both Deserialize forms,
 * refreshes dates and numbers from them. BuildDescription and DoProcess work from the parsed
 * results, so a parse must come between a setter and them, while Serialize and ExportXml write the
 * stored texts. The rule type picks the file time to read.
 */
#include "TRV_SearchRuleDate.h"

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

// Indexed by the operator's number, so the order must follow the TRV_RULE_OP values, with
// TRV_RULE_OP_NE last; a number above it must be refused before the lookup.
const char* const kOperatorWords[] = {"On",          "Before",   "After",        "Before or On",
                                      "After or On", "In Range", "Out Of Range", "Not On"};

// The operators that rule XML may name. FindOperator searches this list, so an operator missing
// here is refused in XML; unlike the words above, it is not indexed by operator.
const uint32_t kXmlOperators[] = {TRV_RULE_OP_EQ, TRV_RULE_OP_NE, TRV_RULE_OP_LT, TRV_RULE_OP_GT,
                                  TRV_RULE_OP_LE, TRV_RULE_OP_GE, TRV_RULE_OP_IN, TRV_RULE_OP_NI};

bool IsRange(uint32_t op)
{
    return op == TRV_RULE_OP_IN || op == TRV_RULE_OP_NI;
}

// Null marks a type that is no date rule, which BuildDescription reports as unsupported.
const char* KindWord(uint32_t type)
{
    switch (type) {
    case TRV_RULE_TYPE_ADATE:
        return "Last Accessed";
    case TRV_RULE_TYPE_CDATE:
        return "Created";
    case TRV_RULE_TYPE_MDATE:
        return "Modified";
    default:
        return nullptr;
    }
}

// The file time a date rule type reads; 0 for another type.
int FileTimeOf(uint32_t type, const TRV_FileTask* task, uint64_t* time)
{
    const tagTRV_FILE_DATE* dates = task->GetFileDate();
    switch (type) {
    case TRV_RULE_TYPE_ADATE:
        *time = dates->LastAccessDate;
        return 1;
    case TRV_RULE_TYPE_CDATE:
        *time = dates->CreationDate;
        return 1;
    case TRV_RULE_TYPE_MDATE:
        *time = dates->ModificationDate;
        return 1;
    default:
        // The caller's time stays untouched here, so the result must be checked before the time is
        // used.
        return 0;
    }
}

// The value of the digits text[first .. first + count - 1]; false when one of
// them is no digit.
bool ReadDigits(const char* text, uint32_t first, uint32_t count, uint16_t* value)
{
    // At most four digits are asked for, so the number stays within 9999 and fits the 16-bit
    // result.
    uint32_t number = 0;
    for (uint32_t i = first; i < first + count; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        number = number * 10 + static_cast<uint32_t>(text[i] - '0');
    }
    *value = static_cast<uint16_t>(number);
    return true;
}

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
    : TRV_SearchRule(ruleType, ruleName)
{
}

TRV_SearchRuleDate::~TRV_SearchRuleDate() = default;

// Changes only the text: m_Date1 and m_Value1 keep the earlier reference until the next parse.
void TRV_SearchRuleDate::SetTime1(const char* text)
{
    TRV_StrnCpy(m_Time1, text, sizeof(m_Time1));
}

void TRV_SearchRuleDate::SetTime2(const char* text)
{
    TRV_StrnCpy(m_Time2, text, sizeof(m_Time2));
}

// Works on a local date and writes the outputs only at the end, so a bad text leaves the caller's
// values as they were. "2024-06-30" gives 2024 * 10000 + 6 * 100 + 30 = 20240630. Month and day
// have two digits each and cannot spill into the part above them, so the numbers sort as the dates
// do. Zero parts pass, which partial references need.
int TRV_SearchRuleDate::ParseReference(const char* text, tagTRV_DATE* date, uint32_t* value)
{
    if (!text || !*text) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Invalid reference date string");
        return 0;
    }
    tagTRV_DATE parsed{};
    // The length test must come first: the digit reads use fixed offsets up to 9 and rely on ||
    // stopping at a text of another length.
    if (strlen(text) != 10 || !ReadDigits(text, 0, 4, &parsed.Year) ||
        !ReadDigits(text, 5, 2, &parsed.Month) || !ReadDigits(text, 8, 2, &parsed.Day)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Invalid reference date string - %s", text);
        return 0;
    }
    *date = parsed;
    *value = parsed.Year * 10000u + parsed.Month * 100u + parsed.Day;
    return 1;
}

// Needs m_Operator to be set already, as it decides whether Time2 is looked at; with a single
// reference Time2 may be empty.
int TRV_SearchRuleDate::ParseReferences()
{
    if (!ParseReference(m_Time1, &m_Date1, &m_Value1))
        return 0;
    if (IsRange(m_Operator))
        return ParseReference(m_Time2, &m_Date2, &m_Value2);
    return 1;
}

// An MDATE rule with IN and the references 2024-01-01 and 2024-06-30 gives "Files Modified In
// Range 01-Jan-2024 To 30-Jun-2024". A text too long for the buffer is cut and still gives 1.
int TRV_SearchRuleDate::BuildDescription(char* buffer, uint32_t size) const
{
    if (!buffer || size == 0)
        return 0;
    // Emptied first, so a caller holds a terminated string even when a check below fails.
    buffer[0] = '\0';
    const char* kind = KindWord(GetRuleType());
    if (!kind) {
        TRV_REPORT(TRV_LEVEL_ERROR,
                   "TRV_SearchRuleDate::BuildDescription: Unsupported rule type - %" PRId32,
                   static_cast<int32_t>(GetRuleType()));
        return 0;
    }
    // SetOperator accepts any number, so this test keeps the index into kOperatorWords within the
    // table.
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

int TRV_SearchRuleDate::Init(TRV_HbkConfig*, TRV_HbkConfigUser*, TRV_ConfigObj*, TRV_SearchOperation*)
{
    return ParseReferences();
}

int TRV_SearchRuleDate::Serialize(TRV_ConfigObj* object) const
{
    if (!TRV_SearchRule::Serialize(object))
        return 0;
    // Operator 0 is what a new rule starts with, so leaving it out loses nothing when the fields
    // are read into a new rule.
    if (m_Operator != 0 && !object->AddField("Op", m_Operator, 1))
        return 0;
    return object->AddField("Time1", m_Time1, 1) && object->AddField("Time2", m_Time2, 1);
}

int TRV_SearchRuleDate::Deserialize(TRV_XmlElement* element)
{
    // Reset first, so an element without an operator means equality whatever the rule held before.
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
    // The position carries on from one token to the next: for "2024-01-01...2024-06-30" the first
    // call takes the text before the dots and the second, made only for ranges, the text after
    // them.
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

int TRV_SearchRuleDate::Deserialize(TRV_ConfigObj* object)
{
    if (!TRV_SearchRule::Deserialize(object))
        return 0;
    object->GetField("Op", &m_Operator);
    object->GetField("Time1", m_Time1, sizeof(m_Time1));
    object->GetField("Time2", m_Time2, sizeof(m_Time2));
    return ParseReferences();
}

int TRV_SearchRuleDate::ExportXml(uint32_t level, TRV_XmlExporter* exporter) const
{
    if (!exporter)
        return 0;
    char element[TRV_SEARCH_RULE_NAME_SIZE];
    TRV_StrCopyToLower(GetRuleName(), element, sizeof(element));
    // Two texts of at most 11 characters, three dots and the terminator need 26 of these 28 bytes.
    char value[2 * TRV_RULE_REFERENCE_SIZE + 4];
    if (IsRange(m_Operator))
        snprintf(value, sizeof(value), "%s...%s", m_Time1, m_Time2);
    else
        snprintf(value, sizeof(value), "%s", m_Time1);
    return exporter->AddElement(level, element, value, {{"op", GetOpDescriptorEx(m_Operator)}});
}

int TRV_SearchRuleDate::DoProcess(TRV_FileTask* task, TRV_Event*, uint32_t searchFlags,
                                  tagTRV_SEARCH_RESULT* result) const
{
    result->State = TRV_SEARCH_STATE_NO_MATCH;
    uint64_t t = 0;
    if (!FileTimeOf(GetRuleType(), task, &t))
        return SetRuleError(result, "Unsupported date rule type - %" PRIu32, GetRuleType());
    if (m_Operator > TRV_RULE_OP_NE)
        return SetRuleError(result, "Unsupported date rule operator - %" PRIu32, m_Operator);
    tagTRV_DATE date{};
    // Such a file stays unmatched under each operator, "Not On" and "Out Of Range" included.
    if (!TRV_ConvertAbsTime(t, &date, nullptr))
        return 1;  // no calendar date: nothing to compare
    // Builds the file's number from just those parts that are not 0 in the first reference. With
    // "2024-00-00" a file of 2024-06-15 gives 20240000, equal to m_Value1; with "0000-06-00" it
    // gives 600. The first reference selects the parts for both ends of a range, so
    // "0000-06-00...0000-08-00" (600 to 800) takes in a July file at 700.
    uint32_t b = 0;
    if (m_Date1.Year != 0)
        b += date.Year * 10000u;
    if (m_Date1.Month != 0)
        b += date.Month * 100u;
    if (m_Date1.Day != 0)
        b += date.Day;
    bool match = false;
    switch (m_Operator) {
    case TRV_RULE_OP_EQ:
        match = b == m_Value1;
        break;
    case TRV_RULE_OP_LT:
        match = b < m_Value1;
        break;
    case TRV_RULE_OP_GT:
        match = b > m_Value1;
        break;
    case TRV_RULE_OP_LE:
        match = b <= m_Value1;
        break;
    case TRV_RULE_OP_GE:
        match = b >= m_Value1;
        break;
    // Both ends belong to the range. If the first is above the second, IN matches no date and NI
    // matches every date.
    case TRV_RULE_OP_IN:
        match = m_Value1 <= b && b <= m_Value2;
        break;
    case TRV_RULE_OP_NI:
        match = b < m_Value1 || b > m_Value2;
        break;
    default:  // TRV_RULE_OP_NE
        match = b != m_Value1;
        break;
    }
    if (!match)
        return 1;
    // Holds the file's own time, not the reference, and stays empty unless the flag asks for it.
    char matchData[TRV_SEARCH_TEXT_SIZE] = "";
    if (searchFlags & TRV_SEARCH_FLAG_MATCH_DATA)
        TRV_HbkBuildDateTimeString(t, 1027, matchData, sizeof(matchData));
    SetMatch(result, searchFlags, matchData);
    return 1;
}

// Adds to the caller's flags without clearing others, so one variable can gather the needs of
// several rules. Type and time must pair as in FileTimeOf, which picks the time DoProcess reads.
void TRV_SearchRuleDate::GetFileInfoFlags(uint32_t* flags) const
{
    if (!flags)
        return;
    switch (GetRuleType()) {
    case TRV_RULE_TYPE_ADATE:
        *flags |= TRV_RULE_INFO_ACCESS_TIME;
        break;
    case TRV_RULE_TYPE_CDATE:
        *flags |= TRV_RULE_INFO_CREATION_TIME;
        break;
    case TRV_RULE_TYPE_MDATE:
        *flags |= TRV_RULE_INFO_MODIFICATION_TIME;
        break;
    default:
        break;
    }
}
