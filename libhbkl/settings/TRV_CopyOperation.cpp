#include "settings/TRV_CopyOperation.h"

#include <cinttypes>
#include <cstring>

#include "commands/TRV_OperationKinds.h"
#include "configobj/TRV_SettingsTable.h"
#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_Field.h"
#include "configobj/TRV_FieldList.h"
#include "core/TRV_Reporter.h"
#include "fs/TRV_Path.h"
#include "text/TRV_String.h"
#include "xml/TRV_XmlElement.h"
#include "xml/TRV_XmlExporter.h"
#include "xml/TRV_XmlImporter.h"

namespace {

constexpr const char* CHILD_DEST_DIR_LIST = "DestDirList";
constexpr const char* COPY_OPERATION_COPY = "CopyOperation";

constexpr uint32_t kCopyStopAfterValue = 2;
// Signature types 0 SHA-256 ... 7 SHA-512.
constexpr uint32_t MAX_VERIFY_MODE = 7;

bool IsBufferAlignment(uint32_t alignment)
{
    return alignment == 512 || alignment == 1024 || alignment == 2048 || alignment == 4096;
}


}  // namespace

// The settings in the stored form's order (after the base part); the logs
// and the e-mail notifications are parts with keys of their own. The plain
// elements of the command body follow their XML order.
struct TRV_CopyOperation::Table {
    using Row = TRV_SettingRow<TRV_CopyOperation>;
    using M = TRV_CopyOperation;
    using X = TRV_SettingXml;
    static const char* NoText() { return ""; }
    inline static const tagTRV_OPERATION_LOG_KEYS kTaskLog = {"SaveTaskLog", "TaskLogDirectory", "TaskLog"};
    inline static const tagTRV_OPERATION_LOG_KEYS kCopyLog = {"SaveCopyLog", "CopyLogDirectory", "CopyLog"};
    inline static const tagTRV_OPERATION_LOG_KEYS kErrorLog = {"SaveErrorLog", "ErrorLogDirectory", "ErrorLog"};
    inline static const tagTRV_EMAIL_NOTIFICATION_KEYS kErrorMail = {"SendErrorNotifications",
                                                                     "ErrorNotificationsAddress", "ErrorNotifications"};
    inline static const tagTRV_EMAIL_NOTIFICATION_KEYS kStatusMail = {
        "SendStatusNotifications", "StatusNotificationsAddress", "StatusNotifications"};
    inline static const Row kRows[] = {
        Row::Num("CopyMode", &M::m_CopyMode, TRV_COPY_MODE_ACTIVE)
            .InXml("cmode", X::Number, 0)
            .Within(TRV_COPY_MODE_ACTIVE, TRV_COPY_MODE_NATIVE)
            .Refused("copy mode"),
        Row::Num("BufferSize", &M::m_BufferSize, TRV_COPY_BUFFER_SIZE_MIN).InXml("bsize", X::Number, 4),
        Row::Num("BufferAlignment", &M::m_BufferAlignment, TRV_COPY_BUFFER_ALIGNMENT_DEFAULT)
            .InXml("balign", X::Number, 5),
        Row::Num("VerifyMode", &M::m_VerifyMode, 0)
            .InXml("vmode", X::Number, 3)
            .Within(0, MAX_VERIFY_MODE)
            .Refused("verify mode"),
        Row::Num("RetryCount", &M::m_RetryCount, 0).InXml("rcount", X::Number, 1).Within(0, 100),
        Row::Num("RetryDelay", &M::m_RetryDelay, 0).InXml("rdelay", X::Number, 2).Within(0, 60000),
        Row::Num("ExecutePreCopyCommand", &M::m_ExecutePreCopyCommand, 0),
        Row::Str("PreCopyCommand", &M::m_PreCopyCommand, NoText),
        Row::Num("ExecutePostCopyCommand", &M::m_ExecutePostCopyCommand, 0),
        Row::Str("PostCopyCommand", &M::m_PostCopyCommand, NoText),
        Row::Part("TaskLog", [](const M& s, TRV_ConfigObj* o) { return s.m_TaskLog.Serialize(o, kTaskLog); },
                  [](M* s, TRV_ConfigObj* o) { return s->m_TaskLog.Deserialize(o, kTaskLog); }),
        Row::Part("CopyLog", [](const M& s, TRV_ConfigObj* o) { return s.m_CopyLog.Serialize(o, kCopyLog); },
                  [](M* s, TRV_ConfigObj* o) { return s->m_CopyLog.Deserialize(o, kCopyLog); }),
        Row::Part("ErrorLog", [](const M& s, TRV_ConfigObj* o) { return s.m_ErrorLog.Serialize(o, kErrorLog); },
                  [](M* s, TRV_ConfigObj* o) { return s->m_ErrorLog.Deserialize(o, kErrorLog); }),
        Row::Num("StopAfter", &M::m_StopAfter, 0),
        Row::Num("StopAfterTimeValue", &M::m_StopAfterTimeValue, kCopyStopAfterValue).Within(1, 1000),
        Row::Num("StopAfterTimeUnits", &M::m_StopAfterTimeUnits, TRV_COPY_STOP_HOURS)
            .Within(TRV_COPY_STOP_MINUTES, TRV_COPY_STOP_HOURS)
            .Refused("stop after time units"),
        Row::Part("ErrorNotifications",
                  [](const M& s, TRV_ConfigObj* o) { return s.m_ErrorNotifications.Serialize(o, kErrorMail); },
                  [](M* s, TRV_ConfigObj* o) { return s->m_ErrorNotifications.Deserialize(o, kErrorMail); }),
        Row::Part("StatusNotifications",
                  [](const M& s, TRV_ConfigObj* o) { return s.m_StatusNotifications.Serialize(o, kStatusMail); },
                  [](M* s, TRV_ConfigObj* o) { return s->m_StatusNotifications.Deserialize(o, kStatusMail); }),
    };
};

