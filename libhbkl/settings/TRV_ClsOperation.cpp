/*
 * Holds the settings of a file classification and moves them between three forms: the members, the
 * stored configuration object and the command XML body. One table of rows drives the defaults, the
 * storage, the range checks and much of the XML; what it does not cover is handled by hand beside
 * it. Deserialize and ImportXml share one scheme: take a backup through Serialize, let Read or
 * ReadXml write straight into the members, and read the backup back when that fails. Copying goes
 * the same way, since SetContent serializes the other object and deserializes the result here.
 */
#include "settings/TRV_ClsOperation.h"

#include <cinttypes>
#include <cstring>

#include "configobj/TRV_SettingsTable.h"
#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Reporter.h"
#include "settings/TRV_SizeOperation.h"
#include "text/TRV_String.h"
#include "xml/TRV_XmlElement.h"
#include "xml/TRV_XmlExporter.h"
#include "xml/TRV_XmlImporter.h"

namespace {

constexpr const char* CLS_OPERATION_COPY = "ClsOperation";

// The process modes and their keywords; the import accepts all of them.
const tagTRV_XML_ENUM kClsProcessModes[] = {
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
    // The walk ends at the row with the null name, not at a value of 0, because CLASSIFY itself
    // has the value 0. The values have a gap: 5 and 7 are found, while 6 runs to the end and is
    // refused. A plain Within range could not express that.
    for (const tagTRV_XML_ENUM* entry = kClsProcessModes; entry->Name; ++entry) {
        if (entry->Value == mode)
            return true;
    }
    return false;
}

}  // namespace

// The settings in the stored form's order (before the base part). In the
// command body the report label comes first, then the report levels and
// files per class; the plug-in, the report, "show-users" and the action
// are read and written on their own.
struct TRV_ClsOperation::Table {
    using Row = TRV_SettingRow<TRV_ClsOperation, TRV_OptionSettingExtra>;
    using M = TRV_ClsOperation;
    using X = TRV_SettingXml;
    static const char* NoText() { return ""; }
    // The order of the rows is the order of the stored keys. TRV_SETTING_OPTION marks the rows
    // that InitDefaultOptions resets, so the label goes back to its default there while the report
    // title stays. The last number of InXml orders the elements: the label has 0 and comes before
    // the levels and the files per class with 1, though its row stands later.
    inline static const Row kRows[] = {
        Row::Num("ProcessMode", &M::m_ProcessMode, TRV_CLS_PROCESS_CLASSIFY),
        Row::Str("PluginName", &M::m_PluginName, NoText),
        Row::Str("ActionValue", &M::m_ActionValue, NoText),
        Row::Num("SortingMode", &M::m_SortingMode, TRV_SORT_SPACE_DESCENDING, TRV_SETTING_OPTION)
            .Within(TRV_SORT_SPACE_DESCENDING, TRV_SORT_FILES_ASCENDING)
            .Refused("sorting mode"),
        Row::Num("DscMode", &M::m_DscMode, TRV_DSC_FILE_SIZE, TRV_SETTING_OPTION)
            .Within(TRV_DSC_FILE_SIZE, TRV_DSC_SIZE_ON_DISK)
            .Refused("disk space counting mode"),
        Row::Num("ReportLevels", &M::m_ReportLevels, 1000000, TRV_SETTING_OPTION)
            .InXml("report-levels", X::Number, 1)
            .Within(1, 1000000),
        Row::Num("FilesPerClass", &M::m_FilesPerClass, 1000000, TRV_SETTING_OPTION)
            .InXml("files-per-class", X::Number, 1)
            .Within(0, 1000000),
        Row::Num("SaveReport", &M::m_SaveReport, 0),
        Row::Num("ReportFormat", &M::m_ReportFormat, 0),
        Row::Num("ReportMode", &M::m_ReportMode, 0),
        Row::Str("ReportFile", &M::m_ReportFile, NoText),
        Row::Str("ReportTitle", &M::m_ReportTitle, [] { return "File Classification Report"; }),
        Row::Str("ReportLabel", &M::m_ReportLabel, [] { return "File Classification"; }, TRV_SETTING_OPTION)
            .InXml("report-label", X::Text, 0),
        Row::Num("ProcessUserNames", &M::m_ProcessUserNames, 0, TRV_SETTING_OPTION),
    };
};

// The members have no initializers of their own; the table gives them their first values, so a new
// member needs a row there or a value set here.
TRV_ClsOperation::TRV_ClsOperation(TRV_HbkConfigUser* userConfig) : TRV_Operation(userConfig)
{
    TRV_Settings::ApplyDefaults(this, Table::kRows);
}

