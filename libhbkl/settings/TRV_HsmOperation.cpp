#include "settings/TRV_HsmOperation.h"

#include <cinttypes>
#include <cstring>
#include <new>
#include <string>

#include "configobj/TRV_SettingsTable.h"
#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_Field.h"
#include "configobj/TRV_FieldList.h"
#include "core/TRV_Reporter.h"
#include "text/TRV_String.h"
#include "xml/TRV_XmlElement.h"
#include "xml/TRV_XmlExporter.h"
#include "xml/TRV_XmlImporter.h"

namespace {

constexpr const char* HSM_CMD_LIST_COPY = "HsmCmdList";

// "PRE-PROCESS-ACTION"/"POST-PROCESS-ACTION": the command line as the text
// and whether it runs in "EXECUTE"; absent, none that runs.
int ReadProcessAction(const TRV_XmlElement* element, const char* name, int32_t* execute, char* action,
                      uint32_t capacity)
{
    TRV_XmlElement* child = nullptr;
    if (!element->GetElement(name, &child)) {
        *execute = 0;
        action[0] = '\0';
        return 1;
    }
    TRV_XmlImporter importer;
    if (!importer.GetBoolProperty(child, "EXECUTE", 0, execute) || !TRV_StrnCpy(action, child->GetValue(), capacity))
        return TRV_Operation::InvalidElement("TRV_HsmOperation", name);
    return 1;
}

}  // namespace

// The settings in the stored form's order (after the base part, before the
// rules); the logs are parts with keys of their own. In the command body the
// compression level is a plain element after the preview flag.
struct TRV_HsmOperation::Table {
    using Row = TRV_SettingRow<TRV_HsmOperation>;
    using M = TRV_HsmOperation;
    static const char* NoText() { return ""; }
    inline static const tagTRV_OPERATION_LOG_KEYS kTaskLog = {"SaveTaskLog", "TaskLogDirectory", "TaskLog"};
    inline static const tagTRV_OPERATION_LOG_KEYS kProcessLog = {"SaveProcessLog", "ProcessLogDirectory",
                                                                 "ProcessLog"};
    inline static const tagTRV_OPERATION_LOG_KEYS kErrorLog = {"SaveProcessErrorLog", "ProcessErrorLogDirectory",
                                                               "ErrorLog"};
    inline static const Row kRows[] = {
        Row::Num("ProcessMode", &M::m_ProcessMode, TRV_HSM_PROCESS_PREVIEW)
            .Within(TRV_HSM_PROCESS_PREVIEW, TRV_HSM_PROCESS_NO_PREVIEW)
            .Refused("process mode"),
        Row::Num("CompressionLevel", &M::m_CompressionLevel, TRV_HSM_COMPRESSION_NORMAL)
            .InXml("compression-level", TRV_SettingXml::Number)
            .Within(TRV_HSM_COMPRESSION_MIN, TRV_HSM_COMPRESSION_MAX)
            .Refused("compression level"),
        Row::Part("TaskLog", [](const M& s, TRV_ConfigObj* o) { return s.m_TaskLog.Serialize(o, kTaskLog); },
                  [](M* s, TRV_ConfigObj* o) { return s->m_TaskLog.Deserialize(o, kTaskLog); }),
        Row::Part("ProcessLog",
                  [](const M& s, TRV_ConfigObj* o) { return s.m_ProcessLog.Serialize(o, kProcessLog); },
                  [](M* s, TRV_ConfigObj* o) { return s->m_ProcessLog.Deserialize(o, kProcessLog); }),
        Row::Part("ErrorLog", [](const M& s, TRV_ConfigObj* o) { return s.m_ErrorLog.Serialize(o, kErrorLog); },
                  [](M* s, TRV_ConfigObj* o) { return s->m_ErrorLog.Deserialize(o, kErrorLog); }),
        Row::Num("ExecutePreProcessAction", &M::m_ExecutePreProcessAction, 0),
        Row::Str("PreProcessAction", &M::m_PreProcessAction, NoText),
        Row::Num("ExecutePostProcessAction", &M::m_ExecutePostProcessAction, 0),
        Row::Str("PostProcessAction", &M::m_PostProcessAction, NoText),
    };
};

