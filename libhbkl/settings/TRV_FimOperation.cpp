#include "settings/TRV_FimOperation.h"

#include <cinttypes>
#include <cstdio>

#include "config/TRV_SettingsUserData.h"
#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Reporter.h"
#include "digest/TRV_FileSig.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Path.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"
#include "xml/TRV_XmlElement.h"
#include "xml/TRV_XmlExporter.h"
#include "xml/TRV_XmlImporter.h"

namespace {

constexpr const char* KEY_MONITOR_FLAGS = "MonitorFlags";
constexpr const char* KEY_SIGNATURE_TYPE = "SignatureType";
constexpr const char* KEY_USE_MAX_CHANGE = "UseMaxChange";
constexpr const char* KEY_MAX_CHANGE = "MaxChange";
constexpr const char* KEY_SIGN_DATE = "SignDate";
constexpr const char* KEY_SIGN_TIME = "SignTime";
constexpr const char* KEY_REPORT_TITLE = "ReportTitle";
constexpr const char* CHILD_ACTION_LIST = "ActionList";
constexpr const char* FIM_OPERATION_COPY = "FimOperation";

constexpr const char* DEFAULT_REPORT_TITLE = "File Integrity Monitor Report";
constexpr uint32_t DEFAULT_MAX_CHANGE = 1000;
constexpr uint32_t IMPORT_MONITOR_FLAGS = 0xFFFFFFFF;
constexpr const char* FIM_DIRECTORY = "fim";

}  // namespace

TRV_FimOperation::TRV_FimOperation(TRV_HbkConfigUser* userConfig)
    : TRV_Operation(userConfig),
      m_MonitorFlags(TRV_FIM_MONITOR_DEFAULT),
      m_SignatureType(TRV_SIG_SHA256),
      m_UseMaxChange(0),
      m_MaxChange(DEFAULT_MAX_CHANGE),
      m_SignDate{},
      m_SignTime{},
      m_ReportTitle{}
{
    SetReportTitle(DEFAULT_REPORT_TITLE);
    if (IsObjectValid())
        SetObjectValid(m_ActionList.IsObjectValid());
}

TRV_FimOperation::TRV_FimOperation(const TRV_FimOperation& other) : TRV_FimOperation(other.GetUserConfig())
{
    if (IsObjectValid() && !(SetContent(&other) && SetInputs(other.GetInputs())))
        SetObjectValid(0);
}

TRV_FimOperation& TRV_FimOperation::operator=(const TRV_FimOperation& other)
{
    if (this != &other) {
        TRV_Operation::operator=(other);
        SetContent(&other);
    }
    return *this;
}

TRV_FimOperation::~TRV_FimOperation() = default;

int TRV_FimOperation::IsSignatureOffered(uint32_t signatureType)
{
    return IsFileSignature(signatureType);
}

int TRV_FimOperation::SetSignDate(const char* signDate)
{
    return TRV_StrnCpy(m_SignDate, signDate, sizeof(m_SignDate));
}

int TRV_FimOperation::SetSignTime(const char* signTime)
{
    return TRV_StrnCpy(m_SignTime, signTime, sizeof(m_SignTime));
}

int TRV_FimOperation::SetReportTitle(const char* reportTitle)
{
    return TRV_StrnCpy(m_ReportTitle, reportTitle, sizeof(m_ReportTitle));
}

int TRV_FimOperation::InitDefaultOptions()
{
    m_MonitorFlags = TRV_FIM_MONITOR_DEFAULT;
    m_SignatureType = TRV_SIG_SHA256;
    GetProcessOptions()->SetStreamCount(1);
    GetProcessOptions()->SetDirScanThreads(1);
    GetExcludeDirs()->Clear();
    m_SignDate[0] = '\0';
    m_SignTime[0] = '\0';
    m_UseMaxChange = 0;
    m_MaxChange = DEFAULT_MAX_CHANGE;
    SetReportTitle(DEFAULT_REPORT_TITLE);
    m_ActionList.ClearAll();
    return 1;
}

int TRV_FimOperation::UpdateSignDate()
{
    char date[TRV_MAX_NAME] = {};
    char time[TRV_MAX_NAME] = {};
    TRV_FormatAbsTimeEx2(TRV_GetAbsTime(), TRV_DATE_FORMAT_YYYY_MM_DD, nullptr, date, sizeof(date), time,
                         sizeof(time));
    SetSignDate(date);
    SetSignTime(time);
    return 1;
}

int TRV_FimOperation::BuildDataFileName(const TRV_HbkConfigUser* userConfig, uint32_t commandId, char* buffer,
                                        uint32_t length)
{
    if (!buffer || length == 0)
        return 0;
    buffer[0] = '\0';
    if (!userConfig)
        return 0;
    char directory[TRV_MAX_PATH];
    if (!TRV_PathJoin(TRV_GetSettingsDataDirectory(userConfig), FIM_DIRECTORY, directory, sizeof(directory)))
        return 0;
    if (!TRV_IsDirExists(directory) && !TRV_CreateDirectory(directory, nullptr, TRV_DIR_MODE_PRIVATE)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create FIM directory - %s", directory);
        return 0;
    }
    char name[32];
    snprintf(name, sizeof(name), "%.4" PRId32 ".bin", static_cast<int32_t>(commandId));
    return TRV_PathJoin(directory, name, buffer, length);
}

// ---- configuration-object form

