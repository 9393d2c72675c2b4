#include "runners/TRV_HbkDupRunner.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "commands/TRV_Command.h"
#include "console/TRV_HbkActionCtrl.h"
#include "containers/TRV_MemPool1.h"
#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "dup/TRV_DupActionProc.h"
#include "dup/TRV_DupAnalyzer.h"
#include "dup/TRV_DupManager.h"
#include "dup/TRV_DupReport.h"
#include "dup/export/TRV_DupReporter.h"
#include "fs/TRV_Path.h"
#include "reportdb/TRV_SqlManager.h"
#include "reportstore/TRV_HbkReportFiles.h"
#include "runners/TRV_HbkInputRunner.h"
#include "runners/TRV_HbkReportOutput.h"
#include "runners/TRV_HbkReportTargets.h"
#include "runners/TRV_HbkRunFrame.h"
#include "runners/TRV_HbkRunnerSteps.h"
#include "settings/TRV_DupOperation.h"
#include "settings/actions/TRV_DupActionList.h"
#include "settings/actions/TRV_ReportAction.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"
#include "tool/TRV_HbkContext.h"
#include "tool/TRV_HbkTool.h"

namespace {

constexpr uint32_t kShortPath = 80;

std::string Join(const char* dir, const char* name)
{
    char full[TRV_MAX_PATH];
    if (dir && name && TRV_PathJoin(dir, name, full, sizeof(full)))
        return full;
    return std::string(dir ? dir : "") + "/" + (name ? name : "");
}

}  // namespace

const TRV_HbkReportTexts TRV_HbkDupRunner::kReportTexts = {
    "Duplicate Files",
    "\nSaving Duplicate Files Report ...\n",
    "\nDuplicate Files Report Saved To:\n\n%s\n\n",
    TRV_DUP_MODE_DETAILED,
    0,
};

int TRV_HbkDupRunner::CmdDuplicates()
{
    TRV_DupOperation operation(m_Tool->GetUserConfig());
    operation.InitDefaultOptions();
    TRV_HbkRunFrame::ApplyMachineDefaults(operation.GetProcessOptions());
    operation.SetCommandName(kReportTexts.Word);
    return RunDuplicates(m_Tool->GetContext(), &operation);
}

int TRV_HbkDupRunner::LoadDuplicatesCommand(TRV_HbkContext* context, TRV_Command* command)
{
    return TRV_HbkRunnerSteps::LoadSavedCommand<TRV_DupOperation>(
        m_Tool, command, "duplicates", [&](TRV_DupOperation* operation) { return RunDuplicates(context, operation); });
}

int TRV_HbkDupRunner::RunDuplicates(TRV_HbkContext* context, TRV_DupOperation* operation)
{
    auto process = [&](TRV_List<uint32_t>* dirs, TRV_List<uint32_t>* files, uint32_t inputsMode) {
        return ProcessDuplicates(context, operation, dirs, files, inputsMode);
    };
    return TRV_HbkRunnerSteps::RunOnInputs(m_Tool, context, operation, process);
}

int TRV_HbkDupRunner::ApplyScanOptions(TRV_DupOperation* operation)
{
    TRV_HbkRunFrame(m_Tool).ParseScanOptions(operation->GetProcessOptions(), 1);
    if (m_Tool->HasOption("show_users"))
        operation->SetProcessUserNames(1);
    return 1;
}

int TRV_HbkDupRunner::ProcessDuplicates(TRV_HbkContext* context, TRV_DupOperation* operation,
                                        TRV_List<uint32_t>* dirs, TRV_List<uint32_t>* files, uint32_t inputsMode)
{
    TRV_HbkActionCtrl actionCtrl(m_Tool);
    if (!TRV_HbkRunnerSteps::HasInputs(dirs, files))
        return 0;
    auto manager =
        std::make_unique<TRV_DupManager>(m_Tool->GetConfig(), m_Tool->GetUserConfig(), m_Tool->GetParams());
    manager->SetActionCtrl(&actionCtrl);
    ApplyScanOptions(operation);
    if (!manager->Init(operation, {dirs, files, inputsMode}))
        return 0;
    TRV_HbkRunFrame(m_Tool).ApplyFileDelay(manager->GetFileScanner());
    if (!manager->StartProcess())
        return 0;
    TRV_HbkRunFrame frame(m_Tool);
    int result = frame.WaitForOperation(context, manager.get());
    manager->SetActionCtrl(nullptr);

    TRV_DupReport* report = manager->GetDupReport();
    int suppress = 0;
    TRV_DupOperation* settings = manager->GetDupOperation();
    const int hasSets = report->GetSetCount() != 0;
    int limitShown = 0;
    if (!hasSets)
        printf("No duplicate files found.\n");
    if (hasSets && settings->GetActionCount()) {
        TRV_DupAnalyzer analyzer(m_Tool->GetConfig(), m_Tool->GetUserConfig(), m_Tool->GetParams());
        if (!analyzer.AnalyzeDuplicates(settings, report))
            result = 0;
        report->UpdateSelectedCounters();
        manager->UpdateCounters(context->GetCounters());
        if (report->GetSelectedFiles()) {
            const uint32_t mode = settings->GetActionsMode();
            if (mode == TRV_DUP_ACTIONS_SELECT)
                ShowDuplicateActions(report);
            if (mode == TRV_DUP_ACTIONS_EXECUTE || m_Tool->HasOption("execute_actions")) {
                if (!RemoveDuplicates(context, report))
                    result = 0;
                ShowSetLimit(manager.get(), "acted on");
                limitShown = 1;
            }
            suppress = 1;
        } else {
            printf("\nNo duplicate files removal actions selected.\n");
        }
    }
    if (!limitShown)
        ShowSetLimit(manager.get(), "kept in the report");
    // A search without duplicates is a result too: its report (no sets) and
    // database row are written like any other.
    if (settings->GetSaveReport()) {
        if (!manager->SaveReport())
            result = 0;
        suppress = 1;
    } else {
        uint32_t saved = 0;
        if (!SaveReportFiles(report, TRV_HbkReportTargets::BatchInputName(m_Tool, dirs, files), &saved))
            result = 0;
        if (saved)
            suppress = 1;
    }
    if (m_Tool->HasOption("save_to_database")) {
        if (!SaveReportToDatabase(report))
            result = 0;
    } else if (hasSets && !suppress && !m_Tool->HasOption("no_results")) {
        report->ShowDuplicates();
    }
    fflush(stdout);
    return result;
}