TRV_HsmOperation::TRV_HsmOperation(TRV_HbkConfigUser* userConfig)
    : TRV_Operation(userConfig), m_NextCommandId(0)
{
    TRV_Settings::ApplyDefaults(this, Table::kRows);
    if (IsObjectValid())
        SetObjectValid(m_CommandList.IsObjectValid());
}

TRV_HsmOperation::TRV_HsmOperation(const TRV_HsmOperation& other) : TRV_HsmOperation(other.GetUserConfig())
{
    if (IsObjectValid() && !(SetContent(&other) && SetInputs(other.GetInputs())))
        SetObjectValid(0);
}

TRV_HsmOperation& TRV_HsmOperation::operator=(const TRV_HsmOperation& other)
{
    if (this != &other) {
        TRV_Operation::operator=(other);
        SetContent(&other);
    }
    return *this;
}

TRV_HsmOperation::~TRV_HsmOperation()
{
    ClearAll();
}

int TRV_HsmOperation::SetPreProcessAction(const char* action)
{
    return TRV_StrnCpy(m_PreProcessAction, action, sizeof(m_PreProcessAction));
}

int TRV_HsmOperation::SetPostProcessAction(const char* action)
{
    return TRV_StrnCpy(m_PostProcessAction, action, sizeof(m_PostProcessAction));
}

// ---- the rules

int TRV_HsmOperation::ClearAll()
{
    for (TRV_ListItem<TRV_HsmCommand*>* node = m_CommandList.GetHead(); node; node = node->m_Next)
        delete node->m_Item;
    m_CommandList.Clear();
    m_NextCommandId = 0;
    return 1;
}

int TRV_HsmOperation::AppendCommand(TRV_HsmCommand* command)
{
    const uint32_t id = m_NextCommandId;
    if (!m_CommandList.AddItemToTail(command, command->GetName(), id))
        return 0;
    command->SetCommandId(id);
    ++m_NextCommandId;
    return 1;
}

int TRV_HsmOperation::AddCommand(const char* name, TRV_HsmCommand** command)
{
    if (!name || !*name || strlen(name) >= TRV_MAX_NAME) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Invalid operation name - %s", name ? name : "");
        return 0;
    }
    if (IsCommandExists(name)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Duplicate organize operation name - %s", name);
        return 0;
    }
    TRV_HsmCommand* created = new (std::nothrow) TRV_HsmCommand(GetUserConfig());
    if (!created || !created->IsObjectValid()) {
        delete created;
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HsmOperation::AddCommand: Cannot create HSM operation");
        return 0;
    }
    created->SetName(name);
    if (!AppendCommand(created)) {
        delete created;
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HsmOperation::AddCommand: Cannot create HSM operation");
        return 0;
    }
    if (command)
        *command = created;
    return 1;
}

int TRV_HsmOperation::DeleteCommand(const char* name)
{
    TRV_HsmCommand* command = nullptr;
    if (!name || !GetCommand(name, &command)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Invalid operation name - %s", name ? name : "");
        return 0;
    }
    m_CommandList.DeleteItem(command->GetCommandId());
    delete command;
    return 1;
}

int TRV_HsmOperation::IsCommandExists(const char* name) const
{
    return GetCommand(name, nullptr);
}

int TRV_HsmOperation::GetCommand(const char* name, TRV_HsmCommand** command) const
{
    if (!name)
        return 0;
    for (const TRV_ListItem<TRV_HsmCommand*>* node = m_CommandList.GetHead(); node; node = node->m_Next) {
        if (node->m_Name && strcmp(node->m_Name, name) == 0) {
            if (command)
                *command = node->m_Item;
            return 1;
        }
    }
    return 0;
}

int TRV_HsmOperation::GetCommand(uint32_t commandId, TRV_HsmCommand** command) const
{
    const TRV_ListItem<TRV_HsmCommand*>* node = m_CommandList.GetListItem(commandId);
    if (!node)
        return 0;
    if (command)
        *command = node->m_Item;
    return 1;
}

