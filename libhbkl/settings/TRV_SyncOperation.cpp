#include "settings/TRV_SyncOperation.h"

#include <cinttypes>
#include <string>

#include "common/TRV_NetworkLocation.h"
#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Reporter.h"
#include "options/TRV_ProcessOptions.h"
#include "text/TRV_String.h"
#include "xml/TRV_XmlElement.h"
#include "xml/TRV_XmlExporter.h"
#include "xml/TRV_XmlImporter.h"

namespace {

constexpr const char* KEY_SOURCE_DIRECTORY = "SourceDirectory";
constexpr const char* KEY_DEST_DIRECTORY = "DestDirectory";
constexpr const char* KEY_RECURSIVE = "Recursive";
constexpr const char* KEY_PROCESS_MODE = "ProcessMode";
constexpr const char* KEY_SYNC_MODE = "SyncMode";
constexpr const char* KEY_COPY_MODE = "CopyMode";
constexpr const char* KEY_RETRY_COUNT = "RetryCount";
constexpr const char* KEY_RETRY_DELAY = "RetryDelay";
constexpr const char* KEY_VERIFY_MODE = "VerifyMode";
constexpr const char* KEY_BUFFER_SIZE = "BufferSize";
constexpr const char* KEY_BUFFER_ALIGNMENT = "BufferAlignment";
constexpr const char* KEY_EXECUTE_PRE_SYNC_ACTION = "ExecutePreSyncAction";
constexpr const char* KEY_PRE_SYNC_ACTION = "PreSyncAction";
constexpr const char* KEY_EXECUTE_POST_SYNC_ACTION = "ExecutePostSyncAction";
constexpr const char* KEY_POST_SYNC_ACTION = "PostSyncAction";
constexpr const char* SYNC_OPERATION_COPY = "SyncOperation";

const tagTRV_OPERATION_LOG_KEYS kTaskLogKeys = {"SaveTaskLog", "TaskLogDirectory", "TaskLog"};
const tagTRV_OPERATION_LOG_KEYS kSyncLogKeys = {"SaveSyncLog", "SyncLogDirectory", "SyncLog"};
const tagTRV_OPERATION_LOG_KEYS kErrorLogKeys = {"SaveSyncErrorLog", "SyncErrorLogDirectory", "ErrorLog"};

// Sync modes and their keywords. The compressing modes carry keywords of
// their own, so that an exported command imports again as the same mode.
const tagTRV_XML_ENUM kSyncModes[] = {
    {TRV_SYNC_MODE_SD, "SD"},   {TRV_SYNC_MODE_SUD, "SUD"},   {TRV_SYNC_MODE_SAD, "SAD"},
    {TRV_SYNC_MODE_STW, "STW"}, {TRV_SYNC_MODE_STA, "STA"},   {TRV_SYNC_MODE_CSD, "CSD"},
    {TRV_SYNC_MODE_CSUD, "CSUD"}, {TRV_SYNC_MODE_CSAD, "CSAD"}, {0, nullptr},
};

int ReadDirectory(TRV_XmlElement* element, const char* name, const char* missing, char* buffer, uint32_t capacity)
{
    // Required; an empty one (no directory chosen yet, as new settings
    // write it) reads back as no directory: the run refuses it.
    TRV_XmlElement* child = nullptr;
    if (!element->GetElement(name, &child)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s", missing);
        return 0;
    }
    if (!TRV_StrnCpy(buffer, child->GetValue(), capacity))
        return TRV_Operation::InvalidElement("TRV_SyncOperation", name);
    return 1;
}

// A command line element: its text and its "EXECUTE" flag; absent, no
// command and not executed.
int ReadAction(TRV_XmlElement* element, const char* name, int32_t* execute, char* buffer, uint32_t capacity)
{
    TRV_XmlImporter importer;
    if (!importer.GetStringValue(element, name, "", buffer, capacity))
        return TRV_Operation::InvalidElement("TRV_SyncOperation", name);
    TRV_XmlElement* child = nullptr;
    if (!element->GetElement(name, &child))
        child = nullptr;
    if (!importer.GetBoolProperty(child, "EXECUTE", 0, execute))
        return TRV_Operation::InvalidElement("TRV_SyncOperation", name);
    return 1;
}

}  // namespace

