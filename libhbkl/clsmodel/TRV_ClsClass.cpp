/*
 * Holds a class name and hands the rest of the work to its rule list: matching, printing the rules
 * and both file forms. The configuration-object reader restores name and rules, while the XML
 * reader restores the rules alone and leaves the name to its caller. Both readers clear the rules
 * before they look at the input, so a failed read does not bring the old rules back. SetContent
 * copies a class by writing it to a temporary object and reading that.
 */
#include "clsmodel/TRV_ClsClass.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Reporter.h"
#include "xml/TRV_XmlElement.h"
#include "xml/TRV_XmlExporter.h"

TRV_ClsClass::TRV_ClsClass()
    : m_ClassName(nullptr), m_ClassId(TRV_NO_ID), m_ClassType(TRV_CLS_CLASS_TYPE_RULES), m_Hashed(0)
{
    SetObjectValid(m_RuleList.IsObjectValid());
}

TRV_ClsClass::~TRV_ClsClass()
{
    free(m_ClassName);
}

int TRV_ClsClass::SetClassName(const char* name)
{
    char* copy = nullptr;
    int result = 1;
    // An empty text is stored as null, so a name that is not null has at least one character.
    if (name && *name) {
        size_t length = strlen(name) + 1;
        copy = static_cast<char*>(malloc(length));  // before freeing: name may be our own
        if (copy) {
            memcpy(copy, name, length);
        } else {
            TRV_REPORT(TRV_LEVEL_ERROR, "Cannot alloc %ld bytes of memory", static_cast<long>(length));
            result = 0;
        }
    }
    free(m_ClassName);
    m_ClassName = copy;
    return result;
}

int TRV_ClsClass::Validate() const
{
    if (!m_ClassName || !*m_ClassName) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Class name is empty");
        return 0;
    }
    if (strpbrk(m_ClassName, "/\\")) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Invalid character in class name - %s", m_ClassName);
        return 0;
    }
    return 1;
}

int TRV_ClsClass::Evaluate(TRV_FileTask* task, TRV_Event* stopEvent, uint32_t flags, uint32_t* error) const
{
    tagTRV_SEARCH_RESULT result{};
    // With these start values a run that sets nothing counts as no match.
    result.State = TRV_SEARCH_STATE_NO_MATCH;
    result.Status = TRV_SEARCH_STATUS_IDLE;
    if (!m_RuleList.DoProcess(task, stopEvent, flags, &result)) {
        // The return value alone does not tell a failure from a mismatch. *error is written on
        // failure only, so the caller has to preset it to tell the two apart.
        if (error)
            *error = result.Status;
        return 0;
    }
    return result.State == TRV_SEARCH_STATE_MATCH ? 1 : 0;
}

int TRV_ClsClass::Show(uint32_t depth) const
{
    // The empty string padded to the width makes the indent: depth 2 gives 10 blanks.
    printf("%*sCLASS: %s\n", static_cast<int>(depth * 5), "", m_ClassName ? m_ClassName : "");
    for (const auto* node = m_RuleList.GetRuleList()->GetHead(); node; node = node->m_Next) {
        if (!node->m_Item->Show(depth + 1))
            return 0;
    }
    return 1;
}

int TRV_ClsClass::Serialize(TRV_ConfigObj* object) const
{
    if (!object || !object->AddField("Name", m_ClassName ? m_ClassName : "", 0))
        return 0;
    return m_RuleList.Serialize(object);
}

int TRV_ClsClass::Deserialize(TRV_ConfigObj* object, TRV_SearchRuleFactory* factory)
{
    m_RuleList.ClearAll();
    const char* name = object ? object->GetField("Name") : nullptr;
    if (!name) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClsClass::Deserialize: class name is missing");
        return 0;
    }
    if (!SetClassName(name))
        return 0;
    return m_RuleList.Deserialize(object, factory);
}

int TRV_ClsClass::Deserialize(TRV_XmlElement* element, TRV_SearchRuleFactory* factory)
{
    m_RuleList.ClearAll();
    TRV_XmlElement* rules = nullptr;
    // An empty "RULES" element is refused like a missing one. The order of the tests keeps rules
    // from being used before it is set.
    if (!element || !element->GetElement("RULES", &rules) || rules->Count() == 0) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s: File classification rules are missing.", m_ClassName ? m_ClassName : "");
        return 0;
    }
    return m_RuleList.ImportXml(rules, factory);
}

int TRV_ClsClass::ExportXml(uint32_t depth, TRV_XmlExporter* exporter) const
{
    if (!exporter)
        return 0;
    return exporter->AddStartElement(depth, "class", {{"name", m_ClassName ? m_ClassName : ""}}) &&
                   m_RuleList.ExportXml(depth + 1, exporter) && exporter->AddEndElement(depth, "class")
               ? 1
               : 0;
}

int TRV_ClsClass::SetContent(const TRV_ClsClass* other, TRV_SearchRuleFactory* factory)
{
    if (!other)
        return 0;
    if (other == this)
        return 1;
    TRV_ConfigObj object("Class", nullptr);
    // Writing comes first, so if it fails this class is unchanged. Id, type and hashed flag are
    // not part of the copy.
    if (!other->Serialize(&object))
        return 0;
    return Deserialize(&object, factory);
}