uint32_t TRV_HsmOperation::GetChangeCommandCount() const
{
    uint32_t count = 0;
    for (const TRV_ListItem<TRV_HsmCommand*>* node = m_CommandList.GetHead(); node; node = node->m_Next)
        count += node->m_Item->ChangesSource() ? 1 : 0;
    return count;
}

int TRV_HsmOperation::SerializeList(TRV_ConfigObj* object) const
{
    if (!object)
        return 0;
    for (const TRV_ListItem<TRV_HsmCommand*>* node = m_CommandList.GetHead(); node; node = node->m_Next) {
        TRV_ConfigObj* child = object->AddConfigObj(node->m_Item->GetName());
        if (!child) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HsmOperation::SerializeList: Cannot create HSM config object");
            return 0;
        }
        if (!node->m_Item->Serialize(child))
            return 0;
    }
    return 1;
}

int TRV_HsmOperation::DeserializeList(TRV_ConfigObj* object)
{
    if (!object)
        return 0;
    ClearAll();
    for (TRV_Field* field = object->GetFieldList()->GetHead(); field; field = field->GetNext()) {
        if (!field->IsConfigObj())
            continue;
        TRV_ConfigObj* child = static_cast<TRV_ConfigObj*>(field);
        TRV_HsmCommand* command = new (std::nothrow) TRV_HsmCommand(GetUserConfig());
        if (!command || !command->IsObjectValid()) {
            delete command;
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HsmCommandList::DeserializeList: Cannot create HSM command object");
            return 0;
        }
        if (!command->Deserialize(child)) {
            delete command;
            return 0;
        }
        if (command->GetName()[0] && IsCommandExists(command->GetName())) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Duplicate organize action name - %s", command->GetName());
            delete command;
            return 0;
        }
        if (!AppendCommand(command)) {
            delete command;
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HsmCommandList::DeserializeList: Cannot create HSM command object");
            return 0;
        }
    }
    return 1;
}

// ---- configuration-object form

int TRV_HsmOperation::Serialize(TRV_ConfigObj* object) const
{
    if (!object)
        return 0;
    if (!TRV_Operation::Serialize(object))
        return 0;
    if (!TRV_Settings::Write(*this, Table::kRows, object, 0))
        return 0;
    TRV_ConfigObj* list = object->AddConfigObj("HsmList");
    return list ? SerializeList(list) : 0;
}

int TRV_HsmOperation::Read(TRV_ConfigObj* object)
{
    if (!ReadBase(object))
        return 0;
    if (!TRV_Settings::Read(this, Table::kRows, object))
        return 0;
    if (!TRV_Settings::CheckRanges(*this, Table::kRows, "TRV_HsmOperation::Deserialize"))
        return 0;
    TRV_ConfigObj* list = object->GetConfigObj("HsmList");
    if (!list) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HsmOperation::Deserialize: Unable to access HSM command list.");
        return 0;
    }
    return DeserializeList(list);
}

int TRV_HsmOperation::Deserialize(TRV_ConfigObj* object)
{
    if (!object)
        return 0;
    TRV_ConfigObj backup(HSM_CMD_LIST_COPY, nullptr);
    if (!Serialize(&backup))
        return 0;
    if (Read(object))
        return 1;
    Read(&backup);
    return 0;
}

int TRV_HsmOperation::SetContent(const TRV_HsmOperation* other)
{
    if (!other)
        return 0;
    if (other == this)
        return 1;
    TRV_ConfigObj copy(HSM_CMD_LIST_COPY, nullptr);
    if (!copy.IsObjectValid() || !other->Serialize(&copy))
        return 0;
    return Deserialize(&copy);
}

// ---- command XML

