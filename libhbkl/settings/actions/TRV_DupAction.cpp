#include "settings/actions/TRV_DupAction.h"

#include <cinttypes>
#include <cstring>
#include <new>
#include <string>

#include "configobj/TRV_SettingsTable.h"
#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Reporter.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Path.h"
#include "rules/TRV_SearchRuleFactory.h"
#include "text/TRV_String.h"
#include "xml/TRV_XmlElement.h"
#include "xml/TRV_XmlExporter.h"
#include "xml/TRV_XmlImporter.h"

namespace {

constexpr const char* COMMAND_COPY = "Command";

constexpr const char* INVALID_NAME = "INV";

// Paths in descriptions are shortened to this many bytes.
constexpr uint32_t SHORT_NAME_LENGTH = TRV_MAX_NAME - 1;

struct ActionTypeEntry {
    uint32_t Type;
    const char* Keyword;
    const char* Text;  // "%s" stands for the shortened action value
};

// In the order the XML import tries the keywords.
constexpr ActionTypeEntry kActionTypes[] = {
    {TRV_DUP_ACTION_SHORTCUT, "SHORTCUT", ", replace duplicate files with shortcuts"},
    {TRV_DUP_ACTION_HARD_LINK, "HARD-LINK", ", replace duplicate files with hard links"},
    {TRV_DUP_ACTION_DELETE, "DELETE", ", delete duplicate files"},
    {TRV_DUP_ACTION_MOVE_TO, "MOVE-TO", ", move all duplicate files to (%s)"},
    {TRV_DUP_ACTION_GZIP, "GZIP", ", compress duplicate files"},
    {TRV_DUP_ACTION_GZIP_MOVE, "GZIP-MOVE", ", compress and move all duplicate files to (%s)"},
};

const ActionTypeEntry* FindType(uint32_t type)
{
    for (const ActionTypeEntry& entry : kActionTypes) {
        if (entry.Type == type)
            return &entry;
    }
    return nullptr;
}

const ActionTypeEntry* FindKeyword(const char* keyword)
{
    for (const ActionTypeEntry& entry : kActionTypes) {
        if (TRV_StrCompareNoCase(keyword, entry.Keyword))
            return &entry;
    }
    return nullptr;
}

bool IsMoveType(uint32_t type)
{
    return type == TRV_DUP_ACTION_MOVE_TO || type == TRV_DUP_ACTION_GZIP_MOVE;
}

std::string ShortName(const char* text)
{
    char buffer[TRV_MAX_NAME];
    TRV_BuildShortName(text, SHORT_NAME_LENGTH, buffer, sizeof(buffer));
    return buffer;
}

// A description text with its one "%s" replaced by the value.
std::string Expand(const char* text, const std::string& value)
{
    std::string expanded = text;
    size_t position = expanded.find("%s");
    if (position != std::string::npos)
        expanded.replace(position, 2, value);
    return expanded;
}

}  // namespace

// The settings in the stored form's order, the select rules as a child of
// their own. The command XML is read and written on its own.
struct TRV_DupAction::Table {
    using Row = TRV_SettingRow<TRV_DupAction>;
    using M = TRV_DupAction;
    static const char* NoText() { return ""; }
    static int WriteRules(const M& settings, TRV_ConfigObj* object)
    {
        TRV_ConfigObj* rules = object->AddConfigObj("SelectRules");
        return rules ? settings.m_SelectRules.Serialize(rules) : 0;
    }
    static int ReadRules(M* settings, TRV_ConfigObj* object)
    {
        TRV_ConfigObj* rules = object->GetConfigObj("SelectRules");
        if (!rules)
            return 1;
        TRV_SearchRuleFactory factory(settings->m_UserConfig, 1);
        return settings->m_SelectRules.Deserialize(rules, &factory);
    }
    inline static const Row kRows[] = {
        Row::Num("ActionId", &M::m_ActionId, 0),
        Row::Num("OriginalMode", &M::m_OriginalMode, TRV_DUP_ORIGINAL_OLDEST)
            .Within(TRV_DUP_ORIGINAL_OLDEST, TRV_DUP_ORIGINAL_LOCATION)
            .Refused("original mode"),
        Row::Str("OriginalLocation", &M::m_OriginalLocation, NoText),
        Row::Num("SelectMode", &M::m_SelectMode, TRV_DUP_SELECT_ALL)
            .Within(TRV_DUP_SELECT_ALL, TRV_DUP_SELECT_ANY)
            .Refused("select mode"),
        Row::Num("ActionType", &M::m_ActionType, TRV_DUP_ACTION_SHORTCUT),
        // Read with the member's size: a destination directory is a full
        // path.
        Row::Str("ActionValue", &M::m_ActionValue, NoText),
        Row::Part("SelectRules", WriteRules, ReadRules),
    };
};

