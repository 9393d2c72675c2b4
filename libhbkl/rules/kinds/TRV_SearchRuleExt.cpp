#include "rules/kinds/TRV_SearchRuleExt.h"

#include <cstdlib>
#include <cstring>

#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Reporter.h"
#include "fs/TRV_FileTask.h"
#include "rules/kinds/TRV_RuleNumber.h"
#include "rules/TRV_SearchRuleFactory.h"
#include "text/TRV_String.h"
#include "xml/TRV_XmlElement.h"

namespace {

const uint32_t kXmlOperators[] = {TRV_RULE_OP_EQ, TRV_RULE_OP_NE, TRV_RULE_OP_BW, TRV_RULE_OP_NB,
                                  TRV_RULE_OP_EW, TRV_RULE_OP_NS, TRV_RULE_OP_CS, TRV_RULE_OP_NC};

constexpr uint32_t kMatchDataLength = 250;

// The separators of TRV_GetToken1.
bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// Extensions are a few bytes long: a plain loop beats a call to memcmp.
inline bool SameBytes(const char* a, const char* b, size_t length)
{
    for (size_t i = 0; i < length; ++i) {
        if (a[i] != b[i])
            return false;
    }
    return true;
}

using Entry = TRV_SearchRuleExt::Entry;

// The check both readers apply to the list they read: it names at least one
// extension. A blank list would be written as an empty element, which the
// XML reader refuses.
int CheckExtensionList(const TRV_SearchRuleExt& rule)
{
    if (rule.GetExtCount() != 0)
        return 1;
    TRV_REPORT(TRV_LEVEL_ERROR, "Rule %s: rule value is missing.", rule.GetRuleName());
    return 0;
}

// 1 when the positive form of the operator holds for the file extension
// against one of the entries. The operator is looked at once, not per
// entry; *supported is 0 for an operator outside the eight.
int AnyEntryHolds(uint32_t op, const char* ext, size_t length, const Entry* entries, size_t count, int* supported)
{
    switch (op) {
    case TRV_RULE_OP_EQ:
    case TRV_RULE_OP_NE:
        for (size_t i = 0; i < count; ++i) {
            if (entries[i].Length == length && SameBytes(ext, entries[i].Text, length))
                return 1;
        }
        return 0;
    case TRV_RULE_OP_BW:
    case TRV_RULE_OP_NB:
        for (size_t i = 0; i < count; ++i) {
            if (entries[i].Length <= length && SameBytes(ext, entries[i].Text, entries[i].Length))
                return 1;
        }
        return 0;
    case TRV_RULE_OP_CS:
    case TRV_RULE_OP_NC:
        for (size_t i = 0; i < count; ++i) {
            if (strstr(ext, entries[i].Text))
                return 1;
        }
        return 0;
    case TRV_RULE_OP_EW:
    case TRV_RULE_OP_NS:
        for (size_t i = 0; i < count; ++i) {
            if (entries[i].Length <= length &&
                SameBytes(ext + length - entries[i].Length, entries[i].Text, entries[i].Length))
                return 1;
        }
        return 0;
    default:
        *supported = 0;
        return 0;
    }
}

}  // namespace

TRV_SearchRuleExt::TRV_SearchRuleExt()
    : TRV_SearchRule(TRV_RULE_TYPE_EXTENSION, "EXTENSION"), m_ExtData(nullptr), m_ExtDataLength(0),
      m_Operator(TRV_RULE_OP_EQ)
{
}

TRV_SearchRuleExt::~TRV_SearchRuleExt()
{
    free(m_ExtData);
}

int TRV_SearchRuleExt::SetExtData(const char* text)
{
    m_ExtTable.clear();
    free(m_ExtData);
    m_ExtData = nullptr;
    m_ExtDataLength = 0;
    size_t length = text ? strlen(text) : 0;
    m_ExtData = static_cast<char*>(malloc(length + 1));
    if (!m_ExtData) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleExt::SetExtData: Unable to alloc %ld bytes of memory",
                   static_cast<long>(length + 1));
        return 0;
    }
    TRV_StrCopyToUpper(text, m_ExtData, static_cast<uint32_t>(length + 1));
    m_ExtDataLength = length;
    return 1;
}

int TRV_SearchRuleExt::ParseExtensions()
{
    m_ExtTable.clear();
    if (!m_ExtData)
        return 1;
    // A list split before gets its separators back first.
    for (size_t i = 0; i < m_ExtDataLength; ++i) {
        if (m_ExtData[i] == '\0')
            m_ExtData[i] = ' ';
    }
    uint32_t position = 0;
    for (;;) {
        uint32_t start = position;
        if (!TRV_GetToken1(m_ExtData, &position, nullptr, 0))
            break;
        while (IsBlank(m_ExtData[start]))
            ++start;
        m_ExtTable.push_back({m_ExtData + start, position - start});
    }
    // Terminate the entries in place once the whole list was walked.
    for (const Entry& entry : m_ExtTable)
        m_ExtData[(entry.Text - m_ExtData) + entry.Length] = '\0';
    return 1;
}

