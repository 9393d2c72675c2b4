#include "settings/TRV_SearchOperation.h"

#include <cinttypes>

#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Reporter.h"
#include "fs/TRV_FileTask.h"
#include "rules/TRV_SearchRule.h"
#include "text/TRV_String.h"
#include "xml/TRV_XmlElement.h"
#include "xml/TRV_XmlExporter.h"
#include "xml/TRV_XmlImporter.h"

namespace {

constexpr const char* KEY_NAME = "Name";
constexpr const char* KEY_MAX_SEARCH_RESULT = "MaxSearchResult";
constexpr const char* KEY_MAX_DISPLAY_RESULT = "MaxDisplayResult";
constexpr const char* KEY_SAVE_REPORT = "SaveReport";
constexpr const char* KEY_REPORT_FORMAT = "ReportFormat";
constexpr const char* KEY_REPORT_MODE = "ReportMode";
constexpr const char* KEY_REPORT_FILE = "ReportFile";
constexpr const char* KEY_REPORT_TITLE = "ReportTitle";
constexpr const char* KEY_REPORT_LABEL = "ReportLabel";
constexpr const char* KEY_SEARCH_MODE = "SearchMode";
constexpr const char* KEY_SEARCH_FLAGS = "SearchFlags";
constexpr const char* KEY_SEARCH_DATA_PREFIX = "SearchDataPrefix";
constexpr const char* KEY_SEARCH_DATA_SUFFIX = "SearchDataSuffix";
constexpr const char* KEY_TIKA_POOL_NAME = "TikaPoolName";
constexpr const char* CHILD_ACTION_LIST = "ActionList";
constexpr const char* SEARCH_OPERATION_COPY = "SearchOperation";

constexpr uint32_t DEFAULT_MAX_RESULT = 100000;
constexpr uint32_t DEFAULT_SEARCH_FLAGS = TRV_SEARCH_FLAG_SUBDIRS;
constexpr uint32_t DEFAULT_SEARCH_DATA_LENGTH = 10;
constexpr const char* DEFAULT_REPORT_TITLE = "File Search Report";
constexpr const char* DEFAULT_REPORT_LABEL = "File Search";
constexpr const char* DEFAULT_TIKA_POOL_NAME = "Default";

}  // namespace

TRV_SearchOperation::TRV_SearchOperation(TRV_HbkConfigUser* userConfig)
    : TRV_Operation(userConfig),
      m_Name{},
      m_MaxSearchResult(DEFAULT_MAX_RESULT),
      m_MaxDisplayResult(DEFAULT_MAX_RESULT),
      m_SearchMode(TRV_SEARCH_MODE_ALL),
      m_SearchFlags(DEFAULT_SEARCH_FLAGS),
      m_SearchDataPrefix(DEFAULT_SEARCH_DATA_LENGTH),
      m_SearchDataSuffix(DEFAULT_SEARCH_DATA_LENGTH),
      m_SaveReport(0),
      m_ReportFormat(0),
      m_ReportMode(1),
      m_ReportTitle{},
      m_ReportLabel{},
      m_ReportFile{},
      m_TikaManager(nullptr),
      m_TikaPoolName{}
{
    SetReportTitle(DEFAULT_REPORT_TITLE);
    SetReportLabel(DEFAULT_REPORT_LABEL);
    SetTikaPoolName(DEFAULT_TIKA_POOL_NAME);
    GetProcessOptions()->SetDirScanThreads(2);
    if (IsObjectValid())
        SetObjectValid(m_ActionList.IsObjectValid());
}

TRV_SearchOperation::TRV_SearchOperation(const TRV_SearchOperation& other)
    : TRV_SearchOperation(other.GetUserConfig())
{
    m_TikaManager = other.m_TikaManager;
    if (IsObjectValid() && !(SetContent(&other) && SetInputs(other.GetInputs())))
        SetObjectValid(0);
}

TRV_SearchOperation& TRV_SearchOperation::operator=(const TRV_SearchOperation& other)
{
    if (this != &other) {
        TRV_Operation::operator=(other);
        SetContent(&other);
        m_TikaManager = other.m_TikaManager;
    }
    return *this;
}

TRV_SearchOperation::~TRV_SearchOperation() = default;

