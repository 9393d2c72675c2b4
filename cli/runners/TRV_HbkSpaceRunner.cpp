#include "runners/TRV_HbkSpaceRunner.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "commands/TRV_Command.h"
#include "common/TRV_HbkDirs.h"
#include "common/TRV_HbkProduct.h"
#include "console/TRV_HbkActionCtrl.h"
#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Path.h"
#include "reportdb/TRV_SqlManager.h"
#include "reportstore/TRV_HbkReportFiles.h"
#include "runners/TRV_HbkInputRunner.h"
#include "runners/TRV_HbkReportTargets.h"
#include "runners/TRV_HbkRunFrame.h"
#include "settings/TRV_SizeOperation.h"
#include "settings/actions/TRV_ReportAction.h"
#include "settings/actions/TRV_SizeActionList.h"
#include "size/TRV_SizeActionCtrl.h"
#include "size/TRV_SizeActionResult.h"
#include "size/TRV_SizeManager.h"
#include "size/TRV_SizeReport.h"
#include "size/TRV_SizeTree.h"
#include "size/export/TRV_SizeReporter.h"
#include "text/TRV_Time.h"
#include "tool/TRV_HbkContext.h"
#include "tool/TRV_HbkTool.h"

namespace {

constexpr const char* kReportWord = "Disk Space Analysis";

// The report options, each with the longest value it takes; every one
// given writes its file.
constexpr TRV_HbkReportOption kReportOptions[] = {
    {"save_text_report", TRV_REPORT_FORMAT_TEXT, TRV_MAX_PATH},
    {"save_csv_report", TRV_REPORT_FORMAT_CSV, TRV_MAX_NAME},
    {"save_xml_report", TRV_REPORT_FORMAT_XML, TRV_MAX_NAME},
    {"save_pdf_report", TRV_REPORT_FORMAT_PDF, TRV_MAX_NAME},
    {"save_xlsx_report", TRV_REPORT_FORMAT_XLSX, TRV_MAX_NAME},
    {"save_html_report", TRV_REPORT_FORMAT_HTML, TRV_MAX_NAME},
    {"save_report", TRV_REPORT_FORMAT_NATIVE, TRV_MAX_NAME},
};

uint32_t Decimal(const std::string& text)
{
    return static_cast<uint32_t>(strtoul(text.c_str(), nullptr, 10));
}

}  // namespace

int TRV_HbkSpaceRunner::CmdSpaceAnalysis()
{
    TRV_SizeOperation operation(m_Tool->GetUserConfig());
    operation.InitDefaultOptions();
    operation.SetCommandName(kReportWord);
    return RunSpaceAnalysis(m_Tool->GetContext(), &operation);
}

int TRV_HbkSpaceRunner::LoadSpaceAnalysisCommand(TRV_HbkContext* context, TRV_Command* command)
{
    TRV_SizeOperation operation(m_Tool->GetUserConfig());
    if (!operation.Deserialize(command->GetData())) {
        printf("Error loading disk space analysis command - %s\n", command->GetName());
        return 0;
    }
    operation.SetCommandName(command->GetName());
    return RunSpaceAnalysis(context, &operation);
}

int TRV_HbkSpaceRunner::RunSpaceAnalysis(TRV_HbkContext* context, TRV_SizeOperation* operation)
{
    auto process = [&](TRV_List<uint32_t>* dirs, TRV_List<uint32_t>* files) {
        return ProcessSpaceAnalysis(context, operation, dirs, files, context->GetInputsMode());
    };
    return TRV_HbkInputRunner::Run(m_Tool, context, operation->GetInputs(), process);
}

int TRV_HbkSpaceRunner::ApplyScanOptions(TRV_SizeOperation* operation)
{
    if (m_Tool->HasOption("scanners")) {
        uint32_t value = Decimal(m_Tool->GetOption("scanners", TRV_MAX_NAME));
        operation->GetProcessOptions()->SetDirScanThreads(value == 0 ? 1 : std::min<uint32_t>(value, 32));
    }
    if (m_Tool->HasOption("show_users"))
        operation->SetProcessUserNames(1);
    return 1;
}

