#include "settings/TRV_RtsOperation.h"

#include <cinttypes>

#include "common/TRV_NetworkLocation.h"
#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Reporter.h"
#include "options/TRV_ProcessOptions.h"
#include "settings/TRV_SyncOperation.h"
#include "text/TRV_String.h"
#include "xml/TRV_XmlElement.h"
#include "xml/TRV_XmlExporter.h"
#include "xml/TRV_XmlImporter.h"

namespace {

constexpr const char* KEY_SOURCE_DIRECTORY = "SourceDirectory";
constexpr const char* KEY_DEST_DIRECTORY = "DestDirectory";
constexpr const char* KEY_AUTO_START = "AutoStart";
constexpr const char* KEY_RECURSIVE = "Recursive";
constexpr const char* KEY_PROCESS_MODE = "ProcessMode";
constexpr const char* KEY_COPY_MODE = "CopyMode";
constexpr const char* KEY_SYNC_THREADS = "SyncThreads";
constexpr const char* KEY_ACTION_TIMEOUT = "ActionTimeout";
constexpr const char* KEY_DEF_RETRY_DELAY = "DefRetryDelay";
constexpr const char* KEY_MAX_RETRY_DELAY = "MaxRetryDelay";
constexpr const char* KEY_MAX_RETRY_COUNT = "MaxRetryCount";
constexpr const char* KEY_RETRY_COUNT = "RetryCount";
constexpr const char* KEY_RETRY_DELAY = "RetryDelay";
constexpr const char* KEY_VERIFY_MODE = "VerifyMode";
constexpr const char* KEY_BUFFER_SIZE = "BufferSize";
constexpr const char* KEY_BUFFER_ALIGNMENT = "BufferAlignment";
// Both synchronization settings copy through an object of this name.
constexpr const char* RTS_OPERATION_COPY = "SyncOperation";

const tagTRV_OPERATION_LOG_KEYS kTaskLogKeys = {"SaveTaskLog", "TaskLogDirectory", "TaskLog"};
const tagTRV_OPERATION_LOG_KEYS kSyncLogKeys = {"SaveSyncLog", "SyncLogDirectory", "SyncLog"};
const tagTRV_OPERATION_LOG_KEYS kErrorLogKeys = {"SaveSyncErrorLog", "SyncErrorLogDirectory", "ErrorLog"};

constexpr uint32_t DEFAULT_SYNC_THREADS = 1;
constexpr uint32_t DEFAULT_ACTION_TIMEOUT = 100;
constexpr uint32_t DEFAULT_DEF_RETRY_DELAY = 1;
constexpr uint32_t DEFAULT_MAX_RETRY_DELAY = 60;
constexpr uint32_t DEFAULT_MAX_RETRY_COUNT = 100;

int ReadDirectory(TRV_XmlElement* element, const char* name, const char* missing, char* buffer, uint32_t capacity)
{
    // Required; an empty one (no directory chosen yet, as new settings
    // write it) reads back as no directory: the run refuses it.
    TRV_XmlElement* child = nullptr;
    if (!element->GetElement(name, &child)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s", missing);
        return 0;
    }
    if (!TRV_StrnCpy(buffer, child->GetValue(), capacity)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_RtsOperation::ImportXml: Invalid element - %s", name);
        return 0;
    }
    return 1;
}

}  // namespace

TRV_RtsOperation::TRV_RtsOperation(TRV_HbkConfigUser* userConfig)
    : TRV_Operation(userConfig),
      m_RtsCommandName{},
      m_AutoStart(0),
      m_ProcessMode(TRV_RTS_PROCESS_FILES),
      m_CopyMode(0),
      m_SyncThreads(DEFAULT_SYNC_THREADS),
      m_ActionTimeout(DEFAULT_ACTION_TIMEOUT),
      m_DefRetryDelay(DEFAULT_DEF_RETRY_DELAY),
      m_MaxRetryDelay(DEFAULT_MAX_RETRY_DELAY),
      m_MaxRetryCount(DEFAULT_MAX_RETRY_COUNT),
      m_RetryCount(0),
      m_RetryDelay(0),
      m_VerifyMode(0),
      m_BufferSize(TRV_SYNC_BUFFER_SIZE_MIN),
      m_BufferAlignment(TRV_SYNC_BUFFER_ALIGNMENT_DEFAULT),
      m_SourceDirectory{},
      m_DestDirectory{},
      m_Recursive(1)
{
    GetProcessOptions()->SetCopyMetaData(TRV_COPY_META_FILE_TIMES);
}