TRV_SyncOperation::TRV_SyncOperation(TRV_HbkConfigUser* userConfig)
    : TRV_Operation(userConfig),
      m_SyncCommandName{},
      m_SyncMode(TRV_SYNC_MODE_SD),
      m_ProcessMode(TRV_SYNC_PROCESS_PREVIEW),
      m_CopyMode(0),
      m_RetryCount(0),
      m_RetryDelay(0),
      m_VerifyMode(0),
      m_BufferSize(TRV_SYNC_BUFFER_SIZE_MIN),
      m_BufferAlignment(TRV_SYNC_BUFFER_ALIGNMENT_DEFAULT),
      m_SourceDirectory{},
      m_DestDirectory{},
      m_Recursive(1),
      m_ExecutePreSyncAction(0),
      m_PreSyncAction{},
      m_ExecutePostSyncAction(0),
      m_PostSyncAction{}
{
    GetProcessOptions()->SetCopyMetaData(TRV_COPY_META_FILE_TIMES);
}

TRV_SyncOperation::TRV_SyncOperation(const TRV_SyncOperation& other) : TRV_SyncOperation(other.GetUserConfig())
{
    SetCommandName(other.m_SyncCommandName);
    if (IsObjectValid() && !(SetContent(&other) && SetInputs(other.GetInputs())))
        SetObjectValid(0);
}

TRV_SyncOperation& TRV_SyncOperation::operator=(const TRV_SyncOperation& other)
{
    if (this != &other) {
        TRV_Operation::operator=(other);
        SetContent(&other);
        SetCommandName(other.m_SyncCommandName);
    }
    return *this;
}

TRV_SyncOperation::~TRV_SyncOperation() = default;

const char* TRV_SyncOperation::GetSyncModeName(uint32_t syncMode)
{
    for (const tagTRV_XML_ENUM* entry = kSyncModes; entry->Name; ++entry) {
        if (entry->Value == syncMode)
            return entry->Name;
    }
    return "";
}

uint32_t TRV_SyncOperation::BoundBufferSize(uint32_t bufferSize)
{
    if (bufferSize < TRV_SYNC_BUFFER_SIZE_MIN)
        return TRV_SYNC_BUFFER_SIZE_MIN;
    if (bufferSize > TRV_SYNC_BUFFER_SIZE_MAX)
        return TRV_SYNC_BUFFER_SIZE_MAX;
    return bufferSize;
}

uint32_t TRV_SyncOperation::BoundBufferAlignment(uint32_t bufferAlignment)
{
    switch (bufferAlignment) {
    case 512:
    case 1024:
    case 2048:
    case 4096:
        return bufferAlignment;
    default:
        return TRV_SYNC_BUFFER_ALIGNMENT_DEFAULT;
    }
}

int TRV_SyncOperation::IsElevatingCopyMetaData(uint32_t copyMetaData)
{
    return copyMetaData & (TRV_COPY_META_OWNER | TRV_COPY_META_DACL | TRV_COPY_META_SACL) ? 1 : 0;
}

int TRV_SyncOperation::SetCommandName(const char* commandName)
{
    return TRV_StrnCpy(m_SyncCommandName, commandName, sizeof(m_SyncCommandName));
}

int TRV_SyncOperation::SetSourceDir(const char* sourceDirectory)
{
    return TRV_StrnCpy(m_SourceDirectory, sourceDirectory, sizeof(m_SourceDirectory));
}