int TRV_SearchOperation::SetName(const char* name)
{
    return TRV_StrnCpy(m_Name, name, sizeof(m_Name));
}

int TRV_SearchOperation::SetReportTitle(const char* reportTitle)
{
    return TRV_StrnCpy(m_ReportTitle, reportTitle, sizeof(m_ReportTitle));
}

int TRV_SearchOperation::SetReportLabel(const char* reportLabel)
{
    return TRV_StrnCpy(m_ReportLabel, reportLabel, sizeof(m_ReportLabel));
}

int TRV_SearchOperation::SetReportFile(const char* reportFile)
{
    return TRV_StrnCpy(m_ReportFile, reportFile, sizeof(m_ReportFile));
}

int TRV_SearchOperation::SetTikaPoolName(const char* tikaPoolName)
{
    return TRV_StrnCpy(m_TikaPoolName, tikaPoolName, sizeof(m_TikaPoolName));
}

uint32_t TRV_SearchOperation::GetShowMatchingRule() const
{
    return m_SearchFlags & TRV_SEARCH_FLAG_RULE_NAME;
}

uint32_t TRV_SearchOperation::GetShowMatchingData() const
{
    return m_SearchFlags & TRV_SEARCH_FLAG_MATCH_DATA;
}

// ---- configuration-object form

int TRV_SearchOperation::Serialize(TRV_ConfigObj* object) const
{
    if (!object) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchOperation::Serialize: invalid config object.");
        return 0;
    }
    object->Clear();
    if (!object->AddField(KEY_NAME, m_Name, 0) || !object->AddField(KEY_MAX_SEARCH_RESULT, m_MaxSearchResult, 0) ||
        !object->AddField(KEY_MAX_DISPLAY_RESULT, m_MaxDisplayResult, 0) ||
        !object->AddField(KEY_SAVE_REPORT, m_SaveReport, 0) ||
        !object->AddField(KEY_REPORT_FORMAT, m_ReportFormat, 0) ||
        !object->AddField(KEY_REPORT_MODE, m_ReportMode, 0) || !object->AddField(KEY_REPORT_FILE, m_ReportFile, 0) ||
        !object->AddField(KEY_REPORT_TITLE, m_ReportTitle, 0) ||
        !object->AddField(KEY_REPORT_LABEL, m_ReportLabel, 0) ||
        !object->AddField(KEY_SEARCH_MODE, m_SearchMode, 0) || !object->AddField(KEY_SEARCH_FLAGS, m_SearchFlags, 0) ||
        !object->AddField(KEY_SEARCH_DATA_PREFIX, m_SearchDataPrefix, 0) ||
        !object->AddField(KEY_SEARCH_DATA_SUFFIX, m_SearchDataSuffix, 0) ||
        !object->AddField(KEY_TIKA_POOL_NAME, m_TikaPoolName, 0))
        return 0;
    if (!TRV_Operation::Serialize(object))
        return 0;
    TRV_ConfigObj* actions = object->AddConfigObj(CHILD_ACTION_LIST);
    return actions ? m_ActionList.Serialize(actions) : 0;
}

int TRV_SearchOperation::Read(TRV_ConfigObj* object)
{
    m_ActionList.ClearAll();
    object->GetField(KEY_NAME, m_Name, sizeof(m_Name));
    object->GetField(KEY_MAX_SEARCH_RESULT, &m_MaxSearchResult);
    object->GetField(KEY_MAX_DISPLAY_RESULT, &m_MaxDisplayResult);
    object->GetField(KEY_SAVE_REPORT, &m_SaveReport);
    object->GetField(KEY_REPORT_FORMAT, &m_ReportFormat);
    object->GetField(KEY_REPORT_MODE, &m_ReportMode);
    object->GetField(KEY_REPORT_FILE, m_ReportFile, sizeof(m_ReportFile));
    object->GetField(KEY_REPORT_TITLE, m_ReportTitle, sizeof(m_ReportTitle));
    object->GetField(KEY_REPORT_LABEL, m_ReportLabel, sizeof(m_ReportLabel));
    object->GetField(KEY_SEARCH_MODE, &m_SearchMode);
    object->GetField(KEY_SEARCH_FLAGS, &m_SearchFlags);
    object->GetField(KEY_SEARCH_DATA_PREFIX, &m_SearchDataPrefix);
    object->GetField(KEY_SEARCH_DATA_SUFFIX, &m_SearchDataSuffix);
    object->GetField(KEY_TIKA_POOL_NAME, m_TikaPoolName, sizeof(m_TikaPoolName));
    if (m_SearchMode > TRV_SEARCH_MODE_FILES) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchOperation::Deserialize: Invalid search mode - %" PRIu32, m_SearchMode);
        return 0;
    }
    if (!ReadBase(object))
        return 0;
    TRV_ConfigObj* actions = object->GetConfigObj(CHILD_ACTION_LIST);
    return actions ? m_ActionList.Deserialize(actions) : 1;
}