TRV_RtsOperation::TRV_RtsOperation(const TRV_RtsOperation& other) : TRV_RtsOperation(other.GetUserConfig())
{
    SetCommandName(other.m_RtsCommandName);
    if (IsObjectValid() && !(SetContent(&other) && SetInputs(other.GetInputs())))
        SetObjectValid(0);
}

TRV_RtsOperation& TRV_RtsOperation::operator=(const TRV_RtsOperation& other)
{
    if (this != &other) {
        TRV_Operation::operator=(other);
        SetContent(&other);
        SetCommandName(other.m_RtsCommandName);
    }
    return *this;
}

TRV_RtsOperation::~TRV_RtsOperation() = default;

int TRV_RtsOperation::SetCommandName(const char* commandName)
{
    return TRV_StrnCpy(m_RtsCommandName, commandName, sizeof(m_RtsCommandName));
}

int TRV_RtsOperation::SetSourceDir(const char* sourceDirectory)
{
    return TRV_StrnCpy(m_SourceDirectory, sourceDirectory, sizeof(m_SourceDirectory));
}

int TRV_RtsOperation::SetDestDir(const char* destDirectory)
{
    return TRV_StrnCpy(m_DestDirectory, destDirectory, sizeof(m_DestDirectory));
}

int TRV_RtsOperation::ProcessesNetworkLocations() const
{
    return TRV_IsNetworkLocation(m_SourceDirectory) || TRV_IsNetworkLocation(m_DestDirectory) ? 1 : 0;
}

int TRV_RtsOperation::GetElevatePermissions() const
{
    return TRV_SyncOperation::IsElevatingCopyMetaData(GetCopyMetaData());
}

// ---- configuration-object form

int TRV_RtsOperation::Serialize(TRV_ConfigObj* object) const
{
    if (!object) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_RtsOperation::Serialize: invalid config object.");
        return 0;
    }
    if (!TRV_Operation::Serialize(object))
        return 0;
    return object->AddField(KEY_SOURCE_DIRECTORY, m_SourceDirectory, 0) &&
                   object->AddField(KEY_DEST_DIRECTORY, m_DestDirectory, 0) &&
                   object->AddField(KEY_AUTO_START, m_AutoStart, 0) &&
                   object->AddField(KEY_RECURSIVE, m_Recursive, 0) &&
                   object->AddField(KEY_PROCESS_MODE, m_ProcessMode, 0) &&
                   object->AddField(KEY_COPY_MODE, m_CopyMode, 0) &&
                   object->AddField(KEY_SYNC_THREADS, m_SyncThreads, 0) &&
                   object->AddField(KEY_ACTION_TIMEOUT, m_ActionTimeout, 0) &&
                   object->AddField(KEY_DEF_RETRY_DELAY, m_DefRetryDelay, 0) &&
                   object->AddField(KEY_MAX_RETRY_DELAY, m_MaxRetryDelay, 0) &&
                   object->AddField(KEY_MAX_RETRY_COUNT, m_MaxRetryCount, 0) &&
                   object->AddField(KEY_RETRY_COUNT, m_RetryCount, 0) &&
                   object->AddField(KEY_RETRY_DELAY, m_RetryDelay, 0) &&
                   object->AddField(KEY_VERIFY_MODE, m_VerifyMode, 0) &&
                   object->AddField(KEY_BUFFER_SIZE, m_BufferSize, 0) &&
                   object->AddField(KEY_BUFFER_ALIGNMENT, m_BufferAlignment, 0) &&
                   m_TaskLog.Serialize(object, kTaskLogKeys) && m_SyncLog.Serialize(object, kSyncLogKeys) &&
                   m_ErrorLog.Serialize(object, kErrorLogKeys)
               ? 1
               : 0;
}