void TRV_HbkDupRunner::ShowSetLimit(TRV_DupManager* manager, const char* done)
{
    const uint32_t kept = manager->GetDupReport()->GetSetCount();
    const uint32_t found = manager->GetFoundSetCount();
    if (found <= kept)
        return;
    printf("%" PRIu32 " of %" PRIu32 " duplicate sets %s: the limit of duplicate sets is %" PRIu32 ".\n", kept, found,
           done, manager->GetMaxDupSet());
    fflush(stdout);
}

int TRV_HbkDupRunner::ShowDuplicateActions(TRV_DupReport* report)
{
    TRV_MemPool1 pool;
    tagTRV_DUP_ACTION_LIST list{};
    if (!pool.Init() || !report->BuildActionList(&pool, &list))
        return 0;
    if (!list.Count) {
        printf("No duplicate files actions selected.\n");
        return 1;
    }
    printf("Duplicate Files Removal Actions Preview:\n\n");
    const TRV_HbkPathHash* paths = report->GetPathHash();
    for (const tagTRV_DUP_ACTION* action = list.Head; action; action = action->Next) {
        const std::string path = Join(paths->GetPath(action->PathId), action->Name);
        char shortPath[TRV_MAX_PATH];
        TRV_BuildShortName(path.c_str(), kShortPath, shortPath, sizeof(shortPath));
        const std::string original = Join(paths->GetPath(action->OriginalPathId), action->OriginalName);
        std::string text;
        switch (action->ActionType) {
        case 1:
            text = "Shortcut To: " + original;
            break;
        case 2:
            text = "Delete Duplicate";
            break;
        case 3:
            text = std::string("Move To: ") + (action->Destination ? action->Destination : "");
            break;
        case 4:
            text = "Compress Duplicate";
            break;
        case 5:
            text = std::string("Compress and Move To: ") + (action->Destination ? action->Destination : "");
            break;
        case 6:
            text = "Hard Link To: " + original;
            break;
        default:
            text = "Invalid action type (" + std::to_string(action->ActionType) + ")";
            break;
        }
        printf("%-48s - %s\n", shortPath, text.c_str());
    }
    fflush(stdout);
    return 1;
}

int TRV_HbkDupRunner::RemoveDuplicates(TRV_HbkContext* context, TRV_DupReport* report)
{
    printf("\nRemoving Duplicate Files ...\n\n");
    fflush(stdout);
    TRV_DupActionProc proc(m_Tool->GetConfig(), m_Tool->GetUserConfig(), m_Tool->GetParams());
    if (!proc.Init(report) || !proc.StartProcess())
        return 0;
    TRV_HbkRunFrame frame(m_Tool);
    const int result = frame.WaitForOperation(context, &proc);
    printf("\n");
    proc.ShowDoneActions();
    printf("\n");
    fflush(stdout);
    return result;
}

int TRV_HbkDupRunner::SaveReportFiles(TRV_DupReport* report, const std::string& batchInput, uint32_t* saved)
{
    return TRV_HbkReportOutput(m_Tool, kReportTexts).SaveReportFiles<TRV_DupReporter>(report, batchInput, saved);
}

int TRV_HbkDupRunner::SaveReportToDatabase(TRV_DupReport* report)
{
    return TRV_HbkReportOutput(m_Tool, kReportTexts).SaveReportToDatabase<TRV_DupReporter>(report);
}
