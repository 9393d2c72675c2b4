/*
 * Tests a file's size against one or two limits and converts the rule between its XML, config
 * object and description forms. A rule is filled by one of the two Deserialize overloads or by the
 * setters. DoProcess then scales the file's byte count to the rule's unit and compares it with the
 * limits, which stay in that unit throughout. The setters check nothing, so code that indexes a
 * table or switches on the operator or unit guards against unknown values itself.
 */
#include "rules/kinds/TRV_SearchRuleSize.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Reporter.h"
#include "fs/TRV_FileTask.h"
#include "rules/TRV_SearchRuleFactory.h"
#include "rules/kinds/TRV_RuleNumber.h"
#include "text/TRV_String.h"
#include "xml/TRV_XmlElement.h"
#include "xml/TRV_XmlExporter.h"

namespace {

// Both tables are indexed by the unit code. ExportXml writes these names and Deserialize compares
// their upper-case form with the keywords below, so an entry changed in one table must change in
// the other or exported rules can't be read back.
const char* const kUnitsNames[] = {"Bytes", "KBytes", "MBytes", "GBytes"};
const char* const kUnitsKeywords[] = {"BYTES", "KBYTES", "MBYTES", "GBYTES"};

// Operator words of descriptions, by code 0 to 7.
const char* const kOperatorWords[] = {"Equals",        "Less Than", "More Than",    "Less or Equal",
                                      "More or Equal", "In Range",  "Out Of Range", "Not Equal"};

// Operators handed to the checks of both Deserialize overloads. The order here isn't the code
// order, so this list can't be used to index kOperatorWords.
const uint32_t kXmlOperators[] = {TRV_RULE_OP_EQ, TRV_RULE_OP_NE, TRV_RULE_OP_LT, TRV_RULE_OP_GT,
                                  TRV_RULE_OP_LE, TRV_RULE_OP_GE, TRV_RULE_OP_IN, TRV_RULE_OP_NI};

bool IsRange(uint32_t op)
{
    return op == TRV_RULE_OP_IN || op == TRV_RULE_OP_NI;
}

}  // namespace

TRV_SearchRule* TRV_SearchRuleFactory::CreateRuleSize(uint32_t, const char*)
{
    return MakeRule<TRV_SearchRuleSize>(
        "TRV_SearchRuleFactory::CreateRuleSize: Cannot create TRV_SearchRuleSize");
}

TRV_SearchRuleSize::TRV_SearchRuleSize() : TRV_SearchRule(TRV_RULE_TYPE_SIZE, "SIZE") {}

TRV_SearchRuleSize::~TRV_SearchRuleSize() = default;

const char* TRV_SearchRuleSize::GetUnitsName(uint32_t units)
{
    return units <= TRV_SIZE_UNITS_GBYTES ? kUnitsNames[units] : "inv";
}

int TRV_SearchRuleSize::BuildDescription(char* buffer, uint32_t size) const
{
    if (!buffer || size == 0)
        return 0;
    buffer[0] = '\0';
    // Guards the index into kOperatorWords; on failure the caller's buffer already holds an empty
    // string.
    if (m_Operator > TRV_RULE_OP_NE) {
        TRV_REPORT(TRV_LEVEL_ERROR,
                   "TRV_SearchRuleSize::BuildDescription: Unsupported operator type - %" PRIu32,
                   m_Operator);
        return 0;
    }
    char amount[TRV_SEARCH_TEXT_SIZE];
    if (IsRange(m_Operator))
        snprintf(amount, sizeof(amount), "%" PRIu64 " To %" PRIu64 " %s", m_Size1, m_Size2,
                 GetUnitsName(m_Units));
    else
        snprintf(amount, sizeof(amount), "%" PRIu64 " %s", m_Size1, GetUnitsName(m_Units));
    snprintf(buffer, size, "Files With Size %s %s", kOperatorWords[m_Operator], amount);
    return 1;
}

int TRV_SearchRuleSize::Serialize(TRV_ConfigObj* object) const
{
    if (!TRV_SearchRule::Serialize(object))
        return 0;
    // An omitted "Op" stands for EQ: the reader keeps the operator it has, which is 0 in a new
    // rule.
    if (m_Operator != 0 && !object->AddField("Op", m_Operator, 1))
        return 0;
    return object->AddField("Size1", m_Size1, 1) && object->AddField("Size2", m_Size2, 1) &&
           object->AddField("Units", m_Units, 1);
}

int TRV_SearchRuleSize::Deserialize(TRV_XmlElement* element)
{
    // Operator and units go back to their defaults even when the element is null or rejected. The
    // sizes aren't reset, so m_Size2 keeps its earlier value when the operator takes one number.
    m_Operator = TRV_RULE_OP_EQ;
    m_Units = TRV_SIZE_UNITS_BYTES;
    if (!element)
        return 0;
    const char* value = ReadXmlValue(element, kXmlOperators, sizeof(kXmlOperators) / sizeof(kXmlOperators[0]), &m_Operator);
    if (!value)
        return 0;

    uint32_t position = 0;
    char token[TRV_SEARCH_TEXT_SIZE];
    if (!TRV_GetToken2(value, &position, token, sizeof(token), '(')) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Rule %s: syntax error in the rule value.", element->GetName());
        return 0;
    }
    char unitsText[TRV_SEARCH_TEXT_SIZE];
    // Unit names are compared without regard to case; the error below still shows the text as
    // written.
    TRV_StrCopyToUpper(token, unitsText, sizeof(unitsText));
    bool known = false;
    for (uint32_t units = 0; units <= TRV_SIZE_UNITS_GBYTES && !known; ++units) {
        if (strcmp(unitsText, kUnitsKeywords[units]) == 0) {
            m_Units = units;
            known = true;
        }
    }
    if (!known) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Invalid size units - %s", token);
        return 0;
    }

    // The dot is a separator too: in "MBytes(100...200)" the unit ends at the parenthesis, this
    // call yields "100" and the next one "200".
    if (!TRV_GetToken3(value, &position, token, sizeof(token), "(). ")) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Rule %s: syntax error in the rule value.", element->GetName());
        return 0;
    }
    if (!TRV_ReadRuleNumber(element->GetName(), token, UINT64_MAX, &m_Size1))
        return 0;
    if (IsRange(m_Operator)) {
        if (!TRV_GetToken3(value, &position, token, sizeof(token), "(). ")) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Rule %s: syntax error in the rule value.",
                       element->GetName());
            return 0;
        }
        if (!TRV_ReadRuleNumber(element->GetName(), token, UINT64_MAX, &m_Size2))
            return 0;
    }
    return 1;
}

