#include "commands/TRV_CommandSettings.h"

#include <memory>
#include <new>
#include <type_traits>

#include "commands/TRV_Command.h"
#include "commands/TRV_CommandGroup.h"
#include "commands/TRV_CommandInfo.h"
#include "commands/TRV_OperationKinds.h"
#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Reporter.h"
#include "settings/TRV_AttrOperation.h"
#include "settings/TRV_ClsOperation.h"
#include "settings/TRV_CmpOperation.h"
#include "settings/TRV_CopyOperation.h"
#include "settings/TRV_DelOperation.h"
#include "settings/TRV_DupOperation.h"
#include "settings/TRV_FimOperation.h"
#include "settings/TRV_HashOperation.h"
#include "settings/TRV_HsmOperation.h"
#include "settings/TRV_MonOperation.h"
#include "settings/TRV_PZipOperation.h"
#include "settings/TRV_PerfOperation.h"
#include "settings/TRV_RtsOperation.h"
#include "settings/TRV_ScopyOperation.h"
#include "settings/TRV_SearchOperation.h"
#include "settings/TRV_SizeOperation.h"
#include "settings/TRV_SsyncOperation.h"
#include "settings/TRV_SyncOperation.h"
#include "settings/TRV_ZipOperation.h"
#include "xml/TRV_XmlElement.h"
#include "xml/TRV_XmlExporter.h"

