/*
 * Keeps the settings of a disk space analysis and moves them between memory, a configuration
 * object and command XML. A table of rows covers defaults, storage, ranges and most elements,
 * while the title, the items per level and the user switch have XML code of their own. Two
 * separate lists, the actions and the report actions, follow the base part in the stored form.
 * Copying serializes the source and reads it back here, and a failed Deserialize or ImportXml is
 * undone from a backup made the same way.
 */
#include "settings/TRV_SizeOperation.h"

#include <cinttypes>

#include "configobj/TRV_SettingsTable.h"
#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Reporter.h"
#include "text/TRV_String.h"
#include "xml/TRV_XmlElement.h"
#include "xml/TRV_XmlExporter.h"
#include "xml/TRV_XmlImporter.h"

namespace {

constexpr const char* SIZE_OPERATION_COPY = "SizeOperation";

// A command body without "report-title" takes the shorter title.
constexpr const char* kSizeImportTitle = "Disk Space Analysis";
// Serves as both the table default and the import default, as the row has no XML element. It
// equals the row's upper limit, so raising it means raising that limit too.
constexpr uint32_t kSizeItemsPerLevel = 1000000;

}  // namespace

// The settings in the stored form's order (before the base part). In the
// command body the report label and levels are plain elements, and after
// the items per level the sorting, counting and history; the title, the
// items per level and "show-users" are read and written on their own.
struct TRV_SizeOperation::Table {
    using Row = TRV_SettingRow<TRV_SizeOperation, TRV_OptionSettingExtra>;
    using M = TRV_SizeOperation;
    using X = TRV_SettingXml;
    // Marks the rows that InitDefaultOptions resets. The report title and the report history lack
    // the mark and keep their values there.
    static constexpr TRV_OptionSettingExtra kOption = TRV_SETTING_OPTION;
    // Rows with a last InXml argument of 1 (sorting, counting, history) are exported after the
    // items per level; the label and the levels, without one, go before it. ExportXml selects
    // these groups by number, so moving a row to another group also moves its element.
    inline static const Row kRows[] = {
        Row::Num("SortingMode", &M::m_SortingMode, TRV_SORT_SPACE_DESCENDING, kOption)
            .InXml("sorting-mode", X::Number, 1)
            .Within(TRV_SORT_SPACE_DESCENDING, TRV_SORT_FILES_ASCENDING)
            .Refused("sorting mode"),
        Row::Num("DscMode", &M::m_DscMode, TRV_DSC_FILE_SIZE, kOption)
            .InXml("dsc-mode", X::Number, 1)
            .Within(TRV_DSC_FILE_SIZE, TRV_DSC_SIZE_ON_DISK)
            .Refused("disk space counting mode"),
        Row::Str("ReportTitle", &M::m_ReportTitle, [] { return "Disk Space Analysis Report"; }),
        Row::Str("ReportLabel", &M::m_ReportLabel, [] { return "Disk Space Analysis"; }, kOption)
            .InXml("report-label", X::Text),
        Row::Num("ReportHistory", &M::m_ReportHistory, 10).InXml("report-history", X::Number, 1).Within(1, 1000000),
        Row::Num("ReportLevels", &M::m_ReportLevels, 1000000, kOption)
            .InXml("report-levels", X::Number)
            .Within(1, 1000000),
        Row::Num("ItemsPerLevel", &M::m_ItemsPerLevel, kSizeItemsPerLevel, kOption).Within(0, 1000000),
        Row::Num("ProcessUserNames", &M::m_ProcessUserNames, 0, kOption),
    };
};

TRV_SizeOperation::TRV_SizeOperation(TRV_HbkConfigUser* userConfig)
    : TRV_Operation(userConfig), m_ReportActions(userConfig)
{
    TRV_Settings::ApplyDefaults(this, Table::kRows);
    // Both lists have to be valid, and an invalid base is never turned valid again.
    if (IsObjectValid())
        SetObjectValid(m_ReportActions.IsObjectValid() && m_ActionList.IsObjectValid() ? 1 : 0);
}

