#include "settings/TRV_CopyOperation.h"

#include <cinttypes>
#include <cstring>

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

constexpr const char* KEY_COPY_MODE = "CopyMode";
constexpr const char* KEY_BUFFER_SIZE = "BufferSize";
constexpr const char* KEY_BUFFER_ALIGNMENT = "BufferAlignment";
constexpr const char* KEY_VERIFY_MODE = "VerifyMode";
constexpr const char* KEY_RETRY_COUNT = "RetryCount";
constexpr const char* KEY_RETRY_DELAY = "RetryDelay";
constexpr const char* KEY_EXECUTE_PRE_COPY_COMMAND = "ExecutePreCopyCommand";
constexpr const char* KEY_PRE_COPY_COMMAND = "PreCopyCommand";
constexpr const char* KEY_EXECUTE_POST_COPY_COMMAND = "ExecutePostCopyCommand";
constexpr const char* KEY_POST_COPY_COMMAND = "PostCopyCommand";
constexpr const char* KEY_STOP_AFTER = "StopAfter";
constexpr const char* KEY_STOP_AFTER_TIME_VALUE = "StopAfterTimeValue";
constexpr const char* KEY_STOP_AFTER_TIME_UNITS = "StopAfterTimeUnits";
constexpr const char* KEY_DEST_DIRECTORY = "DestDirectory";
constexpr const char* CHILD_DEST_DIR_LIST = "DestDirList";
constexpr const char* COPY_OPERATION_COPY = "CopyOperation";

const tagTRV_OPERATION_LOG_KEYS kTaskLogKeys = {"SaveTaskLog", "TaskLogDirectory", "TaskLog"};
const tagTRV_OPERATION_LOG_KEYS kCopyLogKeys = {"SaveCopyLog", "CopyLogDirectory", "CopyLog"};
const tagTRV_OPERATION_LOG_KEYS kErrorLogKeys = {"SaveErrorLog", "ErrorLogDirectory", "ErrorLog"};
const tagTRV_EMAIL_NOTIFICATION_KEYS kErrorNotificationKeys = {"SendErrorNotifications", "ErrorNotificationsAddress",
                                                               "ErrorNotifications"};
const tagTRV_EMAIL_NOTIFICATION_KEYS kStatusNotificationKeys = {
    "SendStatusNotifications", "StatusNotificationsAddress", "StatusNotifications"};

constexpr uint32_t DEFAULT_STOP_AFTER_TIME_VALUE = 2;
// Signature types 0 SHA-256 ... 7 SHA-512.
constexpr uint32_t MAX_VERIFY_MODE = 7;

bool IsBufferAlignment(uint32_t alignment)
{
    return alignment == 512 || alignment == 1024 || alignment == 2048 || alignment == 4096;
}

// The modes both forms check; caller names the reading operation.
int CheckModes(const char* caller, uint32_t copyMode, uint32_t verifyMode, uint32_t stopUnits)
{
    if (copyMode > TRV_COPY_MODE_NATIVE) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_CopyOperation::%s: Invalid copy mode - %" PRIu32, caller, copyMode);
        return 0;
    }
    if (verifyMode > MAX_VERIFY_MODE) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_CopyOperation::%s: Invalid verify mode - %" PRIu32, caller, verifyMode);
        return 0;
    }
    if (stopUnits > TRV_COPY_STOP_HOURS) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_CopyOperation::%s: Invalid stop after time units - %" PRIu32, caller,
                   stopUnits);
        return 0;
    }
    return 1;
}

}  // namespace

