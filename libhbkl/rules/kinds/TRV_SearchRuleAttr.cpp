#include "rules/kinds/TRV_SearchRuleAttr.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "common/TRV_HbkDescrTables.h"
#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Reporter.h"
#include "fs/TRV_FileAttributes.h"
#include "fs/TRV_FileTask.h"
#include "rules/TRV_SearchRuleFactory.h"
#include "text/TRV_String.h"
#include "xml/TRV_XmlElement.h"

namespace {

struct AttributeName {
    const char* Name;
    uint32_t Bit;
};

// In the order of descriptions and export.
const AttributeName kAttributes[] = {
    {"ARCHIVE", TRV_FILE_ATTRIBUTE_ARCHIVE},
    {"COMPRESSED", TRV_FILE_ATTRIBUTE_COMPRESSED},
    {"ENCRYPTED", TRV_FILE_ATTRIBUTE_ENCRYPTED},
    {"HIDDEN", TRV_FILE_ATTRIBUTE_HIDDEN},
    {"NORMAL", TRV_FILE_ATTRIBUTE_NORMAL},
    {"OFFLINE", TRV_FILE_ATTRIBUTE_OFFLINE},
    {"READONLY", TRV_FILE_ATTRIBUTE_READONLY},
    {"REPARSE-POINT", TRV_FILE_ATTRIBUTE_REPARSE_POINT},
    {"SPARSE-FILE", TRV_FILE_ATTRIBUTE_SPARSE_FILE},
    {"SYSTEM", TRV_FILE_ATTRIBUTE_SYSTEM},
    {"TEMPORARY", TRV_FILE_ATTRIBUTE_TEMPORARY},
};

const uint32_t kXmlOperators[] = {TRV_RULE_OP_EQ, TRV_RULE_OP_NE};

}  // namespace

TRV_SearchRule* TRV_SearchRuleFactory::CreateRuleAttr(uint32_t, const char*)
{
    return MakeRule<TRV_SearchRuleAttr>(
        "TRV_SearchRuleFactory::CreateRuleAttr: Cannot create TRV_SearchRuleAttr");
}

TRV_SearchRuleAttr::TRV_SearchRuleAttr() : TRV_SearchRule(TRV_RULE_TYPE_ATTR, "ATTR") {}

TRV_SearchRuleAttr::~TRV_SearchRuleAttr() = default;

void TRV_SearchRuleAttr::BuildAttributeNames(uint32_t mask, char* buffer, uint32_t size)
{
    std::string names;
    for (const AttributeName& attribute : kAttributes) {
        if (mask & attribute.Bit) {
            names += attribute.Name;
            names += ' ';
        }
    }
    if (!names.empty())
        names.pop_back();
    TRV_StrnCpy(buffer, names.c_str(), size);
}

int TRV_SearchRuleAttr::BuildDescription(char* buffer, uint32_t size) const
{
    if (!buffer || size == 0)
        return 0;
    char names[TRV_SEARCH_TEXT_SIZE];
    BuildAttributeNames(m_Mask, names, sizeof(names));
    snprintf(buffer, size, "%s Attributes: %s", m_Operator == TRV_RULE_OP_EQ ? "With" : "Without", names);
    return 1;
}

int TRV_SearchRuleAttr::Serialize(TRV_ConfigObj* object) const
{
    if (!TRV_SearchRule::Serialize(object))
        return 0;
    return object->AddField("Mask", m_Mask, 1) && object->AddField("Operator", m_Operator, 1);
}

int TRV_SearchRuleAttr::Deserialize(TRV_XmlElement* element)
{
    m_Operator = TRV_RULE_OP_EQ;
    m_Mask = 0;
    if (!element)
        return 0;
    const char* value = ReadXmlValue(element, kXmlOperators, sizeof(kXmlOperators) / sizeof(kXmlOperators[0]), &m_Operator);
    if (!value)
        return 0;
    uint32_t position = 0;
    char token[TRV_SEARCH_TEXT_SIZE];
    char upper[TRV_SEARCH_TEXT_SIZE];
    while (TRV_GetToken1(value, &position, token, sizeof(token))) {
        TRV_StrCopyToUpper(token, upper, sizeof(upper));
        uint32_t bit = 0;
        for (const AttributeName& attribute : kAttributes) {
            if (strcmp(upper, attribute.Name) == 0)
                bit = attribute.Bit;
        }
        if (!bit) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Unsupported file attribute - %s", token);
            return 0;
        }
        m_Mask |= bit;
    }
    return 1;
}

int TRV_SearchRuleAttr::Deserialize(TRV_ConfigObj* object)
{
    if (!TRV_SearchRule::Deserialize(object))
        return 0;
    object->GetField("Mask", &m_Mask);
    object->GetField("Operator", &m_Operator);
    return 1;
}

int TRV_SearchRuleAttr::ExportXml(uint32_t level, TRV_XmlExporter* exporter) const
{
    char names[TRV_SEARCH_TEXT_SIZE];
    BuildAttributeNames(m_Mask, names, sizeof(names));
    return ExportXmlLine(level, exporter, m_Operator, names);
}

int TRV_SearchRuleAttr::DoProcess(TRV_FileTask* task, TRV_Event*, uint32_t searchFlags,
                                  tagTRV_SEARCH_RESULT* result) const
{
    result->State = TRV_SEARCH_STATE_NO_MATCH;
    const uint32_t attributes = task->GetAttributes();
    const bool match = m_Operator == TRV_RULE_OP_EQ ? (attributes & m_Mask) == m_Mask
                                                    : (attributes & m_Mask) == 0;
    if (!match)
        return 1;
    char matchData[TRV_SEARCH_TEXT_SIZE] = "";
    if (searchFlags & TRV_SEARCH_FLAG_MATCH_DATA)
        TRV_BuildFileAttributesString(attributes, matchData, sizeof(matchData));
    SetMatch(result, searchFlags, matchData);
    return 1;
}

void TRV_SearchRuleAttr::GetFileInfoFlags(uint32_t* flags) const
{
    if (flags)
        *flags |= TRV_RULE_INFO_ATTRIBUTES;
}
