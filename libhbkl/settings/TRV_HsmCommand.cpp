#include "settings/TRV_HsmCommand.h"

#include <cinttypes>
#include <cstring>

#include "common/TRV_HbkDescrTables.h"
#include "configobj/TRV_SettingsTable.h"
#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Reporter.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Path.h"
#include "rules/TRV_SearchRuleFactory.h"
#include "settings/TRV_Operation.h"
#include "text/TRV_String.h"
#include "xml/TRV_XmlElement.h"
#include "xml/TRV_XmlExporter.h"
#include "xml/TRV_XmlImporter.h"

namespace {

constexpr const char* HSM_COMMAND_COPY = "HsmCommand";

constexpr uint32_t ACTION_COUNT = TRV_HSM_ACTION_COMPRESSED_MOVE + 1;

// The action keywords of TRV_GetHsmActionName as a keyword table.
const tagTRV_XML_ENUM* ActionTable()
{
    static const tagTRV_XML_ENUM kTable[] = {
        {TRV_HSM_ACTION_COPY_TO, TRV_GetHsmActionName(TRV_HSM_ACTION_COPY_TO)},
        {TRV_HSM_ACTION_MOVE_TO, TRV_GetHsmActionName(TRV_HSM_ACTION_MOVE_TO)},
        {TRV_HSM_ACTION_DELETE, TRV_GetHsmActionName(TRV_HSM_ACTION_DELETE)},
        {TRV_HSM_ACTION_EXECUTE, TRV_GetHsmActionName(TRV_HSM_ACTION_EXECUTE)},
        {TRV_HSM_ACTION_MOVE_AND_LINK, TRV_GetHsmActionName(TRV_HSM_ACTION_MOVE_AND_LINK)},
        {TRV_HSM_ACTION_COMPRESS, TRV_GetHsmActionName(TRV_HSM_ACTION_COMPRESS)},
        {TRV_HSM_ACTION_COMPRESSED_COPY, TRV_GetHsmActionName(TRV_HSM_ACTION_COMPRESSED_COPY)},
        {TRV_HSM_ACTION_COMPRESSED_MOVE, TRV_GetHsmActionName(TRV_HSM_ACTION_COMPRESSED_MOVE)},
        {0, nullptr},
    };
    return kTable;
}

// The keyword among the table, in any letter case, as the XML importer
// reads keywords.
bool ParseAction(const char* text, uint32_t* type)
{
    uint32_t position = 0;
    char keyword[TRV_MAX_NAME];
    char rest[TRV_MAX_NAME];
    if (!TRV_GetToken1(text, &position, keyword, sizeof(keyword)) ||
        TRV_GetToken1(text, &position, rest, sizeof(rest)))
        return false;
    for (const tagTRV_XML_ENUM* entry = ActionTable(); entry->Name; ++entry) {
        if (TRV_StrCompareNoCase(keyword, entry->Name)) {
            *type = entry->Value;
            return true;
        }
    }
    return false;
}

bool HasDestination(uint32_t type)
{
    return type == TRV_HSM_ACTION_COPY_TO || type == TRV_HSM_ACTION_MOVE_TO || type == TRV_HSM_ACTION_MOVE_AND_LINK ||
           type == TRV_HSM_ACTION_COMPRESSED_COPY || type == TRV_HSM_ACTION_COMPRESSED_MOVE;
}

}  // namespace

