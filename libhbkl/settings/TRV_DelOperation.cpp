#include "settings/TRV_DelOperation.h"

#include <cinttypes>

#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Reporter.h"
#include "logs/TRV_LogManager.h"
#include "options/TRV_LogOptions.h"
#include "text/TRV_String.h"
#include "xml/TRV_XmlElement.h"
#include "xml/TRV_XmlExporter.h"
#include "xml/TRV_XmlImporter.h"

namespace {

constexpr const char* KEY_DELETE_EMPTY_DIRS = "DeleteEmptyDirs";
constexpr const char* KEY_DELETE_INPUTS_FILES = "DeleteInputsFiles";
constexpr const char* KEY_SAVE_RESULTS_SIGNATURE = "SaveResultsSignature";
constexpr const char* KEY_SAVE_LOG = "SaveLog";
constexpr const char* KEY_LOG_FORMAT = "LogFormat";
constexpr const char* KEY_LOG_MODE = "LogMode";
constexpr const char* KEY_LOG_HISTORY = "LogHistory";
constexpr const char* KEY_LOG_DIRECTORY = "LogDirectory";
constexpr const char* DEL_OPERATION_COPY = "DelOperation";

const tagTRV_EMAIL_NOTIFICATION_KEYS kErrorNotificationKeys = {"SendErrorNotifications", "ErrorNotificationsAddress",
                                                               "ErrorNotifications"};
const tagTRV_EMAIL_NOTIFICATION_KEYS kStatusNotificationKeys = {
    "SendStatusNotifications", "StatusNotificationsAddress", "StatusNotifications"};

constexpr uint32_t DEFAULT_LOG_HISTORY = 10;

int CheckLog(const char* caller, uint32_t format, uint32_t mode)
{
    if (format != TRV_LOG_FORMAT_TEXT && format != TRV_LOG_FORMAT_CSV && format != TRV_LOG_FORMAT_SQL) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_DelOperation::%s: Invalid log format - %" PRIu32, caller, format);
        return 0;
    }
    if (mode > TRV_LOG_MODE_MONTHLY) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_DelOperation::%s: Invalid log mode - %" PRIu32, caller, mode);
        return 0;
    }
    return 1;
}

const char* YesNo(int32_t flag)
{
    return flag ? "yes" : "no";
}

}  // namespace

TRV_DelOperation::TRV_DelOperation(TRV_HbkConfigUser* userConfig)
    : TRV_Operation(userConfig),
      m_DeleteEmptyDirs(0),
      m_DeleteInputsFiles(0),
      m_SaveResultsSignature(0),
      m_SaveLog(0),
      m_LogFormat(TRV_LOG_FORMAT_TEXT),
      m_LogMode(TRV_LOG_MODE_PER_RUN),
      m_LogHistory(DEFAULT_LOG_HISTORY),
      m_LogDirectory{}
{
}

TRV_DelOperation::TRV_DelOperation(const TRV_DelOperation& other) : TRV_DelOperation(other.GetUserConfig())
{
    if (IsObjectValid() && !(SetContent(&other) && SetInputs(other.GetInputs())))
        SetObjectValid(0);
}

TRV_DelOperation& TRV_DelOperation::operator=(const TRV_DelOperation& other)
{
    if (this != &other) {
        TRV_Operation::operator=(other);
        SetContent(&other);
    }
    return *this;
}

TRV_DelOperation::~TRV_DelOperation() = default;

int TRV_DelOperation::SetLogDirectory(const char* logDirectory)
{
    return TRV_StrnCpy(m_LogDirectory, logDirectory, sizeof(m_LogDirectory));
}

void TRV_DelOperation::ResetDeleteOptions()
{
    m_DeleteEmptyDirs = 0;
    m_DeleteInputsFiles = 0;
    m_SaveResultsSignature = 0;
    m_SaveLog = 0;
    m_LogFormat = TRV_LOG_FORMAT_TEXT;
    m_LogMode = TRV_LOG_MODE_PER_RUN;
    m_LogHistory = DEFAULT_LOG_HISTORY;
    m_LogDirectory[0] = '\0';
}