int TRV_FimOperation::Serialize(TRV_ConfigObj* object) const
{
    if (!object) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_FimOperation::Serialize: invalid config object.");
        return 0;
    }
    if (!object->AddField(KEY_MONITOR_FLAGS, m_MonitorFlags, 0) ||
        !object->AddField(KEY_SIGNATURE_TYPE, m_SignatureType, 0) ||
        !object->AddField(KEY_USE_MAX_CHANGE, m_UseMaxChange, 0) ||
        !object->AddField(KEY_MAX_CHANGE, m_MaxChange, 0) || !object->AddField(KEY_SIGN_DATE, m_SignDate, 0) ||
        !object->AddField(KEY_SIGN_TIME, m_SignTime, 0) || !object->AddField(KEY_REPORT_TITLE, m_ReportTitle, 0))
        return 0;
    if (!TRV_Operation::Serialize(object))
        return 0;
    TRV_ConfigObj* actions = object->AddConfigObj(CHILD_ACTION_LIST);
    return actions ? m_ActionList.Serialize(actions) : 0;
}

int TRV_FimOperation::Read(TRV_ConfigObj* object)
{
    m_ActionList.ClearAll();
    object->GetField(KEY_MONITOR_FLAGS, &m_MonitorFlags);
    object->GetField(KEY_SIGNATURE_TYPE, &m_SignatureType);
    object->GetField(KEY_USE_MAX_CHANGE, &m_UseMaxChange);
    object->GetField(KEY_MAX_CHANGE, &m_MaxChange);
    object->GetField(KEY_SIGN_DATE, m_SignDate, sizeof(m_SignDate));
    object->GetField(KEY_SIGN_TIME, m_SignTime, sizeof(m_SignTime));
    object->GetField(KEY_REPORT_TITLE, m_ReportTitle, sizeof(m_ReportTitle));
    if (!IsSignatureOffered(m_SignatureType)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_FimOperation::Deserialize: Invalid signature type - %" PRIu32,
                   m_SignatureType);
        return 0;
    }
    if (!ReadBase(object))
        return 0;
    TRV_ConfigObj* actions = object->GetConfigObj(CHILD_ACTION_LIST);
    if (actions && !m_ActionList.Deserialize(actions))
        return 0;
    return 1;
}

int TRV_FimOperation::Deserialize(TRV_ConfigObj* object)
{
    if (!object)
        return 0;
    TRV_ConfigObj backup(FIM_OPERATION_COPY, nullptr);
    if (!Serialize(&backup))
        return 0;
    if (Read(object))
        return 1;
    Read(&backup);
    return 0;
}

int TRV_FimOperation::SetContent(const TRV_FimOperation* other)
{
    if (!other)
        return 0;
    if (other == this)
        return 1;
    TRV_ConfigObj copy(FIM_OPERATION_COPY, nullptr);
    if (!copy.IsObjectValid() || !other->Serialize(&copy))
        return 0;
    return Deserialize(&copy);
}

// ---- command XML

int TRV_FimOperation::ReadXml(TRV_XmlElement* element)
{
    TRV_XmlImporter importer;
    if (!importer.GetNumValue(element, "FLAGS", IMPORT_MONITOR_FLAGS, &m_MonitorFlags))
        return TRV_Operation::InvalidElement("TRV_FimOperation", "FLAGS");
    if (!importer.GetEnumValue(element, "SIGNATURE", GetFileSignatures(), TRV_SIG_SHA256, &m_SignatureType))
        return TRV_Operation::InvalidElement("TRV_FimOperation", "SIGNATURE");
    TRV_XmlElement* maxChange = nullptr;
    m_UseMaxChange = element->GetElement("MAX-CHANGE", &maxChange) ? 1 : 0;
    if (!importer.GetNumValue(element, "MAX-CHANGE", DEFAULT_MAX_CHANGE, &m_MaxChange))
        return TRV_Operation::InvalidElement("TRV_FimOperation", "MAX-CHANGE");
    if (!ReadBaseXml(element))
        return 0;
    m_ActionList.ClearAll();
    TRV_XmlElement* actions = nullptr;
    if (element->GetElement("ACTIONS", &actions))
        return m_ActionList.ImportXml(actions);
    return 1;
}

int TRV_FimOperation::ImportXml(TRV_XmlElement* element)
{
    if (!element)
        return 0;
    TRV_ConfigObj backup(FIM_OPERATION_COPY, nullptr);
    if (!Serialize(&backup))
        return 0;
    if (ReadXml(element))
        return 1;
    Read(&backup);
    return 0;
}

int TRV_FimOperation::ExportXml(TRV_XmlExporter* exporter) const
{
    if (!exporter)
        return 0;
    if (!IsSignatureOffered(m_SignatureType)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_FimOperation::ExportXml: Invalid signature type - %" PRIu32,
                   m_SignatureType);
        return 0;
    }
    if (!exporter->AddString(1, "<flags>%" PRIu32 "</flags>", m_MonitorFlags) ||
        !exporter->AddElement(1, "signature", TRV_GetSignatureSName(m_SignatureType)))
        return 0;
    if (m_UseMaxChange && !exporter->AddString(1, "<max-change>%" PRIu32 "</max-change>", m_MaxChange))
        return 0;
    if (!ExportRulesXml(exporter))
        return 0;
    const TRV_ProcessOptions* options = GetProcessOptions();
    // Not the defaults (as several streams or a performance mode are not):
    // a body without them imports the defaults.
    if (!options->IsDefault() && !ExportProcessXml(exporter))
        return 0;
    if (!ExportExcludeXml(exporter))
        return 0;
    if (m_ActionList.Count() && !(AddEmptyLine(exporter) && m_ActionList.ExportXml(1, exporter)))
        return 0;
    return 1;
}