TRV_DupAction::TRV_DupAction(TRV_HbkConfigUser* userConfig) : m_UserConfig(userConfig)
{
    TRV_Settings::ApplyDefaults(this, Table::kRows);
    SetObjectValid(m_SelectRules.IsObjectValid());
}

TRV_DupAction::TRV_DupAction(const TRV_DupAction& other) : TRV_DupAction(other.m_UserConfig)
{
    if (IsObjectValid() && !SetContent(&other))
        SetObjectValid(0);
}

TRV_DupAction& TRV_DupAction::operator=(const TRV_DupAction& other)
{
    if (this != &other) {
        m_UserConfig = other.m_UserConfig;
        SetContent(&other);
    }
    return *this;
}

TRV_DupAction::~TRV_DupAction() = default;

const char* TRV_DupAction::GetActionTypeName(uint32_t actionType)
{
    const ActionTypeEntry* entry = FindType(actionType);
    return entry ? entry->Keyword : INVALID_NAME;
}

const char* TRV_DupAction::GetOriginalModeName() const
{
    switch (m_OriginalMode) {
    case TRV_DUP_ORIGINAL_OLDEST:
    case TRV_DUP_ORIGINAL_NEWEST:
        return "MTIME";
    case TRV_DUP_ORIGINAL_LOCATION:
        return "DIR";
    default:
        return INVALID_NAME;
    }
}

const char* TRV_DupAction::GetOriginalModeValue() const
{
    switch (m_OriginalMode) {
    case TRV_DUP_ORIGINAL_OLDEST:
        return "OLDEST";
    case TRV_DUP_ORIGINAL_NEWEST:
        return "NEWEST";
    case TRV_DUP_ORIGINAL_LOCATION:
        return m_OriginalLocation;
    default:
        return INVALID_NAME;
    }
}

int TRV_DupAction::SetOriginalLocation(const char* originalLocation)
{
    return TRV_StrnCpy(m_OriginalLocation, originalLocation, sizeof(m_OriginalLocation));
}

int TRV_DupAction::SetActionValue(const char* actionValue)
{
    return TRV_StrnCpy(m_ActionValue, actionValue, sizeof(m_ActionValue));
}

int TRV_DupAction::ClearAll()
{
    m_SelectRules.ClearAll();
    return 1;
}

// ---- configuration-object form

int TRV_DupAction::Serialize(TRV_ConfigObj* object) const
{
    if (!object)
        return 0;
    return TRV_Settings::Write(*this, Table::kRows, object, 0);
}

int TRV_DupAction::CheckValues(const char* caller) const
{
    if (!TRV_Settings::CheckRanges(*this, Table::kRows, caller))
        return 0;
    // The action types are a table of their own, which no range holds.
    if (!FindType(m_ActionType)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s: Invalid action type - %" PRIu32, caller, m_ActionType);
        return 0;
    }
    return 1;
}

