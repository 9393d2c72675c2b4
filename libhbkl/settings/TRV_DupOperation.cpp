#include "settings/TRV_DupOperation.h"

#include <cinttypes>

#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Reporter.h"
#include "digest/TRV_FileSig.h"
#include "fs/TRV_FileSystem.h"
#include "text/TRV_String.h"
#include "xml/TRV_XmlElement.h"
#include "xml/TRV_XmlExporter.h"
#include "xml/TRV_XmlImporter.h"

namespace {

constexpr const char* KEY_PROCESS_MODE = "ProcessMode";
constexpr const char* KEY_SIGNATURE_TYPE = "SignatureType";
constexpr const char* KEY_MAX_DUP_FILE_SET = "MaxDupFileSet";
constexpr const char* KEY_SAVE_REPORT = "SaveReport";
constexpr const char* KEY_REPORT_FORMAT = "ReportFormat";
constexpr const char* KEY_REPORT_MODE = "ReportMode";
constexpr const char* KEY_REPORT_FILE = "ReportFile";
constexpr const char* KEY_REPORT_TITLE = "ReportTitle";
constexpr const char* KEY_REPORT_LABEL = "ReportLabel";
constexpr const char* KEY_PROCESS_USER_NAMES = "ProcessUserNames";
constexpr const char* CHILD_ACTION_LIST = "ActionList";
constexpr const char* DUP_OPERATION_COPY = "DupOperation";

constexpr const char* DEFAULT_REPORT_TITLE = "Duplicate Files Report";
constexpr const char* DEFAULT_REPORT_LABEL = "Duplicate Files";
constexpr uint32_t DEFAULT_MAX_DUP_FILE_SET = 100000;
constexpr uint32_t IMPORT_MAX_DUP_FILE_SET = 1000;

// The signatures that prove files equal, in the order the XML import tries
// them.
const tagTRV_XML_ENUM kSignatures[] = {
    {TRV_SIG_SHA256, "SHA256"}, {TRV_SIG_SHA512, "SHA512"},   {TRV_SIG_SHA1, "SHA1"},
    {TRV_SIG_MD5, "MD5"},       {TRV_SIG_BLAKE2S, "BLAKE2S"}, {TRV_SIG_BLAKE2B, "BLAKE2B"},
    {0, nullptr},
};

// The system directories a new duplicates search leaves out: virtual file
// systems whose "files" are never duplicates worth acting on.
constexpr const char* kSystemDirectories[] = {"/proc", "/sys", "/dev"};

bool IsSignature(uint32_t type)
{
    for (const tagTRV_XML_ENUM* entry = kSignatures; entry->Name; ++entry) {
        if (entry->Value == type)
            return true;
    }
    return false;
}

}  // namespace

TRV_DupOperation::TRV_DupOperation(TRV_HbkConfigUser* userConfig)
    : TRV_Operation(userConfig),
      m_ProcessMode(TRV_NO_ID),
      m_SignatureType(TRV_SIG_SHA256),
      m_MaxDupFileSet(DEFAULT_MAX_DUP_FILE_SET),
      m_SaveReport(0),
      m_ReportFormat(0),
      m_ReportMode(1),
      m_ReportFile{},
      m_ReportTitle{},
      m_ReportLabel{},
      m_ProcessUserNames(0),
      m_ActionList(userConfig)
{
    SetReportTitle(DEFAULT_REPORT_TITLE);
    SetReportLabel(DEFAULT_REPORT_LABEL);
    if (IsObjectValid())
        SetObjectValid(m_ActionList.IsObjectValid());
}

TRV_DupOperation::TRV_DupOperation(const TRV_DupOperation& other) : TRV_DupOperation(other.GetUserConfig())
{
    if (IsObjectValid() && !(SetContent(&other) && SetInputs(other.GetInputs())))
        SetObjectValid(0);
}

TRV_DupOperation& TRV_DupOperation::operator=(const TRV_DupOperation& other)
{
    if (this != &other) {
        TRV_Operation::operator=(other);
        SetContent(&other);
    }
    return *this;
}

TRV_DupOperation::~TRV_DupOperation() = default;

