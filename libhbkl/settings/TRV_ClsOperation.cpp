#include "settings/TRV_ClsOperation.h"

#include <cinttypes>
#include <cstring>

#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Reporter.h"
#include "settings/TRV_SizeOperation.h"
#include "text/TRV_String.h"
#include "xml/TRV_XmlElement.h"
#include "xml/TRV_XmlExporter.h"
#include "xml/TRV_XmlImporter.h"

namespace {

constexpr const char* KEY_PROCESS_MODE = "ProcessMode";
constexpr const char* KEY_PLUGIN_NAME = "PluginName";
constexpr const char* KEY_ACTION_VALUE = "ActionValue";
constexpr const char* KEY_SORTING_MODE = "SortingMode";
constexpr const char* KEY_DSC_MODE = "DscMode";
constexpr const char* KEY_REPORT_LEVELS = "ReportLevels";
constexpr const char* KEY_FILES_PER_CLASS = "FilesPerClass";
constexpr const char* KEY_SAVE_REPORT = "SaveReport";
constexpr const char* KEY_REPORT_FORMAT = "ReportFormat";
constexpr const char* KEY_REPORT_MODE = "ReportMode";
constexpr const char* KEY_REPORT_FILE = "ReportFile";
constexpr const char* KEY_REPORT_TITLE = "ReportTitle";
constexpr const char* KEY_REPORT_LABEL = "ReportLabel";
constexpr const char* KEY_PROCESS_USER_NAMES = "ProcessUserNames";
constexpr const char* CLS_OPERATION_COPY = "ClsOperation";

constexpr const char* DEFAULT_REPORT_TITLE = "File Classification Report";
constexpr const char* DEFAULT_REPORT_LABEL = "File Classification";
constexpr uint32_t DEFAULT_REPORT_LEVELS = 1000000;
constexpr uint32_t DEFAULT_FILES_PER_CLASS = 1000000;

// The process modes and their keywords; the import accepts all of them.
const tagTRV_XML_ENUM kProcessModes[] = {
    {TRV_CLS_PROCESS_CLASSIFY, "CLASSIFY"},
    {TRV_CLS_PROCESS_LINK, "LINK"},
    {TRV_CLS_PROCESS_COPY, "COPY"},
    {TRV_CLS_PROCESS_MOVE, "MOVE"},
    {TRV_CLS_PROCESS_MOVE_AND_LINK, "MOVE-AND-LINK"},
    {TRV_CLS_PROCESS_EXECUTE, "EXECUTE"},
    {TRV_CLS_PROCESS_COMPRESS, "COMPRESS"},
    {0, nullptr},
};

bool IsProcessMode(uint32_t mode)
{
    for (const tagTRV_XML_ENUM* entry = kProcessModes; entry->Name; ++entry) {
        if (entry->Value == mode)
            return true;
    }
    return false;
}

// The report format codes a saved report can have.
bool IsReportFormat(uint32_t format)
{
    return format <= 6 || format == 15 || format == 16 || format == 21;
}

}  // namespace

TRV_ClsOperation::TRV_ClsOperation(TRV_HbkConfigUser* userConfig)
    : TRV_Operation(userConfig),
      m_ProcessMode(TRV_CLS_PROCESS_CLASSIFY),
      m_PluginName{},
      m_ActionValue{},
      m_SortingMode(TRV_SORT_SPACE_DESCENDING),
      m_DscMode(TRV_DSC_FILE_SIZE),
      m_ReportLevels(DEFAULT_REPORT_LEVELS),
      m_FilesPerClass(DEFAULT_FILES_PER_CLASS),
      m_SaveReport(0),
      m_ReportFormat(0),
      m_ReportMode(0),
      m_ReportFile{},
      m_ReportTitle{},
      m_ReportLabel{},
      m_ProcessUserNames(0)
{
    SetReportTitle(DEFAULT_REPORT_TITLE);
    SetReportLabel(DEFAULT_REPORT_LABEL);
}

TRV_ClsOperation::TRV_ClsOperation(const TRV_ClsOperation& other) : TRV_ClsOperation(other.GetUserConfig())
{
    if (IsObjectValid() && !(SetContent(&other) && SetInputs(other.GetInputs())))
        SetObjectValid(0);
}

TRV_ClsOperation& TRV_ClsOperation::operator=(const TRV_ClsOperation& other)
{
    if (this != &other) {
        TRV_Operation::operator=(other);
        SetContent(&other);
    }
    return *this;
}

TRV_ClsOperation::~TRV_ClsOperation() = default;

const char* TRV_ClsOperation::GetProcessModeName(uint32_t processMode)
{
    for (const tagTRV_XML_ENUM* entry = kProcessModes; entry->Name; ++entry) {
        if (entry->Value == processMode)
            return entry->Name;
    }
    return kProcessModes[0].Name;
}

int TRV_ClsOperation::SetPluginName(const char* pluginName)
{
    return TRV_StrnCpy(m_PluginName, pluginName, sizeof(m_PluginName));
}

int TRV_ClsOperation::SetActionValue(const char* actionValue)
{
    return TRV_StrnCpy(m_ActionValue, actionValue, sizeof(m_ActionValue));
}