int TRV_DupAction::Read(TRV_ConfigObj* object)
{
    m_SelectRules.ClearAll();
    if (!TRV_Settings::Read(this, Table::kRows, object))
        return 0;
    return CheckValues("TRV_DupAction::Deserialize");
}

int TRV_DupAction::Deserialize(TRV_ConfigObj* object)
{
    if (!object)
        return 0;
    TRV_ConfigObj backup(COMMAND_COPY, nullptr);
    if (!Serialize(&backup))
        return 0;
    if (Read(object))
        return 1;
    Read(&backup);
    return 0;
}

int TRV_DupAction::SetContent(const TRV_DupAction* other)
{
    if (!other)
        return 0;
    if (other == this)
        return 1;
    TRV_ConfigObj copy(COMMAND_COPY, nullptr);
    if (!copy.IsObjectValid() || !other->Serialize(&copy))
        return 0;
    return Deserialize(&copy);
}

TRV_DupAction* TRV_DupAction::Clone() const
{
    auto* clone = new (std::nothrow) TRV_DupAction(m_UserConfig);
    if (!clone || !clone->IsObjectValid()) {
        delete clone;
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create DupAction object");
        return nullptr;
    }
    if (!clone->SetContent(this)) {
        delete clone;
        return nullptr;
    }
    return clone;
}

// ---- checks and preparation

int TRV_DupAction::Validate() const
{
    if (m_OriginalMode == TRV_DUP_ORIGINAL_LOCATION && !m_OriginalLocation[0]) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Original file location is empty");
        return 0;
    }
    // Compress-and-move needs its destination as much as a move does.
    if (!IsMoveType(m_ActionType))
        return 1;
    if (!m_ActionValue[0]) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Destination directory is empty");
        return 0;
    }
    char directory[TRV_MAX_PATH];
    if (!TRV_NormalizePath(m_ActionValue, directory, sizeof(directory), 1)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Duplicates Action: Cannot create directory - %s", m_ActionValue);
        return 0;
    }
    if (TRV_IsPathExists(directory))
        return 1;
    if (TRV_IsDiskRoot(directory)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Duplicates Action: %s - directory does not exist", directory);
        return 0;
    }
    if (!TRV_CreateDirectory(directory)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Duplicates Action: Cannot create directory - %s", directory);
        return 0;
    }
    return 1;
}

int TRV_DupAction::Init(TRV_HbkConfig* config, TRV_ConfigObj* profile)
{
    if (!Validate())
        return 0;
    if (m_SelectRules.GetRuleCount() == 0)
        return 1;
    return m_SelectRules.Init(config, m_UserConfig, profile, nullptr);
}

int TRV_DupAction::BuildDescription(char* buffer, uint32_t length) const
{
    if (!buffer || length == 0)
        return 0;
    std::string text;
    switch (m_OriginalMode) {
    case TRV_DUP_ORIGINAL_OLDEST:
        text = "Original is the oldest file";
        break;
    case TRV_DUP_ORIGINAL_NEWEST:
        text = "Original is the newest file";
        break;
    case TRV_DUP_ORIGINAL_LOCATION:
        text = Expand("Original is located in (%s)", ShortName(m_OriginalLocation));
        break;
    default:
        break;
    }
    if (m_SelectRules.GetRuleCount())
        text += m_SelectMode == TRV_DUP_SELECT_ALL ? ", match all files" : ", match any file";
    const ActionTypeEntry* entry = FindType(m_ActionType);
    if (entry)
        text += Expand(entry->Text, ShortName(m_ActionValue));
    return TRV_StrnCpy(buffer, text.c_str(), length);
}

// ---- command XML

