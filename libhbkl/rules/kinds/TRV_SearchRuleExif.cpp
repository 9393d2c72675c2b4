#include "rules/kinds/TRV_SearchRuleExif.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Reporter.h"
#include "fs/TRV_FileTask.h"
#include "records/TRV_ExifReader.h"
#include "rules/TRV_SearchRuleFactory.h"
#include "text/TRV_String.h"
#include "xml/TRV_XmlElement.h"
#include "xml/TRV_XmlExporter.h"
#include "xml/TRV_XmlImporter.h"

namespace {

std::string LowerKeyword(const char* keyword)
{
    std::string lower(keyword);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}

std::string Hex(uint32_t value)
{
    char text[16];
    snprintf(text, sizeof(text), "%X", value);
    return text;
}

}  // namespace

TRV_SearchRule* TRV_SearchRuleFactory::CreateRuleExif(uint32_t, const char*)
{
    return MakeRule<TRV_SearchRuleExif>("TRV_SearchRuleFactory::CreateRuleExif: Cannot create TRV_SearchRuleExif",
                                        GetUserConfig());
}

TRV_SearchRuleExif::TRV_SearchRuleExif(TRV_HbkConfigUser* userConfig)
    : TRV_SearchRule(TRV_RULE_TYPE_EXIF, "EXIF"),
      m_UserConfig(userConfig),
      m_Operator(0),
      m_Tag(0xFFFFFFFFu),
      m_Value(nullptr)
{
}

TRV_SearchRuleExif::~TRV_SearchRuleExif()
{
    free(m_Value);
}

int TRV_SearchRuleExif::SetValue(const char* value)
{
    free(m_Value);
    m_Value = nullptr;
    if (!value || !*value)
        return 1;
    size_t size = strlen(value) + 1;
    m_Value = static_cast<char*>(malloc(size));
    if (!m_Value) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot alloc %ld bytes of memory", static_cast<long>(size));
        return 0;
    }
    memcpy(m_Value, value, size);
    return 1;
}

int TRV_SearchRuleExif::IsJpegExtension(const char* extension)
{
    if (!extension)
        return 0;
    return strcmp(extension, "JPG") == 0 || strcmp(extension, "JPEG") == 0 || strcmp(extension, "JPE") == 0 ? 1 : 0;
}

const char* TRV_SearchRuleExif::GetTagDisplayName(const TRV_ConfigObj* tags, uint32_t tag)
{
    if (tags) {
        for (TRV_Field* field = tags->GetFieldList()->GetHead(); field; field = field->GetNext()) {
            const char* value = field->IsConfigObj() ? nullptr : field->GetValue();
            if (!value || !*value)
                continue;
            char* end = nullptr;
            unsigned long long number = strtoull(value, &end, 10);
            if (*end == '\0' && value[0] != '-' && number == tag && field->GetName())
                return field->GetName();
        }
    }
    return "Unknown";
}

int TRV_SearchRuleExif::CheckValue(const char* tagText) const
{
    const char* value = m_Value ? m_Value : "";
    const size_t textLength = strlen(tagText);
    const size_t valueLength = strlen(value);
    switch (m_Operator) {
    case TRV_RULE_OP_EQ:
    case TRV_RULE_OP_NE:
        return strcmp(tagText, value) == 0 ? 1 : 0;
    case TRV_RULE_OP_BW:
    case TRV_RULE_OP_NB:
        return strncmp(tagText, value, valueLength) == 0 ? 1 : 0;
    case TRV_RULE_OP_CS:
    case TRV_RULE_OP_NC:
        return strstr(tagText, value) ? 1 : 0;
    case TRV_RULE_OP_EW:
    case TRV_RULE_OP_NS:
        return textLength >= valueLength && strcmp(tagText + textLength - valueLength, value) == 0 ? 1 : 0;
    default:
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleExif: Unsupported operator - %ld", static_cast<long>(m_Operator));
        return 0;
    }
}

int TRV_SearchRuleExif::Init(TRV_HbkConfig*, TRV_HbkConfigUser*, TRV_ConfigObj*, TRV_SearchOperation*)
{
    m_Reader.reset(new (std::nothrow) TRV_ExifReader());
    if (!m_Reader || !m_Reader->IsObjectValid()) {
        m_Reader.reset();
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleExif::Init: Cannot create EXIF reader");
        return 0;
    }
    return 1;
}