TRV_CopyOperation::TRV_CopyOperation(TRV_HbkConfigUser* userConfig) : TRV_Operation(userConfig)
{
    TRV_Settings::ApplyDefaults(this, Table::kRows);
    if (IsObjectValid())
        SetObjectValid(m_DestDirList.IsObjectValid());
}

TRV_CopyOperation::TRV_CopyOperation(const TRV_CopyOperation& other) : TRV_CopyOperation(other.GetUserConfig())
{
    if (IsObjectValid() && !(SetContent(&other) && SetInputs(other.GetInputs())))
        SetObjectValid(0);
}

TRV_CopyOperation& TRV_CopyOperation::operator=(const TRV_CopyOperation& other)
{
    if (this != &other) {
        TRV_Operation::operator=(other);
        SetContent(&other);
    }
    return *this;
}

TRV_CopyOperation::~TRV_CopyOperation() = default;

int TRV_CopyOperation::SetPreCopyCommand(const char* command)
{
    return TRV_StrnCpy(m_PreCopyCommand, command, sizeof(m_PreCopyCommand));
}

int TRV_CopyOperation::SetPostCopyCommand(const char* command)
{
    return TRV_StrnCpy(m_PostCopyCommand, command, sizeof(m_PostCopyCommand));
}

// ---- destinations

int TRV_CopyOperation::IsDestDiredctoryExists(const char* path) const
{
    if (!path)
        return 0;
    for (const TRV_ListItem<uint32_t>* node = m_DestDirList.GetHead(); node; node = node->m_Next) {
        if (node->m_Name && strcmp(node->m_Name, path) == 0)
            return 1;
    }
    return 0;
}

int TRV_CopyOperation::AppendDestination(const char* path, const char* caller)
{
    uint32_t id = 0;
    if (!path || !*path || strlen(path) >= TRV_MAX_PATH || !m_DestDirList.AddItemToTail(0u, path, &id)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_CopyOperation::%s: cannot add dest directory", caller);
        return 0;
    }
    return 1;
}

int TRV_CopyOperation::AddDestDirectory(const char* path)
{
    if (IsDestDiredctoryExists(path))
        return 0;
    return AppendDestination(path, "AddDestDirectory");
}

int TRV_CopyOperation::ProcessesNetworkLocations() const
{
    for (const TRV_ListItem<uint32_t>* node = m_DestDirList.GetHead(); node; node = node->m_Next) {
        if (node->m_Name && TRV_IsNetworkPath(node->m_Name))
            return 1;
    }
    return 0;
}

int TRV_CopyOperation::GetElevatePermissions() const
{
    return GetProcessOptions()->AdminPermissionsRequired();
}

// ---- configuration-object form

int TRV_CopyOperation::Serialize(TRV_ConfigObj* object) const
{
    if (!object) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_CopyOperation::Serialize: invalid config object.");
        return 0;
    }
    object->Clear();
    if (!TRV_Operation::Serialize(object))
        return 0;
    if (!TRV_Settings::Write(*this, Table::kRows, object, 0))
        return 0;
    TRV_ConfigObj* destinations = object->AddConfigObj(CHILD_DEST_DIR_LIST);
    if (!destinations) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_CopyOperation::Serialize: cannot add dest dir list config object");
        return 0;
    }
    for (const TRV_ListItem<uint32_t>* node = m_DestDirList.GetHead(); node; node = node->m_Next) {
        if (!destinations->AddField(node->m_Name ? node->m_Name : "", 0u, 0)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_CopyOperation::Serialize: cannot add dest dir field");
            return 0;
        }
    }
    return 1;
}