TRV_SizeOperation::TRV_SizeOperation(const TRV_SizeOperation& other) : TRV_SizeOperation(other.GetUserConfig())
{
    // Inputs are not part of what SetContent carries, so they need their own step. If either step
    // fails, the copy can only tell by being invalid.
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

// Resets the options without touching the action list, the report title or the history. The report
// actions and the excluded directories are emptied.
int TRV_SizeOperation::InitDefaultOptions()
{
    TRV_Settings::ApplyOptionDefaults(this, Table::kRows);
    m_ReportActions.ClearAll();
    // The stream count and scan threads belong to the base's process options, not to the table, so
    // they are set by hand.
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
    if (!TRV_Settings::Write(*this, Table::kRows, object, 0))
        return 0;
    if (!TRV_Operation::Serialize(object))
        return 0;
    // Both children are written even when their lists are empty, so Read finds them in every
    // backup and copy.
    TRV_ConfigObj* actions = object->AddConfigObj("ActionList");
    if (!actions || !m_ActionList.Serialize(actions))
        return 0;
    TRV_ConfigObj* reportActions = object->AddConfigObj("ReportActions");
    return reportActions ? m_ReportActions.Serialize(reportActions) : 0;
}

int TRV_SizeOperation::Read(TRV_ConfigObj* object)
{
    TRV_Settings::Read(this, Table::kRows, object);
    // Checked after the members have been overwritten, which is why Read is called only where a
    // backup can undo it.
    if (!TRV_Settings::CheckRanges(*this, Table::kRows, "TRV_SizeOperation::Deserialize"))
        return 0;
    if (!ReadBase(object))
        return 0;
    TRV_ConfigObj* actions = object->GetConfigObj("ActionList");
    // A missing child is accepted; only one that is present and cannot be read fails the whole
    // read.
    if (actions && !m_ActionList.Deserialize(actions))
        return 0;
    TRV_ConfigObj* reportActions = object->GetConfigObj("ReportActions");
    if (reportActions && !m_ReportActions.Deserialize(reportActions))
        return 0;
    return 1;
}

int TRV_SizeOperation::Deserialize(TRV_ConfigObj* object)
{
    if (!object)
        return 0;
    // Without a backup there would be no way back from a partial read, so a failed Serialize stops
    // here with the settings unchanged.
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
    // Copying from itself succeeds at once and avoids a needless trip through the stored form.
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
    // Read outside the table because the defaults differ: a body without a title gets "Disk Space
    // Analysis", while a new object starts with "Disk Space Analysis Report".
    if (!importer.GetStringValue(element, "REPORT-TITLE", kSizeImportTitle, m_ReportTitle, sizeof(m_ReportTitle)))
        return TRV_Operation::InvalidElement("TRV_SizeOperation", "REPORT-TITLE");
    const char* failed = nullptr;
    if (!TRV_Settings::ImportXml(this, Table::kRows, element, &failed))
        return TRV_Operation::InvalidElement("TRV_SizeOperation", failed);
    if (!importer.GetNumValue(element, "ITEMS-PER-LEVEL", kSizeItemsPerLevel, &m_ItemsPerLevel))
        return TRV_Operation::InvalidElement("TRV_SizeOperation", "ITEMS-PER-LEVEL");
    // An absent element means 0, which is what lets ExportXml leave it out when user names are
    // off.
    if (!importer.GetBoolValue(element, "SHOW-USERS", 0, &m_ProcessUserNames))
        return TRV_Operation::InvalidElement("TRV_SizeOperation", "SHOW-USERS");
    if (!ReadBaseXml(element))
        return 0;
    m_ActionList.ClearAll();
    // Set on each import, before the actions are read, so a mode left from earlier settings does
    // not survive a body without actions.
    m_ActionList.SetActionsMode(TRV_SIZE_ACTIONS_PREVIEW);
    TRV_XmlElement* actions = nullptr;
    if (element->GetElement("ACTIONS", &actions) && !m_ActionList.ImportXml(actions))
        return 0;
    m_ReportActions.ClearAll();
    TRV_XmlElement* reportActions = nullptr;
    if (element->GetElement("REPORT-ACTIONS", &reportActions))
        return m_ReportActions.ImportXml(reportActions);
    return 1;
}

int TRV_SizeOperation::ImportXml(TRV_XmlElement* element)
{
    if (!element)
        return 0;
    // ReadXml writes straight into the members: a failure at SHOW-USERS comes after the title, the
    // table rows and the items per level have changed. This backup restores them all.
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
    // The operands run from left to right and stop at the first failure, so their order is the
    // order of the elements: process, title, label and levels, items per level, then sorting,
    // counting and history.
    if (!ExportProcessXml(exporter) || !exporter->AddElement(1, "report-title", m_ReportTitle) ||
        !TRV_Settings::ExportXmlOf(*this, Table::kRows, exporter, 1, 0) ||
        !exporter->AddString(1, "<items-per-level>%" PRId32 "</items-per-level>",
                             static_cast<int32_t>(m_ItemsPerLevel)) ||
        !TRV_Settings::ExportXmlOf(*this, Table::kRows, exporter, 1, 1))
        return 0;
    if (m_ProcessUserNames && !exporter->AddString(1, "%s", "<show-users>yes</show-users>"))
        return 0;
    // An empty list writes neither a blank line nor an element; ReadXml clears the list first, so
    // it comes back empty.
    if (m_ActionList.Count() && !(AddEmptyLine(exporter) && m_ActionList.ExportXml(1, exporter)))
        return 0;
    if (m_ReportActions.Count() && !(AddEmptyLine(exporter) && m_ReportActions.ExportXml(1, exporter)))
        return 0;
    // Rules and excluded directories close the body here, after both action lists; the search
    // operation writes them before its actions.
    return ExportRulesXml(exporter) && ExportExcludeXml(exporter) ? 1 : 0;
}

TRV_SettingRange TRV_SizeOperation::RangeOf(const char* key)
{
    return TRV_Settings::RangeOf(Table::kRows, key);
}
