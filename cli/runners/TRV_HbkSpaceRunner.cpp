/*
 * Runs a disk space analysis and turns its result into console output, report files, a database
 * row and report actions. Both entry points fill a TRV_SizeOperation and meet in RunSpaceAnalysis,
 * which lets the shared runner steps choose the inputs and call ProcessSpaceAnalysis back with
 * them. That method owns the manager for one run: options go in first, then come Init, start and
 * wait, and the report is read last. A failure after the wait clears the result but does not end
 * the method, so a report file that cannot be written does not keep the database row from being
 * tried.
 */
#include "runners/TRV_HbkSpaceRunner.h"

#include <algorithm>
#include <cinttypes>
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
#include "runners/TRV_HbkReportOutput.h"
#include "runners/TRV_HbkReportTargets.h"
#include "runners/TRV_HbkRunFrame.h"
#include "runners/TRV_HbkRunnerSteps.h"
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

// CmdSpaceAnalysis takes its command name from Word as well, so a change to that text also renames
// the operation.
const TRV_HbkReportTexts TRV_HbkSpaceRunner::kReportTexts = {
    "Disk Space Analysis",
    "\nSaving Disk Space Analysis Report ...\n",
    "\nDisk Space Analysis Report Saved To:\n\n%s\n\n",
    TRV_SIZE_MODE_DETAILED_TREE,
    0,
};

int TRV_HbkSpaceRunner::CmdSpaceAnalysis()
{
    TRV_SizeOperation operation(m_Tool->GetUserConfig());
    operation.InitDefaultOptions();
    // Machine defaults go on top of the initial ones but ahead of the options, which
    // ApplyScanOptions puts in later, so that what the user typed wins.
    TRV_HbkRunFrame::ApplyMachineDefaults(operation.GetProcessOptions());
    operation.SetCommandName(kReportTexts.Word);
    return RunSpaceAnalysis(m_Tool->GetContext(), &operation);
}

int TRV_HbkSpaceRunner::LoadSpaceAnalysisCommand(TRV_HbkContext* context, TRV_Command* command)
{
    // The template argument picks the settings class the stored command is loaded into; the lambda
    // then joins the path that a typed analysis takes.
    return TRV_HbkRunnerSteps::LoadSavedCommand<TRV_SizeOperation>(
        m_Tool, command, "disk space analysis", [&](TRV_SizeOperation* operation) { return RunSpaceAnalysis(context, operation); });
}

int TRV_HbkSpaceRunner::RunSpaceAnalysis(TRV_HbkContext* context, TRV_SizeOperation* operation)
{
    // Each call gets the same operation object, so with several inputs the settings made for one
    // call are still there in the next, and ApplyScanOptions has to bear being repeated.
    auto process = [&](TRV_List<uint32_t>* dirs, TRV_List<uint32_t>* files, uint32_t inputsMode) {
        return ProcessSpaceAnalysis(context, operation, dirs, files, inputsMode);
    };
    return TRV_HbkRunnerSteps::RunOnInputs(m_Tool, context, operation, process);
}

int TRV_HbkSpaceRunner::ApplyScanOptions(TRV_SizeOperation* operation)
{
    TRV_HbkRunFrame(m_Tool).ParseScanOptions(operation->GetProcessOptions(), 0);
    // The option can only switch user names on; without it the operation keeps the setting it came
    // with.
    if (m_Tool->HasOption("show_users"))
        operation->SetProcessUserNames(1);
    return 1;
}

int TRV_HbkSpaceRunner::ProcessSpaceAnalysis(TRV_HbkContext* context, TRV_SizeOperation* operation,
                                             TRV_List<uint32_t>* dirs, TRV_List<uint32_t>* files,
                                             uint32_t inputsMode)
{
    // Declared ahead of the manager, which holds a plain pointer to it: on the early returns the
    // manager is destroyed first and never outlives its controller.
    TRV_HbkActionCtrl actionCtrl(m_Tool);
    if (!TRV_HbkRunnerSteps::HasInputs(dirs, files))
        return 0;
    auto manager = std::make_unique<TRV_SizeManager>(m_Tool->GetConfig(), m_Tool->GetUserConfig(),
                                                     m_Tool->GetParams());
    manager->SetActionCtrl(&actionCtrl);
    ApplyScanOptions(operation);
    if (!manager->Init(operation, {dirs, files, inputsMode}))
        return 0;
    // The delay the help offers for busy systems.
    TRV_HbkRunFrame(m_Tool).ApplyFileDelay(manager->GetFileScanner());
    // The file delay is set between Init and this call, so it is in place before the first file is
    // scanned.
    if (!manager->StartProcess())
        return 0;
    TRV_HbkRunFrame frame(m_Tool);
    // The result starts as the run frame's verdict; the steps below can lower it to 0 but never
    // raise it.
    int result = frame.WaitForOperation(context, manager.get());

    TRV_SizeReport* report = manager->GetSizeReport();
    const int hasFiles = manager->GetTotalFiles() != 0;
    int executed = 0;
    if (hasFiles && report->GetActionCount()) {
        // A preview leaves executed at 0, so the result tree is still printed after it. Any mode
        // other than these two does nothing here.
        uint32_t mode = operation->GetActionList()->GetActionsMode();
        if (mode == TRV_SIZE_ACTIONS_PREVIEW) {
            ShowSpaceActions(report);
        } else if (mode == TRV_SIZE_ACTIONS_EXECUTE) {
            TRV_SizeActionCtrl sizeActions(m_Tool->GetConfig(), m_Tool->GetUserConfig(), m_Tool->GetParams());
            uint32_t userCommands = 0;
            if (!sizeActions.ExecuteActions(report, &actionCtrl, &userCommands)) {
                // The failed status matters further down: it also keeps the report actions from
                // running.
                manager->SetProcessStatus(TRV_STATUS_FAILED);
                result = 0;
            }
            executed = 1;
        }
    }
    // Where the space is, whether or not a report is saved too (the saved
    // report's path stays the last thing printed).
    if (!hasFiles)
        printf("No files found.\n");
    else if (!executed && !m_Tool->HasOption("no_results"))
        ShowSpaceResults(report);
    // An empty analysis is a result too: its report and database row are
    // written like any other.
    uint32_t saved = 0;
    if (!SaveReportFiles(report, operation, TRV_HbkReportTargets::BatchInputName(m_Tool, dirs, files), &saved))
        result = 0;
    if (m_Tool->HasOption("save_to_database") && !SaveReportToDatabase(report))
        result = 0;
    // The reports the command's report actions ask for, as the server
    // writes them once an analysis is done.
    const uint32_t status = manager->GetProcessStatus();
    // A run that was stopped or failed skips its report actions without touching the result, which
    // already carries the verdict.
    if (operation->GetReportActions()->Count() &&
        (status == TRV_STATUS_COMPLETED || status == TRV_STATUS_COMPLETED_WITH_ERRORS)) {
        printf("\nRunning Report Actions ...\n");
        fflush(stdout);
        // The number printed on success is how many report actions are configured, not a tally
        // kept while they ran.
        if (!manager->ExecuteReportActions(nullptr, TRV_NO_ID, nullptr))
            result = 0;
        else
            printf("\nReport Actions Completed: %" PRIu32 "\n", operation->GetReportActions()->Count());
    }
    // Detached because the controller goes out of scope with this method.
    manager->SetActionCtrl(nullptr);
    fflush(stdout);
    return result;
}