std::string TRV_SearchRuleExt::GetExtData() const
{
    std::string text;
    for (const Entry& entry : m_ExtTable) {
        if (!text.empty())
            text += ' ';
        text.append(entry.Text, entry.Length);
    }
    return text;
}

int TRV_SearchRuleExt::CheckValue(const char* fileExt, const char* listedExt) const
{
    if (!fileExt || !listedExt)
        return 0;
    const Entry entry = {listedExt, static_cast<uint32_t>(strlen(listedExt))};
    int supported = 1;
    int found = AnyEntryHolds(m_Operator, fileExt, strlen(fileExt), &entry, 1, &supported);
    if (!supported)
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleExt: Unsupported operator - %ld", static_cast<long>(m_Operator));
    return found;
}

int TRV_SearchRuleExt::DoProcess(TRV_FileTask* task, TRV_Event*, uint32_t searchFlags,
                                 tagTRV_SEARCH_RESULT* result) const
{
    result->State = TRV_SEARCH_STATE_NO_MATCH;
    if (task->GetTaskType() == TRV_FILE_TASK_DIR_ENTER)
        return 1;
    const char* ext = task->GetFileExt();
    const bool negate = IsNotOperator(m_Operator) == 1;
    bool match;
    if (!*ext) {
        match = negate || m_ExtTable.empty();
    } else {
        int supported = 1;
        bool found = AnyEntryHolds(m_Operator, ext, strlen(ext), m_ExtTable.data(), m_ExtTable.size(), &supported);
        if (!supported)
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleExt: Unsupported operator - %ld", static_cast<long>(m_Operator));
        match = found != negate;
    }
    if (!match)
        return 1;
    char data[TRV_SEARCH_TEXT_SIZE];
    data[0] = '\0';
    if (searchFlags & TRV_SEARCH_FLAG_MATCH_DATA) {
        if (*ext)
            TRV_BuildShortName(ext, kMatchDataLength, data, sizeof(data));
        else
            TRV_StrnCpy(data, "NOEXT", sizeof(data));
    }
    SetMatch(result, searchFlags, data);
    return 1;
}

void TRV_SearchRuleExt::GetFileInfoFlags(uint32_t*) const
{
}

int TRV_SearchRuleExt::BuildDescription(char* buffer, uint32_t size) const
{
    if (!buffer || size == 0)
        return 0;
    std::string text = "File Extension ";
    text += GetOpDescriptor(m_Operator);
    text += ": ";
    text += GetExtData();
    TRV_StrnCpy(buffer, text.c_str(), size);
    return 1;
}

int TRV_SearchRuleExt::Serialize(TRV_ConfigObj* object) const
{
    if (!TRV_SearchRule::Serialize(object))
        return 0;
    if (!object->AddField("ExtData", GetExtData().c_str(), 1))
        return 0;
    if (m_Operator != TRV_RULE_OP_EQ && !object->AddField("Op", m_Operator, 1))
        return 0;
    return 1;
}

int TRV_SearchRuleExt::Deserialize(TRV_ConfigObj* object)
{
    if (!TRV_SearchRule::Deserialize(object))
        return 0;
    uint32_t op = m_Operator;
    object->GetField("Op", &op);
    if (!TRV_CheckRuleOperator(GetRuleName(), op, kXmlOperators, sizeof(kXmlOperators) / sizeof(kXmlOperators[0])))
        return 0;
    m_Operator = op;
    const char* data = object->GetField("ExtData");
    if (data) {
        if (!SetExtData(data))
            return 0;
        ParseExtensions();
    }
    return CheckExtensionList(*this);
}

int TRV_SearchRuleExt::Deserialize(TRV_XmlElement* element)
{
    if (!element)
        return 0;
    uint32_t op = TRV_RULE_OP_EQ;
    const char* value = ReadXmlValue(element, kXmlOperators, sizeof(kXmlOperators) / sizeof(kXmlOperators[0]), &op);
    if (!value)
        return 0;
    m_Operator = op;
    if (!SetExtData(value))
        return 0;
    ParseExtensions();
    return CheckExtensionList(*this);
}

int TRV_SearchRuleExt::ExportXml(uint32_t level, TRV_XmlExporter* exporter) const
{
    // An empty element would not read back.
    if (m_ExtTable.empty()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleExt::ExportXml: invalid rule value");
        return 0;
    }
    return ExportXmlLine(level, exporter, m_Operator, GetExtData().c_str());
}
