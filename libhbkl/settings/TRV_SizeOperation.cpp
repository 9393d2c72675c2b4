#include "settings/TRV_SizeOperation.h"

#include <cinttypes>

#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Reporter.h"
#include "text/TRV_String.h"
#include "xml/TRV_XmlElement.h"
#include "xml/TRV_XmlExporter.h"
#include "xml/TRV_XmlImporter.h"

namespace {

constexpr const char* KEY_SORTING_MODE = "SortingMode";
constexpr const char* KEY_DSC_MODE = "DscMode";
constexpr const char* KEY_REPORT_TITLE = "ReportTitle";
constexpr const char* KEY_REPORT_LABEL = "ReportLabel";
constexpr const char* KEY_REPORT_HISTORY = "ReportHistory";
constexpr const char* KEY_REPORT_LEVELS = "ReportLevels";
constexpr const char* KEY_ITEMS_PER_LEVEL = "ItemsPerLevel";
constexpr const char* KEY_PROCESS_USER_NAMES = "ProcessUserNames";
constexpr const char* CHILD_ACTION_LIST = "ActionList";
constexpr const char* CHILD_REPORT_ACTIONS = "ReportActions";
constexpr const char* SIZE_OPERATION_COPY = "SizeOperation";

constexpr const char* DEFAULT_REPORT_TITLE = "Disk Space Analysis Report";
constexpr const char* DEFAULT_REPORT_LABEL = "Disk Space Analysis";
constexpr const char* IMPORT_REPORT_TITLE = "Disk Space Analysis";
constexpr uint32_t DEFAULT_REPORT_LEVELS = 1000000;
constexpr uint32_t DEFAULT_ITEMS_PER_LEVEL = 1000000;
constexpr uint32_t DEFAULT_REPORT_HISTORY = 10;

}  // namespace

TRV_SizeOperation::TRV_SizeOperation(TRV_HbkConfigUser* userConfig)
    : TRV_Operation(userConfig),
      m_ProcessUserNames(0),
      m_DscMode(TRV_DSC_FILE_SIZE),
      m_SortingMode(TRV_SORT_SPACE_DESCENDING),
      m_ReportHistory(DEFAULT_REPORT_HISTORY),
      m_ReportLevels(DEFAULT_REPORT_LEVELS),
      m_ItemsPerLevel(DEFAULT_ITEMS_PER_LEVEL),
      m_ReportTitle{},
      m_ReportLabel{},
      m_ReportActions(userConfig)
{
    SetReportTitle(DEFAULT_REPORT_TITLE);
    SetReportLabel(DEFAULT_REPORT_LABEL);
    if (IsObjectValid())
        SetObjectValid(m_ReportActions.IsObjectValid() && m_ActionList.IsObjectValid() ? 1 : 0);
}

TRV_SizeOperation::TRV_SizeOperation(const TRV_SizeOperation& other) : TRV_SizeOperation(other.GetUserConfig())
{
    if (IsObjectValid() && !(SetContent(&other) && SetInputs(other.GetInputs())))
        SetObjectValid(0);
}

TRV_SizeOperation& TRV_SizeOperation::operator=(const TRV_SizeOperation& other)
{
    if (this != &other) {
        TRV_Operation::operator=(other);
        SetContent(&other);
    }
    return *this;
}

TRV_SizeOperation::~TRV_SizeOperation() = default;

int TRV_SizeOperation::SetReportTitle(const char* reportTitle)
{
    return TRV_StrnCpy(m_ReportTitle, reportTitle, sizeof(m_ReportTitle));
}

int TRV_SizeOperation::SetReportLabel(const char* reportLabel)
{
    return TRV_StrnCpy(m_ReportLabel, reportLabel, sizeof(m_ReportLabel));
}

int TRV_SizeOperation::InitDefaultOptions()
{
    m_ProcessUserNames = 0;
    m_DscMode = TRV_DSC_FILE_SIZE;
    m_SortingMode = TRV_SORT_SPACE_DESCENDING;
    m_ReportLevels = DEFAULT_REPORT_LEVELS;
    m_ItemsPerLevel = DEFAULT_ITEMS_PER_LEVEL;
    SetReportLabel(DEFAULT_REPORT_LABEL);
    m_ReportActions.ClearAll();
    GetProcessOptions()->SetStreamCount(1);
    GetProcessOptions()->SetDirScanThreads(2);
    GetExcludeDirs()->Clear();
    return 1;
}

// ---- configuration-object form

int TRV_SizeOperation::Serialize(TRV_ConfigObj* object) const
{
    if (!object) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SizeOperation::Serialize: invalid config object.");
        return 0;
    }
    if (!object->AddField(KEY_SORTING_MODE, m_SortingMode, 0) || !object->AddField(KEY_DSC_MODE, m_DscMode, 0) ||
        !object->AddField(KEY_REPORT_TITLE, m_ReportTitle, 0) ||
        !object->AddField(KEY_REPORT_LABEL, m_ReportLabel, 0) ||
        !object->AddField(KEY_REPORT_HISTORY, m_ReportHistory, 0) ||
        !object->AddField(KEY_REPORT_LEVELS, m_ReportLevels, 0) ||
        !object->AddField(KEY_ITEMS_PER_LEVEL, m_ItemsPerLevel, 0) ||
        !object->AddField(KEY_PROCESS_USER_NAMES, m_ProcessUserNames, 0))
        return 0;
    if (!TRV_Operation::Serialize(object))
        return 0;
    TRV_ConfigObj* actions = object->AddConfigObj(CHILD_ACTION_LIST);
    if (!actions || !m_ActionList.Serialize(actions))
        return 0;
    TRV_ConfigObj* reportActions = object->AddConfigObj(CHILD_REPORT_ACTIONS);
    return reportActions ? m_ReportActions.Serialize(reportActions) : 0;
}

