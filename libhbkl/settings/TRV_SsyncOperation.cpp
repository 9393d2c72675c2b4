#include "settings/TRV_SsyncOperation.h"

#include <cinttypes>
#include <string>

#include "configobj/TRV_SettingsTable.h"
#include "config/TRV_SettingsUserData.h"
#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Reporter.h"
#include "fs/TRV_Path.h"
#include "settings/TRV_DestPassword.h"
#include "text/TRV_String.h"
#include "xml/TRV_XmlElement.h"
#include "xml/TRV_XmlExporter.h"
#include "xml/TRV_XmlImporter.h"

namespace {

constexpr const char* SSYNC_OPERATION_COPY = "SsyncOperation";

// The element names of one log.
struct LogNames {
    const char* Element;     // as the parser gives it
    const char* XmlElement;  // as the export writes it
};

constexpr LogNames kTaskLog = {"TASK-LOG", "task-log"};
constexpr LogNames kSyncLog = {"SYNC-LOG", "sync-log"};
constexpr LogNames kErrorLog = {"ERROR-LOG", "error-log"};

// A log's options block, when the object has one.
int ReadLogBlock(TRV_ConfigObj* object, const char* block, TRV_LogOptions* options)
{
    return !object->GetConfigObj(block) || options->Deserialize(object, block) ? 1 : 0;
}

// A log of a command body; absent, the log is off with the default options.
int ImportLog(TRV_XmlElement* element, const LogNames& names, int32_t* save, char* directory, uint32_t capacity,
              TRV_LogOptions* options)
{
    TRV_XmlImporter importer;
    TRV_LogOptions read;
    char readDirectory[TRV_MAX_PATH] = {};
    int32_t found = 0;
    if (!importer.GetLogData(element, names.Element, &read, readDirectory, sizeof(readDirectory), &found) ||
        !TRV_StrnCpy(directory, readDirectory, capacity))
        return TRV_Operation::InvalidElement("TRV_SsyncOperation", names.Element);
    *options = read;
    *save = found ? 1 : 0;
    return 1;
}

// A pre- or post-sync action of a command body: its text and the "EXECUTE"
// property; absent, empty and off.
int ImportAction(TRV_XmlElement* element, const char* name, int32_t* execute, char* action, uint32_t capacity)
{
    TRV_XmlImporter importer;
    TRV_XmlElement* child = nullptr;
    if (!element->GetElement(name, &child)) {
        *execute = 0;
        action[0] = '\0';
        return 1;
    }
    if (!importer.GetBoolProperty(child, "EXECUTE", 0, execute) || !TRV_StrnCpy(action, child->GetValue(), capacity))
        return TRV_Operation::InvalidElement("TRV_SsyncOperation", name);
    return 1;
}

}  // namespace