int TRV_SearchOperation::Deserialize(TRV_ConfigObj* object)
{
    if (!object) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchOperation::Deserialize: invalid config object.");
        return 0;
    }
    TRV_ConfigObj backup(SEARCH_OPERATION_COPY, nullptr);
    if (!Serialize(&backup))
        return 0;
    if (Read(object))
        return 1;
    Read(&backup);
    return 0;
}

int TRV_SearchOperation::SetContent(const TRV_SearchOperation* other)
{
    if (!other)
        return 0;
    if (other == this)
        return 1;
    TRV_ConfigObj copy(SEARCH_OPERATION_COPY, nullptr);
    if (!copy.IsObjectValid() || !other->Serialize(&copy))
        return 0;
    return Deserialize(&copy);
}

// ---- command XML

int TRV_SearchOperation::ReadXml(TRV_XmlElement* element)
{
    TRV_XmlImporter importer;
    if (!importer.GetStringValue(element, "REPORT-LABEL", DEFAULT_REPORT_LABEL, m_ReportLabel, sizeof(m_ReportLabel)))
        return TRV_Operation::InvalidElement("TRV_SearchOperation", "REPORT-LABEL");
    if (!importer.GetNumValue(element, "SEARCH-MODE", TRV_SEARCH_MODE_ALL, &m_SearchMode))
        return TRV_Operation::InvalidElement("TRV_SearchOperation", "SEARCH-MODE");
    if (m_SearchMode > TRV_SEARCH_MODE_FILES) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchOperation::ImportXml: Invalid search mode - %" PRIu32, m_SearchMode);
        return 0;
    }
    if (!importer.GetNumValue(element, "SEARCH-FLAGS", DEFAULT_SEARCH_FLAGS, &m_SearchFlags))
        return TRV_Operation::InvalidElement("TRV_SearchOperation", "SEARCH-FLAGS");
    if (!importer.GetNumValue(element, "SEARCH-DATA-PREFIX", DEFAULT_SEARCH_DATA_LENGTH, &m_SearchDataPrefix))
        return TRV_Operation::InvalidElement("TRV_SearchOperation", "SEARCH-DATA-PREFIX");
    if (!importer.GetNumValue(element, "SEARCH-DATA-SUFFIX", DEFAULT_SEARCH_DATA_LENGTH, &m_SearchDataSuffix))
        return TRV_Operation::InvalidElement("TRV_SearchOperation", "SEARCH-DATA-SUFFIX");
    if (!importer.GetNumValue(element, "MAX-SEARCH-RESULT", DEFAULT_MAX_RESULT, &m_MaxSearchResult))
        return TRV_Operation::InvalidElement("TRV_SearchOperation", "MAX-SEARCH-RESULT");
    if (!importer.GetNumValue(element, "MAX-DISPLAY-RESULT", DEFAULT_MAX_RESULT, &m_MaxDisplayResult))
        return TRV_Operation::InvalidElement("TRV_SearchOperation", "MAX-DISPLAY-RESULT");
    int32_t found = 0;
    if (!importer.GetReportData(element, "REPORT", &m_ReportFormat, &m_ReportMode, m_ReportFile, sizeof(m_ReportFile),
                                m_ReportTitle, sizeof(m_ReportTitle), &found))
        return 0;
    m_SaveReport = found;
    if (!ReadBaseXml(element))
        return 0;
    m_ActionList.ClearAll();
    TRV_XmlElement* actions = nullptr;
    if (element->GetElement("ACTIONS", &actions))
        return m_ActionList.ImportXml(actions);
    return 1;
}