int TRV_SearchRuleExif::DoProcess(TRV_FileTask* task, TRV_Event*, uint32_t searchFlags,
                                  tagTRV_SEARCH_RESULT* result) const
{
    result->State = TRV_SEARCH_STATE_NO_MATCH;
    if (!task || task->GetTaskType() == TRV_FILE_TASK_DIR_ENTER || !IsJpegExtension(task->GetFileExt()))
        return 1;
    // The reader keeps no state: without Init a reader of this call serves.
    TRV_ExifReader local;
    const TRV_ExifReader* reader = m_Reader ? m_Reader.get() : &local;
    std::unique_ptr<char[]> text(new (std::nothrow) char[TRV_EXIF_VALUE_SIZE]);
    if (!text)
        return 1;
    if (!reader->GetTagValue(task->GetFullName(), m_Tag, text.get(), TRV_EXIF_VALUE_SIZE))
        return 1;
    const int holds = CheckValue(text.get());
    const bool match = IsNotOperator(m_Operator) ? !holds : holds != 0;
    if (!match)
        return 1;
    SetMatch(result, searchFlags, text.get());
    return 1;
}

void TRV_SearchRuleExif::GetFileInfoFlags(uint32_t*) const
{
}

int TRV_SearchRuleExif::BuildDescription(char* buffer, uint32_t size) const
{
    if (!m_Value) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleExif::BuildDescription: invalid rule value");
        return 0;
    }
    snprintf(buffer, size, "EXIF Tag %X (%s) %s: %s", m_Tag, GetTagDisplayName(m_ExifTags, m_Tag),
             GetOpDescriptor(m_Operator), m_Value);
    return 1;
}

int TRV_SearchRuleExif::ExportXml(uint32_t level, TRV_XmlExporter* exporter) const
{
    if (!exporter)
        return 0;
    if (!m_Value) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleExif::ExportXml: invalid rule value");
        return 0;
    }
    const std::string element = LowerKeyword(GetRuleName());
    const std::string tag = Hex(m_Tag);
    if (m_Operator != 0) {
        return exporter->AddElement(level, element.c_str(), m_Value,
                                    {{"tag", tag.c_str()}, {"op", GetOpDescriptorEx(m_Operator)}});
    }
    return exporter->AddElement(level, element.c_str(), m_Value, {{"tag", tag.c_str()}});
}

int TRV_SearchRuleExif::Deserialize(TRV_XmlElement* element)
{
    if (!element)
        return 0;
    m_Operator = TRV_RULE_OP_EQ;
    const char* value = element->GetValue();
    if (!*value) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Rule %s: rule value is missing.", element->GetName());
        return 0;
    }
    const char* op = element->GetProperties()->GetField("OP");
    if (op && *op) {
        static const uint32_t accepted[] = {TRV_RULE_OP_EQ, TRV_RULE_OP_NE, TRV_RULE_OP_CS, TRV_RULE_OP_NC,
                                            TRV_RULE_OP_BW, TRV_RULE_OP_NB, TRV_RULE_OP_EW, TRV_RULE_OP_NS};
        if (!FindOperator(op, accepted, 8, &m_Operator)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Unsupported operator type - %s", op);
            return 0;
        }
    }
    TRV_XmlImporter importer;
    if (!importer.GetHexProperty(element, "TAG", m_Tag, &m_Tag))
        return 0;
    SetValue(value);
    return 1;
}

int TRV_SearchRuleExif::Serialize(TRV_ConfigObj* object) const
{
    if (!TRV_SearchRule::Serialize(object))
        return 0;
    if (!object->AddField("Op", m_Operator, 1) || !object->AddField("Tag", m_Tag, 1))
        return 0;
    if (m_Value && *m_Value && !object->AddField("Value", m_Value, 1))
        return 0;
    return 1;
}

int TRV_SearchRuleExif::Deserialize(TRV_ConfigObj* object)
{
    if (!TRV_SearchRule::Deserialize(object))
        return 0;
    object->GetField("Op", &m_Operator);
    object->GetField("Tag", &m_Tag);
    return SetValue(object->GetField("Value"));
}