// Delegates first so that the members hold defaults before SetContent serializes them as its
// backup. The inputs are no part of the stored form and are copied apart. A failure of either step
// shows as an invalid object, as a constructor has no result to return.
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
    for (const tagTRV_XML_ENUM* entry = kClsProcessModes; entry->Name; ++entry) {
        if (entry->Value == processMode)
            return entry->Name;
    }
    // Relies on CLASSIFY being the first row: a value such as 6 gets that keyword, never null.
    return kClsProcessModes[0].Name;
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
    TRV_Settings::ApplyOptionDefaults(this, Table::kRows);
    // The stream and thread counts and the excluded directories belong to the base part and have
    // no row in this table, so they are set by hand.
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
    if (!TRV_Settings::Write(*this, Table::kRows, object, 0))
        return 0;
    return TRV_Operation::Serialize(object);
}

// Writes into the members before checking them, so a 0 can leave them partly changed; Deserialize
// and ImportXml hold a backup for that case. Keys the object lacks keep their present values, and
// the checks then run on the mix of both.
int TRV_ClsOperation::Read(TRV_ConfigObj* object)
{
    TRV_Settings::Read(this, Table::kRows, object);
    if (!IsProcessMode(m_ProcessMode)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClsOperation::Deserialize: Invalid process mode - %" PRIu32, m_ProcessMode);
        return 0;
    }
    if (!TRV_Settings::CheckRanges(*this, Table::kRows, "TRV_ClsOperation::Deserialize"))
        return 0;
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
    const char* failed = nullptr;
    if (!TRV_Settings::ImportXml(this, Table::kRows, element, &failed))
        return TRV_Operation::InvalidElement("TRV_ClsOperation", failed);
    if (!importer.GetBoolValue(element, "SHOW-USERS", 0, &m_ProcessUserNames))
        return TRV_Operation::InvalidElement("TRV_ClsOperation", "SHOW-USERS");
    int32_t found = 0;
    if (!importer.GetReportData(element, "REPORT", &m_ReportFormat, &m_ReportMode, m_ReportFile, sizeof(m_ReportFile),
                                m_ReportTitle, sizeof(m_ReportTitle), &found))
        return 0;
    // Saving has no element of its own: a REPORT element in the body switches it on and its
    // absence switches it off, which is why ExportXml writes that element only when saving is on.
    m_SaveReport = found;
    if (!IsReportFormat(m_ReportFormat)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClsOperation::ImportXml: Invalid report format - %" PRIu32, m_ReportFormat);
        return 0;
    }

    TRV_XmlElement* action = nullptr;
    if (!element->GetElement("ACTION", &action)) {
        // No ACTION means classify only, the one mode for which ExportXml writes no action. The
        // value is emptied too, so that one from earlier settings does not survive the import.
        m_ProcessMode = TRV_CLS_PROCESS_CLASSIFY;
        m_ActionValue[0] = '\0';
    } else {
        if (!importer.GetEnumProperty(action, "TYPE", kClsProcessModes, m_ProcessMode, &m_ProcessMode, 1)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClsOperation::ImportXml: Invalid classification action type - %s",
                       action->GetProperties()->GetField("TYPE") ? action->GetProperties()->GetField("TYPE") : "");
            return 0;
        }
        // A text that does not fit fails the import instead of being cut: 4095 bytes pass, 4096 do
        // not.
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
    // The backup is in the stored form, so Read restores it even though the input was XML.
    Read(&backup);
    return 0;
}

int TRV_ClsOperation::ExportXml(TRV_XmlExporter* exporter) const
{
    if (!exporter)
        return 0;
    if (!exporter->AddElement(1, "plugin", m_PluginName) || !TRV_Settings::ExportXml(*this, Table::kRows, exporter, 1))
        return 0;
    if (m_SaveReport && !exporter->AddReportData(1, m_ReportFormat, m_ReportMode, m_ReportFile, m_ReportTitle))
        return 0;
    if (m_ProcessUserNames && !exporter->AddString(1, "%s", "<show-users>yes</show-users>"))
        return 0;
    // Mode 4 is written with the type "MOVE-AND-LINK" and the action value as its text; ReadXml
    // turns the keyword back into 4.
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

// The key is the stored name, not the XML one: "ReportLevels" gives 1 to 1000000.
TRV_SettingRange TRV_ClsOperation::RangeOf(const char* key)
{
    return TRV_Settings::RangeOf(Table::kRows, key);
}
