/*
 * Compares a source directory with a destination directory and acts on the differences. The
 * command-line entry builds the operation from options and the saved-command entry loads it; both
 * then go through the same checks and the same run. Once the manager has finished, its report
 * drives the rest in a fixed order: post actions, report files, database, and finally the printed
 * change list as a fallback. The manager owns that report, so it has to stay alive through all of
 * these steps.
 */
#include "runners/TRV_HbkCompareRunner.h"

#include <cstdio>
#include <memory>
#include <string>
#include <utility>

#include "commands/TRV_Command.h"
#include "common/TRV_HbkDescrTables.h"
#include "compare/TRV_CmpManager.h"
#include "compare/export/TRV_CmpReporter.h"
#include "console/TRV_HbkActionCtrl.h"
#include "core/TRV_Types.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Path.h"
#include "runners/TRV_HbkRunFrame.h"
#include "settings/TRV_CmpOperation.h"
#include "tasks/TRV_CmpActionCtrl.h"
#include "tool/TRV_HbkContext.h"
#include "tool/TRV_HbkTool.h"

namespace {

constexpr const char* kCompareName = "Compare Directories";

// "source" or "dest" as a path: 0 with the line when missing or empty.
int ReadCompareDir(TRV_HbkTool* tool, const char* option, const char* missing, std::string* path)
{
    // An absent option and an empty value are treated alike, and the path is left unset in both
    // cases.
    const std::string value = tool->HasOption(option) ? tool->GetOption(option, TRV_MAX_PATH) : std::string();
    if (value.empty()) {
        tool->SayMissingOption(missing, option, "DIR");
        return 0;
    }
    char normal[TRV_MAX_PATH];
    TRV_NormalizePath(value.c_str(), normal, sizeof(normal), 1);
    *path = normal;
    return 1;
}

}  // namespace

const TRV_HbkReportTexts TRV_HbkCompareRunner::kReportTexts = {
    "Compare",
    "\nSaving Compare Directories Report ...\n",
    "\nCompare Directories Report Saved To:\n\n%s\n\n",
    5,
    0,
};

int TRV_HbkCompareRunner::CmdCompare()
{
    TRV_CmpOperation operation(m_Tool->GetUserConfig());
    std::string source;
    std::string dest;
    // The check stops at the first missing option, so when both are absent only the source is
    // reported.
    if (!ReadCompareDir(m_Tool, "source", "Source directory is missing.", &source) ||
        !ReadCompareDir(m_Tool, "dest", "Destination directory is missing.", &dest))
        return 0;
    operation.SetSourceDir(source.c_str());
    operation.SetDestDir(dest.c_str());
    // Without flags the operation keeps the compare flags it was constructed with.
    const std::string flags = m_Tool->HasOption("flags") ? m_Tool->GetOption("flags", TRV_MAX_NAME) : std::string();
    if (!flags.empty()) {
        uint32_t bits = 0;
        char error[TRV_MAX_NAME] = {};
        if (!TRV_GetCmpFlags(flags.c_str(), &bits, error, sizeof(error))) {
            printf("%s\n", error);
            return 0;
        }
        operation.SetCompareFlags(bits);
    }
    // A new command shares its directories among the machine's processors.
    TRV_HbkRunFrame::ApplyMachineDefaults(operation.GetProcessOptions());
    return RunCompare(m_Tool->GetContext(), &operation, kCompareName);
}

int TRV_HbkCompareRunner::ExecuteCompareCommand(TRV_HbkContext* context, TRV_Command* command)
{
    TRV_CmpOperation operation(m_Tool->GetUserConfig());
    if (!TRV_HbkRunFrame::LoadCommand(&operation, command, "compare"))
        return 0;
    return RunCompare(context, &operation, command->GetName());
}

int TRV_HbkCompareRunner::RunCompare(TRV_HbkContext* context, TRV_CmpOperation* operation, const char* name)
{
    // Runs for new and saved commands alike, so process options on the command line are applied on
    // top of the stored or default ones.
    if (!TRV_HbkRunFrame(m_Tool).ParseProcessOptions(operation->GetProcessOptions()))
        return 0;
    // CmdCompare has already refused empty directories; this guards saved commands. The getters
    // must return a string and not null, because the first character is read directly.
    if (!*operation->GetSourceDir()) {
        printf("Source directory is missing.\n");
        return 0;
    }
    if (!*operation->GetDestDir()) {
        printf("Destination directory is missing.\n");
        return 0;
    }
    // A source that is not there, or an end that is a file, compares
    // nothing: an error, not a run without differences (or with everything
    // missing below a file). A destination not made yet lacks everything.
    const std::pair<const char*, const char*> ends[] = {{"source", operation->GetSourceDir()},
                                                         {"destination", operation->GetDestDir()}};
    for (const auto& [end, path] : ends) {
        // Existence is tested first so that a missing destination gets through: a path that is
        // absent passes, a path that is a regular file is refused.
        if (TRV_IsPathExists(path) && !TRV_IsDirExists(path)) {
            printf("The specified %s is not a directory - %s\n", end, path);
            return 0;
        }
    }
    if (!TRV_IsDirExists(operation->GetSourceDir())) {
        printf("The specified source directory does not exist - %s\n", operation->GetSourceDir());
        return 0;
    }
    // Declared ahead of the manager, which holds a pointer to it, so it is destroyed later. It is
    // also passed to the post actions below.
    TRV_HbkActionCtrl actionCtrl(m_Tool);
    auto manager = std::make_unique<TRV_CmpManager>(m_Tool->GetConfig(), m_Tool->GetUserConfig(), m_Tool->GetParams());
    manager->SetActionCtrl(&actionCtrl);
    if (!manager->Init(operation, name) || !manager->StartProcess())
        return 0;
    const int result = TRV_HbkRunFrame(m_Tool).WaitForOperation(context, manager.get());
    TRV_CmpReport* report = manager->GetCmpReport();
    // Read after the wait, when the comparison is over. Zero changes rules out the post actions,
    // the database row and the printed list, but not the report files.
    const uint32_t changes = report->GetTotalChanges();
    int actionsRan = 0;
    const int enabled = manager->GetCmpOperation()->GetActionList()->GetEnabledActions() > 0;
    if (changes && enabled) {
        actionsRan = 1;
        TRV_CmpActionCtrl actions(m_Tool->GetConfig(), m_Tool->GetUserConfig(), m_Tool->GetParams());
        uint32_t started = 0;
        if (!actions.ExecuteActions(manager->GetCmpOperation(), report, &actionCtrl, &started))
            manager->SetProcessStatus(TRV_STATUS_FAILED);
    }
    TRV_HbkReportOutput output(m_Tool, kReportTexts);
    uint32_t saved = 0;
    // Records that a report was requested, not that one was written, so a request alone already
    // suppresses the change list.
    const int asked = !output.Requested().empty();
    if (asked)
        output.SaveReportFiles<TRV_CmpReporter>(report, "", &saved);
    if (m_Tool->HasOption("save_to_database") && changes)
        output.SaveReportToDatabase<TRV_CmpReporter>(report);
    // For example, 12 changes with no enabled actions and no report option are listed here. Saving
    // to the database does not suppress the list; no_results does.
    if (!actionsRan && !asked && changes && !m_Tool->HasOption("no_results"))
        report->GetChangeList()->Show();
    return result;
}