int TRV_SyncOperation::SetDestDir(const char* destDirectory)
{
    return TRV_StrnCpy(m_DestDirectory, destDirectory, sizeof(m_DestDirectory));
}

int TRV_SyncOperation::SetPreSyncAction(const char* action)
{
    return TRV_StrnCpy(m_PreSyncAction, action, sizeof(m_PreSyncAction));
}

int TRV_SyncOperation::SetPostSyncAction(const char* action)
{
    return TRV_StrnCpy(m_PostSyncAction, action, sizeof(m_PostSyncAction));
}

int TRV_SyncOperation::ProcessesNetworkLocations() const
{
    return TRV_IsNetworkLocation(m_SourceDirectory) || TRV_IsNetworkLocation(m_DestDirectory) ? 1 : 0;
}

int TRV_SyncOperation::GetElevatePermissions() const
{
    return IsElevatingCopyMetaData(GetProcessOptions()->GetCopyMetaData());
}

// ---- configuration-object form

int TRV_SyncOperation::Serialize(TRV_ConfigObj* object) const
{
    if (!object) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SyncOperation::Serialize: invalid config object.");
        return 0;
    }
    if (!TRV_Operation::Serialize(object))
        return 0;
    return object->AddField(KEY_SOURCE_DIRECTORY, m_SourceDirectory, 0) &&
                   object->AddField(KEY_DEST_DIRECTORY, m_DestDirectory, 0) &&
                   object->AddField(KEY_RECURSIVE, m_Recursive, 0) &&
                   object->AddField(KEY_PROCESS_MODE, m_ProcessMode, 0) &&
                   object->AddField(KEY_SYNC_MODE, m_SyncMode, 0) && object->AddField(KEY_COPY_MODE, m_CopyMode, 0) &&
                   object->AddField(KEY_RETRY_COUNT, m_RetryCount, 0) &&
                   object->AddField(KEY_RETRY_DELAY, m_RetryDelay, 0) &&
                   object->AddField(KEY_VERIFY_MODE, m_VerifyMode, 0) &&
                   object->AddField(KEY_BUFFER_SIZE, m_BufferSize, 0) &&
                   object->AddField(KEY_BUFFER_ALIGNMENT, m_BufferAlignment, 0) &&
                   m_TaskLog.Serialize(object, kTaskLogKeys) && m_SyncLog.Serialize(object, kSyncLogKeys) &&
                   m_ErrorLog.Serialize(object, kErrorLogKeys) &&
                   object->AddField(KEY_EXECUTE_PRE_SYNC_ACTION, m_ExecutePreSyncAction, 0) &&
                   object->AddField(KEY_PRE_SYNC_ACTION, m_PreSyncAction, 0) &&
                   object->AddField(KEY_EXECUTE_POST_SYNC_ACTION, m_ExecutePostSyncAction, 0) &&
                   object->AddField(KEY_POST_SYNC_ACTION, m_PostSyncAction, 0)
               ? 1
               : 0;
}

int TRV_SyncOperation::Read(TRV_ConfigObj* object)
{
    if (!ReadBase(object))
        return 0;
    object->GetField(KEY_SOURCE_DIRECTORY, m_SourceDirectory, sizeof(m_SourceDirectory));
    object->GetField(KEY_DEST_DIRECTORY, m_DestDirectory, sizeof(m_DestDirectory));
    object->GetField(KEY_RECURSIVE, &m_Recursive);
    object->GetField(KEY_PROCESS_MODE, &m_ProcessMode);
    object->GetField(KEY_SYNC_MODE, &m_SyncMode);
    object->GetField(KEY_COPY_MODE, &m_CopyMode);
    object->GetField(KEY_RETRY_COUNT, &m_RetryCount);
    object->GetField(KEY_RETRY_DELAY, &m_RetryDelay);
    object->GetField(KEY_VERIFY_MODE, &m_VerifyMode);
    object->GetField(KEY_BUFFER_SIZE, &m_BufferSize);
    object->GetField(KEY_BUFFER_ALIGNMENT, &m_BufferAlignment);
    if (!m_TaskLog.Deserialize(object, kTaskLogKeys) || !m_SyncLog.Deserialize(object, kSyncLogKeys) ||
        !m_ErrorLog.Deserialize(object, kErrorLogKeys))
        return 0;
    object->GetField(KEY_EXECUTE_PRE_SYNC_ACTION, &m_ExecutePreSyncAction);
    object->GetField(KEY_PRE_SYNC_ACTION, m_PreSyncAction, sizeof(m_PreSyncAction));
    object->GetField(KEY_EXECUTE_POST_SYNC_ACTION, &m_ExecutePostSyncAction);
    object->GetField(KEY_POST_SYNC_ACTION, m_PostSyncAction, sizeof(m_PostSyncAction));
    return 1;
}