int TRV_CopyOperation::Read(TRV_ConfigObj* object)
{
    // Destinations are replaced, never added to: reading into used settings
    // must not make a destination appear twice.
    m_DestDirList.Clear();
    if (!ReadBase(object))
        return 0;
    if (!TRV_Settings::Read(this, Table::kRows, object))
        return 0;
    if (!TRV_Settings::CheckRanges(*this, Table::kRows, "TRV_CopyOperation::Deserialize"))
        return 0;

    TRV_ConfigObj* destinations = object->GetConfigObj(CHILD_DEST_DIR_LIST);
    if (destinations) {
        for (const TRV_Field* field = destinations->GetFieldList()->GetHead(); field; field = field->GetNext()) {
            if (!AppendDestination(field->GetName(), "Deserialize"))
                return 0;
        }
        return 1;
    }
    char destination[TRV_MAX_PATH] = {};
    if (object->GetField("DestDirectory", destination, sizeof(destination)) && destination[0])
        return AppendDestination(destination, "Deserialize");
    return 1;
}

int TRV_CopyOperation::Deserialize(TRV_ConfigObj* object)
{
    if (!object)
        return 0;
    TRV_ConfigObj backup(COPY_OPERATION_COPY, nullptr);
    if (!Serialize(&backup))
        return 0;
    if (Read(object))
        return 1;
    Read(&backup);
    return 0;
}

int TRV_CopyOperation::SetContent(const TRV_CopyOperation* other)
{
    if (!other)
        return 0;
    if (other == this)
        return 1;
    TRV_ConfigObj copy(COPY_OPERATION_COPY, nullptr);
    if (!copy.IsObjectValid() || !other->Serialize(&copy))
        return 0;
    return Deserialize(&copy);
}

// ---- command XML

namespace {

// "PRE-COPY-COMMAND"/"POST-COPY-COMMAND": present, the command runs with
// the element's text; absent, it does not and there is none.
int ReadCommand(const TRV_XmlElement* element, const char* name, int32_t* execute, char* command, uint32_t capacity)
{
    TRV_XmlElement* child = nullptr;
    if (!element->GetElement(name, &child)) {
        *execute = 0;
        command[0] = '\0';
        return 1;
    }
    if (!TRV_StrnCpy(command, child->GetValue(), capacity))
        return TRV_Operation::InvalidElement("TRV_CopyOperation", name);
    *execute = 1;
    return 1;
}

}  // namespace