int TRV_SearchRuleSize::Deserialize(TRV_ConfigObj* object)
{
    if (!TRV_SearchRule::Deserialize(object))
        return 0;
    // Working on copies that start from the current values lets a missing field keep its setting,
    // and a rejected operator or unit leaves both members unchanged.
    uint32_t op = m_Operator;
    uint32_t units = m_Units;
    object->GetField("Op", &op);
    object->GetField("Units", &units);
    if (!TRV_CheckRuleOperator(GetRuleName(), op, kXmlOperators, sizeof(kXmlOperators) / sizeof(kXmlOperators[0])) ||
        !TRV_CheckRuleUnits(GetRuleName(), units, TRV_SIZE_UNITS_GBYTES))
        return 0;
    m_Operator = op;
    m_Units = units;
    object->GetField("Size1", &m_Size1);
    object->GetField("Size2", &m_Size2);
    return 1;
}

int TRV_SearchRuleSize::ExportXml(uint32_t level, TRV_XmlExporter* exporter) const
{
    char value[TRV_SEARCH_TEXT_SIZE];
    // Writes the form the XML Deserialize reads, such as "KBytes(10...20)"; m_Size2 appears for
    // ranges only.
    if (IsRange(m_Operator))
        snprintf(value, sizeof(value), "%s(%" PRIu64 "...%" PRIu64 ")", GetUnitsName(m_Units),
                 m_Size1, m_Size2);
    else
        snprintf(value, sizeof(value), "%s(%" PRIu64 ")", GetUnitsName(m_Units), m_Size1);
    return ExportXmlLine(level, exporter, m_Operator, value);
}

int TRV_SearchRuleSize::DoProcess(TRV_FileTask* task, TRV_Event*, uint32_t searchFlags,
                                  tagTRV_SEARCH_RESULT* result) const
{
    result->State = TRV_SEARCH_STATE_NO_MATCH;
    const uint64_t bytes = task->GetSize();
    // long double holds every 64-bit count exactly, and the unit divisions
    // are by powers of two, so 1536 bytes are exactly 1.5 kilobytes.
    long double s = static_cast<long double>(bytes);
    // The file size is divided instead of the limits being multiplied, because a large limit in
    // gigabytes would not fit in 64 bits as bytes.
    switch (m_Units) {
    case TRV_SIZE_UNITS_BYTES:
        break;
    case TRV_SIZE_UNITS_KBYTES:
        s /= 1024.0L;
        break;
    case TRV_SIZE_UNITS_MBYTES:
        s /= 1048576.0L;
        break;
    case TRV_SIZE_UNITS_GBYTES:
        s /= 1073741824.0L;
        break;
    default:
        return SetRuleError(result, "Invalid size units - %" PRIu32, m_Units);
    }
    const long double a = static_cast<long double>(m_Size1);
    const long double b = static_cast<long double>(m_Size2);
    bool match = false;
    // Fractions count: 1536 bytes against KBytes(1) gives s = 1.5, so GT and NE match while EQ and
    // LE don't. EQ with 1 kilobyte matches exactly 1024 bytes.
    switch (m_Operator) {
    case TRV_RULE_OP_EQ:
        match = s == a;
        break;
    case TRV_RULE_OP_LT:
        match = s < a;
        break;
    case TRV_RULE_OP_GT:
        match = s > a;
        break;
    case TRV_RULE_OP_LE:
        match = s <= a;
        break;
    case TRV_RULE_OP_GE:
        match = s >= a;
        break;
    case TRV_RULE_OP_IN:
        match = a <= s && s <= b;
        break;
    case TRV_RULE_OP_NI:
        // The exact complement of IN: a size equal to either limit is in range and doesn't match
        // here.
        match = s < a || s > b;
        break;
    case TRV_RULE_OP_NE:
        match = s != a;
        break;
    default:
        return SetRuleError(result, "Invalid size operator - %" PRIu32, m_Operator);
    }
    // No match is still a successful evaluation; the state set at the top stands.
    if (!match)
        return 1;
    char matchData[TRV_SEARCH_TEXT_SIZE] = "";
    if (searchFlags & TRV_SEARCH_FLAG_MATCH_DATA) {
        // Below 1024 the plain count is enough, as in "500 Bytes"; larger sizes get the formatted
        // text with the exact count in parentheses.
        if (bytes < 1024) {
            snprintf(matchData, sizeof(matchData), "%" PRIu64 " Bytes", bytes);
        } else {
            char formatted[64];
            TRV_FormatSize(bytes, formatted, sizeof(formatted));
            snprintf(matchData, sizeof(matchData), "%s (%" PRIu64 " Bytes)", formatted, bytes);
        }
    }
    SetMatch(result, searchFlags, matchData);
    return 1;
}

void TRV_SearchRuleSize::GetFileInfoFlags(uint32_t* flags) const
{
    if (flags)
        *flags |= TRV_RULE_INFO_SIZE;
}