int TRV_SearchOperation::ImportXml(TRV_XmlElement* element)
{
    if (!element)
        return 0;
    TRV_ConfigObj backup(SEARCH_OPERATION_COPY, nullptr);
    if (!Serialize(&backup))
        return 0;
    if (ReadXml(element))
        return 1;
    Read(&backup);
    return 0;
}

int TRV_SearchOperation::ExportXml(TRV_XmlExporter* exporter) const
{
    if (!exporter)
        return 0;
    if (!exporter->AddString(1, "<max-search-result>%" PRIu32 "</max-search-result>", m_MaxSearchResult) ||
        !exporter->AddString(1, "<max-display-result>%" PRIu32 "</max-display-result>", m_MaxDisplayResult) ||
        !exporter->AddString(1, "<search-mode>%" PRIu32 "</search-mode>", m_SearchMode) ||
        !exporter->AddString(1, "<search-flags>%" PRIu32 "</search-flags>", m_SearchFlags) ||
        !exporter->AddString(1, "<search-data-prefix>%" PRIu32 "</search-data-prefix>", m_SearchDataPrefix) ||
        !exporter->AddString(1, "<search-data-suffix>%" PRIu32 "</search-data-suffix>", m_SearchDataSuffix) ||
        !exporter->AddElement(1, "report-label", m_ReportLabel))
        return 0;
    if (m_SaveReport && !exporter->AddReportData(1, m_ReportFormat, m_ReportMode, m_ReportFile, m_ReportTitle))
        return 0;
    if (!ExportProcessXml(exporter) || !ExportRulesXml(exporter) || !ExportExcludeXml(exporter))
        return 0;
    if (m_ActionList.Count() && !(AddEmptyLine(exporter) && m_ActionList.ExportXml(1, exporter)))
        return 0;
    return 1;
}

// ---- run time

int TRV_SearchOperation::Init(TRV_HbkConfig* config, TRV_ConfigObj* profile, TRV_TikaClientManager* tikaManager)
{
    m_TikaManager = tikaManager;
    return GetSearchRules()->Init(config, GetUserConfig(), profile, this);
}

int TRV_SearchOperation::Evaluate(TRV_FileTask* task, TRV_Event* abortEvent, tagTRV_SEARCH_RESULT* result) const
{
    if (!result)
        return 0;
    result->State = TRV_SEARCH_STATE_NO_MATCH;
    result->Status = TRV_SEARCH_STATUS_IDLE;
    result->RuleName[0] = '\0';
    result->MatchData[0] = '\0';
    result->ErrorText[0] = '\0';
    if (!task)
        return 0;
    uint32_t type = task->GetTaskType();
    if ((m_SearchMode == TRV_SEARCH_MODE_DIRS && type == TRV_FILE_TASK_SCAN) ||
        (m_SearchMode == TRV_SEARCH_MODE_FILES && type == TRV_FILE_TASK_DIR_ENTER))
        return 1;
    return GetSearchRules()->DoProcess(task, abortEvent, m_SearchFlags, result) ? 1 : 0;
}

uint32_t TRV_SearchOperation::GetTriggeredActions(uint32_t count) const
{
    uint32_t triggered = 0;
    for (const TRV_ListItem<TRV_SearchAction*>* node = m_ActionList.GetHead(); node; node = node->m_Next) {
        const TRV_SearchAction* action = node->m_Item;
        if (!action->GetEnable())
            continue;
        uint32_t trigger = action->GetActionTrigger();
        switch (action->GetActionOperator()) {
        case TRV_SEARCH_ACTION_MORE:
            triggered += count > trigger ? 1 : 0;
            break;
        case TRV_SEARCH_ACTION_LESS:
            triggered += count < trigger ? 1 : 0;
            break;
        case TRV_SEARCH_ACTION_EXACTLY:
            triggered += count == trigger ? 1 : 0;
            break;
        default:
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchOperation::GetTriggeredActions: invalid action operator - %" PRIu32,
                       action->GetActionOperator());
            return 0;
        }
    }
    return triggered;
}