int TRV_SyncOperation::Deserialize(TRV_ConfigObj* object)
{
    if (!object) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SyncOperation::Deserialize: invalid config object.");
        return 0;
    }
    TRV_ConfigObj backup(SYNC_OPERATION_COPY, nullptr);
    if (!Serialize(&backup))
        return 0;
    if (Read(object))
        return 1;
    Read(&backup);
    return 0;
}

int TRV_SyncOperation::SetContent(const TRV_SyncOperation* other)
{
    if (!other)
        return 0;
    if (other == this)
        return 1;
    TRV_ConfigObj copy(SYNC_OPERATION_COPY, nullptr);
    if (!copy.IsObjectValid() || !other->Serialize(&copy))
        return 0;
    return Deserialize(&copy);
}

// ---- command XML

int TRV_SyncOperation::ReadXml(TRV_XmlElement* element)
{
    TRV_XmlImporter importer;
    if (!ReadDirectory(element, "SOURCE", "Source directory is missing", m_SourceDirectory,
                       sizeof(m_SourceDirectory)) ||
        !ReadDirectory(element, "DEST", "Destination directory is missing", m_DestDirectory, sizeof(m_DestDirectory)))
        return 0;
    int32_t preview = 0;
    if (!importer.GetEnumValue(element, "MODE", kSyncModes, TRV_SYNC_MODE_SD, &m_SyncMode))
        return TRV_Operation::InvalidElement("TRV_SyncOperation", "MODE");
    if (!importer.GetBoolValue(element, "RECURSIVE", 1, &m_Recursive))
        return TRV_Operation::InvalidElement("TRV_SyncOperation", "RECURSIVE");
    if (!importer.GetBoolValue(element, "PREVIEW", 0, &preview))
        return TRV_Operation::InvalidElement("TRV_SyncOperation", "PREVIEW");
    if (!importer.GetNumValue(element, "CMODE", 0u, &m_CopyMode))
        return TRV_Operation::InvalidElement("TRV_SyncOperation", "CMODE");
    if (!importer.GetNumValue(element, "RCOUNT", 0u, &m_RetryCount))
        return TRV_Operation::InvalidElement("TRV_SyncOperation", "RCOUNT");
    if (!importer.GetNumValue(element, "RDELAY", 0u, &m_RetryDelay))
        return TRV_Operation::InvalidElement("TRV_SyncOperation", "RDELAY");
    if (!importer.GetNumValue(element, "VMODE", 0u, &m_VerifyMode))
        return TRV_Operation::InvalidElement("TRV_SyncOperation", "VMODE");
    if (!importer.GetNumValue(element, "BSIZE", TRV_SYNC_BUFFER_SIZE_MIN, &m_BufferSize))
        return TRV_Operation::InvalidElement("TRV_SyncOperation", "BSIZE");
    if (!importer.GetNumValue(element, "BALIGN", TRV_SYNC_BUFFER_ALIGNMENT_DEFAULT, &m_BufferAlignment))
        return TRV_Operation::InvalidElement("TRV_SyncOperation", "BALIGN");
    m_BufferSize = BoundBufferSize(m_BufferSize);
    m_BufferAlignment = BoundBufferAlignment(m_BufferAlignment);
    m_ProcessMode = preview ? TRV_SYNC_PROCESS_PREVIEW : TRV_SYNC_PROCESS_STREAM;
    if (!ReadBaseXml(element))
        return 0;
    if (!m_ErrorLog.ImportXml(element, "ERROR-LOG") || !m_SyncLog.ImportXml(element, "SYNC-LOG") ||
        !m_TaskLog.ImportXml(element, "TASK-LOG"))
        return 0;
    return ReadAction(element, "PRE-SYNC-ACTION", &m_ExecutePreSyncAction, m_PreSyncAction,
                      sizeof(m_PreSyncAction)) &&
                   ReadAction(element, "POST-SYNC-ACTION", &m_ExecutePostSyncAction, m_PostSyncAction,
                              sizeof(m_PostSyncAction))
               ? 1
               : 0;
}

