/*
 * Synchronizes a source into a destination, either at once as a stream or by way of a plan that is
 * scanned and reported first. CmdSync builds the settings from options, ExecuteSyncCommand loads
 * them from a saved command, and both go on to RunSync, which picks the path. The planned path
 * runs two managers in turn under one action controller and one run frame, the second started from
 * the first one's plan. A stage that fails ends the run before the next begins.
 */
#include "runners/TRV_HbkSyncRunner.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>


#include "commands/TRV_Command.h"
#include "console/TRV_HbkActionCtrl.h"
#include "core/TRV_Types.h"
#include "fs/TRV_Path.h"
#include "fs/TRV_FileSystem.h"
#include "runners/TRV_HbkRunFrame.h"
#include "runners/TRV_HbkRunnerSteps.h"
#include "settings/TRV_SyncOperation.h"
#include "sync/TRV_SyncManager.h"
#include "sync/TRV_SyncPlan.h"
#include "sync/export/TRV_SyncExporter.h"
#include "sync/export/TRV_SyncExporterText.h"
#include "tool/TRV_HbkContext.h"
#include "tool/TRV_HbkTool.h"

const TRV_HbkReportTexts TRV_HbkSyncRunner::kReportTexts = {
    "File Synchronization",
    "\nSaving File Synchronization Plan ...\n",
    "\nFile Synchronization Plan Saved To:\n\n%s\n",
    0,
    0,
};

namespace {

// Names a run started from options; a saved command passes its own name instead.
constexpr const char* kSyncName = "File Synchronization";
constexpr uint32_t kMinBuffer = 4096;

struct SyncModeText {
    const char* Text;
    uint32_t Mode;
};
// The texts here are repeated in kSyncModesText, which is printed for an invalid mode, so a new
// mode has to be added in both places.
constexpr SyncModeText kSyncModes[] = {{"SD", TRV_SYNC_MODE_SD},
                                       {"SUD", TRV_SYNC_MODE_SUD},
                                       {"SAD", TRV_SYNC_MODE_SAD},
                                       {"STW", TRV_SYNC_MODE_STW},
                                       {"STA", TRV_SYNC_MODE_STA}};

}  // namespace

int TRV_HbkSyncRunner::ParseSyncMode(const char* text, uint32_t* mode)
{
    // The match is exact, so "sd" is not found. A null text or an unknown one leaves *mode
    // untouched.
    for (const SyncModeText& known : kSyncModes) {
        if (text && strcmp(text, known.Text) == 0) {
            *mode = known.Mode;
            return 1;
        }
    }
    return 0;
}

int TRV_HbkSyncRunner::CmdSync()
{
    TRV_SyncOperation operation(m_Tool->GetUserConfig());
    std::string source = m_Tool->HasOption("source") ? m_Tool->GetOption("source", TRV_MAX_PATH) : "";
    // An absent option and an empty value end the same way, before any directory is touched.
    if (source.empty()) {
        m_Tool->SayMissingOption("Source directory is missing.", "source", "DIR");
        return 0;
    }
    char normal[TRV_MAX_PATH];
    TRV_NormalizePath(source.c_str(), normal, sizeof(normal), 1);
    operation.SetSourceDir(normal);
    const std::string dest = m_Tool->HasOption("dest") ? m_Tool->GetOption("dest", TRV_MAX_PATH) : "";
    if (dest.empty()) {
        m_Tool->SayMissingOption("Destination directory is missing.", "dest", "DIR");
        return 0;
    }
    operation.SetDestDir(dest.c_str());
    const std::string mode = m_Tool->GetOption("sync_mode", TRV_MAX_NAME);
    // Without the option the operation keeps its initial mode; a wrong text ends the command
    // instead of falling back to that mode.
    if (!mode.empty()) {
        uint32_t syncMode = 0;
        if (!ParseSyncMode(mode.c_str(), &syncMode)) {
            printf("Invalid file synchronization mode - %s\n\n%s\n", mode.c_str(), TRV_HbkSyncRunner::kSyncModesText);
            return 0;
        }
        operation.SetSyncMode(syncMode);
    }
    // A new command shares its directories among the machine's processors.
    TRV_HbkRunFrame::ApplyMachineDefaults(operation.GetProcessOptions());
    // Parsed after the machine defaults so that the options override them.
    if (!TRV_HbkRunFrame(m_Tool).ParseProcessOptions(operation.GetProcessOptions()))
        return 0;
    if (m_Tool->HasOption("buffer")) {
        const std::string buffer = m_Tool->GetOption("buffer", TRV_MAX_NAME);
        const unsigned long value = strtoul(buffer.c_str(), nullptr, 10);
        // A size outside the range is passed over and the operation's own buffer size stays. Text
        // after the digits is not read: 65536 is taken, while 64K reads as 64 and falls below the
        // minimum.
        if (value >= kMinBuffer && value <= 0xFFFFFFFFul)
            operation.SetBufferSize(static_cast<uint32_t>(value));
    }
    return RunSync(m_Tool->GetContext(), &operation, kSyncName);
}