int TRV_DupOperation::SetReportFile(const char* reportFile)
{
    return TRV_StrnCpy(m_ReportFile, reportFile, sizeof(m_ReportFile));
}

int TRV_DupOperation::SetReportTitle(const char* reportTitle)
{
    return TRV_StrnCpy(m_ReportTitle, reportTitle, sizeof(m_ReportTitle));
}

int TRV_DupOperation::SetReportLabel(const char* reportLabel)
{
    return TRV_StrnCpy(m_ReportLabel, reportLabel, sizeof(m_ReportLabel));
}

int TRV_DupOperation::InitDefaultOptions()
{
    m_SignatureType = TRV_SIG_SHA256;
    m_MaxDupFileSet = DEFAULT_MAX_DUP_FILE_SET;
    SetReportLabel(DEFAULT_REPORT_LABEL);
    m_ProcessUserNames = 0;
    GetProcessOptions()->SetStreamCount(1);
    GetProcessOptions()->SetDirScanThreads(2);
    TRV_ConfigObj* excludes = GetExcludeDirs();
    excludes->Clear();
    for (const char* directory : kSystemDirectories) {
        if (TRV_IsDirExists(directory) && !excludes->IsFieldExists(directory))
            excludes->AddField(directory, "", 1);
    }
    return 1;
}

// ---- configuration-object form

int TRV_DupOperation::Serialize(TRV_ConfigObj* object) const
{
    if (!object) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_DupOperation::Serialize: invalid config object.");
        return 0;
    }
    if (!object->AddField(KEY_PROCESS_MODE, m_ProcessMode, 0) ||
        !object->AddField(KEY_SIGNATURE_TYPE, m_SignatureType, 0) ||
        !object->AddField(KEY_MAX_DUP_FILE_SET, m_MaxDupFileSet, 0) ||
        !object->AddField(KEY_SAVE_REPORT, m_SaveReport, 0) ||
        !object->AddField(KEY_REPORT_FORMAT, m_ReportFormat, 0) ||
        !object->AddField(KEY_REPORT_MODE, m_ReportMode, 0) || !object->AddField(KEY_REPORT_FILE, m_ReportFile, 0) ||
        !object->AddField(KEY_REPORT_TITLE, m_ReportTitle, 0) ||
        !object->AddField(KEY_REPORT_LABEL, m_ReportLabel, 0) ||
        !object->AddField(KEY_PROCESS_USER_NAMES, m_ProcessUserNames, 0))
        return 0;
    if (!TRV_Operation::Serialize(object))
        return 0;
    TRV_ConfigObj* actions = object->AddConfigObj(CHILD_ACTION_LIST);
    return actions ? m_ActionList.Serialize(actions) : 0;
}

int TRV_DupOperation::Read(TRV_ConfigObj* object)
{
    object->GetField(KEY_PROCESS_MODE, &m_ProcessMode);
    object->GetField(KEY_SIGNATURE_TYPE, &m_SignatureType);
    object->GetField(KEY_MAX_DUP_FILE_SET, &m_MaxDupFileSet);
    object->GetField(KEY_SAVE_REPORT, &m_SaveReport);
    object->GetField(KEY_REPORT_FORMAT, &m_ReportFormat);
    object->GetField(KEY_REPORT_MODE, &m_ReportMode);
    object->GetField(KEY_REPORT_FILE, m_ReportFile, sizeof(m_ReportFile));
    object->GetField(KEY_REPORT_TITLE, m_ReportTitle, sizeof(m_ReportTitle));
    object->GetField(KEY_REPORT_LABEL, m_ReportLabel, sizeof(m_ReportLabel));
    object->GetField(KEY_PROCESS_USER_NAMES, &m_ProcessUserNames);
    if (!IsSignature(m_SignatureType)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_DupOperation::Deserialize: Invalid signature type - %" PRIu32,
                   m_SignatureType);
        return 0;
    }
    if (!ReadBase(object))
        return 0;
    TRV_ConfigObj* actions = object->GetConfigObj(CHILD_ACTION_LIST);
    return actions ? m_ActionList.Deserialize(actions) : 1;
}