int TRV_HbkSpaceRunner::ProcessSpaceAnalysis(TRV_HbkContext* context, TRV_SizeOperation* operation,
                                             TRV_List<uint32_t>* dirs, TRV_List<uint32_t>* files,
                                             uint32_t inputsMode)
{
    TRV_HbkActionCtrl actionCtrl(m_Tool);
    if ((!dirs || !dirs->Count()) && (!files || !files->Count())) {
        printf("No input directories or files specified.\n");
        return 0;
    }
    auto manager = std::make_unique<TRV_SizeManager>(m_Tool->GetConfig(), m_Tool->GetUserConfig(),
                                                     m_Tool->GetParams());
    manager->SetActionCtrl(&actionCtrl);
    ApplyScanOptions(operation);
    if (!manager->Init(operation, dirs, files, inputsMode))
        return 0;
    // The delay the help offers for busy systems (at most 100 ms a file).
    if (m_Tool->HasOption("file_delay")) {
        uint32_t delay = Decimal(m_Tool->GetOption("file_delay", TRV_MAX_NAME));
        manager->GetFileScanner()->SetFileDelay(std::min<uint32_t>(delay, 100));
    }
    if (!manager->StartProcess())
        return 0;
    TRV_HbkRunFrame frame(m_Tool);
    int result = frame.WaitForOperation(context, manager.get());

    TRV_SizeReport* report = manager->GetSizeReport();
    const int hasFiles = manager->GetTotalFiles() != 0;
    int executed = 0;
    if (hasFiles && report->GetActionCount()) {
        uint32_t mode = operation->GetActionList()->GetActionsMode();
        if (mode == TRV_SIZE_ACTIONS_PREVIEW) {
            ShowSpaceActions(report);
        } else if (mode == TRV_SIZE_ACTIONS_EXECUTE) {
            TRV_SizeActionCtrl sizeActions(m_Tool->GetConfig(), m_Tool->GetUserConfig(), m_Tool->GetParams());
            uint32_t userCommands = 0;
            if (!sizeActions.ExecuteActions(report, &actionCtrl, &userCommands)) {
                manager->SetProcessStatus(TRV_STATUS_FAILED);
                result = 0;
            }
            executed = 1;
        }
    }
    if (!hasFiles)
        printf("No files found.\n");
    // An empty analysis is a result too: its report and database row are
    // written like any other.
    uint32_t saved = 0;
    if (!SaveReportFiles(report, operation, TRV_HbkReportTargets::BatchInputName(m_Tool, dirs, files), &saved))
        result = 0;
    if (m_Tool->HasOption("save_to_database")) {
        if (!SaveReportToDatabase(report))
            result = 0;
    } else if (hasFiles && !executed && !saved && !m_Tool->HasOption("no_results")) {
        ShowSpaceResults(report);
    }
    manager->SetActionCtrl(nullptr);
    fflush(stdout);
    return result;
}

void TRV_HbkSpaceRunner::ShowSpaceActions(TRV_SizeReport* report)
{
    printf("Actions Preview:\n\n");
    for (auto* node = report->GetActionsResultList()->GetHead(); node; node = node->m_Next) {
        char description[8192];
        if (node->m_Item && node->m_Item->BuildDescription(description, sizeof(description)))
            printf("%s\n", description);
    }
    printf("\n");
}

void TRV_HbkSpaceRunner::ShowSpaceResults(TRV_SizeReport* report)
{
    TRV_SizeTree* node = report->GetSizeTree();
    while (node && node->GetItemCount() == 1 && node->GetItemList() && node->GetItemList()->SubTree)
        node = node->GetItemList()->SubTree;
    printf("Disk Space Analysis Results:\n\n");
    fflush(stdout);
    if (node)
        node->Show(report->GetSortingMode());
    fflush(stdout);
    printf("\n");
}

void TRV_HbkSpaceRunner::CopyReportOptions(TRV_SizeReport* report)
{
    std::string title = m_Tool->GetOption("title", TRV_MAX_NAME);
    std::string label = m_Tool->GetOption("label", TRV_MAX_NAME);
    std::string host = m_Tool->GetOption("host", TRV_MAX_NAME);
    if (!title.empty())
        report->SetReportTitle(title.c_str());
    if (!label.empty())
        report->SetLabel(label.c_str());
    if (!host.empty())
        report->SetHostName(host.c_str());
}