int TRV_DelOperation::InitDefaultOptions()
{
    GetProcessOptions()->SetStreamCount(1);
    GetProcessOptions()->SetDirScanThreads(1);
    GetProcessOptions()->SetShowProgress(0);
    ResetDeleteOptions();
    return 1;
}

// ---- configuration-object form

int TRV_DelOperation::Serialize(TRV_ConfigObj* object) const
{
    if (!object) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_DelOperation::Serialize: invalid config object.");
        return 0;
    }
    if (!TRV_Operation::Serialize(object))
        return 0;
    return object->AddField(KEY_DELETE_EMPTY_DIRS, m_DeleteEmptyDirs, 0) &&
                   object->AddField(KEY_DELETE_INPUTS_FILES, m_DeleteInputsFiles, 0) &&
                   object->AddField(KEY_SAVE_RESULTS_SIGNATURE, m_SaveResultsSignature, 0) &&
                   object->AddField(KEY_SAVE_LOG, m_SaveLog, 0) && object->AddField(KEY_LOG_FORMAT, m_LogFormat, 0) &&
                   object->AddField(KEY_LOG_MODE, m_LogMode, 0) &&
                   object->AddField(KEY_LOG_HISTORY, m_LogHistory, 0) &&
                   object->AddField(KEY_LOG_DIRECTORY, m_LogDirectory, 0) &&
                   m_ErrorNotifications.Serialize(object, kErrorNotificationKeys) &&
                   m_StatusNotifications.Serialize(object, kStatusNotificationKeys)
               ? 1
               : 0;
}

int TRV_DelOperation::Read(TRV_ConfigObj* object)
{
    if (!ReadBase(object))
        return 0;
    object->GetField(KEY_DELETE_EMPTY_DIRS, &m_DeleteEmptyDirs);
    object->GetField(KEY_DELETE_INPUTS_FILES, &m_DeleteInputsFiles);
    object->GetField(KEY_SAVE_RESULTS_SIGNATURE, &m_SaveResultsSignature);
    object->GetField(KEY_SAVE_LOG, &m_SaveLog);
    object->GetField(KEY_LOG_FORMAT, &m_LogFormat);
    object->GetField(KEY_LOG_MODE, &m_LogMode);
    object->GetField(KEY_LOG_HISTORY, &m_LogHistory);
    object->GetField(KEY_LOG_DIRECTORY, m_LogDirectory, sizeof(m_LogDirectory));
    if (!m_ErrorNotifications.Deserialize(object, kErrorNotificationKeys) ||
        !m_StatusNotifications.Deserialize(object, kStatusNotificationKeys))
        return 0;
    return CheckLog("Deserialize", m_LogFormat, m_LogMode);
}

int TRV_DelOperation::Deserialize(TRV_ConfigObj* object)
{
    if (!object)
        return 0;
    TRV_ConfigObj backup(DEL_OPERATION_COPY, nullptr);
    if (!Serialize(&backup))
        return 0;
    if (Read(object))
        return 1;
    Read(&backup);
    return 0;
}

int TRV_DelOperation::SetContent(const TRV_DelOperation* other)
{
    if (!other)
        return 0;
    if (other == this)
        return 1;
    TRV_ConfigObj copy(DEL_OPERATION_COPY, nullptr);
    if (!copy.IsObjectValid() || !other->Serialize(&copy))
        return 0;
    return Deserialize(&copy);
}

// ---- command XML