int TRV_HsmOperation::ReadXml(TRV_XmlElement* element)
{
    ClearAll();
    TRV_XmlImporter importer;
    int32_t preview = 0;
    if (!importer.GetBoolValue(element, "PREVIEW", 0, &preview))
        return TRV_Operation::InvalidElement("TRV_HsmOperation", "PREVIEW");
    m_ProcessMode = preview ? TRV_HSM_PROCESS_PREVIEW : TRV_HSM_PROCESS_NO_PREVIEW;
    const char* failed = nullptr;
    if (!TRV_Settings::ImportXml(this, Table::kRows, element, &failed, "TRV_HsmOperation::ImportXml"))
        return failed ? TRV_Operation::InvalidElement("TRV_HsmOperation", failed) : 0;
    if (!m_ErrorLog.ImportXml(element, "ERROR-LOG") || !m_ProcessLog.ImportXml(element, "PROCESS-LOG") ||
        !m_TaskLog.ImportXml(element, "TASK-LOG"))
        return 0;
    if (!ReadProcessAction(element, "PRE-PROCESS-ACTION", &m_ExecutePreProcessAction, m_PreProcessAction,
                           sizeof(m_PreProcessAction)) ||
        !ReadProcessAction(element, "POST-PROCESS-ACTION", &m_ExecutePostProcessAction, m_PostProcessAction,
                           sizeof(m_PostProcessAction)))
        return 0;
    if (!ReadBaseXml(element))
        return 0;

    for (const TRV_ListItem<TRV_XmlElement*>* node = element->GetHead(); node; node = node->m_Next) {
        const TRV_XmlElement* child = node->m_Item;
        if (strcmp(child->GetName(), "ACTION") != 0)
            continue;
        TRV_HsmCommand* command = new (std::nothrow) TRV_HsmCommand(GetUserConfig());
        if (!command || !command->IsObjectValid()) {
            delete command;
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HsmOperation::ImportXml: Cannot create HSM command object");
            return 0;
        }
        if (!command->ImportXml(child)) {
            delete command;
            return 0;
        }
        if (IsCommandExists(command->GetName())) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Duplicate organize action name - %s", command->GetName());
            delete command;
            return 0;
        }
        if (!AppendCommand(command)) {
            delete command;
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HsmOperation::ImportXml: Cannot create HSM command object");
            return 0;
        }
    }
    return 1;
}

int TRV_HsmOperation::ImportXml(TRV_XmlElement* element)
{
    if (!element)
        return 0;
    TRV_ConfigObj backup(HSM_CMD_LIST_COPY, nullptr);
    if (!Serialize(&backup))
        return 0;
    if (ReadXml(element))
        return 1;
    Read(&backup);
    return 0;
}

int TRV_HsmOperation::ExportXml(TRV_XmlExporter* exporter) const
{
    if (!exporter)
        return 0;
    if (m_ProcessMode == TRV_HSM_PROCESS_PREVIEW && !exporter->AddString(1, "%s", "<preview>yes</preview>"))
        return 0;
    if (!TRV_Settings::ExportXml(*this, Table::kRows, exporter, 1) ||
        !m_TaskLog.ExportXml(exporter, 1, "task-log") || !m_ErrorLog.ExportXml(exporter, 1, "error-log") ||
        !m_ProcessLog.ExportXml(exporter, 1, "process-log"))
        return 0;
    const std::string preExecute = std::to_string(m_ExecutePreProcessAction ? 1 : 0);
    const std::string postExecute = std::to_string(m_ExecutePostProcessAction ? 1 : 0);
    if (!exporter->AddElement(1, "pre-process-action", m_PreProcessAction, {{"execute", preExecute.c_str()}}) ||
        !exporter->AddElement(1, "post-process-action", m_PostProcessAction, {{"execute", postExecute.c_str()}}))
        return 0;
    for (const TRV_ListItem<TRV_HsmCommand*>* node = m_CommandList.GetHead(); node; node = node->m_Next) {
        if (!node->m_Item->ExportXml(1, exporter))
            return 0;
    }
    return AddEmptyLine(exporter) && ExportProcessXml(exporter) && ExportRulesXml(exporter) &&
                   ExportExcludeXml(exporter)
               ? 1
               : 0;
}

TRV_SettingRange TRV_HsmOperation::RangeOf(const char* key)
{
    return TRV_Settings::RangeOf(Table::kRows, key);
}
