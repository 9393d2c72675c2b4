/*
 * Counts the characters of a file's name, directory, full path or extension and tests the count
 * against one number or a range. The rule type chosen at construction decides which text is
 * measured, and the operator decides whether m_Length2 matters. DoProcess does the test through
 * CompareNumber of the base class, while the readers and writers move the operator and lengths
 * between the rule, its stored form and XML.
 */
#include "rules/kinds/TRV_SearchRuleLength.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Reporter.h"
#include "fs/TRV_FileTask.h"
#include "fs/TRV_Path.h"
#include "rules/TRV_SearchRuleFactory.h"
#include "rules/kinds/TRV_RuleNumber.h"
#include "text/TRV_String.h"
#include "xml/TRV_XmlElement.h"

namespace {

// Both Deserialize readers check against this list, so an operator outside it cannot enter a rule
// through them; SetOperator does not check.
const uint32_t kXmlOperators[] = {TRV_RULE_OP_EQ, TRV_RULE_OP_NE, TRV_RULE_OP_LT, TRV_RULE_OP_GT,
                                  TRV_RULE_OP_LE, TRV_RULE_OP_GE, TRV_RULE_OP_IN, TRV_RULE_OP_NI};

// Indexed by the operator code, unlike kXmlOperators, whose order carries no meaning.
const char* const kLengthOperators[] = {"Equals",        "Less Than", "More Than",    "Less or Equal",
                                        "More or Equal", "In Range",  "Out Of Range", "Not Equal"};

bool IsRange(uint32_t op)
{
    return op == TRV_RULE_OP_IN || op == TRV_RULE_OP_NI;
}

}  // namespace

// The default lengths remain until a reader or setter replaces them; 1024 has no effect unless the
// operator becomes a range.
TRV_SearchRuleLength::TRV_SearchRuleLength(uint32_t ruleType, const char* keyword)
    : TRV_SearchRule(ruleType, keyword), m_Operator(TRV_RULE_OP_EQ), m_Length1(255), m_Length2(1024)
{
}

TRV_SearchRuleLength::~TRV_SearchRuleLength() = default;

const char* TRV_SearchRuleLength::GetLengthOpDescriptor(uint32_t op)
{
    // The bound comes from the table's own size, so code 7 gives "Not Equal" and 8 gives null,
    // which BuildDescription reports as unsupported.
    return op < sizeof(kLengthOperators) / sizeof(kLengthOperators[0]) ? kLengthOperators[op] : nullptr;
}

uint32_t TRV_SearchRuleLength::CountCharacters(const char* text)
{
    if (!text)
        return 0;
    // Every byte that does not continue a UTF-8 sequence starts a character.
    const size_t length = strlen(text);
    uint32_t count = 0;
    // Continuation bytes have the top bits 10, so masking with 0xC0 yields 0x80 for them. "é" is
    // C3 A9: C3 gives 0xC0 and counts, A9 gives 0x80 and does not, so "é.txt" has 5 characters in
    // 6 bytes.
    for (size_t i = 0; i < length; ++i)
        count += static_cast<uint32_t>((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80);
    return count;
}

// Needs a task with file information, as neither pointer is tested. The abort event and search
// flags are unused.
int TRV_SearchRuleLength::DoProcess(TRV_FileTask* task, TRV_Event*, uint32_t, tagTRV_SEARCH_RESULT* result) const
{
    result->State = TRV_SEARCH_STATE_NO_MATCH;
    const tagTRV_FILE_INFO_EX* info = task->GetFileInfo();
    uint32_t length;
    switch (GetRuleType()) {
    case TRV_RULE_TYPE_NLENGTH:
        length = CountCharacters(info->FileName);
        break;
    case TRV_RULE_TYPE_PLENGTH:
        length = CountCharacters(info->DirName);
        break;
    case TRV_RULE_TYPE_FLENGTH:
        length = CountCharacters(info->FullName);
        break;
    case TRV_RULE_TYPE_EXTLENGTH:
        // CountCharacters takes null as length 0, so it needs no separate test for a missing
        // extension text.
        length = CountCharacters(TRV_GetExtension(info->FileName));
        break;
    default:
        return SetRuleError(result, "Invalid search rule type - %lu", static_cast<unsigned long>(GetRuleType()));
    }
    // The answer has three values: negative for an operator it does not know, 0 for no match,
    // positive for a match. The negative case must be tested first, or it would count as true
    // below.
    int holds = CompareNumber(m_Operator, length, m_Length1, m_Length2);
    if (holds < 0)
        return SetRuleError(result, "Invalid search rule operator - %lu", static_cast<unsigned long>(m_Operator));
    if (holds)
        result->State = TRV_SEARCH_STATE_MATCH;
    return 1;
}

void TRV_SearchRuleLength::GetFileInfoFlags(uint32_t*) const
{
}

// Type and operator are checked before the buffer, so a refusal leaves the buffer as it was. With
// NLENGTH, operator LE and length 20 the text is "Name Length Less or Equal 20 Characters".
int TRV_SearchRuleLength::BuildDescription(char* buffer, uint32_t size) const
{
    const char* format;
    switch (GetRuleType()) {
    case TRV_RULE_TYPE_NLENGTH:
        // Each format must keep exactly two %s, since the one snprintf at the end passes the
        // operator word and the amount to whichever was chosen.
        format = "Name Length %s %s";
        break;
    case TRV_RULE_TYPE_PLENGTH:
        format = "Path Length %s %s";
        break;
    case TRV_RULE_TYPE_FLENGTH:
        format = "Full Name Length %s %s";
        break;
    case TRV_RULE_TYPE_EXTLENGTH:
        format = "Extension Length %s %s";
        break;
    default:
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleLength::BuildDescription: Unsupported rule type - %ld",
                   static_cast<long>(GetRuleType()));
        return 0;
    }
    const char* word = GetLengthOpDescriptor(m_Operator);
    if (!word) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleLength::BuildDescription: Unsupported operator type - %ld",
                   static_cast<long>(m_Operator));
        return 0;
    }
    if (!buffer || size == 0)
        return 0;
    char amount[64];
    if (IsRange(m_Operator))
        snprintf(amount, sizeof(amount), "%" PRIu32 " To %" PRIu32 " Characters", m_Length1, m_Length2);
    else
        snprintf(amount, sizeof(amount), "%" PRIu32 " Characters", m_Length1);
    snprintf(buffer, size, format, word, amount);
    return 1;
}

