#include "rules/kinds/TRV_SearchRuleDepth.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>

#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Reporter.h"
#include "fs/TRV_FileTask.h"
#include "fs/TRV_Path.h"
#include "rules/kinds/TRV_RuleNumber.h"
#include "rules/kinds/TRV_SearchRuleLength.h"
#include "text/TRV_String.h"
#include "xml/TRV_XmlElement.h"

namespace {

const uint32_t kXmlOperators[] = {TRV_RULE_OP_EQ, TRV_RULE_OP_NE, TRV_RULE_OP_LT, TRV_RULE_OP_GT,
                                  TRV_RULE_OP_LE, TRV_RULE_OP_GE, TRV_RULE_OP_IN, TRV_RULE_OP_NI};

bool IsRange(uint32_t op)
{
    return op == TRV_RULE_OP_IN || op == TRV_RULE_OP_NI;
}

}  // namespace

TRV_SearchRuleDepth::TRV_SearchRuleDepth(uint32_t ruleType, const char* keyword)
    : TRV_SearchRule(ruleType, keyword), m_Operator(TRV_RULE_OP_EQ), m_Value1(0), m_Value2(0)
{
}

TRV_SearchRuleDepth::~TRV_SearchRuleDepth() = default;

int TRV_SearchRuleDepth::DoProcess(TRV_FileTask* task, TRV_Event*, uint32_t searchFlags,
                                   tagTRV_SEARCH_RESULT* result) const
{
    result->State = TRV_SEARCH_STATE_NO_MATCH;
    const uint32_t depth = TRV_GetPathDepth(task->GetFullName());
    int holds = CompareNumber(m_Operator, depth, m_Value1, m_Value2);
    if (holds < 0) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Unsupported file name length operator - %lu",
                   static_cast<unsigned long>(m_Operator));
        return 0;
    }
    if (!holds)
        return 1;
    char data[TRV_SEARCH_TEXT_SIZE];
    data[0] = '\0';
    if (searchFlags & TRV_SEARCH_FLAG_MATCH_DATA)
        snprintf(data, sizeof(data), "%" PRIu32 " Levels", depth);
    SetMatch(result, searchFlags, data);
    return 1;
}

void TRV_SearchRuleDepth::GetFileInfoFlags(uint32_t*) const
{
}

int TRV_SearchRuleDepth::BuildDescription(char* buffer, uint32_t size) const
{
    const char* word = TRV_SearchRuleLength::GetLengthOpDescriptor(m_Operator);
    if (!word) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleDepth::BuildDescription: Unsupported operator type - %lu",
                   static_cast<unsigned long>(m_Operator));
        return 0;
    }
    if (!buffer || size == 0)
        return 0;
    char amount[64];
    if (IsRange(m_Operator))
        snprintf(amount, sizeof(amount), "%" PRIu32 " To %" PRIu32 " Levels", m_Value1, m_Value2);
    else
        snprintf(amount, sizeof(amount), "%" PRIu32 " Levels", m_Value1);
    snprintf(buffer, size, "Files With File Name Depth %s %s", word, amount);
    return 1;
}

int TRV_SearchRuleDepth::Serialize(TRV_ConfigObj* object) const
{
    if (!TRV_SearchRule::Serialize(object))
        return 0;
    if (m_Operator != TRV_RULE_OP_EQ && !object->AddField("Op", m_Operator, 1))
        return 0;
    if (!object->AddField("Value1", m_Value1, 1) || !object->AddField("Value2", m_Value2, 1))
        return 0;
    return 1;
}

int TRV_SearchRuleDepth::Deserialize(TRV_ConfigObj* object)
{
    if (!TRV_SearchRule::Deserialize(object))
        return 0;
    uint32_t op = m_Operator;
    object->GetField("Op", &op);
    if (!TRV_CheckRuleOperator(GetRuleName(), op, kXmlOperators, sizeof(kXmlOperators) / sizeof(kXmlOperators[0])))
        return 0;
    m_Operator = op;
    object->GetField("Value1", &m_Value1);
    object->GetField("Value2", &m_Value2);
    return 1;
}

int TRV_SearchRuleDepth::Deserialize(TRV_XmlElement* element)
{
    if (!element)
        return 0;
    uint32_t op = TRV_RULE_OP_EQ;
    const char* value = ReadXmlValue(element, kXmlOperators, sizeof(kXmlOperators) / sizeof(kXmlOperators[0]), &op);
    if (!value)
        return 0;
    m_Operator = op;
    uint32_t position = 0;
    char token[64];
    if (!TRV_GetToken3(value, &position, token, sizeof(token), ". ")) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Rule %s: syntax error in the rule value.", element->GetName());
        return 0;
    }
    uint32_t value1 = 0;
    uint32_t value2 = 0;
    if (!TRV_ReadRuleNumber(element->GetName(), token, &value1))
        return 0;
    if (IsRange(op)) {
        if (!TRV_GetToken3(value, &position, token, sizeof(token), ". ")) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Rule %s: syntax error in the rule value.", element->GetName());
            return 0;
        }
        if (!TRV_ReadRuleNumber(element->GetName(), token, &value2))
            return 0;
    }
    m_Value1 = value1;
    m_Value2 = value2;
    return 1;
}

int TRV_SearchRuleDepth::ExportXml(uint32_t level, TRV_XmlExporter* exporter) const
{
    char value[64];
    if (IsRange(m_Operator))
        snprintf(value, sizeof(value), "%" PRIu32 "...%" PRIu32, m_Value1, m_Value2);
    else
        snprintf(value, sizeof(value), "%" PRIu32, m_Value1);
    return ExportXmlLine(level, exporter, m_Operator, value);
}