int TRV_DupAction::ReadXml(const TRV_XmlElement* element)
{
    m_OriginalLocation[0] = '\0';
    m_ActionValue[0] = '\0';

    TRV_XmlElement* original = nullptr;
    if (!element->GetElement("ORIGINAL", &original)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Duplicates action ORIGINAL section is missing");
        return 0;
    }
    const char* mode = original->GetProperties()->GetField("MODE");
    if (!mode) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Duplicates action ORIGINAL mode is missing");
        return 0;
    }
    const char* value = original->GetValue();
    if (!*value) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Duplicates action ORIGINAL value is missing");
        return 0;
    }
    // A keyword that is not known fails the import: keeping the previous
    // mode would quietly pick another original than the one asked for.
    if (strcmp(mode, "MTIME") == 0) {
        if (strcmp(value, "OLDEST") == 0) {
            m_OriginalMode = TRV_DUP_ORIGINAL_OLDEST;
        } else if (strcmp(value, "NEWEST") == 0) {
            m_OriginalMode = TRV_DUP_ORIGINAL_NEWEST;
        } else {
            TRV_REPORT(TRV_LEVEL_ERROR, "Duplicates action ORIGINAL value is invalid - %s", value);
            return 0;
        }
    } else if (strcmp(mode, "DIR") == 0) {
        m_OriginalMode = TRV_DUP_ORIGINAL_LOCATION;
        if (!TRV_NormalizePath(value, m_OriginalLocation, sizeof(m_OriginalLocation), 1)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Duplicates action ORIGINAL value is invalid - %s", value);
            return 0;
        }
    } else {
        TRV_REPORT(TRV_LEVEL_ERROR, "Duplicates action ORIGINAL mode is invalid - %s", mode);
        return 0;
    }

    m_SelectRules.ClearAll();
    m_SelectRules.SetRuleLogic(TRV_RULE_LOGIC_AND);
    TRV_XmlElement* rules = nullptr;
    if (element->GetElement("RULES", &rules)) {
        TRV_SearchRuleFactory factory(m_UserConfig, 1);
        if (!m_SelectRules.ImportXml(rules, &factory))
            return 0;
    }
    m_SelectMode = TRV_DUP_SELECT_ALL;

    TRV_XmlElement* action = nullptr;
    if (!element->GetElement("DO", &action)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Duplicates action DO section is missing");
        return 0;
    }
    const char* keyword = action->GetProperties()->GetField("MODE");
    const char* actionValue = "";
    if (keyword)
        actionValue = action->GetValue();
    else
        keyword = action->GetValue();
    const ActionTypeEntry* entry = FindKeyword(keyword);
    if (!entry) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Duplicates action DO mode is invalid - %s", keyword);
        return 0;
    }
    m_ActionType = entry->Type;
    if (!TRV_StrnCpy(m_ActionValue, actionValue, sizeof(m_ActionValue))) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Duplicates action DO value longer than %" PRIu32 " bytes", TRV_MAX_PATH - 1);
        return 0;
    }
    return 1;
}

int TRV_DupAction::ImportXml(const TRV_XmlElement* element)
{
    if (!element)
        return 0;
    TRV_ConfigObj backup(COMMAND_COPY, nullptr);
    if (!Serialize(&backup))
        return 0;
    if (ReadXml(element))
        return 1;
    Read(&backup);
    return 0;
}

int TRV_DupAction::ExportXml(uint32_t level, TRV_XmlExporter* exporter) const
{
    if (!exporter || !CheckValues("TRV_DupAction::ExportXml"))
        return 0;
    if (!exporter->AddStartElement(level, "action"))
        return 0;
    if (m_SelectRules.GetRuleCount() &&
        !(exporter->AddString(0, "%s", "") && m_SelectRules.ExportXml(level + 1, exporter)))
        return 0;
    if (!exporter->AddElement(level + 1, "original", GetOriginalModeValue(), {{"mode", GetOriginalModeName()}}))
        return 0;
    int written = m_ActionValue[0]
                      ? exporter->AddElement(level + 1, "do", m_ActionValue, {{"mode", GetActionTypeName()}})
                      : exporter->AddElement(level + 1, "do", GetActionTypeName());
    return written && exporter->AddEndElement(level, "action") ? 1 : 0;
}