int TRV_CopyOperation::ReadXml(uint32_t commandType, TRV_XmlElement* element)
{
    TRV_XmlImporter importer;
    m_DestDirList.Clear();
    TRV_XmlElement* destinations = nullptr;
    if (element->GetElement("DEST-DIRS", &destinations)) {
        for (const TRV_ListItem<TRV_XmlElement*>* node = destinations->GetHead(); node; node = node->m_Next) {
            const TRV_XmlElement* child = node->m_Item;
            if (strcmp(child->GetName(), "DIR") != 0 || !*child->GetValue())
                continue;
            if (!AppendDestination(child->GetValue(), "ImportXml"))
                return 0;
        }
    } else {
        TRV_XmlElement* destination = nullptr;
        if (!element->GetElement("DEST", &destination) || !*destination->GetValue()) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Destination directory is missing");
            return 0;
        }
        if (!AppendDestination(destination->GetValue(), "ImportXml"))
            return 0;
    }

    const char* failed = nullptr;
    if (!TRV_Settings::ImportXml(this, Table::kRows, element, &failed, "TRV_CopyOperation::ImportXml"))
        return failed ? TRV_Operation::InvalidElement("TRV_CopyOperation", failed) : 0;
    if (m_BufferSize < TRV_COPY_BUFFER_SIZE_MIN)
        m_BufferSize = TRV_COPY_BUFFER_SIZE_MIN;
    if (m_BufferSize > TRV_COPY_BUFFER_SIZE_MAX)
        m_BufferSize = TRV_COPY_BUFFER_SIZE_MAX;
    if (!IsBufferAlignment(m_BufferAlignment))
        m_BufferAlignment = TRV_COPY_BUFFER_ALIGNMENT_DEFAULT;

    TRV_XmlElement* stopAfter = nullptr;
    m_StopAfter = 0;
    m_StopAfterTimeValue = kCopyStopAfterValue;
    m_StopAfterTimeUnits = TRV_COPY_STOP_HOURS;
    if (element->GetElement("STOP-AFTER", &stopAfter)) {
        // An element without text leaves the limit off.
        uint32_t position = 0;
        char word[TRV_MAX_NAME];
        if (TRV_GetToken1(stopAfter->GetValue(), &position, word, sizeof(word)) &&
            !importer.GetBoolValue(element, "STOP-AFTER", 0, &m_StopAfter))
            return TRV_Operation::InvalidElement("TRV_CopyOperation", "STOP-AFTER");
        if (!importer.GetNumProperty(stopAfter, "VALUE", kCopyStopAfterValue, &m_StopAfterTimeValue) ||
            !importer.GetNumProperty(stopAfter, "UNITS", TRV_COPY_STOP_HOURS, &m_StopAfterTimeUnits))
            return TRV_Operation::InvalidElement("TRV_CopyOperation", "STOP-AFTER");
    }
    // The stop-after units are read after the rows' elements.
    if (!TRV_Settings::CheckRanges(*this, Table::kRows, "TRV_CopyOperation::ImportXml"))
        return 0;

    if (!ReadCommand(element, "PRE-COPY-COMMAND", &m_ExecutePreCopyCommand, m_PreCopyCommand,
                     sizeof(m_PreCopyCommand)) ||
        !ReadCommand(element, "POST-COPY-COMMAND", &m_ExecutePostCopyCommand, m_PostCopyCommand,
                     sizeof(m_PostCopyCommand)))
        return 0;
    if (!m_ErrorLog.ImportXml(element, "ERROR-LOG") || !m_CopyLog.ImportXml(element, "COPY-LOG") ||
        !m_TaskLog.ImportXml(element, "TASK-LOG"))
        return 0;
    if (!m_ErrorNotifications.ImportXml(element, "ERROR-NOTIFICATIONS", "ERROR-NOTIFICATIONS-OPTIONS") ||
        !m_StatusNotifications.ImportXml(element, "STATUS-NOTIFICATIONS", "STATUS-NOTIFICATIONS-OPTIONS"))
        return 0;
    if (!ReadBaseXml(element))
        return 0;
    GetProcessOptions()->SetDoMove(TRV_OperationHas(commandType, TRV_OP_MOVES));
    return 1;
}

int TRV_CopyOperation::ImportXml(uint32_t commandType, TRV_XmlElement* element)
{
    if (!element)
        return 0;
    TRV_ConfigObj backup(COPY_OPERATION_COPY, nullptr);
    if (!Serialize(&backup))
        return 0;
    if (ReadXml(commandType, element))
        return 1;
    Read(&backup);
    return 0;
}

int TRV_CopyOperation::ExportXml(TRV_XmlExporter* exporter) const
{
    if (!exporter)
        return 0;
    if (!exporter->AddStartElement(1, "dest-dirs"))
        return 0;
    for (const TRV_ListItem<uint32_t>* node = m_DestDirList.GetHead(); node; node = node->m_Next) {
        if (!exporter->AddElement(2, "dir", node->m_Name ? node->m_Name : ""))
            return 0;
    }
    if (!exporter->AddEndElement(1, "dest-dirs") || !TRV_Settings::ExportXml(*this, Table::kRows, exporter, 1))
        return 0;
    if (m_ExecutePreCopyCommand && m_PreCopyCommand[0] &&
        !exporter->AddElement(1, "pre-copy-command", m_PreCopyCommand))
        return 0;
    if (m_ExecutePostCopyCommand && m_PostCopyCommand[0] &&
        !exporter->AddElement(1, "post-copy-command", m_PostCopyCommand))
        return 0;
    if (!m_ErrorLog.ExportXml(exporter, 1, "error-log") || !m_CopyLog.ExportXml(exporter, 1, "copy-log") ||
        !m_TaskLog.ExportXml(exporter, 1, "task-log") ||
        !m_ErrorNotifications.ExportXml(exporter, 1, "error-notifications", "error-notifications-options") ||
        !m_StatusNotifications.ExportXml(exporter, 1, "status-notifications", "status-notifications-options"))
        return 0;
    if (!exporter->AddString(1, "<stop-after value='%" PRIu32 "' units='%" PRIu32 "'>%s</stop-after>",
                             m_StopAfterTimeValue, m_StopAfterTimeUnits, m_StopAfter ? "yes" : "no"))
        return 0;
    return AddEmptyLine(exporter) && ExportProcessXml(exporter) && ExportRulesXml(exporter) &&
                   ExportExcludeXml(exporter)
               ? 1
               : 0;
}

TRV_SettingRange TRV_CopyOperation::RangeOf(const char* key)
{
    return TRV_Settings::RangeOf(Table::kRows, key);
}
