#include "settings/TRV_DelOperation.h"

#include <cinttypes>

#include "configobj/TRV_SettingsTable.h"
#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Reporter.h"
#include "logs/TRV_LogManager.h"
#include "options/TRV_LogOptions.h"
#include "text/TRV_String.h"
#include "xml/TRV_XmlElement.h"
#include "xml/TRV_XmlExporter.h"
#include "xml/TRV_XmlImporter.h"

namespace {

constexpr const char* DEL_OPERATION_COPY = "DelOperation";

// The log formats are single bits, which no range of a row holds.
int CheckLogFormat(const char* caller, uint32_t format)
{
    if (format != TRV_LOG_FORMAT_TEXT && format != TRV_LOG_FORMAT_CSV && format != TRV_LOG_FORMAT_SQL) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_DelOperation::%s: Invalid log format - %" PRIu32, caller, format);
        return 0;
    }
    return 1;
}

}  // namespace

// The settings in the stored form's order (after the base part), each but
// the e-mail notifications a plain element of the command body.
struct TRV_DelOperation::Table {
    using Row = TRV_SettingRow<TRV_DelOperation>;
    using M = TRV_DelOperation;
    using X = TRV_SettingXml;
    inline static const tagTRV_EMAIL_NOTIFICATION_KEYS kErrorMail = {"SendErrorNotifications",
                                                                     "ErrorNotificationsAddress", "ErrorNotifications"};
    inline static const tagTRV_EMAIL_NOTIFICATION_KEYS kStatusMail = {
        "SendStatusNotifications", "StatusNotificationsAddress", "StatusNotifications"};
    inline static const Row kRows[] = {
        Row::Num("DeleteEmptyDirs", &M::m_DeleteEmptyDirs, 0).InXml("delete-empty-dirs", X::YesNo),
        Row::Num("DeleteInputsFiles", &M::m_DeleteInputsFiles, 0).InXml("delete-inputs-files", X::YesNo),
        Row::Num("SaveResultsSignature", &M::m_SaveResultsSignature, 0).InXml("save-results-signature", X::YesNo),
        Row::Num("SaveLog", &M::m_SaveLog, 0).InXml("save-log", X::YesNo),
        Row::Num("LogFormat", &M::m_LogFormat, TRV_LOG_FORMAT_TEXT).InXml("log-format", X::Number),
        Row::Num("LogMode", &M::m_LogMode, TRV_LOG_MODE_PER_RUN)
            .InXml("log-mode", X::Number)
            .Within(TRV_LOG_MODE_PER_RUN, TRV_LOG_MODE_MONTHLY)
            .Refused("log mode"),
        Row::Num("LogHistory", &M::m_LogHistory, 10).InXml("log-history", X::Number).Within(1, 100),
        Row::Str("LogDirectory", &M::m_LogDirectory, [] { return ""; }).InXml("log-dir", X::Text),
        Row::Part("ErrorNotifications",
                  [](const M& s, TRV_ConfigObj* o) { return s.m_ErrorNotifications.Serialize(o, kErrorMail); },
                  [](M* s, TRV_ConfigObj* o) { return s->m_ErrorNotifications.Deserialize(o, kErrorMail); }),
        Row::Part("StatusNotifications",
                  [](const M& s, TRV_ConfigObj* o) { return s.m_StatusNotifications.Serialize(o, kStatusMail); },
                  [](M* s, TRV_ConfigObj* o) { return s->m_StatusNotifications.Deserialize(o, kStatusMail); }),
    };
};

TRV_DelOperation::TRV_DelOperation(TRV_HbkConfigUser* userConfig) : TRV_Operation(userConfig)
{
    TRV_Settings::ApplyDefaults(this, Table::kRows);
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
    TRV_Settings::ApplyDefaults(this, Table::kRows);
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
    return TRV_Settings::Write(*this, Table::kRows, object, 0);
}

int TRV_DelOperation::Read(TRV_ConfigObj* object)
{
    if (!ReadBase(object))
        return 0;
    if (!TRV_Settings::Read(this, Table::kRows, object))
        return 0;
    return CheckLogFormat("Deserialize", m_LogFormat) &&
           TRV_Settings::CheckRanges(*this, Table::kRows, "TRV_DelOperation::Deserialize");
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
    const char* failed = nullptr;
    if (!TRV_Settings::ImportXml(this, Table::kRows, element, &failed, "TRV_DelOperation::ImportXml"))
        return failed ? TRV_Operation::InvalidElement("TRV_DelOperation", failed) : 0;
    if (!CheckLogFormat("ImportXml", m_LogFormat))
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
    if (!TRV_Settings::ExportXml(*this, Table::kRows, exporter, 1))
        return 0;
    if (!m_ErrorNotifications.ExportXml(exporter, 1, "error-notifications", "error-notifications-options") ||
        !m_StatusNotifications.ExportXml(exporter, 1, "status-notifications", "status-notifications-options"))
        return 0;
    return ExportProcessXml(exporter) && ExportRulesXml(exporter) && ExportExcludeXml(exporter) ? 1 : 0;
}

TRV_SettingRange TRV_DelOperation::RangeOf(const char* key)
{
    return TRV_Settings::RangeOf(Table::kRows, key);
}