int TRV_SearchRuleLength::Serialize(TRV_ConfigObj* object) const
{
    if (!TRV_SearchRule::Serialize(object))
        return 0;
    if (m_Operator != TRV_RULE_OP_EQ && !object->AddField("Op", m_Operator, 1))
        return 0;
    // Both lengths are written for every operator, so a second length that is not in use also
    // survives saving and loading.
    if (!object->AddField("Length1", m_Length1, 1) || !object->AddField("Length2", m_Length2, 1))
        return 0;
    return 1;
}

int TRV_SearchRuleLength::Deserialize(TRV_ConfigObj* object)
{
    if (!TRV_SearchRule::Deserialize(object))
        return 0;
    // Starts from the current operator, EQ in a newly made rule, because Serialize writes no "Op"
    // for EQ. The local copy keeps a refused operator out of m_Operator.
    uint32_t op = m_Operator;
    object->GetField("Op", &op);
    if (!TRV_CheckRuleOperator(GetRuleName(), op, kXmlOperators, sizeof(kXmlOperators) / sizeof(kXmlOperators[0])))
        return 0;
    m_Operator = op;
    object->GetField("Length1", &m_Length1);
    object->GetField("Length2", &m_Length2);
    return 1;
}

int TRV_SearchRuleLength::Deserialize(TRV_XmlElement* element)
{
    if (!element)
        return 0;
    uint32_t op = TRV_RULE_OP_EQ;
    const char* value = ReadXmlValue(element, kXmlOperators, sizeof(kXmlOperators) / sizeof(kXmlOperators[0]), &op);
    if (!value)
        return 0;
    // Stored before the numbers are read, so a return of 0 further down can leave the new operator
    // beside old lengths; use the rule only after a return of 1.
    m_Operator = op;
    uint32_t position = 0;
    char token[64];
    // position carries over to the second call, which continues behind the first token: "5...10"
    // gives "5" here and "10" there.
    if (!TRV_GetToken2(value, &position, token, sizeof(token), '.')) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Rule %s: syntax error in the rule value.", element->GetName());
        return 0;
    }
    if (!TRV_ReadRuleNumber(element->GetName(), token, &m_Length1))
        return 0;
    // With a single-number operator m_Length2 keeps its earlier value.
    if (IsRange(op)) {
        if (!TRV_GetToken2(value, &position, token, sizeof(token), '.')) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Rule %s: syntax error in the rule value.", element->GetName());
            return 0;
        }
        if (!TRV_ReadRuleNumber(element->GetName(), token, &m_Length2))
            return 0;
    }
    return 1;
}

int TRV_SearchRuleLength::ExportXml(uint32_t level, TRV_XmlExporter* exporter) const
{
    char value[64];
    // Has to stay in the form the XML reader splits at dots: lengths 5 and 10 under IN become
    // "5...10", and 20 under LT becomes "20".
    if (IsRange(m_Operator))
        snprintf(value, sizeof(value), "%" PRIu32 "...%" PRIu32, m_Length1, m_Length2);
    else
        snprintf(value, sizeof(value), "%" PRIu32, m_Length1);
    return ExportXmlLine(level, exporter, m_Operator, value);
}
