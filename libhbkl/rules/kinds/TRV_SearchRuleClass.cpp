#include "rules/kinds/TRV_SearchRuleClass.h"

#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "clsmodel/TRV_ClsClass.h"
#include "clsmodel/TRV_ClsModule.h"
#include "clsmodel/TRV_ClsModuleList.h"
#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"
#include "fs/TRV_FileTask.h"
#include "rules/kinds/TRV_RuleNumber.h"
#include "rules/kinds/TRV_SearchRuleExt.h"
#include "rules/TRV_SearchRuleFactory.h"
#include "rules/TRV_SearchRuleList.h"
#include "text/TRV_String.h"
#include "threads/TRV_Event.h"
#include "xml/TRV_XmlElement.h"
#include "xml/TRV_XmlExporter.h"
#include "xml/TRV_XmlImporter.h"

namespace {

// Operators accepted in rule XML.
const uint32_t kXmlOperators[] = {TRV_RULE_OP_EQ, TRV_RULE_OP_NE};

constexpr const char* kNotCategorized = "Not Categorized";
// Separator of the group levels in rule XML.
constexpr char kXmlGroupSeparator = '/';

// The plug-ins whose rules this thread is preparing: a plug-in whose
// category rule names itself (directly or through another plug-in) would
// otherwise load itself without end.
thread_local std::vector<std::string> t_LoadingModules;

class LoadingModule {
public:
    explicit LoadingModule(const char* name) { t_LoadingModules.emplace_back(name); }
    ~LoadingModule() { t_LoadingModules.pop_back(); }
    LoadingModule(const LoadingModule&) = delete;
    LoadingModule& operator=(const LoadingModule&) = delete;

    static bool IsLoading(const char* name)
    {
        for (const std::string& loading : t_LoadingModules) {
            if (loading == name)
                return true;
        }
        return false;
    }
};

// The registered description of the plug-in of that name; null when the
// user configuration does not register it.
TRV_ClsModuleInfo* FindRegisteredModule(TRV_HbkConfigUser* userConfig, const char* name)
{
    TRV_ClsModuleInfo* info = nullptr;
    if (!userConfig || !userConfig->GetModuleList()->GetModule(name, &info))
        return nullptr;
    return info;
}

// An evaluation failure of a class as an error number: the status the
// failing rule set, 100138 when it set none.
uint32_t FailureCode(uint32_t status)
{
    return status == 0 || status == TRV_SEARCH_STATUS_IDLE || status == TRV_NO_ID ? TRV_ERR_INVALID : status;
}

bool IsStopped(TRV_Event* abortEvent)
{
    return abortEvent && abortEvent->Wait(0) == TRV_WAIT_OBJECT;
}

// The last level of a group path (levels preceded by the character 4).
const char* LastGroupLevel(const char* groupName)
{
    const char* last = strrchr(groupName, TRV_CLS_GROUP_PATH_SEPARATOR);
    return last ? last + 1 : groupName;
}

}  // namespace

TRV_SearchRule* TRV_SearchRuleFactory::CreateRuleClass(uint32_t, const char*)
{
    return MakeRule<TRV_SearchRuleClass>("TRV_SearchRuleFactory::CreateRuleClass: Cannot create TRV_SearchRuleClass");
}

TRV_SearchRuleClass::TRV_SearchRuleClass() : TRV_SearchRule(TRV_RULE_TYPE_CATEGORY, "CATEGORY")
{
}

TRV_SearchRuleClass::~TRV_SearchRuleClass()
{
    ClearAll();
}

int TRV_SearchRuleClass::ClearAll()
{
    m_ExtHash.Clear();
    m_HashedCount = 0;
    m_ClassList.Clear();
    m_Module.reset();
    return 1;
}

int TRV_SearchRuleClass::SetModuleName(const char* name)
{
    return TRV_StrnCpy(m_ModuleName, name, sizeof(m_ModuleName));
}

int TRV_SearchRuleClass::SetGroupName(const char* name)
{
    return TRV_StrnCpy(m_GroupName, name, sizeof(m_GroupName));
}