int TRV_DupOperation::Deserialize(TRV_ConfigObj* object)
{
    if (!object)
        return 0;
    TRV_ConfigObj backup(DUP_OPERATION_COPY, nullptr);
    if (!Serialize(&backup))
        return 0;
    if (Read(object))
        return 1;
    Read(&backup);
    return 0;
}

int TRV_DupOperation::SetContent(const TRV_DupOperation* other)
{
    if (!other)
        return 0;
    if (other == this)
        return 1;
    TRV_ConfigObj copy(DUP_OPERATION_COPY, nullptr);
    if (!copy.IsObjectValid() || !other->Serialize(&copy))
        return 0;
    return Deserialize(&copy);
}

// ---- command XML

int TRV_DupOperation::ReadXml(TRV_XmlElement* element)
{
    TRV_XmlImporter importer;
    if (!importer.GetEnumValue(element, "SIGNATURE", kSignatures, TRV_SIG_SHA256, &m_SignatureType))
        return TRV_Operation::InvalidElement("TRV_DupOperation", "SIGNATURE");
    if (!importer.GetNumValue(element, "SETS", IMPORT_MAX_DUP_FILE_SET, &m_MaxDupFileSet))
        return TRV_Operation::InvalidElement("TRV_DupOperation", "SETS");
    if (!importer.GetStringValue(element, "REPORT-LABEL", DEFAULT_REPORT_LABEL, m_ReportLabel, sizeof(m_ReportLabel)))
        return TRV_Operation::InvalidElement("TRV_DupOperation", "REPORT-LABEL");
    if (!importer.GetBoolValue(element, "SHOW-USERS", 0, &m_ProcessUserNames))
        return TRV_Operation::InvalidElement("TRV_DupOperation", "SHOW-USERS");
    int32_t found = 0;
    if (!importer.GetReportData(element, "REPORT", &m_ReportFormat, &m_ReportMode, m_ReportFile, sizeof(m_ReportFile),
                                m_ReportTitle, sizeof(m_ReportTitle), &found))
        return 0;
    m_SaveReport = found;
    if (!ReadBaseXml(element))
        return 0;
    m_ActionList.ClearAll();
    m_ActionList.SetActionsMode(TRV_DUP_ACTIONS_SELECT);
    TRV_XmlElement* actions = nullptr;
    if (element->GetElement("ACTIONS", &actions))
        return m_ActionList.ImportXml(actions);
    return 1;
}

int TRV_DupOperation::ImportXml(TRV_XmlElement* element)
{
    if (!element)
        return 0;
    TRV_ConfigObj backup(DUP_OPERATION_COPY, nullptr);
    if (!Serialize(&backup))
        return 0;
    if (ReadXml(element))
        return 1;
    Read(&backup);
    return 0;
}

int TRV_DupOperation::ExportXml(TRV_XmlExporter* exporter) const
{
    if (!exporter)
        return 0;
    if (!IsSignature(m_SignatureType)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_DupOperation::ExportXml: Invalid signature type - %" PRIu32,
                   m_SignatureType);
        return 0;
    }
    if (!exporter->AddElement(1, "signature", TRV_GetSignatureSName(m_SignatureType)) ||
        !exporter->AddString(1, "<sets>%" PRId32 "</sets>", static_cast<int32_t>(m_MaxDupFileSet)) ||
        !exporter->AddElement(1, "report-label", m_ReportLabel))
        return 0;
    if (m_SaveReport && !exporter->AddReportData(1, m_ReportFormat, m_ReportMode, m_ReportFile, m_ReportTitle))
        return 0;
    if (m_ProcessUserNames && !exporter->AddString(1, "%s", "<show-users>yes</show-users>"))
        return 0;
    if (m_ActionList.Count() && !(AddEmptyLine(exporter) && m_ActionList.ExportXml(1, exporter)))
        return 0;
    if (!ExportRulesXml(exporter))
        return 0;
    // Always: a body without them imports the defaults, and the
    // defaults copy file times.
    if (!AddEmptyLine(exporter) || !ExportProcessXml(exporter))
        return 0;
    return ExportExcludeXml(exporter);
}