int TRV_HbkSyncRunner::ExecuteSyncCommand(TRV_HbkContext* context, TRV_Command* command)
{
    TRV_SyncOperation operation(m_Tool->GetUserConfig());
    if (!TRV_HbkRunFrame::LoadCommand(&operation, command, "sync"))
        return 0;
    return RunSync(context, &operation, command->GetName());
}

int TRV_HbkSyncRunner::RunSync(TRV_HbkContext* context, TRV_SyncOperation* operation, const char* name)
{
    // A pair with an emptied side goes on only when asked: by the option,
    // or by the saved command's setting.
    if (m_Tool->HasOption("sync_allow_emptied"))
        operation->SetAllowEmptied(1);
    // A preview plans and stops there; a report option plans first.
    const int preview = m_Tool->HasOption("preview");
    // This return comes before the process mode is set, so the stream setting below concerns the
    // direct path alone.
    if (preview || !TRV_HbkReportOutput(m_Tool, kReportTexts).Requested().empty())
        return RunPlannedSync(context, operation, name, preview);
    // Stream synchronization, whatever a saved command was stored with.
    operation->SetProcessMode(TRV_SYNC_PROCESS_STREAM);
    // Has to outlive the manager that points to it, hence its place ahead of it.
    TRV_HbkActionCtrl actionCtrl(m_Tool);
    auto manager =
        std::make_unique<TRV_SyncManager>(m_Tool->GetConfig(), m_Tool->GetUserConfig(), m_Tool->GetParams());
    manager->SetActionCtrl(&actionCtrl);
    // StartProcess is not tried when Init fails.
    if (!manager->Init(operation, name, 1) || !manager->StartProcess())
        return 0;
    TRV_HbkRunFrame frame(m_Tool);
    return frame.WaitForOperation(context, manager.get());
}

int TRV_HbkSyncRunner::RunPlannedSync(TRV_HbkContext* context, TRV_SyncOperation* operation, const char* name,
                                      int preview)
{
    // The controller and the frame serve both the planning run and the real one, and the
    // controller stands ahead of both managers so that it is destroyed after them.
    TRV_HbkActionCtrl actionCtrl(m_Tool);
    TRV_HbkRunFrame frame(m_Tool);
    // The plan: a preview scan changes nothing.
    std::unique_ptr<TRV_SyncManager> planner = TRV_SyncPlan::StartPreview(
        m_Tool->GetConfig(), m_Tool->GetUserConfig(), m_Tool->GetParams(), operation, name, &actionCtrl);
    if (!planner)
        return 0;
    // A plan that was stopped or failed is not carried out.
    const int planned = frame.WaitForOperation(context, planner.get());
    if (!planned || frame.WasAborted())
        return planned;
    uint32_t saved = 0;
    TRV_HbkReportOutput output(m_Tool, kReportTexts);
    // A preview without report options comes through here too, with no file to write; that has to
    // count as success for the listing below to be reached.
    if (!output.SaveReportFiles<TRV_SyncExporter>(planner->GetSyncReport(), "", &saved))
        return 0;
    if (preview) {
        if (output.Requested().empty())
            PrintPlan(planner->GetSyncReport());
        printf("\nPreview: the File Synchronization Plan was not carried out, nothing was changed.\n");
        return planned;
    }
    // The planner must still be alive here, as the reviewed run is started from it.
    std::unique_ptr<TRV_SyncManager> manager = TRV_SyncPlan::StartReviewed(
        m_Tool->GetConfig(), m_Tool->GetUserConfig(), m_Tool->GetParams(), planner.get(), operation, name,
        &actionCtrl);
    // Detaching and releasing the planner comes before the null check, so it happens whether or
    // not the second run could start, and the planner is gone before the long wait below.
    planner->SetActionCtrl(nullptr);
    planner.reset();
    if (!manager)
        return 0;
    printf("\nCarrying Out the File Synchronization Plan ...\n\n");
    fflush(stdout);
    return frame.WaitForOperation(context, manager.get());
}

void TRV_HbkSyncRunner::PrintPlan(TRV_SyncReport* report)
{
    printf("\nFile Synchronization Actions:\n\n");
    uint32_t index = 0;
    uint32_t listed = 0;
    // The index advances for skipped actions too, so it stays the action's position in the whole
    // list. If the second of three actions gives no entry, the lines printed are those of index 0
    // and 2, and listed ends at 2.
    for (const tagTRV_SYNC_ACTION* action = report->GetActionList()->Head; action; action = action->Next, ++index) {
        TRV_SyncExporter::Entry entry;
        if (!TRV_SyncExporter::MakeEntry(report, action, index, &entry))
            continue;
        printf("%s\n", TRV_SyncExporterText::TextLine(entry).c_str());
        ++listed;
    }
    // Goes by the lines printed, not the length of the list: a plan whose actions all give no
    // entry is reported as nothing to do.
    if (!listed)
        printf("Nothing to do: the destination is in sync.\n");
}
