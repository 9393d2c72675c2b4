/*
 * Matches EXE and DLL files by one text of their version information, such as the company name or
 * file version. The mode is an index into a table that gives both the entry to look up and the
 * words for descriptions. DoProcess filters by extension, reads the entry, lets CheckValue test
 * the positive form of the operator and then applies the negation. Comparison is case-sensitive,
 * and the value is kept exactly as given.
 */
#include "rules/kinds/TRV_SearchRuleProgram.h"

#include <cinttypes>
#include <cstdlib>
#include <cstring>

#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"
#include "fs/TRV_FileTask.h"
#include "fs/TRV_Path.h"
#include "records/TRV_ExeVersion.h"
#include "rules/TRV_SearchRuleFactory.h"
#include "text/TRV_String.h"
#include "xml/TRV_XmlElement.h"
#include "xml/TRV_XmlExporter.h"
#include "xml/TRV_XmlImporter.h"

namespace {

// Pairs the entry name searched for in the file with the wording shown to the user. The position
// in the table is the mode.
struct VersionField {
    const char* ValueName;
    const char* DisplayName;
};

// The version fields by mode.
const VersionField kVersionFields[] = {
    {"Comments", "Comments"},
    {"CompanyName", "Company Name"},
    {"FileDescription", "File Description"},
    {"FileVersion", "File Version"},
    {"InternalName", "Internal Name"},
    {"LegalCopyright", "Legal Copyright"},
    {"LegalTrademarks", "Legal Trademarks"},
    {"OriginalFilename", "Original File Name"},
    {"ProductName", "Product Name"},
    {"ProductVersion", "Product Version"},
    {"PrivateBuild", "Private Build"},
    {"SpecialBuild", "Special Build"},
};
// Twelve entries make 0 to 11 the valid modes. New ones belong at the end, because saved rules
// hold the number and another order would give them a different field.
constexpr uint32_t kVersionFieldCount = sizeof(kVersionFields) / sizeof(kVersionFields[0]);
// Stands in for both names when the mode is out of range, so callers always get a usable string.
constexpr const char* kInvalidMode = "Invalid Mode";

// Operators accepted in rule XML.
const uint32_t kXmlOperators[] = {TRV_RULE_OP_EQ, TRV_RULE_OP_NE, TRV_RULE_OP_CS, TRV_RULE_OP_NC,
                                  TRV_RULE_OP_BW, TRV_RULE_OP_NB, TRV_RULE_OP_EW, TRV_RULE_OP_NS};

// The value is shortened to this many characters in descriptions.
constexpr uint32_t kDescriptionValueLength = 80;
// Capacity of a version text read from a file.
constexpr uint32_t kVersionTextSize = 4096;

// 1 when the file name's extension is "EXE" or "DLL" in any letter case.
bool IsProgramFile(const char* fileName)
{
    const char* extension = TRV_GetExtension(fileName);
    // The length is tested before the copy, so an extension such as "exe1" is refused rather than
    // cut to "EXE", and the three letters fit the buffer with their terminator.
    if (!extension || strlen(extension) != 3)
        return false;
    char upper[4];
    TRV_StrCopyToUpper(extension, upper, sizeof(upper));
    return strcmp(upper, "EXE") == 0 || strcmp(upper, "DLL") == 0;
}

}  // namespace

// The parameters are not used, as this class serves a single rule type.
TRV_SearchRule* TRV_SearchRuleFactory::CreateRuleProgram(uint32_t, const char*)
{
    return MakeRule<TRV_SearchRuleProgram>("TRV_SearchRuleFactory::CreateRuleProgram: Cannot create TRV_SearchRuleProgram");
}

TRV_SearchRuleProgram::TRV_SearchRuleProgram() : TRV_SearchRule(TRV_RULE_TYPE_PROGRAM, "PROGRAM")
{
}

// The value comes from malloc in SetValue and belongs to the rule; freeing null does nothing.
TRV_SearchRuleProgram::~TRV_SearchRuleProgram()
{
    free(m_Value);
}

const char* TRV_SearchRuleProgram::GetVersionValueName(uint32_t mode)
{
    // The range is checked here because neither Deserialize checks the mode it reads.
    return mode < kVersionFieldCount ? kVersionFields[mode].ValueName : kInvalidMode;
}

const char* TRV_SearchRuleProgram::GetVersionDisplayName(uint32_t mode)
{
    return mode < kVersionFieldCount ? kVersionFields[mode].DisplayName : kInvalidMode;
}

// Drops the old value before copying, so the rule has none if memory runs out. Unlike the value of
// a name rule it is not upper-cased, whatever the operator.
int TRV_SearchRuleProgram::SetValue(const char* value)
{
    free(m_Value);
    m_Value = nullptr;
    if (!value || !*value)
        return 1;
    size_t length = strlen(value);
    m_Value = static_cast<char*>(malloc(length + 1));
    if (!m_Value) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot alloc %ld bytes of memory", static_cast<long>(length + 1));
        return 0;
    }
    memcpy(m_Value, value, length + 1);
    return 1;
}