int TRV_ClsOperation::SetReportFile(const char* reportFile)
{
    return TRV_StrnCpy(m_ReportFile, reportFile, sizeof(m_ReportFile));
}

int TRV_ClsOperation::SetReportTitle(const char* reportTitle)
{
    return TRV_StrnCpy(m_ReportTitle, reportTitle, sizeof(m_ReportTitle));
}

int TRV_ClsOperation::SetReportLabel(const char* reportLabel)
{
    return TRV_StrnCpy(m_ReportLabel, reportLabel, sizeof(m_ReportLabel));
}

int TRV_ClsOperation::InitDefaultOptions()
{
    m_SortingMode = TRV_SORT_SPACE_DESCENDING;
    m_DscMode = TRV_DSC_FILE_SIZE;
    m_ReportLevels = DEFAULT_REPORT_LEVELS;
    m_FilesPerClass = DEFAULT_FILES_PER_CLASS;
    SetReportLabel(DEFAULT_REPORT_LABEL);
    m_ProcessUserNames = 0;
    GetProcessOptions()->SetStreamCount(2);
    GetProcessOptions()->SetDirScanThreads(2);
    GetExcludeDirs()->Clear();
    return 1;
}

// ---- configuration-object form

int TRV_ClsOperation::Serialize(TRV_ConfigObj* object) const
{
    if (!object)
        return 0;
    object->Clear();
    if (!object->AddField(KEY_PROCESS_MODE, m_ProcessMode, 0) || !object->AddField(KEY_PLUGIN_NAME, m_PluginName, 0) ||
        !object->AddField(KEY_ACTION_VALUE, m_ActionValue, 0) ||
        !object->AddField(KEY_SORTING_MODE, m_SortingMode, 0) || !object->AddField(KEY_DSC_MODE, m_DscMode, 0) ||
        !object->AddField(KEY_REPORT_LEVELS, m_ReportLevels, 0) ||
        !object->AddField(KEY_FILES_PER_CLASS, m_FilesPerClass, 0) ||
        !object->AddField(KEY_SAVE_REPORT, m_SaveReport, 0) ||
        !object->AddField(KEY_REPORT_FORMAT, m_ReportFormat, 0) ||
        !object->AddField(KEY_REPORT_MODE, m_ReportMode, 0) || !object->AddField(KEY_REPORT_FILE, m_ReportFile, 0) ||
        !object->AddField(KEY_REPORT_TITLE, m_ReportTitle, 0) ||
        !object->AddField(KEY_REPORT_LABEL, m_ReportLabel, 0) ||
        !object->AddField(KEY_PROCESS_USER_NAMES, m_ProcessUserNames, 0))
        return 0;
    return TRV_Operation::Serialize(object);
}

int TRV_ClsOperation::Read(TRV_ConfigObj* object)
{
    object->GetField(KEY_PROCESS_MODE, &m_ProcessMode);
    object->GetField(KEY_PLUGIN_NAME, m_PluginName, sizeof(m_PluginName));
    object->GetField(KEY_ACTION_VALUE, m_ActionValue, sizeof(m_ActionValue));
    object->GetField(KEY_SORTING_MODE, &m_SortingMode);
    object->GetField(KEY_DSC_MODE, &m_DscMode);
    object->GetField(KEY_REPORT_LEVELS, &m_ReportLevels);
    object->GetField(KEY_FILES_PER_CLASS, &m_FilesPerClass);
    object->GetField(KEY_SAVE_REPORT, &m_SaveReport);
    object->GetField(KEY_REPORT_FORMAT, &m_ReportFormat);
    object->GetField(KEY_REPORT_MODE, &m_ReportMode);
    object->GetField(KEY_REPORT_FILE, m_ReportFile, sizeof(m_ReportFile));
    object->GetField(KEY_REPORT_TITLE, m_ReportTitle, sizeof(m_ReportTitle));
    object->GetField(KEY_REPORT_LABEL, m_ReportLabel, sizeof(m_ReportLabel));
    object->GetField(KEY_PROCESS_USER_NAMES, &m_ProcessUserNames);
    if (!IsProcessMode(m_ProcessMode)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClsOperation::Deserialize: Invalid process mode - %" PRIu32, m_ProcessMode);
        return 0;
    }
    if (m_SortingMode > TRV_SORT_FILES_ASCENDING) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClsOperation::Deserialize: Invalid sorting mode - %" PRIu32, m_SortingMode);
        return 0;
    }
    if (m_DscMode > TRV_DSC_SIZE_ON_DISK) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClsOperation::Deserialize: Invalid disk space counting mode - %" PRIu32,
                   m_DscMode);
        return 0;
    }
    if (!IsReportFormat(m_ReportFormat)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClsOperation::Deserialize: Invalid report format - %" PRIu32,
                   m_ReportFormat);
        return 0;
    }
    return ReadBase(object);
}

int TRV_ClsOperation::Deserialize(TRV_ConfigObj* object)
{
    if (!object)
        return 0;
    TRV_ConfigObj backup(CLS_OPERATION_COPY, nullptr);
    if (!Serialize(&backup))
        return 0;
    if (Read(object))
        return 1;
    Read(&backup);
    return 0;
}