// The settings of a rule in the stored form's order, the process options
// and the rules as children of their own.
struct TRV_HsmCommand::Table {
    using Row = TRV_SettingRow<TRV_HsmCommand>;
    using M = TRV_HsmCommand;
    inline static const Row kRows[] = {
        Row::Str("Name", &M::m_Name, [] { return ""; }),
        Row::Num("ActionType", &M::m_ActionType, TRV_HSM_ACTION_COPY_TO),
        Row::Str("ActionValue", &M::m_ActionValue, [] { return ""; }),
        Row::Part("ProcessOptions",
                  [](const M& s, TRV_ConfigObj* o) { return TRV_Operation::WriteProcessChild(s.m_ProcessOptions, o); },
                  [](M* s, TRV_ConfigObj* o) { return TRV_Operation::ReadProcessChild(&s->m_ProcessOptions, o); }),
        Row::Part("Rules", [](const M& s, TRV_ConfigObj* o) { return TRV_Operation::WriteRulesChild(s.m_Rules, o); },
                  [](M* s, TRV_ConfigObj* o) {
                      return TRV_Operation::ReadRulesChild(&s->m_Rules, s->m_UserConfig, o);
                  }),
    };
};

TRV_HsmCommand::TRV_HsmCommand(TRV_HbkConfigUser* userConfig) : m_UserConfig(userConfig), m_CommandId(TRV_NO_ID)
{
    TRV_Settings::ApplyDefaults(this, Table::kRows);
    SetObjectValid(m_Rules.IsObjectValid() && m_ProcessOptions.IsObjectValid() ? 1 : 0);
}

TRV_HsmCommand::TRV_HsmCommand(const TRV_HsmCommand& other) : TRV_HsmCommand(other.m_UserConfig)
{
    if (IsObjectValid() && !SetContent(&other))
        SetObjectValid(0);
    m_CommandId = other.m_CommandId;
}

TRV_HsmCommand& TRV_HsmCommand::operator=(const TRV_HsmCommand& other)
{
    if (this != &other) {
        m_UserConfig = other.m_UserConfig;
        SetContent(&other);
        m_CommandId = other.m_CommandId;
    }
    return *this;
}

TRV_HsmCommand::~TRV_HsmCommand() = default;

int TRV_HsmCommand::SetName(const char* name)
{
    return TRV_StrnCpy(m_Name, name, sizeof(m_Name));
}

int TRV_HsmCommand::SetActionValue(const char* actionValue)
{
    return TRV_StrnCpy(m_ActionValue, actionValue, sizeof(m_ActionValue));
}

int TRV_HsmCommand::Init(TRV_HbkConfig* config, TRV_ConfigObj* profile)
{
    return m_Rules.Init(config, m_UserConfig, profile, nullptr) ? 1 : 0;
}

int TRV_HsmCommand::ChangesSource() const
{
    return m_ActionType == TRV_HSM_ACTION_MOVE_TO || m_ActionType == TRV_HSM_ACTION_DELETE ||
                   m_ActionType == TRV_HSM_ACTION_MOVE_AND_LINK || m_ActionType == TRV_HSM_ACTION_COMPRESSED_MOVE
               ? 1
               : 0;
}

int TRV_HsmCommand::Validate() const
{
    if (!HasDestination(m_ActionType))
        return 1;
    char directory[TRV_MAX_PATH];
    if (!TRV_NormalizePath(m_ActionValue, directory, sizeof(directory), 1)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s - action directory does not exist", m_ActionValue);
        return 0;
    }
    if (TRV_IsPathExists(directory))
        return 1;
    if (TRV_IsDiskRoot(directory)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s - action directory does not exist", directory);
        return 0;
    }
    if (!TRV_CreateDirectory(directory)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create organizing action directory - %s", directory);
        return 0;
    }
    return 1;
}

// ---- configuration-object form

int TRV_HsmCommand::Serialize(TRV_ConfigObj* object) const
{
    if (!object)
        return 0;
    object->Clear();
    return TRV_Settings::Write(*this, Table::kRows, object, 0);
}

int TRV_HsmCommand::Read(TRV_ConfigObj* object)
{
    if (!TRV_Settings::Read(this, Table::kRows, object))
        return 0;
    if (m_ActionType >= ACTION_COUNT) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HsmCommand::Deserialize: Invalid action type - %" PRIu32, m_ActionType);
        return 0;
    }
    return 1;
}