// Gives 1 when the positive form holds, also for the negative operators: under NE an equal text
// gives 1 and DoProcess reverses it. Null on either side is compared as empty text.
int TRV_SearchRuleProgram::CheckValue(const char* version) const
{
    const char* value = m_Value ? m_Value : "";
    const char* text = version ? version : "";
    size_t valueLength = strlen(value);
    size_t textLength = strlen(text);
    switch (m_Operator) {
    case TRV_RULE_OP_EQ:
    case TRV_RULE_OP_NE:
        return strcmp(text, value) == 0 ? 1 : 0;
    case TRV_RULE_OP_BW:
    case TRV_RULE_OP_NB:
        // Value "10.0" against "10.0.19041" compares four characters and holds. A shorter text
        // fails at its terminator.
        return strncmp(text, value, valueLength) == 0 ? 1 : 0;
    case TRV_RULE_OP_CS:
    case TRV_RULE_OP_NC:
        return strstr(text, value) ? 1 : 0;
    case TRV_RULE_OP_EW:
    case TRV_RULE_OP_NS:
        // For "10.0.1" and ".1" the comparison starts at 6 - 2 = 4. The length test keeps the
        // start inside the text.
        return textLength >= valueLength && strcmp(text + textLength - valueLength, value) == 0 ? 1 : 0;
    default:
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleProgram: Unsupported operator - %ld", static_cast<long>(m_Operator));
        return 0;
    }
}

int TRV_SearchRuleProgram::BuildDescription(char* buffer, uint32_t size) const
{
    // Checked before the buffer, so a rule without a value is reported even when there is nowhere
    // to write.
    if (!m_Value || !*m_Value) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleProgram::BuildDescription: invalid rule value");
        return 0;
    }
    if (!buffer || size == 0)
        return 0;
    char shortValue[TRV_SEARCH_TEXT_SIZE];
    // Only the description is shortened; matching and export use the whole value.
    TRV_BuildShortName(m_Value, kDescriptionValueLength, shortValue, sizeof(shortValue));
    snprintf(buffer, size, "Program %s %s %s", GetVersionDisplayName(m_Mode), GetOpDescriptor(m_Operator), shortValue);
    return 1;
}

int TRV_SearchRuleProgram::DoProcess(TRV_FileTask* task, TRV_Event*, uint32_t searchFlags,
                                     tagTRV_SEARCH_RESULT* result) const
{
    result->State = TRV_SEARCH_STATE_NO_MATCH;
    // Other files and directory items end as no match under every operator, and no file is opened
    // for them.
    if (task->GetTaskType() == TRV_FILE_TASK_DIR_ENTER || !IsProgramFile(task->GetFileName()))
        return 1;
    // A file that is no PE image, cannot be read, or lacks the entry has no
    // value: no match whatever the operator. A value longer than the
    // buffer is compared as far as it was read.
    TRV_ExeVersion version;
    char text[kVersionTextSize];
    text[0] = '\0';
    uint32_t error = 0;
    // Only a truncated text goes on to the comparison. EQ and EW then see the end of the part that
    // was read, not the end of the full entry.
    if (!version.LoadFileInfo(task->GetFullName(), GetVersionValueName(m_Mode), text, sizeof(text), &error) &&
        error != TRV_ERR_TRUNCATED)
        return 1;
    int holds = CheckValue(text);
    // A text that differs under NE gives false and true, which are unequal, so it goes on to the
    // match; an equal text under NE leaves here.
    if ((holds == 1) == (IsNotOperator(m_Operator) == 1))
        return 1;
    SetMatch(result, searchFlags, text);
    return 1;
}

void TRV_SearchRuleProgram::GetFileInfoFlags(uint32_t*) const
{
}

int TRV_SearchRuleProgram::Serialize(TRV_ConfigObj* object) const
{
    if (!TRV_SearchRule::Serialize(object))
        return 0;
    // Mode and operator are written even when they are 0; only an empty value is left out.
    if (!object->AddField("Mode", m_Mode, 1) || !object->AddField("Op", m_Operator, 1))
        return 0;
    if (m_Value && *m_Value && !object->AddField("Value", m_Value, 1))
        return 0;
    return 1;
}

int TRV_SearchRuleProgram::Deserialize(TRV_ConfigObj* object)
{
    if (!TRV_SearchRule::Deserialize(object))
        return 0;
    object->GetField("Mode", &m_Mode);
    object->GetField("Op", &m_Operator);
    // A null field clears the value and still counts as success, so the missing value shows up
    // only when the rule is described or exported.
    return SetValue(object->GetField("Value"));
}

int TRV_SearchRuleProgram::Deserialize(TRV_XmlElement* element)
{
    if (!element)
        return 0;
    // Set beforehand so that a rule read again does not start from its former operator.
    m_Operator = TRV_RULE_OP_EQ;
    const char* value = ReadXmlValue(element, kXmlOperators, sizeof(kXmlOperators) / sizeof(kXmlOperators[0]), &m_Operator);
    if (!value)
        return 0;
    TRV_XmlImporter importer;
    // Read into a local, so m_Mode changes only when the property could be read. The default is
    // the comments field.
    uint32_t mode = TRV_PROGRAM_COMMENTS;
    if (!importer.GetNumProperty(element, "MODE", TRV_PROGRAM_COMMENTS, &mode))
        return 0;
    m_Mode = mode;
    return SetValue(value);
}

int TRV_SearchRuleProgram::ExportXml(uint32_t level, TRV_XmlExporter* exporter) const
{
    if (!m_Value) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleProgram::ExportXml: invalid rule value");
        return 0;
    }
    if (!exporter)
        return 0;
    char element[TRV_SEARCH_RULE_NAME_SIZE];
    TRV_StrCopyToLower(GetRuleName(), element, sizeof(element));
    // The largest 32-bit number has ten digits, so it fits with its terminator.
    char mode[16];
    snprintf(mode, sizeof(mode), "%" PRIu32, m_Mode);
    // EQ is left out because reading starts from it, while the mode is written in both forms.
    if (m_Operator == TRV_RULE_OP_EQ)
        return exporter->AddElement(level, element, m_Value, {{"mode", mode}});
    return exporter->AddElement(level, element, m_Value, {{"mode", mode}, {"op", GetOpDescriptorEx(m_Operator)}});
}