int TRV_ClsOperation::SetContent(const TRV_ClsOperation* other)
{
    if (!other)
        return 0;
    if (other == this)
        return 1;
    TRV_ConfigObj copy(CLS_OPERATION_COPY, nullptr);
    if (!copy.IsObjectValid() || !other->Serialize(&copy))
        return 0;
    return Deserialize(&copy);
}

// ---- command XML

int TRV_ClsOperation::ReadXml(TRV_XmlElement* element)
{
    TRV_XmlImporter importer;
    TRV_XmlElement* plugin = nullptr;
    // The element is required; an empty one is what settings with no
    // plug-in chosen yet (the defaults of a new command) write, and reads
    // back as no plug-in: the run refuses such a command, not its file.
    if (!element->GetElement("PLUGIN", &plugin)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClsOperation::ImportXml: Classification plug-in is missing");
        return 0;
    }
    if (!importer.GetStringValue(element, "PLUGIN", nullptr, m_PluginName, sizeof(m_PluginName)))
        return TRV_Operation::InvalidElement("TRV_ClsOperation", "PLUGIN");
    if (!importer.GetStringValue(element, "REPORT-LABEL", DEFAULT_REPORT_LABEL, m_ReportLabel, sizeof(m_ReportLabel)))
        return TRV_Operation::InvalidElement("TRV_ClsOperation", "REPORT-LABEL");
    if (!importer.GetNumValue(element, "REPORT-LEVELS", DEFAULT_REPORT_LEVELS, &m_ReportLevels))
        return TRV_Operation::InvalidElement("TRV_ClsOperation", "REPORT-LEVELS");
    if (!importer.GetNumValue(element, "FILES-PER-CLASS", DEFAULT_FILES_PER_CLASS, &m_FilesPerClass))
        return TRV_Operation::InvalidElement("TRV_ClsOperation", "FILES-PER-CLASS");
    if (!importer.GetBoolValue(element, "SHOW-USERS", 0, &m_ProcessUserNames))
        return TRV_Operation::InvalidElement("TRV_ClsOperation", "SHOW-USERS");
    int32_t found = 0;
    if (!importer.GetReportData(element, "REPORT", &m_ReportFormat, &m_ReportMode, m_ReportFile, sizeof(m_ReportFile),
                                m_ReportTitle, sizeof(m_ReportTitle), &found))
        return 0;
    m_SaveReport = found;
    if (!IsReportFormat(m_ReportFormat)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClsOperation::ImportXml: Invalid report format - %" PRIu32, m_ReportFormat);
        return 0;
    }

    TRV_XmlElement* action = nullptr;
    if (!element->GetElement("ACTION", &action)) {
        m_ProcessMode = TRV_CLS_PROCESS_CLASSIFY;
        m_ActionValue[0] = '\0';
    } else {
        if (!importer.GetEnumProperty(action, "TYPE", kProcessModes, m_ProcessMode, &m_ProcessMode, 1)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClsOperation::ImportXml: Invalid classification action type - %s",
                       action->GetProperties()->GetField("TYPE") ? action->GetProperties()->GetField("TYPE") : "");
            return 0;
        }
        if (!SetActionValue(action->GetValue()))
            return TRV_Operation::InvalidElement("TRV_ClsOperation", "ACTION");
    }
    return ReadBaseXml(element);
}

int TRV_ClsOperation::ImportXml(TRV_XmlElement* element)
{
    if (!element)
        return 0;
    TRV_ConfigObj backup(CLS_OPERATION_COPY, nullptr);
    if (!Serialize(&backup))
        return 0;
    if (ReadXml(element))
        return 1;
    Read(&backup);
    return 0;
}

int TRV_ClsOperation::ExportXml(TRV_XmlExporter* exporter) const
{
    if (!exporter)
        return 0;
    if (!exporter->AddElement(1, "plugin", m_PluginName) || !exporter->AddElement(1, "report-label", m_ReportLabel) ||
        !exporter->AddString(1, "<report-levels>%" PRIu32 "</report-levels>", m_ReportLevels) ||
        !exporter->AddString(1, "<files-per-class>%" PRIu32 "</files-per-class>", m_FilesPerClass))
        return 0;
    if (m_SaveReport && !exporter->AddReportData(1, m_ReportFormat, m_ReportMode, m_ReportFile, m_ReportTitle))
        return 0;
    if (m_ProcessUserNames && !exporter->AddString(1, "%s", "<show-users>yes</show-users>"))
        return 0;
    if (m_ProcessMode != TRV_CLS_PROCESS_CLASSIFY &&
        !exporter->AddElement(1, "action", m_ActionValue, {{"type", GetProcessModeName()}}))
        return 0;
    if (!ExportRulesXml(exporter))
        return 0;
    // Always: a body without them imports the defaults, and the
    // defaults copy file times.
    if (!AddEmptyLine(exporter) || !ExportProcessXml(exporter))
        return 0;
    return ExportExcludeXml(exporter);
}
