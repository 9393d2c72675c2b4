#include "settings/TRV_DupOperation.h"

#include <cinttypes>

#include "configobj/TRV_SettingsTable.h"
#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Reporter.h"
#include "digest/TRV_FileSig.h"
#include "fs/TRV_FileSystem.h"
#include "text/TRV_String.h"
#include "xml/TRV_XmlElement.h"
#include "xml/TRV_XmlExporter.h"
#include "xml/TRV_XmlImporter.h"

namespace {

constexpr const char* DUP_OPERATION_COPY = "DupOperation";

// A command body without "sets" keeps fewer sets than new settings do.
constexpr uint32_t kDupImportFileSets = 1000;

// The system directories a new duplicates search leaves out: virtual file
// systems whose "files" are never duplicates worth acting on.
constexpr const char* kSystemDirectories[] = {"/proc", "/sys", "/dev"};

}  // namespace

// The settings in the stored form's order (before the base part); the
// signature, the sets, the report and "show-users" of the command body are
// read and written on their own.
struct TRV_DupOperation::Table {
    using Row = TRV_SettingRow<TRV_DupOperation, TRV_OptionSettingExtra>;
    using M = TRV_DupOperation;
    static const char* NoText() { return ""; }
    static constexpr TRV_OptionSettingExtra kOption = TRV_SETTING_OPTION;
    inline static const Row kRows[] = {
        Row::Num("ProcessMode", &M::m_ProcessMode, TRV_NO_ID),
        Row::Num("SignatureType", &M::m_SignatureType, TRV_SIG_SHA256, kOption),
        Row::Num("MaxDupFileSet", &M::m_MaxDupFileSet, 100000, kOption).Within(1, 1000000),
        Row::Num("SaveReport", &M::m_SaveReport, 0),
        Row::Num("ReportFormat", &M::m_ReportFormat, 0),
        Row::Num("ReportMode", &M::m_ReportMode, 1),
        Row::Str("ReportFile", &M::m_ReportFile, NoText),
        Row::Str("ReportTitle", &M::m_ReportTitle, [] { return "Duplicate Files Report"; }),
        Row::Str("ReportLabel", &M::m_ReportLabel, [] { return "Duplicate Files"; }, kOption)
            .InXml("report-label", TRV_SettingXml::Text),
        Row::Num("ProcessUserNames", &M::m_ProcessUserNames, 0, kOption),
    };
};

TRV_DupOperation::TRV_DupOperation(TRV_HbkConfigUser* userConfig)
    : TRV_Operation(userConfig), m_ActionList(userConfig)
{
    TRV_Settings::ApplyDefaults(this, Table::kRows);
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
    TRV_Settings::ApplyOptionDefaults(this, Table::kRows);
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
    if (!TRV_Settings::Write(*this, Table::kRows, object, 0))
        return 0;
    if (!TRV_Operation::Serialize(object))
        return 0;
    TRV_ConfigObj* actions = object->AddConfigObj("ActionList");
    return actions ? m_ActionList.Serialize(actions) : 0;
}

int TRV_DupOperation::Read(TRV_ConfigObj* object)
{
    TRV_Settings::Read(this, Table::kRows, object);
    if (!IsFileSignature(m_SignatureType)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_DupOperation::Deserialize: Invalid signature type - %" PRIu32,
                   m_SignatureType);
        return 0;
    }
    if (!ReadBase(object))
        return 0;
    TRV_ConfigObj* actions = object->GetConfigObj("ActionList");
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
    if (!importer.GetEnumValue(element, "SIGNATURE", GetFileSignatures(), TRV_SIG_SHA256, &m_SignatureType))
        return TRV_Operation::InvalidElement("TRV_DupOperation", "SIGNATURE");
    if (!importer.GetNumValue(element, "SETS", kDupImportFileSets, &m_MaxDupFileSet))
        return TRV_Operation::InvalidElement("TRV_DupOperation", "SETS");
    const char* failed = nullptr;
    if (!TRV_Settings::ImportXml(this, Table::kRows, element, &failed))
        return TRV_Operation::InvalidElement("TRV_DupOperation", failed);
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
    if (!IsFileSignature(m_SignatureType)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_DupOperation::ExportXml: Invalid signature type - %" PRIu32,
                   m_SignatureType);
        return 0;
    }
    if (!exporter->AddElement(1, "signature", TRV_GetSignatureSName(m_SignatureType)) ||
        !exporter->AddString(1, "<sets>%" PRId32 "</sets>", static_cast<int32_t>(m_MaxDupFileSet)) ||
        !TRV_Settings::ExportXml(*this, Table::kRows, exporter, 1))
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

TRV_SettingRange TRV_DupOperation::RangeOf(const char* key)
{
    return TRV_Settings::RangeOf(Table::kRows, key);
}