int TRV_SearchRuleClass::SetClassName(const char* name)
{
    return TRV_StrnCpy(m_ClassName, name, sizeof(m_ClassName));
}

int TRV_SearchRuleClass::SetDisplayName(const char* name)
{
    return TRV_StrnCpy(m_DisplayName, name, sizeof(m_DisplayName));
}

int TRV_SearchRuleClass::BuildDescription(char* buffer, uint32_t size) const
{
    if (!buffer || size == 0)
        return 0;
    snprintf(buffer, size, "%sCategorized As - %s", m_Operator != TRV_RULE_OP_EQ ? "Not " : "", m_DisplayName);
    return 1;
}

int TRV_SearchRuleClass::Init(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile,
                              TRV_SearchOperation*)
{
    bool noHash = profile && profile->IsFieldExists(TRV_CLS_PARAM_NO_CLASS_HASH);
    ClearAll();

    m_Module.reset(new (std::nothrow) TRV_ClsModule(config, userConfig, profile));
    if (!m_Module || !m_Module->IsObjectValid()) {
        m_Module.reset();
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleClass::Init: Cannot create classification plugin");
        return 0;
    }
    TRV_ClsModuleInfo* info = FindRegisteredModule(userConfig, m_ModuleName);
    if (!info) {
        m_Module.reset();
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleClass::Init: Invalid plug-in name - %s", m_ModuleName);
        return 0;
    }
    if (LoadingModule::IsLoading(m_ModuleName)) {
        m_Module.reset();
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleClass::Init: plug-in refers to itself - %s", m_ModuleName);
        return 0;
    }
    {
        LoadingModule loading(m_ModuleName);
        if (!m_Module->Load(info->GetFileName(), 1, 1)) {
            m_Module.reset();
            return 0;
        }
    }

    // The unknown files are asked for by the group name alone: as preset
    // rules store it, or as one level read from rule XML.
    if (!m_ClassName[0] && (strcmp(m_GroupName, TRV_CATEGORY_UNKNOWN_FILES) == 0 ||
                            (m_GroupName[0] == TRV_CLS_GROUP_PATH_SEPARATOR &&
                             strcmp(m_GroupName + 1, TRV_CATEGORY_UNKNOWN_FILES) == 0))) {
        m_UnknownFilesMode = 1;
        return 1;
    }
    if (!m_Module->BuildClassList(m_GroupName, m_ClassName, &m_ClassList))
        return 0;
    if (!noHash && !HashClasses())
        return 0;
    m_UnknownFilesMode = 0;
    return 1;
}

int TRV_SearchRuleClass::HashClasses()
{
    for (auto* node = m_ClassList.GetHead(); node; node = node->m_Next) {
        TRV_ClsClass* cls = node->m_Item;
        const TRV_SearchRuleList* rules = cls->GetRuleList();
        if (!rules->IsHashable())
            continue;
        const auto* extensions = dynamic_cast<const TRV_SearchRuleExt*>(rules->GetRuleList()->GetHead()->m_Item);
        if (!extensions)
            continue;
        for (uint32_t index = 0; index < extensions->GetExtCount(); ++index) {
            if (!m_ExtHash.AddItem(cls, extensions->GetExtension(index))) {
                TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleClass::Init: Cannot alloc extension hash - %s",
                           cls->GetClassName());
                return 0;
            }
            ++m_HashedCount;
        }
        cls->SetHashed(1);
    }
    return 1;
}

int TRV_SearchRuleClass::FindClass(TRV_FileTask* task, TRV_Event* abortEvent, TRV_ClsClass** cls,
                                   uint32_t* error) const
{
    if (cls)
        *cls = nullptr;
    if (error)
        *error = 0;
    const char* extension = task->GetFileExt();
    if (m_HashedCount != 0 && *extension) {
        TRV_ClsClass* hashed = nullptr;
        if (m_ExtHash.GetItem(extension, &hashed)) {
            if (cls)
                *cls = hashed;
            return 1;
        }
    }
    for (auto* node = m_ClassList.GetHead(); node; node = node->m_Next) {
        uint32_t status = TRV_NO_ID;
        if (node->m_Item->Evaluate(task, abortEvent, 0, &status)) {
            if (cls)
                *cls = node->m_Item;
            return 1;
        }
        if (status != TRV_NO_ID) {
            if (error)
                *error = FailureCode(status);
            return 0;
        }
    }
    // A stopped evaluation says nothing about the file.
    if (IsStopped(abortEvent) && error)
        *error = TRV_ERR_STOPPED;
    return 0;
}

