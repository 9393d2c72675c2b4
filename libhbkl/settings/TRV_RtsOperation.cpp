#include "settings/TRV_RtsOperation.h"

#include <cinttypes>

#include "common/TRV_NetworkLocation.h"
#include "configobj/TRV_SettingsTable.h"
#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Reporter.h"
#include "options/TRV_ProcessOptions.h"
#include "settings/TRV_SyncOperation.h"
#include "text/TRV_String.h"
#include "xml/TRV_XmlElement.h"
#include "xml/TRV_XmlExporter.h"
#include "xml/TRV_XmlImporter.h"

namespace {

// Both synchronization settings copy through an object of this name.
constexpr const char* RTS_OPERATION_COPY = "SyncOperation";

}  // namespace

// The settings in the stored form's order (after the base part); the logs
// are parts with keys of their own. The numbers of the command body come
// first, then "recursive" and "auto-start"; the directories are read and
// written on their own (required elements).
struct TRV_RtsOperation::Table {
    using Row = TRV_SettingRow<TRV_RtsOperation>;
    using M = TRV_RtsOperation;
    using X = TRV_SettingXml;
    static const char* NoText() { return ""; }
    inline static const tagTRV_OPERATION_LOG_KEYS kTaskLog = {"SaveTaskLog", "TaskLogDirectory", "TaskLog"};
    inline static const tagTRV_OPERATION_LOG_KEYS kSyncLog = {"SaveSyncLog", "SyncLogDirectory", "SyncLog"};
    inline static const tagTRV_OPERATION_LOG_KEYS kErrorLog = {"SaveSyncErrorLog", "SyncErrorLogDirectory",
                                                               "ErrorLog"};
    inline static const Row kRows[] = {
        Row::Str("SourceDirectory", &M::m_SourceDirectory, NoText),
        Row::Str("DestDirectory", &M::m_DestDirectory, NoText),
        Row::Num("AutoStart", &M::m_AutoStart, 0).InXml("auto-start", X::YesNo, 2),
        Row::Num("Recursive", &M::m_Recursive, 1).InXml("recursive", X::YesNo, 1),
        Row::Num("ProcessMode", &M::m_ProcessMode, TRV_RTS_PROCESS_FILES).InXml("pmode", X::Number),
        Row::Num("CopyMode", &M::m_CopyMode, 0).InXml("cmode", X::Number),
        Row::Num("SyncThreads", &M::m_SyncThreads, 1).InXml("sthreads", X::Number),
        Row::Num("ActionTimeout", &M::m_ActionTimeout, 100).InXml("atimeout", X::Number),
        Row::Num("DefRetryDelay", &M::m_DefRetryDelay, 1).InXml("drdelay", X::Number),
        Row::Num("MaxRetryDelay", &M::m_MaxRetryDelay, 60).InXml("mrdelay", X::Number),
        Row::Num("MaxRetryCount", &M::m_MaxRetryCount, 100).InXml("mrcount", X::Number),
        Row::Num("RetryCount", &M::m_RetryCount, 0).InXml("rcount", X::Number).Within(0, 100),
        Row::Num("RetryDelay", &M::m_RetryDelay, 0).InXml("rdelay", X::Number).Within(0, 60000),
        Row::Num("VerifyMode", &M::m_VerifyMode, 0).InXml("vmode", X::Number),
        Row::Num("BufferSize", &M::m_BufferSize, TRV_SYNC_BUFFER_SIZE_MIN).InXml("bsize", X::Number),
        Row::Num("BufferAlignment", &M::m_BufferAlignment, TRV_SYNC_BUFFER_ALIGNMENT_DEFAULT)
            .InXml("balign", X::Number),
        Row::Part("TaskLog", [](const M& s, TRV_ConfigObj* o) { return s.m_TaskLog.Serialize(o, kTaskLog); },
                  [](M* s, TRV_ConfigObj* o) { return s->m_TaskLog.Deserialize(o, kTaskLog); }),
        Row::Part("SyncLog", [](const M& s, TRV_ConfigObj* o) { return s.m_SyncLog.Serialize(o, kSyncLog); },
                  [](M* s, TRV_ConfigObj* o) { return s->m_SyncLog.Deserialize(o, kSyncLog); }),
        Row::Part("ErrorLog", [](const M& s, TRV_ConfigObj* o) { return s.m_ErrorLog.Serialize(o, kErrorLog); },
                  [](M* s, TRV_ConfigObj* o) { return s->m_ErrorLog.Deserialize(o, kErrorLog); }),
    };
};

TRV_RtsOperation::TRV_RtsOperation(TRV_HbkConfigUser* userConfig) : TRV_Operation(userConfig), m_RtsCommandName{}
{
    TRV_Settings::ApplyDefaults(this, Table::kRows);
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
    return TRV_Settings::Write(*this, Table::kRows, object, 0);
}

int TRV_RtsOperation::Read(TRV_ConfigObj* object)
{
    if (!ReadBase(object))
        return 0;
    return TRV_Settings::Read(this, Table::kRows, object);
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
    const char* owner = "TRV_RtsOperation";
    if (!ReadRequiredDirectory(owner, element, "SOURCE", "Source directory is missing", m_SourceDirectory,
                               sizeof(m_SourceDirectory)) ||
        !ReadRequiredDirectory(owner, element, "DEST", "Destination directory is missing", m_DestDirectory,
                               sizeof(m_DestDirectory)))
        return 0;
    // A value that cannot be read takes its default (the importer reports
    // it) and does not stop the import.
    TRV_Settings::ImportXml(this, Table::kRows, element, nullptr);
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
        !TRV_Settings::ExportXml(*this, Table::kRows, exporter, 1))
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

TRV_SettingRange TRV_RtsOperation::RangeOf(const char* key)
{
    return TRV_Settings::RangeOf(Table::kRows, key);
}