TRV_CopyOperation::TRV_CopyOperation(TRV_HbkConfigUser* userConfig)
    : TRV_Operation(userConfig),
      m_CopyMode(TRV_COPY_MODE_ACTIVE),
      m_VerifyMode(0),
      m_RetryCount(0),
      m_RetryDelay(0),
      m_BufferSize(TRV_COPY_BUFFER_SIZE_MIN),
      m_BufferAlignment(TRV_COPY_BUFFER_ALIGNMENT_DEFAULT),
      m_StopAfter(0),
      m_StopAfterTimeValue(DEFAULT_STOP_AFTER_TIME_VALUE),
      m_StopAfterTimeUnits(TRV_COPY_STOP_HOURS),
      m_ExecutePreCopyCommand(0),
      m_PreCopyCommand{},
      m_ExecutePostCopyCommand(0),
      m_PostCopyCommand{}
{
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
    if (!object->AddField(KEY_COPY_MODE, m_CopyMode, 0) || !object->AddField(KEY_BUFFER_SIZE, m_BufferSize, 0) ||
        !object->AddField(KEY_BUFFER_ALIGNMENT, m_BufferAlignment, 0) ||
        !object->AddField(KEY_VERIFY_MODE, m_VerifyMode, 0) || !object->AddField(KEY_RETRY_COUNT, m_RetryCount, 0) ||
        !object->AddField(KEY_RETRY_DELAY, m_RetryDelay, 0) ||
        !object->AddField(KEY_EXECUTE_PRE_COPY_COMMAND, m_ExecutePreCopyCommand, 0) ||
        !object->AddField(KEY_PRE_COPY_COMMAND, m_PreCopyCommand, 0) ||
        !object->AddField(KEY_EXECUTE_POST_COPY_COMMAND, m_ExecutePostCopyCommand, 0) ||
        !object->AddField(KEY_POST_COPY_COMMAND, m_PostCopyCommand, 0) ||
        !m_TaskLog.Serialize(object, kTaskLogKeys) || !m_CopyLog.Serialize(object, kCopyLogKeys) ||
        !m_ErrorLog.Serialize(object, kErrorLogKeys) || !object->AddField(KEY_STOP_AFTER, m_StopAfter, 0) ||
        !object->AddField(KEY_STOP_AFTER_TIME_VALUE, m_StopAfterTimeValue, 0) ||
        !object->AddField(KEY_STOP_AFTER_TIME_UNITS, m_StopAfterTimeUnits, 0) ||
        !m_ErrorNotifications.Serialize(object, kErrorNotificationKeys) ||
        !m_StatusNotifications.Serialize(object, kStatusNotificationKeys))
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
    object->GetField(KEY_COPY_MODE, &m_CopyMode);
    object->GetField(KEY_BUFFER_SIZE, &m_BufferSize);
    object->GetField(KEY_BUFFER_ALIGNMENT, &m_BufferAlignment);
    object->GetField(KEY_VERIFY_MODE, &m_VerifyMode);
    object->GetField(KEY_RETRY_COUNT, &m_RetryCount);
    object->GetField(KEY_RETRY_DELAY, &m_RetryDelay);
    object->GetField(KEY_EXECUTE_PRE_COPY_COMMAND, &m_ExecutePreCopyCommand);
    object->GetField(KEY_PRE_COPY_COMMAND, m_PreCopyCommand, sizeof(m_PreCopyCommand));
    object->GetField(KEY_EXECUTE_POST_COPY_COMMAND, &m_ExecutePostCopyCommand);
    object->GetField(KEY_POST_COPY_COMMAND, m_PostCopyCommand, sizeof(m_PostCopyCommand));
    if (!m_TaskLog.Deserialize(object, kTaskLogKeys) || !m_CopyLog.Deserialize(object, kCopyLogKeys) ||
        !m_ErrorLog.Deserialize(object, kErrorLogKeys))
        return 0;
    object->GetField(KEY_STOP_AFTER, &m_StopAfter);
    object->GetField(KEY_STOP_AFTER_TIME_VALUE, &m_StopAfterTimeValue);
    object->GetField(KEY_STOP_AFTER_TIME_UNITS, &m_StopAfterTimeUnits);
    if (!m_ErrorNotifications.Deserialize(object, kErrorNotificationKeys) ||
        !m_StatusNotifications.Deserialize(object, kStatusNotificationKeys))
        return 0;
    if (!CheckModes("Deserialize", m_CopyMode, m_VerifyMode, m_StopAfterTimeUnits))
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
    if (object->GetField(KEY_DEST_DIRECTORY, destination, sizeof(destination)) && destination[0])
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

    if (!importer.GetNumValue(element, "CMODE", 0u, &m_CopyMode))
        return TRV_Operation::InvalidElement("TRV_CopyOperation", "CMODE");
    if (!importer.GetNumValue(element, "RCOUNT", 0u, &m_RetryCount))
        return TRV_Operation::InvalidElement("TRV_CopyOperation", "RCOUNT");
    if (!importer.GetNumValue(element, "RDELAY", 0u, &m_RetryDelay))
        return TRV_Operation::InvalidElement("TRV_CopyOperation", "RDELAY");
    if (!importer.GetNumValue(element, "VMODE", 0u, &m_VerifyMode))
        return TRV_Operation::InvalidElement("TRV_CopyOperation", "VMODE");
    if (!importer.GetNumValue(element, "BSIZE", TRV_COPY_BUFFER_SIZE_MIN, &m_BufferSize))
        return TRV_Operation::InvalidElement("TRV_CopyOperation", "BSIZE");
    if (!importer.GetNumValue(element, "BALIGN", TRV_COPY_BUFFER_ALIGNMENT_DEFAULT, &m_BufferAlignment))
        return TRV_Operation::InvalidElement("TRV_CopyOperation", "BALIGN");
    if (m_BufferSize < TRV_COPY_BUFFER_SIZE_MIN)
        m_BufferSize = TRV_COPY_BUFFER_SIZE_MIN;
    if (m_BufferSize > TRV_COPY_BUFFER_SIZE_MAX)
        m_BufferSize = TRV_COPY_BUFFER_SIZE_MAX;
    if (!IsBufferAlignment(m_BufferAlignment))
        m_BufferAlignment = TRV_COPY_BUFFER_ALIGNMENT_DEFAULT;

    TRV_XmlElement* stopAfter = nullptr;
    m_StopAfter = 0;
    m_StopAfterTimeValue = DEFAULT_STOP_AFTER_TIME_VALUE;
    m_StopAfterTimeUnits = TRV_COPY_STOP_HOURS;
    if (element->GetElement("STOP-AFTER", &stopAfter)) {
        // An element without text leaves the limit off.
        uint32_t position = 0;
        char word[TRV_MAX_NAME];
        if (TRV_GetToken1(stopAfter->GetValue(), &position, word, sizeof(word)) &&
            !importer.GetBoolValue(element, "STOP-AFTER", 0, &m_StopAfter))
            return TRV_Operation::InvalidElement("TRV_CopyOperation", "STOP-AFTER");
        if (!importer.GetNumProperty(stopAfter, "VALUE", DEFAULT_STOP_AFTER_TIME_VALUE, &m_StopAfterTimeValue) ||
            !importer.GetNumProperty(stopAfter, "UNITS", TRV_COPY_STOP_HOURS, &m_StopAfterTimeUnits))
            return TRV_Operation::InvalidElement("TRV_CopyOperation", "STOP-AFTER");
    }
    if (!CheckModes("ImportXml", m_CopyMode, m_VerifyMode, m_StopAfterTimeUnits))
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
    GetProcessOptions()->SetDoMove(commandType == TRV_CMD_MOVE ? 1 : 0);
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
    if (!exporter->AddEndElement(1, "dest-dirs") ||
        !exporter->AddString(1, "<cmode>%" PRIu32 "</cmode>", m_CopyMode) ||
        !exporter->AddString(1, "<rcount>%" PRIu32 "</rcount>", m_RetryCount) ||
        !exporter->AddString(1, "<rdelay>%" PRIu32 "</rdelay>", m_RetryDelay) ||
        !exporter->AddString(1, "<vmode>%" PRIu32 "</vmode>", m_VerifyMode) ||
        !exporter->AddString(1, "<bsize>%" PRIu32 "</bsize>", m_BufferSize) ||
        !exporter->AddString(1, "<balign>%" PRIu32 "</balign>", m_BufferAlignment))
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
