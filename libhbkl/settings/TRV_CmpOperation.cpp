#include "settings/TRV_CmpOperation.h"

#include <cinttypes>

#include "common/TRV_HbkDescrTables.h"
#include "common/TRV_NetworkLocation.h"
#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Reporter.h"
#include "digest/TRV_FileSig.h"
#include "text/TRV_String.h"
#include "xml/TRV_XmlElement.h"
#include "xml/TRV_XmlExporter.h"
#include "xml/TRV_XmlImporter.h"

namespace {

constexpr const char* KEY_SOURCE_DIRECTORY = "SourceDirectory";
constexpr const char* KEY_DEST_DIRECTORY = "DestDirectory";
constexpr const char* KEY_RECURSIVE = "Recursive";
constexpr const char* KEY_COMPARE_FLAGS = "CompareFlags";
constexpr const char* KEY_FILE_COMPARE_MODE = "FileCompareMode";
constexpr const char* KEY_MAX_CHANGE_COUNT = "MaxChangeCount";
constexpr const char* KEY_REPORT_TITLE = "ReportTitle";
constexpr const char* CHILD_ACTION_LIST = "ActionList";
constexpr const char* CMP_OPERATION_COPY = "CmpOperation";

constexpr uint32_t DEFAULT_MAX_CHANGE_COUNT = 1000;
constexpr const char* DEFAULT_REPORT_TITLE = "Compare Directories Report";

}  // namespace

TRV_CmpOperation::TRV_CmpOperation(TRV_HbkConfigUser* userConfig)
    : TRV_Operation(userConfig),
      m_CmpCommandName{},
      m_SourceDirectory{},
      m_DestDirectory{},
      m_CompareFlags(TRV_CMP_DEFAULT_FLAGS),
      m_FileCompareMode(TRV_SIG_SHA256),
      m_MaxChangeCount(DEFAULT_MAX_CHANGE_COUNT),
      m_Recursive(1),
      m_ReportTitle{}
{
    SetReportTitle(DEFAULT_REPORT_TITLE);
    if (IsObjectValid())
        SetObjectValid(m_ActionList.IsObjectValid());
}

TRV_CmpOperation::TRV_CmpOperation(const TRV_CmpOperation& other) : TRV_CmpOperation(other.GetUserConfig())
{
    SetCommandName(other.m_CmpCommandName);
    if (IsObjectValid() && !(SetContent(&other) && SetInputs(other.GetInputs())))
        SetObjectValid(0);
}

TRV_CmpOperation& TRV_CmpOperation::operator=(const TRV_CmpOperation& other)
{
    if (this != &other) {
        TRV_Operation::operator=(other);
        SetContent(&other);
        SetCommandName(other.m_CmpCommandName);
    }
    return *this;
}

TRV_CmpOperation::~TRV_CmpOperation() = default;

int TRV_CmpOperation::SetCommandName(const char* commandName)
{
    return TRV_StrnCpy(m_CmpCommandName, commandName, sizeof(m_CmpCommandName));
}

int TRV_CmpOperation::SetSourceDir(const char* sourceDirectory)
{
    return TRV_StrnCpy(m_SourceDirectory, sourceDirectory, sizeof(m_SourceDirectory));
}

int TRV_CmpOperation::SetDestDir(const char* destDirectory)
{
    return TRV_StrnCpy(m_DestDirectory, destDirectory, sizeof(m_DestDirectory));
}

int TRV_CmpOperation::SetReportTitle(const char* reportTitle)
{
    return TRV_StrnCpy(m_ReportTitle, reportTitle, sizeof(m_ReportTitle));
}

int TRV_CmpOperation::ProcessesNetworkLocations() const
{
    return TRV_IsNetworkLocation(m_SourceDirectory) || TRV_IsNetworkLocation(m_DestDirectory) ? 1 : 0;
}

// ---- configuration-object form

int TRV_CmpOperation::Serialize(TRV_ConfigObj* object) const
{
    if (!object) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_CmpOperation::Serialize: invalid config object.");
        return 0;
    }
    if (!TRV_Operation::Serialize(object))
        return 0;
    if (!object->AddField(KEY_SOURCE_DIRECTORY, m_SourceDirectory, 0) ||
        !object->AddField(KEY_DEST_DIRECTORY, m_DestDirectory, 0) ||
        !object->AddField(KEY_RECURSIVE, m_Recursive, 0) ||
        !object->AddField(KEY_COMPARE_FLAGS, m_CompareFlags, 0) ||
        !object->AddField(KEY_FILE_COMPARE_MODE, m_FileCompareMode, 0) ||
        !object->AddField(KEY_MAX_CHANGE_COUNT, m_MaxChangeCount, 0) ||
        !object->AddField(KEY_REPORT_TITLE, m_ReportTitle, 0))
        return 0;
    TRV_ConfigObj* actions = object->AddConfigObj(CHILD_ACTION_LIST);
    return actions ? m_ActionList.Serialize(actions) : 0;
}