int TRV_SearchRuleClass::FindUnknownFile(TRV_FileTask* task, TRV_Event* abortEvent, TRV_ClsClass** cls,
                                         uint32_t* error) const
{
    if (cls)
        *cls = nullptr;
    if (error)
        *error = 0;
    if (!m_Module)
        return 0;
    for (auto* node = m_Module->GetClassList()->GetHead(); node; node = node->m_Next) {
        if (node->m_Item->GetClassType() != TRV_CLS_CLASS_TYPE_RULES)
            continue;
        uint32_t status = TRV_NO_ID;
        if (node->m_Item->Evaluate(task, abortEvent, 0, &status)) {
            if (cls)
                *cls = node->m_Item;
            return 0;
        }
        if (status != TRV_NO_ID) {
            if (error)
                *error = FailureCode(status);
            return 0;
        }
    }
    if (IsStopped(abortEvent)) {
        if (error)
            *error = TRV_ERR_STOPPED;
        return 0;
    }
    return 1;
}

int TRV_SearchRuleClass::DoProcess(TRV_FileTask* task, TRV_Event* abortEvent, uint32_t searchFlags,
                                   tagTRV_SEARCH_RESULT* result) const
{
    result->State = TRV_SEARCH_STATE_NO_MATCH;
    if (task->GetTaskType() == TRV_FILE_TASK_DIR_ENTER)
        return 1;
    if (!m_Module)
        return SetRuleError(result, "TRV_SearchRuleClass::DoProcess: classification plugin is not loaded - %s",
                            m_ModuleName);
    TRV_ClsClass* cls = nullptr;
    uint32_t error = 0;
    int inCategory = m_UnknownFilesMode ? FindUnknownFile(task, abortEvent, &cls, &error)
                                        : FindClass(task, abortEvent, &cls, &error);
    if (error) {
        result->Status = error;
        TRV_GetErrorDescr(error, result->ErrorText, sizeof(result->ErrorText));
        return 0;
    }
    if ((inCategory == 1) != (m_Operator == TRV_RULE_OP_EQ))
        return 1;
    const char* matchData = nullptr;
    if (!m_UnknownFilesMode)
        matchData = cls && cls->GetClassName() ? cls->GetClassName() : kNotCategorized;
    SetMatch(result, searchFlags, matchData);
    return 1;
}

void TRV_SearchRuleClass::GetFileInfoFlags(uint32_t*) const
{
}

int TRV_SearchRuleClass::Serialize(TRV_ConfigObj* object) const
{
    if (!TRV_SearchRule::Serialize(object))
        return 0;
    if (m_Operator != TRV_RULE_OP_EQ && !object->AddField("Op", m_Operator, 1))
        return 0;
    return object->AddField("ModuleName", m_ModuleName, 1) && object->AddField("GroupName", m_GroupName, 1) &&
                   object->AddField("ClassName", m_ClassName, 1) && object->AddField("DisplayName", m_DisplayName, 1)
               ? 1
               : 0;
}

int TRV_SearchRuleClass::CheckCategory()
{
    if (!m_ModuleName[0]) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Rule %s: plug-in name is missing.", GetRuleName());
        return 0;
    }
    if (!m_GroupName[0] && !m_ClassName[0]) {
        TRV_REPORT(TRV_LEVEL_ERROR, "File category group name and class name are missing.");
        TRV_REPORT(TRV_LEVEL_ERROR, "At least one of them should be specified.");
        return 0;
    }
    if (!m_DisplayName[0])
        SetDisplayName(m_ClassName[0] ? m_ClassName : LastGroupLevel(m_GroupName));
    return 1;
}

