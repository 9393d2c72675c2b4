#include "settings/TRV_SyncOperation.h"

#include <cinttypes>
#include <string>

#include "common/TRV_NetworkLocation.h"
#include "configobj/TRV_SettingsTable.h"
#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Reporter.h"
#include "options/TRV_ProcessOptions.h"
#include "text/TRV_String.h"
#include "xml/TRV_XmlElement.h"
#include "xml/TRV_XmlExporter.h"
#include "xml/TRV_XmlImporter.h"

namespace {

constexpr const char* SYNC_OPERATION_COPY = "SyncOperation";

// Sync modes and their keywords. The compressing modes carry keywords of
// their own, so that an exported command imports again as the same mode.
const tagTRV_XML_ENUM kSyncModes[] = {
    {TRV_SYNC_MODE_SD, "SD"},   {TRV_SYNC_MODE_SUD, "SUD"},   {TRV_SYNC_MODE_SAD, "SAD"},
    {TRV_SYNC_MODE_STW, "STW"}, {TRV_SYNC_MODE_STA, "STA"},   {TRV_SYNC_MODE_CSD, "CSD"},
    {TRV_SYNC_MODE_CSUD, "CSUD"}, {TRV_SYNC_MODE_CSAD, "CSAD"}, {0, nullptr},
};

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

// The settings in the stored form's order (after the base part); the logs
// are parts with keys of their own. In the command body the numbers follow
// the directories and the mode, then "recursive"; the directories, the
// mode, the preview and the actions are read and written on their own.
struct TRV_SyncOperation::Table {
    using Row = TRV_SettingRow<TRV_SyncOperation>;
    using M = TRV_SyncOperation;
    using X = TRV_SettingXml;
    static const char* NoText() { return ""; }
    inline static const tagTRV_OPERATION_LOG_KEYS kTaskLog = {"SaveTaskLog", "TaskLogDirectory", "TaskLog"};
    inline static const tagTRV_OPERATION_LOG_KEYS kSyncLog = {"SaveSyncLog", "SyncLogDirectory", "SyncLog"};
    inline static const tagTRV_OPERATION_LOG_KEYS kErrorLog = {"SaveSyncErrorLog", "SyncErrorLogDirectory",
                                                               "ErrorLog"};
    inline static const Row kRows[] = {
        Row::Str("SourceDirectory", &M::m_SourceDirectory, NoText),
        Row::Str("DestDirectory", &M::m_DestDirectory, NoText),
        Row::Num("Recursive", &M::m_Recursive, 1).InXml("recursive", X::YesNo, 1),
        Row::Num("ProcessMode", &M::m_ProcessMode, TRV_SYNC_PROCESS_PREVIEW),
        Row::Num("SyncMode", &M::m_SyncMode, TRV_SYNC_MODE_SD),
        Row::Num("CopyMode", &M::m_CopyMode, 0).InXml("cmode", X::Number),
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
        // A saved command may go on with a side that looks emptied, as
        // -sync_allow_emptied lets a run go on.
        Row::Num("AllowEmptied", &M::m_AllowEmptied, 0).InXml("allow-emptied", X::YesNo, 1),
        Row::Num("ExecutePreSyncAction", &M::m_ExecutePreSyncAction, 0),
        Row::Str("PreSyncAction", &M::m_PreSyncAction, NoText),
        Row::Num("ExecutePostSyncAction", &M::m_ExecutePostSyncAction, 0),
        Row::Str("PostSyncAction", &M::m_PostSyncAction, NoText),
    };
};

TRV_SyncOperation::TRV_SyncOperation(TRV_HbkConfigUser* userConfig) : TRV_Operation(userConfig), m_SyncCommandName{}
{
    TRV_Settings::ApplyDefaults(this, Table::kRows);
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

const char* TRV_SyncOperation::GetSyncModeTitle(uint32_t syncMode)
{
    static const char* const kTitles[] = {"Synchronize Destination Directory",
                                          "Update Destination Directory",
                                          "Accumulate and Update Files in Destination",
                                          "Two-Way File Synchronization",
                                          "Two-Way Accumulation and Update",
                                          "Compress & Sync Destination Directory",
                                          "Compress & Update Destination Directory",
                                          "Compress & Accumulate Files in Destination"};
    return syncMode < sizeof(kTitles) / sizeof(kTitles[0]) ? kTitles[syncMode] : "";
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
    return TRV_Settings::Write(*this, Table::kRows, object, 0);
}

int TRV_SyncOperation::Read(TRV_ConfigObj* object)
{
    if (!ReadBase(object))
        return 0;
    return TRV_Settings::Read(this, Table::kRows, object);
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
    if (!Deserialize(&copy))
        return 0;
    return 1;
}

// ---- command XML

int TRV_SyncOperation::ReadXml(TRV_XmlElement* element)
{
    TRV_XmlImporter importer;
    const char* owner = "TRV_SyncOperation";
    if (!ReadRequiredDirectory(owner, element, "SOURCE", "Source directory is missing", m_SourceDirectory,
                               sizeof(m_SourceDirectory)) ||
        !ReadRequiredDirectory(owner, element, "DEST", "Destination directory is missing", m_DestDirectory,
                               sizeof(m_DestDirectory)))
        return 0;
    int32_t preview = 0;
    if (!importer.GetEnumValue(element, "MODE", kSyncModes, TRV_SYNC_MODE_SD, &m_SyncMode))
        return TRV_Operation::InvalidElement("TRV_SyncOperation", "MODE");
    if (!importer.GetBoolValue(element, "PREVIEW", 0, &preview))
        return TRV_Operation::InvalidElement("TRV_SyncOperation", "PREVIEW");
    const char* failed = nullptr;
    if (!TRV_Settings::ImportXml(this, Table::kRows, element, &failed))
        return TRV_Operation::InvalidElement("TRV_SyncOperation", failed);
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
        !exporter->AddElement(1, "mode", mode) || !TRV_Settings::ExportXml(*this, Table::kRows, exporter, 1))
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

TRV_SettingRange TRV_SyncOperation::RangeOf(const char* key)
{
    return TRV_Settings::RangeOf(Table::kRows, key);
}
