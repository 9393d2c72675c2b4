// One category of a classification plug-in: a name, an id in its module, a
// type and the rule list that decides which files belong to it. The module
// (TRV_ClsModule) owns its classes; groups only refer to them. After the
// module is loaded a class is only read, so many classification threads may
// evaluate it at once.
#pragma once

#include <cstdint>

#include "core/TRV_Object.h"
#include "rules/TRV_SearchRuleList.h"

class TRV_ConfigObj;
class TRV_Event;
class TRV_FileTask;
class TRV_SearchRuleFactory;
class TRV_XmlElement;
class TRV_XmlExporter;

// Class types: a plug-in's own classes are evaluated by their rules; the
// unknown-files classes of manual classification never are.
constexpr uint32_t TRV_CLS_CLASS_TYPE_UNKNOWN = 0;
constexpr uint32_t TRV_CLS_CLASS_TYPE_RULES = 1;

class TRV_ClsClass : public TRV_Object {
public:
    // Unnamed, id -1, type 1, empty rule list, not hashed.
    TRV_ClsClass();
    ~TRV_ClsClass() override;
    TRV_ClsClass(const TRV_ClsClass&) = delete;
    TRV_ClsClass& operator=(const TRV_ClsClass&) = delete;

    // The name is present and holds neither "/" nor "\"; 1 or 0 (reported).
    int Validate() const;
    // Matches the file against the rule list: 1 when it matched, 0 when it
    // did not; 0 with the result's error code in *error when the match
    // itself failed.
    int Evaluate(TRV_FileTask* task, TRV_Event* stopEvent, uint32_t flags, uint32_t* error) const;
    // Prints "CLASS: <name>" indented by five blanks per level, then the
    // rules one level deeper; 0 when a rule fails to show.
    int Show(uint32_t depth) const;

    // ---- file forms
    // Configuration-object form: "Name", then the rule list's own fields.
    int Serialize(TRV_ConfigObj* object) const;
    int Deserialize(TRV_ConfigObj* object, TRV_SearchRuleFactory* factory);
    // XML form: the "RULES" child of a class element.
    int Deserialize(TRV_XmlElement* element, TRV_SearchRuleFactory* factory);
    int ExportXml(uint32_t depth, TRV_XmlExporter* exporter) const;
    // Whether the class holds rules: the classes that classification adds
    // (unknown files, automatic categories) hold none, and the XML form,
    // whose reader requires rules, leaves them out.
    int HasRules() const { return m_RuleList.GetRuleList()->Count() != 0 ? 1 : 0; }
    // Copies name and rules of another class (configuration-object form).
    int SetContent(const TRV_ClsClass* other, TRV_SearchRuleFactory* factory);

    // ---- fields
    // The name, null when unnamed.
    const char* GetClassName() const { return m_ClassName; }
    // Replaces the name by a copy; a null or empty text leaves the class
    // unnamed. 0 when the copy cannot be made ("Cannot alloc %ld bytes of
    // memory"; the class is then unnamed).
    int SetClassName(const char* name);
    uint32_t GetClassId() const { return m_ClassId; }
    void SetClassId(uint32_t id) { m_ClassId = id; }
    uint32_t GetClassType() const { return m_ClassType; }
    void SetClassType(uint32_t type) { m_ClassType = type; }
    TRV_SearchRuleList* GetRuleList() { return &m_RuleList; }
    const TRV_SearchRuleList* GetRuleList() const { return &m_RuleList; }
    int32_t IsHashed() const { return m_Hashed; }
    void SetHashed(int32_t hashed) { m_Hashed = hashed; }

private:
    char* m_ClassName;
    uint32_t m_ClassId;
    uint32_t m_ClassType;
    TRV_SearchRuleList m_RuleList;
    int32_t m_Hashed;
};
