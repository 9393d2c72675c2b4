/*
 * Keeps the settings of a hash report and converts them to and from a configuration object and
 * command XML. The process options and the rules sit in the row table as parts, handled by static
 * helpers of TRV_Operation, so one table write or read covers the whole stored form. Copying goes
 * through that form too, and Deserialize and ImportXml save it before reading so that a failure
 * can be undone. A signature outside the short table is refused both on reading and on export.
 */
#include "settings/TRV_HashOperation.h"

#include <cinttypes>

#include "configobj/TRV_SettingsTable.h"
#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Reporter.h"
#include "settings/TRV_Operation.h"
#include "digest/TRV_FileSig.h"
#include "rules/TRV_SearchRuleFactory.h"
#include "text/TRV_String.h"
#include "xml/TRV_XmlElement.h"
#include "xml/TRV_XmlExporter.h"
#include "xml/TRV_XmlImporter.h"

namespace {

constexpr const char* HASH_OPERATION_COPY = "HashOperation";

// The signatures of a hash report, in the order the XML import tries them.
const tagTRV_XML_ENUM kHashSignatures[] = {
    {TRV_SIG_SHA256, "SHA256"}, {TRV_SIG_SHA512, "SHA512"}, {TRV_SIG_SHA1, "SHA1"}, {TRV_SIG_MD5, "MD5"},
    {0, nullptr},
};

bool IsHashSignature(uint32_t type)
{
    // The null name ends the table; the value 0 beside it is not compared, so it does not make
    // type 0 acceptable.
    for (const tagTRV_XML_ENUM* entry = kHashSignatures; entry->Name; ++entry) {
        if (entry->Value == type)
            return true;
    }
    return false;
}

}  // namespace

// The settings in the stored form's order, the process options and the
// rules as children of their own. The command body is read and written on
// its own (the signature by keyword, the report as a block).
struct TRV_HashOperation::Table {
    using Row = TRV_SettingRow<TRV_HashOperation>;
    using M = TRV_HashOperation;
    static const char* NoText() { return ""; }
    // A setting without a row here is left out by Serialize, and so is lost in copies and not
    // restored after a failed read.
    inline static const Row kRows[] = {
        Row::Num("SignatureType", &M::m_SignatureType, TRV_SIG_SHA256),
        Row::Num("SaveReport", &M::m_SaveReport, 0),
        Row::Num("ReportType", &M::m_ReportType, 0),
        Row::Str("ReportFile", &M::m_ReportFile, NoText),
        Row::Str("ReportTitle", &M::m_ReportTitle, NoText),
        Row::Part("ProcessOptions",
                  [](const M& s, TRV_ConfigObj* o) { return TRV_Operation::WriteProcessChild(s.m_ProcessOptions, o); },
                  [](M* s, TRV_ConfigObj* o) { return TRV_Operation::ReadProcessChild(&s->m_ProcessOptions, o); }),
        Row::Part("Rules", [](const M& s, TRV_ConfigObj* o) { return TRV_Operation::WriteRulesChild(s.m_Rules, o); },
                  [](M* s, TRV_ConfigObj* o) {
                      // Rules are rebuilt with this object's user configuration, which has no row;
                      // it has to be set before the rows are read.
                      return TRV_Operation::ReadRulesChild(&s->m_Rules, s->m_UserConfig, o);
                  }),
    };
};

TRV_HashOperation::TRV_HashOperation(TRV_HbkConfigUser* userConfig) : m_UserConfig(userConfig)
{
    TRV_Settings::ApplyDefaults(this, Table::kRows);
    SetObjectValid(m_ProcessOptions.IsObjectValid() && m_Rules.IsObjectValid() ? 1 : 0);
}

TRV_HashOperation::TRV_HashOperation(const TRV_HashOperation& other) : TRV_HashOperation(other.m_UserConfig)
{
    if (IsObjectValid() && !SetContent(&other))
        SetObjectValid(0);
}

TRV_HashOperation& TRV_HashOperation::operator=(const TRV_HashOperation& other)
{
    if (this != &other) {
        // Set before SetContent, because reading the rules there uses this pointer. The pointer
        // alone is copied, so both objects then share one user configuration.
        m_UserConfig = other.m_UserConfig;
        SetContent(&other);
    }
    return *this;
}

TRV_HashOperation::~TRV_HashOperation() = default;

int TRV_HashOperation::SetReportFile(const char* reportFile)
{
    return TRV_StrnCpy(m_ReportFile, reportFile, sizeof(m_ReportFile));
}

int TRV_HashOperation::SetReportTitle(const char* reportTitle)
{
    return TRV_StrnCpy(m_ReportTitle, reportTitle, sizeof(m_ReportTitle));
}