int TRV_DelOperation::ReadXml(TRV_XmlElement* element)
{
    TRV_XmlImporter importer;
    if (!importer.GetBoolValue(element, "DELETE-EMPTY-DIRS", 0, &m_DeleteEmptyDirs))
        return TRV_Operation::InvalidElement("TRV_DelOperation", "DELETE-EMPTY-DIRS");
    if (!importer.GetBoolValue(element, "DELETE-INPUTS-FILES", 0, &m_DeleteInputsFiles))
        return TRV_Operation::InvalidElement("TRV_DelOperation", "DELETE-INPUTS-FILES");
    if (!importer.GetBoolValue(element, "SAVE-RESULTS-SIGNATURE", 0, &m_SaveResultsSignature))
        return TRV_Operation::InvalidElement("TRV_DelOperation", "SAVE-RESULTS-SIGNATURE");
    if (!importer.GetBoolValue(element, "SAVE-LOG", 0, &m_SaveLog))
        return TRV_Operation::InvalidElement("TRV_DelOperation", "SAVE-LOG");
    if (!importer.GetNumValue(element, "LOG-FORMAT", TRV_LOG_FORMAT_TEXT, &m_LogFormat))
        return TRV_Operation::InvalidElement("TRV_DelOperation", "LOG-FORMAT");
    if (!importer.GetNumValue(element, "LOG-MODE", TRV_LOG_MODE_PER_RUN, &m_LogMode))
        return TRV_Operation::InvalidElement("TRV_DelOperation", "LOG-MODE");
    if (!importer.GetNumValue(element, "LOG-HISTORY", DEFAULT_LOG_HISTORY, &m_LogHistory))
        return TRV_Operation::InvalidElement("TRV_DelOperation", "LOG-HISTORY");
    if (!importer.GetStringValue(element, "LOG-DIR", "", m_LogDirectory, sizeof(m_LogDirectory)))
        return TRV_Operation::InvalidElement("TRV_DelOperation", "LOG-DIR");
    if (!CheckLog("ImportXml", m_LogFormat, m_LogMode))
        return 0;
    if (!m_ErrorNotifications.ImportXml(element, "ERROR-NOTIFICATIONS", "ERROR-NOTIFICATIONS-OPTIONS") ||
        !m_StatusNotifications.ImportXml(element, "STATUS-NOTIFICATIONS", "STATUS-NOTIFICATIONS-OPTIONS"))
        return 0;
    return ReadBaseXml(element);
}

int TRV_DelOperation::ImportXml(TRV_XmlElement* element)
{
    if (!element)
        return 0;
    TRV_ConfigObj backup(DEL_OPERATION_COPY, nullptr);
    if (!Serialize(&backup))
        return 0;
    if (ReadXml(element))
        return 1;
    Read(&backup);
    return 0;
}

int TRV_DelOperation::ExportXml(TRV_XmlExporter* exporter) const
{
    if (!exporter)
        return 0;
    if (!exporter->AddString(1, "<delete-empty-dirs>%s</delete-empty-dirs>", YesNo(m_DeleteEmptyDirs)) ||
        !exporter->AddString(1, "<delete-inputs-files>%s</delete-inputs-files>", YesNo(m_DeleteInputsFiles)) ||
        !exporter->AddString(1, "<save-results-signature>%s</save-results-signature>",
                             YesNo(m_SaveResultsSignature)) ||
        !exporter->AddString(1, "<save-log>%s</save-log>", YesNo(m_SaveLog)) ||
        !exporter->AddString(1, "<log-format>%" PRIu32 "</log-format>", m_LogFormat) ||
        !exporter->AddString(1, "<log-mode>%" PRIu32 "</log-mode>", m_LogMode) ||
        !exporter->AddString(1, "<log-history>%" PRIu32 "</log-history>", m_LogHistory) ||
        !exporter->AddElement(1, "log-dir", m_LogDirectory))
        return 0;
    if (!m_ErrorNotifications.ExportXml(exporter, 1, "error-notifications", "error-notifications-options") ||
        !m_StatusNotifications.ExportXml(exporter, 1, "status-notifications", "status-notifications-options"))
        return 0;
    return ExportProcessXml(exporter) && ExportRulesXml(exporter) && ExportExcludeXml(exporter) ? 1 : 0;
}