int TRV_RtsOperation::Read(TRV_ConfigObj* object)
{
    if (!ReadBase(object))
        return 0;
    object->GetField(KEY_SOURCE_DIRECTORY, m_SourceDirectory, sizeof(m_SourceDirectory));
    object->GetField(KEY_DEST_DIRECTORY, m_DestDirectory, sizeof(m_DestDirectory));
    object->GetField(KEY_AUTO_START, &m_AutoStart);
    object->GetField(KEY_RECURSIVE, &m_Recursive);
    object->GetField(KEY_PROCESS_MODE, &m_ProcessMode);
    object->GetField(KEY_COPY_MODE, &m_CopyMode);
    object->GetField(KEY_SYNC_THREADS, &m_SyncThreads);
    object->GetField(KEY_ACTION_TIMEOUT, &m_ActionTimeout);
    object->GetField(KEY_DEF_RETRY_DELAY, &m_DefRetryDelay);
    object->GetField(KEY_MAX_RETRY_DELAY, &m_MaxRetryDelay);
    object->GetField(KEY_MAX_RETRY_COUNT, &m_MaxRetryCount);
    object->GetField(KEY_RETRY_COUNT, &m_RetryCount);
    object->GetField(KEY_RETRY_DELAY, &m_RetryDelay);
    object->GetField(KEY_VERIFY_MODE, &m_VerifyMode);
    object->GetField(KEY_BUFFER_SIZE, &m_BufferSize);
    object->GetField(KEY_BUFFER_ALIGNMENT, &m_BufferAlignment);
    return m_TaskLog.Deserialize(object, kTaskLogKeys) && m_SyncLog.Deserialize(object, kSyncLogKeys) &&
                   m_ErrorLog.Deserialize(object, kErrorLogKeys)
               ? 1
               : 0;
}

int TRV_RtsOperation::Deserialize(TRV_ConfigObj* object)
{
    if (!object) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_RtsOperation::Deserialize: invalid config object.");
        return 0;
    }
    TRV_ConfigObj backup(RTS_OPERATION_COPY, nullptr);
    if (!Serialize(&backup))
        return 0;
    if (Read(object))
        return 1;
    Read(&backup);
    return 0;
}

int TRV_RtsOperation::SetContent(const TRV_RtsOperation* other)
{
    if (!other)
        return 0;
    if (other == this)
        return 1;
    TRV_ConfigObj copy(RTS_OPERATION_COPY, nullptr);
    if (!copy.IsObjectValid() || !other->Serialize(&copy))
        return 0;
    return Deserialize(&copy);
}

// ---- command XML

int TRV_RtsOperation::ReadXml(TRV_XmlElement* element)
{
    if (!ReadDirectory(element, "SOURCE", "Source directory is missing", m_SourceDirectory,
                       sizeof(m_SourceDirectory)) ||
        !ReadDirectory(element, "DEST", "Destination directory is missing", m_DestDirectory, sizeof(m_DestDirectory)))
        return 0;
    // A value that cannot be read takes its default (the importer reports
    // it) and does not stop the import.
    TRV_XmlImporter importer;
    importer.GetBoolValue(element, "AUTO-START", 0, &m_AutoStart);
    importer.GetBoolValue(element, "RECURSIVE", 1, &m_Recursive);
    importer.GetNumValue(element, "PMODE", TRV_RTS_PROCESS_FILES, &m_ProcessMode);
    importer.GetNumValue(element, "CMODE", 0u, &m_CopyMode);
    importer.GetNumValue(element, "STHREADS", DEFAULT_SYNC_THREADS, &m_SyncThreads);
    importer.GetNumValue(element, "ATIMEOUT", DEFAULT_ACTION_TIMEOUT, &m_ActionTimeout);
    importer.GetNumValue(element, "DRDELAY", DEFAULT_DEF_RETRY_DELAY, &m_DefRetryDelay);
    importer.GetNumValue(element, "MRDELAY", DEFAULT_MAX_RETRY_DELAY, &m_MaxRetryDelay);
    importer.GetNumValue(element, "MRCOUNT", DEFAULT_MAX_RETRY_COUNT, &m_MaxRetryCount);
    importer.GetNumValue(element, "RCOUNT", 0u, &m_RetryCount);
    importer.GetNumValue(element, "RDELAY", 0u, &m_RetryDelay);
    importer.GetNumValue(element, "VMODE", 0u, &m_VerifyMode);
    importer.GetNumValue(element, "BSIZE", TRV_SYNC_BUFFER_SIZE_MIN, &m_BufferSize);
    importer.GetNumValue(element, "BALIGN", TRV_SYNC_BUFFER_ALIGNMENT_DEFAULT, &m_BufferAlignment);
    m_BufferSize = TRV_SyncOperation::BoundBufferSize(m_BufferSize);
    m_BufferAlignment = TRV_SyncOperation::BoundBufferAlignment(m_BufferAlignment);
    if (!ReadBaseXml(element))
        return 0;
    return m_ErrorLog.ImportXml(element, "ERROR-LOG") && m_SyncLog.ImportXml(element, "SYNC-LOG") &&
                   m_TaskLog.ImportXml(element, "TASK-LOG")
               ? 1
               : 0;
}