int TRV_HsmCommand::Deserialize(TRV_ConfigObj* object)
{
    if (!object)
        return 0;
    TRV_ConfigObj backup(HSM_COMMAND_COPY, nullptr);
    if (!Serialize(&backup))
        return 0;
    if (Read(object))
        return 1;
    Read(&backup);
    return 0;
}

int TRV_HsmCommand::SetContent(const TRV_HsmCommand* other)
{
    if (!other)
        return 0;
    if (other == this)
        return 1;
    TRV_ConfigObj copy(HSM_COMMAND_COPY, nullptr);
    if (!copy.IsObjectValid() || !other->Serialize(&copy))
        return 0;
    return Deserialize(&copy);
}

// ---- command XML

int TRV_HsmCommand::ReadXml(const TRV_XmlElement* element)
{
    TRV_XmlImporter importer;
    const char* name = element->GetProperties()->GetField("NAME");
    if (!name || !*name) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HsmCommand::ImportXml: File organizing action name is missing");
        return 0;
    }
    if (!SetName(name)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HsmCommand::ImportXml: File organizing action name is too long - %s", name);
        return 0;
    }

    TRV_XmlElement* rules = nullptr;
    if (!element->GetElement("RULES", &rules)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "File matching rules are missing");
        return 0;
    }
    m_Rules.ClearAll();
    m_Rules.SetRuleLogic(TRV_RULE_LOGIC_AND);
    TRV_SearchRuleFactory factory(m_UserConfig, 1);
    if (!m_Rules.ImportXml(rules, &factory))
        return 0;

    TRV_XmlElement* action = nullptr;
    if (!element->GetElement("DO", &action)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "File organizing action DO section is missing");
        return 0;
    }
    uint32_t type = 0;
    if (action->GetProperties()->GetField("MODE") &&
        importer.GetEnumProperty(action, "MODE", ActionTable(), m_ActionType, &type, 1)) {
        if (!SetActionValue(action->GetValue())) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HsmCommand::ImportXml: File organizing action value is too long - %s",
                       m_Name);
            return 0;
        }
    } else {
        // Without a usable mode the text is the keyword and there is no value.
        if (!ParseAction(action->GetValue(), &type)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HsmCommand::ImportXml: Invalid file organizing action - %s",
                       action->GetValue());
            return 0;
        }
        m_ActionValue[0] = '\0';
    }
    m_ActionType = type;

    TRV_XmlElement* process = nullptr;
    if (element->GetElement("PROCESS", &process) && !m_ProcessOptions.ImportXml(element, 1, 1))
        return 0;
    return 1;
}

int TRV_HsmCommand::ImportXml(const TRV_XmlElement* element)
{
    if (!element)
        return 0;
    TRV_ConfigObj backup(HSM_COMMAND_COPY, nullptr);
    if (!Serialize(&backup))
        return 0;
    if (ReadXml(element))
        return 1;
    Read(&backup);
    return 0;
}

int TRV_HsmCommand::ExportXml(uint32_t level, TRV_XmlExporter* exporter) const
{
    if (!exporter)
        return 0;
    if (!exporter->AddString(0, "%s", "") || !exporter->AddStartElement(level, "action", {{"name", m_Name}}))
        return 0;
    if (!m_Rules.ExportXml(level + 1, exporter))
        return 0;
    const char* keyword = TRV_GetHsmActionName(m_ActionType);
    if (m_ActionType == TRV_HSM_ACTION_DELETE || m_ActionType == TRV_HSM_ACTION_COMPRESS) {
        if (!exporter->AddElement(level + 1, "do", keyword))
            return 0;
    } else if (!exporter->AddElement(level + 1, "do", m_ActionValue, {{"mode", keyword}})) {
        return 0;
    }
    return m_ProcessOptions.ExportXml(exporter, level + 1, TRV_HSM_PROCESS_XML_FIELDS) &&
                   exporter->AddEndElement(level, "action")
               ? 1
               : 0;
}