// The settings in the stored form's order (after the base part); the
// password is stored protected, each log's options as a block of their own.
struct TRV_SsyncOperation::Table {
    using Row = TRV_SettingRow<TRV_SsyncOperation>;
    using M = TRV_SsyncOperation;
    using X = TRV_SettingXml;
    static const char* NoText() { return ""; }
    static int WritePassword(const M& settings, TRV_ConfigObj* object)
    {
        return TRV_WriteDestPasswordField(object, settings.m_DestPassword, "TRV_SsyncOperation");
    }
    static int ReadPassword(M* settings, TRV_ConfigObj* object)
    {
        return TRV_ReadDestPasswordField(object, settings->m_DestPassword, sizeof(settings->m_DestPassword),
                                         "TRV_SsyncOperation");
    }
    inline static const Row kRows[] = {
        Row::Str("SourceDirectory", &M::m_SourceDirectory, NoText).InXml("source-dir", X::Text),
        Row::Str("DestHost", &M::m_DestHost, NoText).InXml("dest-host", X::Text),
        Row::Num("DestPort", &M::m_DestPort, TRV_REMOTE_DEFAULT_PORT)
            .InXml("dest-port", X::Number)
            .Within(1, TRV_REMOTE_PORT_MAX)
            .Refused("destination port"),
        Row::Str("DestUser", &M::m_DestUser, TRV_GetSettingsDefaultAccount).InXml("dest-user", X::Text),
        Row::Part("DestPassword", WritePassword, ReadPassword),
        Row::Str("DestDirectory", &M::m_DestDirectory, NoText).InXml("dest-dir", X::Text),
        Row::Num("SyncMode", &M::m_SyncMode, 0)
            .InXml("sync-mode", X::Number)
            .Within(0, TRV_SSYNC_MODE_MAX)
            .Refused("sync mode"),
        Row::Num("ScanWorkers", &M::m_ScanWorkers, 1).InXml("scan-workers", X::Number),
        Row::Num("SyncWorkers", &M::m_SyncWorkers, 1).InXml("sync-workers", X::Number),
        Row::Num("ParseFlags", &M::m_ParseFlags, TRV_SSYNC_DEFAULT_PARSE_FLAGS).InXml("parse-flags", X::Number, 1),
        Row::Num("PreviewMode", &M::m_PreviewMode, 0).InXml("preview-mode", X::YesNo, 1),
        Row::Num("CompressionLevel", &M::m_CompressionLevel, TRV_COMPRESSION_LEVEL_DEFAULT)
            .InXml("compression-level", X::Number)
            .Within(TRV_COMPRESSION_LEVEL_MIN, TRV_COMPRESSION_LEVEL_MAX)
            .Refused("compression level"),
        Row::Num("ActionQueueLength", &M::m_ActionQueueLength, TRV_SSYNC_DEFAULT_QUEUE_LENGTH),
        Row::Num("SaveTaskLog", &M::m_SaveTaskLog, 0),
        Row::Str("TaskLogDirectory", &M::m_TaskLogDirectory, NoText),
        Row::Part("TaskLog", [](const M& s, TRV_ConfigObj* o) { return s.m_TaskLogOptions.Serialize(o, "TaskLog"); },
                  [](M* s, TRV_ConfigObj* o) { return ReadLogBlock(o, "TaskLog", &s->m_TaskLogOptions); }),
        Row::Num("SaveSyncLog", &M::m_SaveSyncLog, 0),
        Row::Str("SyncLogDirectory", &M::m_SyncLogDirectory, NoText),
        Row::Part("SyncLog", [](const M& s, TRV_ConfigObj* o) { return s.m_SyncLogOptions.Serialize(o, "SyncLog"); },
                  [](M* s, TRV_ConfigObj* o) { return ReadLogBlock(o, "SyncLog", &s->m_SyncLogOptions); }),
        Row::Num("SaveSyncErrorLog", &M::m_SaveErrorLog, 0),
        Row::Str("SyncErrorLogDirectory", &M::m_ErrorLogDirectory, NoText),
        Row::Part("ErrorLog",
                  [](const M& s, TRV_ConfigObj* o) { return s.m_ErrorLogOptions.Serialize(o, "ErrorLog"); },
                  [](M* s, TRV_ConfigObj* o) { return ReadLogBlock(o, "ErrorLog", &s->m_ErrorLogOptions); }),
        Row::Num("ExecutePreSyncAction", &M::m_ExecutePreSyncAction, 0),
        Row::Str("PreSyncAction", &M::m_PreSyncAction, NoText),
        Row::Num("ExecutePostSyncAction", &M::m_ExecutePostSyncAction, 0),
        Row::Str("PostSyncAction", &M::m_PostSyncAction, NoText),
    };
};

TRV_SsyncOperation::TRV_SsyncOperation(TRV_HbkConfigUser* userConfig)
    : TRV_Operation(userConfig), m_SyncCommandName{}, m_DestPassword{}
{
    TRV_Settings::ApplyDefaults(this, Table::kRows);
}

TRV_SsyncOperation::TRV_SsyncOperation(const TRV_SsyncOperation& other)
    : TRV_SsyncOperation(other.GetUserConfig())
{
    SetCommandName(other.m_SyncCommandName);
    if (IsObjectValid() && !(SetContent(&other) && SetInputs(other.GetInputs())))
        SetObjectValid(0);
}