namespace {

// One command type: the message of a failed export (its "%s" is the
// command's name; the copy and move rows take the kind first) and the three
// steps, null while the type's settings class is not built in.
struct SettingsRow {
    uint32_t Type;
    const char* ExportFailure;
    int (*MakeDefault)(TRV_HbkConfigUser* userConfig, uint32_t type, TRV_ConfigObj* data);
    int (*Export)(const SettingsRow& row, const TRV_Command* command, TRV_XmlExporter* exporter);
    int (*Import)(const TRV_ConfigObj* parameters, TRV_Command* command, TRV_XmlElement* element);
    // The settings hold a report to save (format, mode, file and title) and
    // read it from a "report" element.
    bool ReportElement;
};

void ReportExportFailure(const SettingsRow& row, const TRV_Command* command)
{
    TRV_REPORT(TRV_LEVEL_ERROR, row.ExportFailure, command->GetName());
}

template <typename Settings>
std::unique_ptr<Settings> MakeSettings(TRV_HbkConfigUser* userConfig)
{
    std::unique_ptr<Settings> settings(new (std::nothrow) Settings(userConfig));
    if (settings && !settings->IsObjectValid())
        settings.reset();
    return settings;
}

template <typename Settings>
int MakeDefault(TRV_HbkConfigUser* userConfig, uint32_t type, TRV_ConfigObj* data)
{
    std::unique_ptr<Settings> settings = MakeSettings<Settings>(userConfig);
    if (!settings)
        return 0;
    // The copy and move rows share the copy settings; the move flag follows
    // the kind.
    if constexpr (std::is_same_v<Settings, TRV_CopyOperation>)
        settings->GetProcessOptions()->SetDoMove(TRV_OperationHas(type, TRV_OP_MOVES));
    // A new benchmark runs the default tests.
    if constexpr (requires(Settings& s) { s.InitDefaultTasks(); }) {
        if (!settings->InitDefaultTasks())
            return 0;
    }
    data->Clear();
    return settings->Serialize(data) ? 1 : 0;
}

template <typename Settings>
int Export(const SettingsRow& row, const TRV_Command* command, TRV_XmlExporter* exporter)
{
    std::unique_ptr<Settings> settings = MakeSettings<Settings>(command->GetUserConfig());
    // The settings read from a copy: their readers take a changeable object.
    TRV_ConfigObj data(*command->GetData());
    if (!settings || !data.IsObjectValid() || !settings->Deserialize(&data)) {
        ReportExportFailure(row, command);
        return 0;
    }
    return settings->ExportXml(exporter) ? 1 : 0;
}

template <typename Settings>
int Import(const TRV_ConfigObj* /*parameters*/, TRV_Command* command, TRV_XmlElement* element)
{
    std::unique_ptr<Settings> settings = MakeSettings<Settings>(command->GetUserConfig());
    if (!settings)
        return 0;
    int imported = 0;
    // The settings that depend on the command (the copy settings take their
    // move flag from its type) read it too.
    if constexpr (requires(Settings& s) { s.ImportXml(command, element); })
        imported = settings->ImportXml(command, element);
    else
        imported = settings->ImportXml(element);
    if (!imported)
        return 0;
    command->GetData()->Clear();
    return settings->Serialize(command->GetData()) ? 1 : 0;
}

int ExportGroup(const SettingsRow& row, const TRV_Command* command, TRV_XmlExporter* exporter)
{
    TRV_CommandGroup group(command->GetUserConfig());
    if (!group.Deserialize(command->GetData())) {
        ReportExportFailure(row, command);
        return 0;
    }
    return group.ExportXml(exporter);
}

int ImportGroup(const TRV_ConfigObj* parameters, TRV_Command* command, TRV_XmlElement* element)
{
    TRV_CommandGroup group(command->GetUserConfig());
    if (!group.ImportXml(parameters, element))
        return 0;
    return group.Serialize(command->GetData());
}

// The disk cleaner has no settings of its own (its categories are the
// system's folders of disposable files): nothing to make, write or read.
int MakeNoSettings(TRV_HbkConfigUser* /*userConfig*/, uint32_t /*type*/, TRV_ConfigObj* data)
{
    data->Clear();
    return 1;
}

int ExportNoSettings(const SettingsRow& /*row*/, const TRV_Command* /*command*/, TRV_XmlExporter* /*exporter*/)
{
    return 1;
}

int ImportNoSettings(const TRV_ConfigObj* /*parameters*/, TRV_Command* command, TRV_XmlElement* /*element*/)
{
    command->GetData()->Clear();
    return 1;
}

// Every command type has its row. The command group has no default
// settings of its own (its members are commands); the copy and move rows
// share the copy settings, whose move flag follows the row's type.
const SettingsRow kRows[] = {
    {TRV_CMD_SEARCH, "TRV_Command::ExportSearchCommand: Cannot load search command - %s",
     &MakeDefault<TRV_SearchOperation>, &Export<TRV_SearchOperation>, &Import<TRV_SearchOperation>, true},
    {TRV_CMD_ORGANIZE, "TRV_Command::ExportHsmCommand: Cannot load HSM command - %s",
     &MakeDefault<TRV_HsmOperation>, &Export<TRV_HsmOperation>, &Import<TRV_HsmOperation>, false},
    {TRV_CMD_CLASSIFY, "TRV_Command::ExportClsCommand: Cannot load classify command - %s",
     &MakeDefault<TRV_ClsOperation>, &Export<TRV_ClsOperation>, &Import<TRV_ClsOperation>, true},
    {TRV_CMD_ANALYZE, "TRV_Command::ExportSizeCommand: Cannot load analyze command - %s",
     &MakeDefault<TRV_SizeOperation>, &Export<TRV_SizeOperation>, &Import<TRV_SizeOperation>, false},
    {TRV_CMD_DUPLICATES, "TRV_Command::ExportDupCommand: Cannot load duplicates command - %s",
     &MakeDefault<TRV_DupOperation>, &Export<TRV_DupOperation>, &Import<TRV_DupOperation>, true},
    {TRV_CMD_HASH, "TRV_Command::ExportHashCommand: Cannot load hash command - %s",
     &MakeDefault<TRV_HashOperation>, &Export<TRV_HashOperation>, &Import<TRV_HashOperation>, true},
    {TRV_CMD_COPY, "TRV_Command::ExportCopyCommand: Cannot load copy command - %s",
     &MakeDefault<TRV_CopyOperation>, &Export<TRV_CopyOperation>, &Import<TRV_CopyOperation>, false},
    {TRV_CMD_MOVE, "TRV_Command::ExportCopyCommand: Cannot load move command - %s",
     &MakeDefault<TRV_CopyOperation>, &Export<TRV_CopyOperation>, &Import<TRV_CopyOperation>, false},
    {TRV_CMD_DELETE, "TRV_Command::ExportDeleteCommand: Cannot load delete command - %s",
     &MakeDefault<TRV_DelOperation>, &Export<TRV_DelOperation>, &Import<TRV_DelOperation>, false},
    {TRV_CMD_SYNC, "TRV_Command::ExportSyncCommand: Cannot load sync command - %s",
     &MakeDefault<TRV_SyncOperation>, &Export<TRV_SyncOperation>, &Import<TRV_SyncOperation>, false},
    {TRV_CMD_MONITOR, "TRV_Command::ExportMonitorCommand: Cannot load monitor command - %s",
     &MakeDefault<TRV_MonOperation>, &Export<TRV_MonOperation>, &Import<TRV_MonOperation>, true},
    {TRV_CMD_FIM, "TRV_Command::ExportFimCommand: Cannot load FIM command - %s",
     &MakeDefault<TRV_FimOperation>, &Export<TRV_FimOperation>, &Import<TRV_FimOperation>, false},
    {TRV_CMD_CLEANER_SCAN, "", &MakeNoSettings, &ExportNoSettings, &ImportNoSettings, false},
    {TRV_CMD_ATTRIBUTES, "TRV_Command::ExportAttrCommand: Cannot load attributes command - %s",
     &MakeDefault<TRV_AttrOperation>, &Export<TRV_AttrOperation>, &Import<TRV_AttrOperation>, false},
    {TRV_CMD_SCOPY, "TRV_Command::ExportScopyCommand: Cannot load SCOPY command - %s",
     &MakeDefault<TRV_ScopyOperation>, &Export<TRV_ScopyOperation>, &Import<TRV_ScopyOperation>, false},
    {TRV_CMD_SSYNC, "TRV_Command::ExportSsyncCommand: Cannot load SSYNC command - %s",
     &MakeDefault<TRV_SsyncOperation>, &Export<TRV_SsyncOperation>, &Import<TRV_SsyncOperation>, false},
    {TRV_CMD_GROUP, "TRV_Command::ExportCommandGroup: Cannot load command group - %s", nullptr, &ExportGroup,
     &ImportGroup, false},
    {TRV_CMD_COMPARE, "TRV_Command::ExportCmpCommand: Cannot load CMP command - %s",
     &MakeDefault<TRV_CmpOperation>, &Export<TRV_CmpOperation>, &Import<TRV_CmpOperation>, false},
    {TRV_CMD_RTSYNC, "TRV_Command::ExportRtsCommand: Cannot load RTS command - %s",
     &MakeDefault<TRV_RtsOperation>, &Export<TRV_RtsOperation>, &Import<TRV_RtsOperation>, false},
    {TRV_CMD_PZIP, "TRV_Command::ExportPZipCommand: Cannot load PZip command - %s",
     &MakeDefault<TRV_PZipOperation>, &Export<TRV_PZipOperation>, &Import<TRV_PZipOperation>, false},
    {TRV_CMD_ZIP, "TRV_Command::ExportZipCommand: Cannot load Zip command - %s",
     &MakeDefault<TRV_ZipOperation>, &Export<TRV_ZipOperation>, &Import<TRV_ZipOperation>, false},
    {TRV_CMD_PERF, "TRV_Command::ExportPerfCommand: Cannot load perf command - %s",
     &MakeDefault<TRV_PerfOperation>, &Export<TRV_PerfOperation>, &Import<TRV_PerfOperation>, false},
};

const SettingsRow* FindRow(uint32_t type)
{
    for (const SettingsRow& row : kRows) {
        if (row.Type == type)
            return &row;
    }
    return nullptr;
}

}  // namespace

