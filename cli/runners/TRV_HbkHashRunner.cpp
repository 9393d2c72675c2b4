/*
 * Computes hash signatures for the input files, lists them and saves the reports asked for. A
 * direct command and a saved one each build an operation on the stack and meet in ProcessHash,
 * which checks the inputs, reads the run options into the operation, starts one manager and waits
 * for it. The options have to be in the operation before the manager's Init, and the manager has
 * to live until its report has been shown and saved.
 */
#include "runners/TRV_HbkHashRunner.h"

#include <cstdio>
#include <memory>

#include "commands/TRV_Command.h"
#include "console/TRV_HbkActionCtrl.h"
#include "core/TRV_Types.h"
#include "integrity/TRV_HashManager.h"
#include "integrity/export/TRV_HashReporter.h"
#include "runners/TRV_HbkInputRunner.h"
#include "runners/TRV_HbkReportOutput.h"
#include "runners/TRV_HbkRunFrame.h"
#include "runners/TRV_HbkRunnerSteps.h"
#include "settings/TRV_HashOperation.h"
#include "tool/TRV_HbkContext.h"
#include "tool/TRV_HbkTool.h"

const TRV_HbkReportTexts TRV_HbkHashRunner::kReportTexts = {
    "Hash Signatures",
    "\nSaving Hash Signatures Report ...\n",
    "\nHash Signatures Report Saved To:\n\n%s\n\n",
    5,
    0,
};

int TRV_HbkHashRunner::CmdHash()
{
    TRV_HashOperation operation(m_Tool->GetUserConfig());
    TRV_HbkRunFrame::ApplyMachineDefaults(operation.GetProcessOptions());
    TRV_HbkContext* context = m_Tool->GetContext();
    return ProcessHash(context, &operation, context->GetInputDirs(), context->GetInputFiles());
}

int TRV_HbkHashRunner::LoadHashCommand(TRV_HbkContext* context, TRV_Command* command)
{
    TRV_HashOperation operation(m_Tool->GetUserConfig());
    if (!TRV_HbkRunFrame::LoadCommand(&operation, command, "hash"))
        return 0;
    // The command's own inputs; the context's when it has none.
    TRV_List<uint32_t> dirs;
    TRV_List<uint32_t> files;
    // The two input sets are not merged: one directory of its own is enough for the command to
    // ignore the context's directories and files alike.
    if (command->GetInputs(&dirs, &files) && (dirs.Count() || files.Count()))
        return ProcessHash(context, &operation, &dirs, &files);
    return ProcessHash(context, &operation, context->GetInputDirs(), context->GetInputFiles());
}

int TRV_HbkHashRunner::ProcessHash(TRV_HbkContext* context, TRV_HashOperation* operation, TRV_List<uint32_t>* dirs,
                                   TRV_List<uint32_t>* files)
{
    // Declared before the manager and so destroyed after it, which keeps the manager's pointer
    // valid on the early returns too.
    TRV_HbkActionCtrl actionCtrl(m_Tool);
    if (!TRV_HbkRunnerSteps::HasInputs(dirs, files) || !TRV_HbkInputRunner::CheckInputs(dirs, files))
        return 0;
    TRV_HbkRunFrame frame(m_Tool);
    if (!frame.ParseProcessOptions(operation->GetProcessOptions()))
        return 0;
    frame.ParseScanOptions(operation->GetProcessOptions(), 1);
    auto manager =
        std::make_unique<TRV_HashManager>(m_Tool->GetConfig(), m_Tool->GetUserConfig(), m_Tool->GetParams());
    manager->SetActionCtrl(&actionCtrl);
    if (!manager->Init(operation, {dirs, files, context->GetInputsMode()}))
        return 0;
    frame.ApplyFileDelay(manager->GetFileScanner());
    if (!manager->StartProcess())
        return 0;
    int result = frame.WaitForOperation(context, manager.get());
    manager->SetActionCtrl(nullptr);
    TRV_HashReport* report = manager->GetHashReport();
    // With no files counted nothing is listed or saved, and the result of the wait stands. Below,
    // a failed save can only lower that result to 0.
    if (manager->GetTotalFiles() != 0) {
        if (!m_Tool->HasOption("no_results")) {
            printf("\n");
            report->ShowSignatures(stdout);
        }
        const TRV_HashOperation* settings = manager->GetHashOperation();
        // The operation's own save setting comes first; the report options of the command line are
        // served only without it.
        if (settings->GetSaveReport()) {
            if (!manager->SaveReport())
                result = 0;
        } else {
            uint32_t saved = 0;
            if (!TRV_HbkReportOutput(m_Tool, kReportTexts).SaveReportFiles<TRV_HashReporter>(report, "", &saved))
                result = 0;
        }
    }
    fflush(stdout);
    return result;
}