int TRV_CmpOperation::Read(TRV_ConfigObj* object)
{
    m_ActionList.ClearAll();
    if (!ReadBase(object))
        return 0;
    object->GetField(KEY_SOURCE_DIRECTORY, m_SourceDirectory, sizeof(m_SourceDirectory));
    object->GetField(KEY_DEST_DIRECTORY, m_DestDirectory, sizeof(m_DestDirectory));
    object->GetField(KEY_RECURSIVE, &m_Recursive);
    object->GetField(KEY_COMPARE_FLAGS, &m_CompareFlags);
    object->GetField(KEY_FILE_COMPARE_MODE, &m_FileCompareMode);
    object->GetField(KEY_MAX_CHANGE_COUNT, &m_MaxChangeCount);
    object->GetField(KEY_REPORT_TITLE, m_ReportTitle, sizeof(m_ReportTitle));
    if (m_FileCompareMode > TRV_SIG_SHA512) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_CmpOperation::Deserialize: Invalid file compare mode - %" PRIu32,
                   m_FileCompareMode);
        return 0;
    }
    TRV_ConfigObj* actions = object->GetConfigObj(CHILD_ACTION_LIST);
    return actions ? m_ActionList.Deserialize(actions) : 1;
}

int TRV_CmpOperation::Deserialize(TRV_ConfigObj* object)
{
    if (!object) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_CmpOperation::Deserialize: invalid config object.");
        return 0;
    }
    TRV_ConfigObj backup(CMP_OPERATION_COPY, nullptr);
    if (!Serialize(&backup))
        return 0;
    if (Read(object))
        return 1;
    Read(&backup);
    return 0;
}

int TRV_CmpOperation::SetContent(const TRV_CmpOperation* other)
{
    if (!other)
        return 0;
    if (other == this)
        return 1;
    TRV_ConfigObj copy(CMP_OPERATION_COPY, nullptr);
    if (!copy.IsObjectValid() || !other->Serialize(&copy))
        return 0;
    return Deserialize(&copy);
}

// ---- command XML

int TRV_CmpOperation::ReadXml(TRV_XmlElement* element)
{
    TRV_XmlImporter importer;
    const char* owner = "TRV_CmpOperation";
    if (!ReadRequiredDirectory(owner, element, "SOURCE", "Source directory is missing", m_SourceDirectory,
                               sizeof(m_SourceDirectory)) ||
        !ReadRequiredDirectory(owner, element, "DEST", "Destination directory is missing", m_DestDirectory,
                               sizeof(m_DestDirectory)))
        return 0;
    if (!importer.GetBoolValue(element, "RECURSIVE", 1, &m_Recursive))
        return TRV_Operation::InvalidElement("TRV_CmpOperation", "RECURSIVE");
    if (!importer.GetNumValue(element, "CFLAGS", 0u, &m_CompareFlags))
        return TRV_Operation::InvalidElement("TRV_CmpOperation", "CFLAGS");
    if (!importer.GetNumValue(element, "FCMODE", TRV_SIG_SHA256, &m_FileCompareMode))
        return TRV_Operation::InvalidElement("TRV_CmpOperation", "FCMODE");
    if (m_FileCompareMode > TRV_SIG_SHA512) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_CmpOperation::ImportXml: Invalid file compare mode - %" PRIu32,
                   m_FileCompareMode);
        return 0;
    }
    if (!importer.GetNumValue(element, "MAX-CHANGE", DEFAULT_MAX_CHANGE_COUNT, &m_MaxChangeCount))
        return TRV_Operation::InvalidElement("TRV_CmpOperation", "MAX-CHANGE");
    if (!importer.GetStringValue(element, "REPORT-TITLE", DEFAULT_REPORT_TITLE, m_ReportTitle, sizeof(m_ReportTitle)))
        return TRV_Operation::InvalidElement("TRV_CmpOperation", "REPORT-TITLE");
    if (!ReadBaseXml(element))
        return 0;
    m_ActionList.ClearAll();
    TRV_XmlElement* actions = nullptr;
    if (element->GetElement("ACTIONS", &actions))
        return m_ActionList.ImportXml(actions);
    return 1;
}

int TRV_CmpOperation::ImportXml(TRV_XmlElement* element)
{
    if (!element)
        return 0;
    TRV_ConfigObj backup(CMP_OPERATION_COPY, nullptr);
    if (!Serialize(&backup))
        return 0;
    if (ReadXml(element))
        return 1;
    Read(&backup);
    return 0;
}

int TRV_CmpOperation::ExportXml(TRV_XmlExporter* exporter) const
{
    if (!exporter)
        return 0;
    if (!exporter->AddElement(1, "source", m_SourceDirectory) || !exporter->AddElement(1, "dest", m_DestDirectory) ||
        !exporter->AddString(1, "<cflags>%" PRIu32 "</cflags>", m_CompareFlags) ||
        !exporter->AddString(1, "<fcmode>%" PRIu32 "</fcmode>", m_FileCompareMode) ||
        !exporter->AddString(1, "<max-change>%" PRIu32 "</max-change>", m_MaxChangeCount) ||
        !exporter->AddElement(1, "report-title", m_ReportTitle) ||
        !exporter->AddElement(1, "recursive", m_Recursive ? "yes" : "no"))
        return 0;
    if (!ExportExcludeXml(exporter) || !ExportRulesXml(exporter))
        return 0;
    const TRV_ProcessOptions* process = GetProcessOptions();
    // Not the defaults (as more than one stream or a performance mode are
    // not): a body without them imports the defaults.
    if (!process->IsDefault() &&
        !(AddEmptyLine(exporter) && ExportProcessXml(exporter)))
        return 0;
    if (m_ActionList.Count() && !(AddEmptyLine(exporter) && m_ActionList.ExportXml(1, exporter)))
        return 0;
    return 1;
}