int TRV_RtsOperation::ImportXml(TRV_XmlElement* element)
{
    if (!element)
        return 0;
    TRV_ConfigObj backup(RTS_OPERATION_COPY, nullptr);
    if (!Serialize(&backup))
        return 0;
    if (ReadXml(element))
        return 1;
    Read(&backup);
    return 0;
}

int TRV_RtsOperation::ExportXml(TRV_XmlExporter* exporter) const
{
    if (!exporter)
        return 0;
    if (!exporter->AddElement(1, "source", m_SourceDirectory) || !exporter->AddElement(1, "dest", m_DestDirectory) ||
        !exporter->AddString(1, "<pmode>%" PRIu32 "</pmode>", m_ProcessMode) ||
        !exporter->AddString(1, "<cmode>%" PRIu32 "</cmode>", m_CopyMode) ||
        !exporter->AddString(1, "<sthreads>%" PRIu32 "</sthreads>", m_SyncThreads) ||
        !exporter->AddString(1, "<atimeout>%" PRIu32 "</atimeout>", m_ActionTimeout) ||
        !exporter->AddString(1, "<drdelay>%" PRIu32 "</drdelay>", m_DefRetryDelay) ||
        !exporter->AddString(1, "<mrdelay>%" PRIu32 "</mrdelay>", m_MaxRetryDelay) ||
        !exporter->AddString(1, "<mrcount>%" PRIu32 "</mrcount>", m_MaxRetryCount) ||
        !exporter->AddString(1, "<rcount>%" PRIu32 "</rcount>", m_RetryCount) ||
        !exporter->AddString(1, "<rdelay>%" PRIu32 "</rdelay>", m_RetryDelay) ||
        !exporter->AddString(1, "<vmode>%" PRIu32 "</vmode>", m_VerifyMode) ||
        !exporter->AddString(1, "<bsize>%" PRIu32 "</bsize>", m_BufferSize) ||
        !exporter->AddString(1, "<balign>%" PRIu32 "</balign>", m_BufferAlignment) ||
        !exporter->AddElement(1, "recursive", m_Recursive ? "yes" : "no") ||
        !exporter->AddElement(1, "auto-start", m_AutoStart ? "yes" : "no"))
        return 0;
    if (!ExportExcludeXml(exporter) || !ExportRulesXml(exporter))
        return 0;
    // Always: a body without them imports the defaults, and the
    // defaults copy file times.
    if (!AddEmptyLine(exporter) || !ExportProcessXml(exporter))
        return 0;
    if (!m_ErrorLog.GetSave() && !m_SyncLog.GetSave() && !m_TaskLog.GetSave())
        return 1;
    return AddEmptyLine(exporter) && m_ErrorLog.ExportXml(exporter, 1, "error-log") &&
                   m_SyncLog.ExportXml(exporter, 1, "sync-log") && m_TaskLog.ExportXml(exporter, 1, "task-log")
               ? 1
               : 0;
}