TRV_SsyncOperation& TRV_SsyncOperation::operator=(const TRV_SsyncOperation& other)
{
    if (this != &other) {
        TRV_Operation::operator=(other);
        SetCommandName(other.m_SyncCommandName);
        SetContent(&other);
    }
    return *this;
}

TRV_SsyncOperation::~TRV_SsyncOperation() = default;

int TRV_SsyncOperation::SetCommandName(const char* commandName)
{
    return TRV_StrnCpy(m_SyncCommandName, commandName, sizeof(m_SyncCommandName));
}

int TRV_SsyncOperation::SetSourceDirectory(const char* sourceDirectory)
{
    return TRV_StrnCpy(m_SourceDirectory, sourceDirectory, sizeof(m_SourceDirectory));
}

int TRV_SsyncOperation::SetDestHost(const char* destHost)
{
    return TRV_StrnCpy(m_DestHost, destHost, sizeof(m_DestHost));
}

int TRV_SsyncOperation::SetDestUser(const char* destUser)
{
    return TRV_StrnCpy(m_DestUser, destUser, sizeof(m_DestUser));
}

int TRV_SsyncOperation::SetDestPassword(const char* destPassword)
{
    return TRV_StrnCpy(m_DestPassword, destPassword, sizeof(m_DestPassword));
}

int TRV_SsyncOperation::SetDestDirectory(const char* destDirectory)
{
    return TRV_StrnCpy(m_DestDirectory, destDirectory, sizeof(m_DestDirectory));
}

int TRV_SsyncOperation::SetTaskLogDirectory(const char* directory)
{
    return TRV_StrnCpy(m_TaskLogDirectory, directory, sizeof(m_TaskLogDirectory));
}

int TRV_SsyncOperation::SetSyncLogDirectory(const char* directory)
{
    return TRV_StrnCpy(m_SyncLogDirectory, directory, sizeof(m_SyncLogDirectory));
}

int TRV_SsyncOperation::SetErrorLogDirectory(const char* directory)
{
    return TRV_StrnCpy(m_ErrorLogDirectory, directory, sizeof(m_ErrorLogDirectory));
}

int TRV_SsyncOperation::SetPreSyncAction(const char* action)
{
    return TRV_StrnCpy(m_PreSyncAction, action, sizeof(m_PreSyncAction));
}

int TRV_SsyncOperation::SetPostSyncAction(const char* action)
{
    return TRV_StrnCpy(m_PostSyncAction, action, sizeof(m_PostSyncAction));
}

int TRV_SsyncOperation::ProcessesNetworkLocations() const
{
    return (m_SourceDirectory[0] && TRV_IsNetworkPath(m_SourceDirectory)) ||
                   (m_DestDirectory[0] && TRV_IsNetworkPath(m_DestDirectory))
               ? 1
               : 0;
}

// ---- configuration-object form

int TRV_SsyncOperation::Serialize(TRV_ConfigObj* object) const
{
    if (!object) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SsyncOperation::Serialize: invalid config object.");
        return 0;
    }
    object->Clear();
    return TRV_Operation::Serialize(object) && TRV_Settings::Write(*this, Table::kRows, object, 0) ? 1 : 0;
}

int TRV_SsyncOperation::Read(TRV_ConfigObj* object)
{
    if (!ReadBase(object))
        return 0;
    if (!TRV_Settings::Read(this, Table::kRows, object))
        return 0;
    return TRV_Settings::CheckRanges(*this, Table::kRows, "TRV_SsyncOperation::Deserialize");
}

int TRV_SsyncOperation::Deserialize(TRV_ConfigObj* object)
{
    if (!object) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SsyncOperation::Deserialize: invalid config object.");
        return 0;
    }
    TRV_ConfigObj backup(SSYNC_OPERATION_COPY, nullptr);
    if (!Serialize(&backup))
        return 0;
    if (Read(object))
        return 1;
    Read(&backup);
    return 0;
}

int TRV_SsyncOperation::SetContent(const TRV_SsyncOperation* other)
{
    if (!other)
        return 0;
    if (other == this)
        return 1;
    TRV_ConfigObj copy(SSYNC_OPERATION_COPY, nullptr);
    if (!copy.IsObjectValid() || !other->Serialize(&copy))
        return 0;
    return Deserialize(&copy);
}