int TRV_HbkSpaceRunner::SaveReportFiles(TRV_SizeReport* report, TRV_SizeOperation* operation,
                                        const std::string& batchInput, uint32_t* saved)
{
    int result = 1;
    for (const TRV_HbkReportOption* option :
         TRV_HbkReportTargets::Requested(m_Tool, kReportOptions, std::size(kReportOptions))) {
        if (SaveReportFile(report, operation, option, batchInput))
            ++*saved;
        else
            result = 0;
    }
    return result;
}

int TRV_HbkSpaceRunner::SaveReportFile(TRV_SizeReport* report, TRV_SizeOperation* operation,
                                       const TRV_HbkReportOption* option, const std::string& batchInput)
{
    uint32_t totalFiles = report->GetSizeTree()->GetTotalFiles();
    const bool native = option->Format == TRV_REPORT_FORMAT_NATIVE;
    uint32_t levels = native ? 0xFFFFFFFFu : 3;
    uint32_t filesPerDir = native ? TRV_GetFilesPerLevel(totalFiles) : 20;
    if (operation->GetReportLevels() != TRV_HBK_SIZE_UNSET_LEVELS)
        levels = operation->GetReportLevels();
    if (operation->GetItemsPerLevel() != TRV_HBK_SIZE_UNSET_LEVELS)
        filesPerDir = operation->GetItemsPerLevel();

    int generated = 0;
    std::string target;
    if (!TRV_HbkReportTargets::BuildTarget(m_Tool, option, kReportWord, batchInput, &target, &generated))
        return 0;
    CopyReportOptions(report);
    if (m_Tool->HasOption("levels"))
        levels = Decimal(m_Tool->GetOption("levels", TRV_MAX_NAME));
    if (m_Tool->HasOption("files_per_dir"))
        filesPerDir = Decimal(m_Tool->GetOption("files_per_dir", TRV_MAX_NAME));

    printf("\nSaving Disk Space Analysis Report ...\n");
    fflush(stdout);
    TRV_SizeReporter reporter(m_Tool->GetConfig(), m_Tool->GetUserConfig(), m_Tool->GetParams());
    reporter.SetCompress(m_Tool->HasOption("compress"));
    reporter.SetFilterActive(0);
    reporter.SetExportLevels(levels == 0 ? 1 : levels);
    reporter.SetFilesPerDir(filesPerDir);
    reporter.SetManageReports(generated);
    if (!reporter.StartExport(report, option->Format, TRV_SIZE_MODE_DETAILED_TREE, target.c_str()) ||
        reporter.WaitDone() != TRV_SIZE_REPORTER_DONE) {
        TRV_HbkReportTargets::PrintFailure(target, nullptr);
        return 0;
    }
    TRV_HbkReportTargets::AddWritten(target);
    printf("\nDisk Space Analysis Report Saved To:\n\n%s\n\n", target.c_str());
    return 1;
}

int TRV_HbkSpaceRunner::ConnectReportDatabase(TRV_HbkTool* tool, TRV_SqlManager* sql, std::string* dataSource)
{
    TRV_HbkConfigUser* user = tool->GetUserConfig();
    const char* configured = user->GetOdbcDataSource();
    // A data source the user named counts only while enabled; without one
    // the embedded SQLite database is used.
    if (configured && *configured && !user->GetEnableOdbc()) {
        printf("In order to enable database export, open the 'Options' dialog\n");
        printf("and specify a valid ODBC data source, user name and password.\n");
        return 0;
    }
    *dataSource = GetDataSource(tool);
    std::string password = user->GetOdbcPassword() ? user->GetOdbcPassword() : "";
    const char* fromEnvironment = getenv(TRV_HBK_TOOL_ODBC_PASSWORD_ENV);
    if (password.empty() && fromEnvironment)
        password = fromEnvironment;
    if (dataSource->empty()) {
        PrintDatabaseFailure(*dataSource, "no report database is configured");
        return 0;
    }
    char errorText[TRV_MAX_PATH] = "";
    // The failure's one line below carries the driver's text; the database
    // layer's own report of it shows with -debug only.
    const uint32_t level = TRV_GetReportLevel();
    if (!tool->HasOption("debug") && level <= TRV_LEVEL_ERROR)
        TRV_SetReportLevel(TRV_LEVEL_ERROR + 1);
    const int connected =
        sql->Connect(dataSource->c_str(), user->GetOdbcUser(), password.c_str(), errorText, sizeof(errorText));
    TRV_SetReportLevel(level);
    if (!connected) {
        PrintDatabaseFailure(*dataSource, errorText);
        return 0;
    }
    return 1;
}