int TRV_HashOperation::InitDefaultOptions()
{
    // Changes just the signature and the stream count; the report settings and the rules stay.
    m_SignatureType = TRV_SIG_SHA256;
    m_ProcessOptions.SetStreamCount(1);
    return 1;
}

// ---- configuration-object form

int TRV_HashOperation::Serialize(TRV_ConfigObj* object) const
{
    if (!object)
        return 0;
    // Cleared first, so the caller should pass an object of its own and add further content after
    // this call, not before.
    object->Clear();
    return TRV_Settings::Write(*this, Table::kRows, object, 0);
}

int TRV_HashOperation::Read(TRV_ConfigObj* object)
{
    if (!TRV_Settings::Read(this, Table::kRows, object))
        return 0;
    // The rows have already replaced the members when the type is checked, so a refused type
    // relies on the caller's backup to bring the old one back.
    if (!IsHashSignature(m_SignatureType)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HashOperation::Deserialize: Invalid signature type - %" PRIu32,
                   m_SignatureType);
        return 0;
    }
    return 1;
}

int TRV_HashOperation::Deserialize(TRV_ConfigObj* object)
{
    if (!object)
        return 0;
    TRV_ConfigObj backup(HASH_OPERATION_COPY, nullptr);
    if (!Serialize(&backup))
        return 0;
    if (Read(object))
        return 1;
    Read(&backup);
    return 0;
}

int TRV_HashOperation::SetContent(const TRV_HashOperation* other)
{
    if (!other)
        return 0;
    if (other == this)
        return 1;
    TRV_ConfigObj copy(HASH_OPERATION_COPY, nullptr);
    if (!copy.IsObjectValid() || !other->Serialize(&copy))
        return 0;
    return Deserialize(&copy);
}

// ---- command XML

int TRV_HashOperation::ReadXml(TRV_XmlElement* element)
{
    TRV_XmlImporter importer;
    if (!importer.GetEnumValue(element, "SIGNATURE", kHashSignatures, TRV_SIG_SHA256, &m_SignatureType))
        return TRV_Operation::InvalidElement("TRV_HashOperation", "SIGNATURE");
    int32_t found = 0;
    if (!importer.GetReportData(element, "REPORT", &m_ReportType, m_ReportFile, sizeof(m_ReportFile), m_ReportTitle,
                                sizeof(m_ReportTitle), &found))
        return 0;
    // The report block's presence is the save flag; the body has no separate element for it.
    m_SaveReport = found;
    // Reset even when the body has no RULES, or an import would keep the rules of the old
    // settings.
    m_Rules.ClearAll();
    m_Rules.SetRuleLogic(TRV_RULE_LOGIC_AND);
    TRV_XmlElement* rules = nullptr;
    if (element->GetElement("RULES", &rules)) {
        TRV_SearchRuleFactory factory(m_UserConfig, 1);
        if (!m_Rules.ImportXml(rules, &factory))
            return 0;
    }
    return m_ProcessOptions.ImportXml(element, 1, 1);
}

int TRV_HashOperation::ImportXml(TRV_Command*, TRV_XmlElement* element)
{
    if (!element)
        return 0;
    TRV_ConfigObj backup(HASH_OPERATION_COPY, nullptr);
    if (!Serialize(&backup))
        return 0;
    // ReadXml changes the members step by step: a failure in the process options comes after the
    // signature, the report and the rules were replaced, which is why the backup is read below.
    if (ReadXml(element))
        return 1;
    Read(&backup);
    return 0;
}

int TRV_HashOperation::ExportXml(TRV_XmlExporter* exporter) const
{
    if (!exporter)
        return 0;
    if (!IsHashSignature(m_SignatureType)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HashOperation::ExportXml: Invalid signature type - %" PRIu32,
                   m_SignatureType);
        return 0;
    }
    if (!exporter->AddElement(1, "signature", TRV_GetSignatureName(m_SignatureType)))
        return 0;
    // A report that is not saved is left out together with its file and title; on import the
    // missing block turns saving off.
    if (m_SaveReport && !exporter->AddReportData(1, m_ReportType, m_ReportFile, m_ReportTitle))
        return 0;
    if (!m_ProcessOptions.ExportXml(exporter, 1, TRV_PROCESS_OPTIONS_XML_ALL))
        return 0;
    // A body without rules is complete, so it ends here with 1; the empty line below goes with the
    // rules block alone.
    if (m_Rules.GetRuleCount() == 0)
        return 1;
    return exporter->AddString(0, "%s", "") && m_Rules.ExportXml(1, exporter) ? 1 : 0;
}
