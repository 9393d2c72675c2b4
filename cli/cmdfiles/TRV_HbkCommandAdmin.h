// TRV_HbkCommandAdmin: the management commands of the command-line utility
// - list, export, import, validate, rename and delete saved commands, export
// and import the user configuration, show a classification plug-in and
// validate a report file of any type the engines write (duplicates, disk
// space, classification, search). Each is a handler of the command table reading
// its arguments from the tool's "Params". Command names that become file
// names are one path component. Bound to the tool; main thread.
//
// Results: 1 for success, 0 with the reason printed (or reported by the
// command list and configuration, which report their own failures).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TRV_CommandInfo;
class TRV_HbkTool;

class TRV_HbkCommandAdmin {
public:
    explicit TRV_HbkCommandAdmin(TRV_HbkTool* tool) : m_Tool(tool) {}

    int CmdListCommands();
    int CmdExportCommand();
    int CmdExportCommands();
    int CmdImportCommand();
    int CmdValidateCommand();
    int CmdValidateCommands();
    int CmdRenameCommand();
    int CmdDeleteCommand();
    int CmdExportConfig();
    int CmdImportConfig();
    // classList 0: "show_plugin"; 1: "show_plugin_class_list".
    int CmdShowPlugin(int classList);
    int CmdValidateReport();

    int ExportCommandFile(TRV_CommandInfo* info, const char* path);
    // Each loads a report file of its type, checks what it holds and
    // prints every step ("%-38s ... " then "Ok." or "Error.").
    int ValidateReportSize(const char* path);
    int ValidateReportSearch(const char* path);
    int ValidateReportDup(const char* path);
    int ValidateReportCls(const char* path);
    // 1 when -validate_report has a check for reports of the type, whatever
    // the type's report row says.
    static int HasReportCheck(uint32_t type);

    // The file name a command is exported under: the name with '/', '\'
    // and control characters replaced by '_' and leading dots dropped;
    // "" when nothing is left.
    static std::string SafeFileName(const char* name);

private:
    // The checks of -validate_report, one row a report type.
    struct ReportCheck {
        uint32_t Type;
        int (TRV_HbkCommandAdmin::*Validate)(const char* fileName);
    };
    static const std::vector<ReportCheck>& ReportChecks();

    TRV_HbkTool* m_Tool;
};