int TRV_SizeOperation::Read(TRV_ConfigObj* object)
{
    object->GetField(KEY_SORTING_MODE, &m_SortingMode);
    object->GetField(KEY_DSC_MODE, &m_DscMode);
    object->GetField(KEY_REPORT_TITLE, m_ReportTitle, sizeof(m_ReportTitle));
    object->GetField(KEY_REPORT_LABEL, m_ReportLabel, sizeof(m_ReportLabel));
    object->GetField(KEY_REPORT_HISTORY, &m_ReportHistory);
    object->GetField(KEY_REPORT_LEVELS, &m_ReportLevels);
    object->GetField(KEY_ITEMS_PER_LEVEL, &m_ItemsPerLevel);
    object->GetField(KEY_PROCESS_USER_NAMES, &m_ProcessUserNames);
    if (m_SortingMode > TRV_SORT_FILES_ASCENDING) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SizeOperation::Deserialize: Invalid sorting mode - %" PRIu32,
                   m_SortingMode);
        return 0;
    }
    if (m_DscMode > TRV_DSC_SIZE_ON_DISK) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SizeOperation::Deserialize: Invalid disk space counting mode - %" PRIu32,
                   m_DscMode);
        return 0;
    }
    if (!ReadBase(object))
        return 0;
    TRV_ConfigObj* actions = object->GetConfigObj(CHILD_ACTION_LIST);
    if (actions && !m_ActionList.Deserialize(actions))
        return 0;
    TRV_ConfigObj* reportActions = object->GetConfigObj(CHILD_REPORT_ACTIONS);
    if (reportActions && !m_ReportActions.Deserialize(reportActions))
        return 0;
    return 1;
}

int TRV_SizeOperation::Deserialize(TRV_ConfigObj* object)
{
    if (!object)
        return 0;
    TRV_ConfigObj backup(SIZE_OPERATION_COPY, nullptr);
    if (!Serialize(&backup))
        return 0;
    if (Read(object))
        return 1;
    Read(&backup);
    return 0;
}

int TRV_SizeOperation::SetContent(const TRV_SizeOperation* other)
{
    if (!other)
        return 0;
    if (other == this)
        return 1;
    TRV_ConfigObj copy(SIZE_OPERATION_COPY, nullptr);
    if (!copy.IsObjectValid() || !other->Serialize(&copy))
        return 0;
    return Deserialize(&copy);
}

// ---- command XML

int TRV_SizeOperation::ReadXml(TRV_XmlElement* element)
{
    TRV_XmlImporter importer;
    if (!importer.GetStringValue(element, "REPORT-TITLE", IMPORT_REPORT_TITLE, m_ReportTitle, sizeof(m_ReportTitle)))
        return TRV_Operation::InvalidElement("TRV_SizeOperation", "REPORT-TITLE");
    if (!importer.GetStringValue(element, "REPORT-LABEL", DEFAULT_REPORT_LABEL, m_ReportLabel, sizeof(m_ReportLabel)))
        return TRV_Operation::InvalidElement("TRV_SizeOperation", "REPORT-LABEL");
    if (!importer.GetNumValue(element, "REPORT-LEVELS", DEFAULT_REPORT_LEVELS, &m_ReportLevels))
        return TRV_Operation::InvalidElement("TRV_SizeOperation", "REPORT-LEVELS");
    if (!importer.GetNumValue(element, "ITEMS-PER-LEVEL", DEFAULT_ITEMS_PER_LEVEL, &m_ItemsPerLevel))
        return TRV_Operation::InvalidElement("TRV_SizeOperation", "ITEMS-PER-LEVEL");
    if (!importer.GetBoolValue(element, "SHOW-USERS", 0, &m_ProcessUserNames))
        return TRV_Operation::InvalidElement("TRV_SizeOperation", "SHOW-USERS");
    if (!ReadBaseXml(element))
        return 0;
    m_ActionList.ClearAll();
    m_ActionList.SetActionsMode(TRV_SIZE_ACTIONS_PREVIEW);
    TRV_XmlElement* actions = nullptr;
    if (element->GetElement("ACTIONS", &actions))
        return m_ActionList.ImportXml(actions);
    return 1;
}

int TRV_SizeOperation::ImportXml(TRV_XmlElement* element)
{
    if (!element)
        return 0;
    TRV_ConfigObj backup(SIZE_OPERATION_COPY, nullptr);
    if (!Serialize(&backup))
        return 0;
    if (ReadXml(element))
        return 1;
    Read(&backup);
    return 0;
}

int TRV_SizeOperation::ExportXml(TRV_XmlExporter* exporter) const
{
    if (!exporter)
        return 0;
    if (!ExportProcessXml(exporter) || !exporter->AddElement(1, "report-title", m_ReportTitle) ||
        !exporter->AddElement(1, "report-label", m_ReportLabel) ||
        !exporter->AddString(1, "<report-levels>%" PRIu32 "</report-levels>", m_ReportLevels) ||
        !exporter->AddString(1, "<items-per-level>%" PRId32 "</items-per-level>",
                             static_cast<int32_t>(m_ItemsPerLevel)))
        return 0;
    if (m_ProcessUserNames && !exporter->AddString(1, "%s", "<show-users>yes</show-users>"))
        return 0;
    if (m_ActionList.Count() && !(AddEmptyLine(exporter) && m_ActionList.ExportXml(1, exporter)))
        return 0;
    return ExportRulesXml(exporter) && ExportExcludeXml(exporter) ? 1 : 0;
}