void TRV_HbkSpaceRunner::PrintDatabaseFailure(const std::string& dataSource, const char* reason)
{
    printf("Cannot save the report to %s: %s\n", TRV_HbkReportTargets::DatabaseName(dataSource).c_str(),
           reason && *reason ? reason : "the report database refused it");
    fflush(stdout);
}

std::string TRV_HbkSpaceRunner::GetDataSource(TRV_HbkTool* tool)
{
    const char* configured = tool->GetUserConfig()->GetOdbcDataSource();
    if (configured && *configured)
        return configured;
    char directory[TRV_MAX_PATH] = "";
    const char* state = getenv(TRV_HBK_STATE_DIR_ENV);
    if (state && *state)
        snprintf(directory, sizeof(directory), "%s", state);
    else if (!TRV_GetUserAppConfDir(directory, sizeof(directory)))
        return std::string();
    TRV_CreateDirectory(directory);
    char path[TRV_MAX_PATH];
    if (!TRV_PathJoin(directory, TRV_HBK_TOOL_DEFAULT_DATABASE, path, sizeof(path)))
        return std::string();
    return std::string("Driver=SQLite3;Database=") + path;
}

int TRV_HbkSpaceRunner::SaveReportToDatabase(TRV_SizeReport* report)
{
    TRV_HbkConfigUser* user = m_Tool->GetUserConfig();
    TRV_SqlManager sql(m_Tool->GetConfig(), user, m_Tool->GetParams());
    std::string dataSource;
    if (!TRV_HbkSpaceRunner::ConnectReportDatabase(m_Tool, &sql, &dataSource))
        return 0;
    CopyReportOptions(report);
    uint32_t existing = 0;
    // The same report is the same global id; another run that started in
    // the same second is another report.
    if (sql.IsReportExists(report->GetGlobalId(), &existing)) {
        printf("This report is already in the database.\n");
        return 0;
    }
    uint32_t totalFiles = report->GetSizeTree()->GetTotalFiles();
    uint32_t levels = 0xFFFFFFFFu;
    uint32_t filesPerDir = TRV_GetFilesPerLevel(totalFiles);
    if (m_Tool->HasOption("levels"))
        levels = Decimal(m_Tool->GetOption("levels", TRV_MAX_NAME));
    if (m_Tool->HasOption("files_per_dir"))
        filesPerDir = Decimal(m_Tool->GetOption("files_per_dir", TRV_MAX_NAME));
    TRV_SizeReporter reporter(m_Tool->GetConfig(), user, m_Tool->GetParams());
    reporter.SetManageReports(1);
    reporter.SetCompress(0);
    reporter.SetFilterActive(0);
    reporter.SetExportLevels(levels == 0 ? 1 : levels);
    reporter.SetFilesPerDir(filesPerDir == 0 ? 1 : filesPerDir);
    if (!reporter.StartProcess(&sql, report, 0xFFFFFFFFu, TRV_SIZE_SQL_SAVE)) {
        PrintDatabaseFailure(dataSource, "the export cannot start");
        return 0;
    }
    printf("\nExporting Report To the Database ...\n");
    fflush(stdout);
    if (reporter.WaitDone() != TRV_SIZE_REPORTER_DONE) {
        PrintDatabaseFailure(dataSource, reporter.GetStatusString());
        return 0;
    }
    printf("\nExport Successfully Completed.\n\n");
    return 1;
}
