#include "rules/TRV_SearchRuleClock.h"

#include <cstdio>

#include "common/TRV_HbkDateTime.h"
#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Reporter.h"
#include "fs/TRV_FileTask.h"
#include "text/TRV_String.h"
#include "xml/TRV_XmlElement.h"
#include "xml/TRV_XmlExporter.h"

namespace {

const uint32_t kXmlOperators[] = {TRV_RULE_OP_EQ, TRV_RULE_OP_NE, TRV_RULE_OP_LT, TRV_RULE_OP_GT,
                                  TRV_RULE_OP_LE, TRV_RULE_OP_GE, TRV_RULE_OP_IN, TRV_RULE_OP_NI};

}  // namespace

TRV_SearchRuleClock::TRV_SearchRuleClock(uint32_t ruleType, const char* ruleName, const tagTimeTypes& types)
    : TRV_SearchRule(ruleType, ruleName), m_Types(types)
{
}

TRV_SearchRuleClock::~TRV_SearchRuleClock() = default;

void TRV_SearchRuleClock::SetTime1(const char* text)
{
    TRV_StrnCpy(m_Time1, text, sizeof(m_Time1));
}

void TRV_SearchRuleClock::SetTime2(const char* text)
{
    TRV_StrnCpy(m_Time2, text, sizeof(m_Time2));
}

const char* TRV_SearchRuleClock::KindWord() const
{
    const uint32_t type = GetRuleType();
    if (type == m_Types.Access)
        return "Last Accessed";
    if (type == m_Types.Creation)
        return "Created";
    if (type == m_Types.Modification)
        return "Modified";
    return nullptr;
}

int TRV_SearchRuleClock::GetFileTime(const TRV_FileTask* task, uint64_t* time) const
{
    const tagTRV_FILE_DATE* dates = task->GetFileDate();
    const uint32_t type = GetRuleType();
    if (type == m_Types.Access)
        *time = dates->LastAccessDate;
    else if (type == m_Types.Creation)
        *time = dates->CreationDate;
    else if (type == m_Types.Modification)
        *time = dates->ModificationDate;
    else
        return 0;
    return 1;
}

bool TRV_SearchRuleClock::ReadDigits(const char* text, uint32_t first, uint32_t count, uint16_t* value)
{
    uint32_t number = 0;
    for (uint32_t i = first; i < first + count; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        number = number * 10 + static_cast<uint32_t>(text[i] - '0');
    }
    *value = static_cast<uint16_t>(number);
    return true;
}

int TRV_SearchRuleClock::Init(TRV_HbkConfig*, TRV_HbkConfigUser*, TRV_ConfigObj*, TRV_SearchOperation*)
{
    return ParseReferences();
}

int TRV_SearchRuleClock::Serialize(TRV_ConfigObj* object) const
{
    if (!TRV_SearchRule::Serialize(object))
        return 0;
    if (m_Operator != 0 && !object->AddField("Op", m_Operator, 1))
        return 0;
    return object->AddField("Time1", m_Time1, 1) && object->AddField("Time2", m_Time2, 1);
}

int TRV_SearchRuleClock::Deserialize(TRV_XmlElement* element)
{
    m_Operator = TRV_RULE_OP_EQ;
    if (!element)
        return 0;
    const char* value = ReadXmlValue(element, kXmlOperators, sizeof(kXmlOperators) / sizeof(kXmlOperators[0]), &m_Operator);
    if (!value)
        return 0;
    uint32_t position = 0;
    if (!TRV_GetToken2(value, &position, m_Time1, sizeof(m_Time1), '.') ||
        (IsRange(m_Operator) && !TRV_GetToken2(value, &position, m_Time2, sizeof(m_Time2), '.'))) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Rule %s: syntax error in the rule value.", element->GetName());
        return 0;
    }
    return ParseReferences();
}

int TRV_SearchRuleClock::Deserialize(TRV_ConfigObj* object)
{
    if (!TRV_SearchRule::Deserialize(object))
        return 0;
    object->GetField("Op", &m_Operator);
    object->GetField("Time1", m_Time1, sizeof(m_Time1));
    object->GetField("Time2", m_Time2, sizeof(m_Time2));
    return ParseReferences();
}

int TRV_SearchRuleClock::ExportXml(uint32_t level, TRV_XmlExporter* exporter) const
{
    if (!exporter)
        return 0;
    char element[TRV_SEARCH_RULE_NAME_SIZE];
    TRV_StrCopyToLower(GetRuleName(), element, sizeof(element));
    char value[2 * TRV_RULE_REFERENCE_SIZE + 4];
    if (IsRange(m_Operator))
        snprintf(value, sizeof(value), "%s...%s", m_Time1, m_Time2);
    else
        snprintf(value, sizeof(value), "%s", m_Time1);
    return exporter->AddElement(level, element, value, {{"op", GetOpDescriptorEx(m_Operator)}});
}

int TRV_SearchRuleClock::DoProcess(TRV_FileTask* task, TRV_Event*, uint32_t searchFlags,
                                   tagTRV_SEARCH_RESULT* result) const
{
    result->State = TRV_SEARCH_STATE_NO_MATCH;
    uint64_t t = 0;
    if (!GetFileTime(task, &t))
        return ReportUnsupported(result, true, GetRuleType());
    if (m_Operator > TRV_RULE_OP_NE)
        return ReportUnsupported(result, false, m_Operator);
    uint32_t value = 0;
    if (!ClockValue(t, &value))
        return 1;  // no calendar value: nothing to compare
    if (CompareNumber(m_Operator, value, m_Value1, m_Value2) != 1)
        return 1;
    char matchData[TRV_SEARCH_TEXT_SIZE] = "";
    if (searchFlags & TRV_SEARCH_FLAG_MATCH_DATA)
        TRV_HbkBuildDateTimeString(t, 1027, matchData, sizeof(matchData));
    SetMatch(result, searchFlags, matchData);
    return 1;
}

void TRV_SearchRuleClock::GetFileInfoFlags(uint32_t* flags) const
{
    if (!flags)
        return;
    const uint32_t type = GetRuleType();
    if (type == m_Types.Access)
        *flags |= TRV_RULE_INFO_ACCESS_TIME;
    else if (type == m_Types.Creation)
        *flags |= TRV_RULE_INFO_CREATION_TIME;
    else if (type == m_Types.Modification)
        *flags |= TRV_RULE_INFO_MODIFICATION_TIME;
}