int TRV_SyncOperation::ImportXml(TRV_XmlElement* element)
{
    if (!element)
        return 0;
    TRV_ConfigObj backup(SYNC_OPERATION_COPY, nullptr);
    if (!Serialize(&backup))
        return 0;
    if (ReadXml(element))
        return 1;
    Read(&backup);
    return 0;
}

int TRV_SyncOperation::ExportXml(TRV_XmlExporter* exporter) const
{
    if (!exporter)
        return 0;
    const char* mode = GetSyncModeName();
    if (!*mode) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SyncOperation::ExportXml: Invalid sync mode - %" PRIu32, m_SyncMode);
        return 0;
    }
    if (!exporter->AddElement(1, "source", m_SourceDirectory) || !exporter->AddElement(1, "dest", m_DestDirectory) ||
        !exporter->AddElement(1, "mode", mode) ||
        !exporter->AddString(1, "<cmode>%" PRIu32 "</cmode>", m_CopyMode) ||
        !exporter->AddString(1, "<rcount>%" PRIu32 "</rcount>", m_RetryCount) ||
        !exporter->AddString(1, "<rdelay>%" PRIu32 "</rdelay>", m_RetryDelay) ||
        !exporter->AddString(1, "<vmode>%" PRIu32 "</vmode>", m_VerifyMode) ||
        !exporter->AddString(1, "<bsize>%" PRIu32 "</bsize>", m_BufferSize) ||
        !exporter->AddString(1, "<balign>%" PRIu32 "</balign>", m_BufferAlignment) ||
        !exporter->AddElement(1, "recursive", m_Recursive ? "yes" : "no"))
        return 0;
    if (m_ProcessMode == TRV_SYNC_PROCESS_PREVIEW && !exporter->AddString(1, "%s", "<preview>yes</preview>"))
        return 0;
    if (!ExportExcludeXml(exporter) || !ExportRulesXml(exporter))
        return 0;
    // Always: a body without them imports the defaults, and the
    // defaults copy file times.
    if (!AddEmptyLine(exporter) || !ExportProcessXml(exporter))
        return 0;
    if (!AddEmptyLine(exporter) || !m_ErrorLog.ExportXml(exporter, 1, "error-log") ||
        !m_SyncLog.ExportXml(exporter, 1, "sync-log") || !m_TaskLog.ExportXml(exporter, 1, "task-log"))
        return 0;
    std::string preExecute = std::to_string(m_ExecutePreSyncAction ? 1 : 0);
    std::string postExecute = std::to_string(m_ExecutePostSyncAction ? 1 : 0);
    return exporter->AddElement(1, "pre-sync-action", m_PreSyncAction, {{"execute", preExecute.c_str()}}) &&
                   exporter->AddElement(1, "post-sync-action", m_PostSyncAction, {{"execute", postExecute.c_str()}})
               ? 1
               : 0;
}