int TRV_HasCommandSettings(uint32_t type)
{
    const SettingsRow* row = FindRow(type);
    return row && row->Export && row->Import ? 1 : 0;
}

int TRV_MakeDefaultCommandData(TRV_HbkConfigUser* userConfig, uint32_t type, TRV_ConfigObj* data)
{
    const SettingsRow* row = FindRow(type);
    if (!row || !row->MakeDefault || !data)
        return 0;
    return row->MakeDefault(userConfig, type, data);
}

int TRV_ExportCommandSettings(const TRV_Command* command, TRV_XmlExporter* exporter)
{
    const SettingsRow* row = command ? FindRow(command->GetType()) : nullptr;
    if (!row || !row->Export || !exporter)
        return 0;
    return row->Export(*row, command, exporter);
}

int TRV_ImportCommandSettings(const TRV_ConfigObj* parameters, TRV_Command* command, TRV_XmlElement* element)
{
    const SettingsRow* row = command ? FindRow(command->GetType()) : nullptr;
    if (!row || !row->Import || !element)
        return 0;
    // Only the settings that save a report of their own read a "report"
    // element; any other would drop it without a word.
    TRV_XmlElement* report = nullptr;
    if (!row->ReportElement && element->GetElement("REPORT", &report)) {
        TRV_REPORT(TRV_LEVEL_ERROR,
                   "TRV_Command::ImportXml: A %s command has no report element; save its report with the "
                   "report options of the command line - %s",
                   TRV_CommandInfo::GetTypeDescrShort(row->Type), command->GetName());
        return 0;
    }
    return row->Import(parameters, command, element);
}