// ---- command XML

int TRV_SsyncOperation::ReadXml(TRV_XmlElement* element)
{
    if (!HasRequiredElement(element, "SOURCE-DIR", "Source directory is missing") ||
        !HasRequiredElement(element, "DEST-HOST", "Destination host is missing") ||
        !HasRequiredElement(element, "DEST-DIR", "Destination directory is missing"))
        return 0;
    const char* failed = nullptr;
    if (!TRV_Settings::ImportXml(this, Table::kRows, element, &failed))
        return TRV_Operation::InvalidElement("TRV_SsyncOperation", failed);
    // A password in a hand-written command is still taken (clear, or
    // protected by this installation).
    if (!TRV_ImportDestPassword(element, m_DestPassword, sizeof(m_DestPassword), "TRV_SsyncOperation"))
        return TRV_Operation::InvalidElement("TRV_SsyncOperation", "DEST-PASSWORD");
    if (!ReadBaseXml(element))
        return 0;
    return ImportLog(element, kErrorLog, &m_SaveErrorLog, m_ErrorLogDirectory, sizeof(m_ErrorLogDirectory),
                     &m_ErrorLogOptions) &&
                   ImportLog(element, kSyncLog, &m_SaveSyncLog, m_SyncLogDirectory, sizeof(m_SyncLogDirectory),
                             &m_SyncLogOptions) &&
                   ImportLog(element, kTaskLog, &m_SaveTaskLog, m_TaskLogDirectory, sizeof(m_TaskLogDirectory),
                             &m_TaskLogOptions) &&
                   ImportAction(element, "PRE-SYNC-ACTION", &m_ExecutePreSyncAction, m_PreSyncAction,
                                sizeof(m_PreSyncAction)) &&
                   ImportAction(element, "POST-SYNC-ACTION", &m_ExecutePostSyncAction, m_PostSyncAction,
                                sizeof(m_PostSyncAction))
               ? 1
               : 0;
}

int TRV_SsyncOperation::ImportXml(const TRV_Command* /*command*/, TRV_XmlElement* element)
{
    if (!element)
        return 0;
    TRV_ConfigObj backup(SSYNC_OPERATION_COPY, nullptr);
    if (!Serialize(&backup))
        return 0;
    if (ReadXml(element))
        return 1;
    Read(&backup);
    return 0;
}

int TRV_SsyncOperation::ExportXml(TRV_XmlExporter* exporter) const
{
    if (!exporter)
        return 0;
    if (!TRV_Settings::ExportXml(*this, Table::kRows, exporter, 1))
        return 0;
    if (!AddEmptyLine(exporter) || !ExportProcessXml(exporter) || !ExportRulesXml(exporter) ||
        !ExportExcludeXml(exporter) || !AddEmptyLine(exporter))
        return 0;
    if (m_SaveErrorLog && !exporter->AddLogData(1, kErrorLog.XmlElement, &m_ErrorLogOptions, m_ErrorLogDirectory))
        return 0;
    if (m_SaveSyncLog && !exporter->AddLogData(1, kSyncLog.XmlElement, &m_SyncLogOptions, m_SyncLogDirectory))
        return 0;
    if (m_SaveTaskLog && !exporter->AddLogData(1, kTaskLog.XmlElement, &m_TaskLogOptions, m_TaskLogDirectory))
        return 0;
    std::string pre = std::to_string(m_ExecutePreSyncAction ? 1 : 0);
    std::string post = std::to_string(m_ExecutePostSyncAction ? 1 : 0);
    return exporter->AddElement(1, "pre-sync-action", m_PreSyncAction, {{"execute", pre.c_str()}}) &&
                   exporter->AddElement(1, "post-sync-action", m_PostSyncAction, {{"execute", post.c_str()}})
               ? 1
               : 0;
}

TRV_SettingRange TRV_SsyncOperation::RangeOf(const char* key)
{
    return TRV_Settings::RangeOf(Table::kRows, key);
}