void TRV_HbkSpaceRunner::ShowSpaceActions(TRV_SizeReport* report)
{
    printf("Actions Preview:\n\n");
    // Entries without an item, and items that give no description, are passed over silently.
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
    // Walks down through levels that hold a single item, to begin where the space first divides.
    // With data > projects > five directories, the two single levels are skipped and the five are
    // shown. A lone item without a subtree stops the walk, so it is still listed.
    while (node && node->GetItemCount() == 1 && node->GetItemList() && node->GetItemList()->SubTree)
        node = node->GetItemList()->SubTree;
    printf("Disk Space Analysis Results:\n\n");
    // The headings of the columns TRV_SizeTree::Show prints.
    printf("%-32s %-8s %-16s %s\n", "Name", "Files", "Disk Space", "Percent");
    // Puts the headings out before Show starts, so they stay above the tree however Show writes.
    fflush(stdout);
    if (node)
        node->Show(report->GetSortingMode());
    fflush(stdout);
    printf("\n");
}

int TRV_HbkSpaceRunner::SaveReportFiles(TRV_SizeReport* report, TRV_SizeOperation* operation,
                                        const std::string& batchInput, uint32_t* saved)
{
    TRV_HbkReportOutput output(m_Tool, kReportTexts);
    auto levels = [&](TRV_SizeReporter& reporter, bool native) {
        // Three sources in rising order of weight: the default for the format, the operation's
        // setting, then the command-line option. A non-native report with nothing set gets 3
        // levels and 20 files per directory; a stored setting of 5 levels makes that 5, and
        // -levels 2 makes it 2.
        uint32_t levels = native ? 0xFFFFFFFFu : 3;
        uint32_t filesPerDir = native ? TRV_GetFilesPerLevel(report->GetSizeTree()->GetTotalFiles()) : 20;
        // The unset marker is an ordinary number, so a stored value equal to it counts as not
        // given.
        if (operation->GetReportLevels() != TRV_HBK_SIZE_UNSET_LEVELS)
            levels = operation->GetReportLevels();
        if (operation->GetItemsPerLevel() != TRV_HBK_SIZE_UNSET_LEVELS)
            filesPerDir = operation->GetItemsPerLevel();
        levels = output.NumberOption("levels", levels);
        // Zero levels is raised to one.
        reporter.SetExportLevels(levels == 0 ? 1 : levels);
        reporter.SetFilesPerDir(output.NumberOption("files_per_dir", filesPerDir));
    };
    return output.SaveReportFiles<TRV_SizeReporter>(report, batchInput, saved, levels);
}

int TRV_HbkSpaceRunner::SaveReportToDatabase(TRV_SizeReport* report)
{
    TRV_HbkReportOutput output(m_Tool, kReportTexts);
    auto levels = [&](TRV_SizeReporter& reporter) {
        // The operation's stored limits play no part here: the database gets all levels unless the
        // option narrows them. Both limits are raised from 0 to 1 below.
        const uint32_t levels = output.NumberOption("levels", 0xFFFFFFFFu);
        const uint32_t filesPerDir =
            output.NumberOption("files_per_dir", TRV_GetFilesPerLevel(report->GetSizeTree()->GetTotalFiles()));
        reporter.SetExportLevels(levels == 0 ? 1 : levels);
        reporter.SetFilesPerDir(filesPerDir == 0 ? 1 : filesPerDir);
    };
    return output.SaveReportToDatabase<TRV_SizeReporter>(report, levels);
}