int TRV_SearchRuleClass::Deserialize(TRV_ConfigObj* object)
{
    if (!TRV_SearchRule::Deserialize(object))
        return 0;
    uint32_t op = m_Operator;
    object->GetField("Op", &op);
    if (!TRV_CheckRuleOperator(GetRuleName(), op, kXmlOperators, sizeof(kXmlOperators) / sizeof(kXmlOperators[0])))
        return 0;
    m_Operator = op;
    object->GetField("ModuleName", m_ModuleName, sizeof(m_ModuleName));
    object->GetField("GroupName", m_GroupName, sizeof(m_GroupName));
    object->GetField("ClassName", m_ClassName, sizeof(m_ClassName));
    object->GetField("DisplayName", m_DisplayName, sizeof(m_DisplayName));
    return CheckCategory();
}

int TRV_SearchRuleClass::Deserialize(TRV_XmlElement* element)
{
    if (!element)
        return 0;
    m_Operator = TRV_RULE_OP_EQ;
    m_ModuleName[0] = m_GroupName[0] = m_ClassName[0] = m_DisplayName[0] = '\0';
    const char* opText = element->GetProperties()->GetField("OP");
    if (opText && *opText &&
        !FindOperator(opText, kXmlOperators, sizeof(kXmlOperators) / sizeof(kXmlOperators[0]), &m_Operator)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Unsupported operator type - %s", opText);
        return 0;
    }
    TRV_XmlImporter importer;
    if (!importer.GetStringValue(element, "PLUGIN", nullptr, m_ModuleName, sizeof(m_ModuleName))) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Rule %s: plug-in name is missing.", element->GetName());
        return 0;
    }
    char group[TRV_MAX_NAME];
    if (!importer.GetStringValue(element, "DISPLAY", "", m_DisplayName, sizeof(m_DisplayName)) ||
        !importer.GetStringValue(element, "GROUP", "", group, sizeof(group)) ||
        !importer.GetStringValue(element, "CLASS", "", m_ClassName, sizeof(m_ClassName)))
        return 0;

    // "A/B" is stored as the levels "\4A\4B".
    std::string levels;
    uint32_t position = 0;
    char level[TRV_MAX_NAME];
    while (TRV_GetToken2(group, &position, level, sizeof(level), kXmlGroupSeparator)) {
        levels += TRV_CLS_GROUP_PATH_SEPARATOR;
        levels += level;
    }
    if (!SetGroupName(levels.c_str())) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Rule %s: group name is too long - %s", element->GetName(), group);
        return 0;
    }
    return CheckCategory();
}

int TRV_SearchRuleClass::ExportXml(uint32_t level, TRV_XmlExporter* exporter) const
{
    if (!exporter)
        return 0;
    // What the XML reader would refuse is not written.
    if (!m_ModuleName[0] || (!m_GroupName[0] && !m_ClassName[0])) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleClass::ExportXml: invalid rule value");
        return 0;
    }
    char element[TRV_SEARCH_RULE_NAME_SIZE];
    TRV_StrCopyToLower(GetRuleName(), element, sizeof(element));
    if (!exporter->AddStartElement(level, element, {{"op", GetOpDescriptorEx(m_Operator)}}))
        return 0;
    if (m_ModuleName[0] && !exporter->AddElement(level + 1, "plugin", m_ModuleName))
        return 0;
    if (m_GroupName[0]) {
        std::string path;
        uint32_t position = 0;
        char name[TRV_MAX_NAME];
        while (TRV_GetToken2(m_GroupName, &position, name, sizeof(name), TRV_CLS_GROUP_PATH_SEPARATOR)) {
            if (!path.empty())
                path += kXmlGroupSeparator;
            path += name;
        }
        if (!exporter->AddElement(level + 1, "group", path.c_str()))
            return 0;
    }
    if (m_ClassName[0] && !exporter->AddElement(level + 1, "class", m_ClassName))
        return 0;
    if (m_DisplayName[0] && !exporter->AddElement(level + 1, "display", m_DisplayName))
        return 0;
    return exporter->AddEndElement(level, element);
}
