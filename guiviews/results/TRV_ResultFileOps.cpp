/*
 * Runs copy, move and delete on files picked in a result window, and carries the shared steps of a
 * file search. Both Run overloads end in the list version, which checks the input and hands over
 * to RunCopy or RunDelete. These ask the user, start a manager and follow it in
 * RunUnderProcessDialog. The outcome is left in m_LastStatus and, for operations that remove
 * sources, in m_Gone, and each Run resets both. The search helpers are separate steps for a caller
 * to chain: ask, show progress, report cancel or failure, open the results.
 */
#include "results/TRV_ResultFileOps.h"

#include <QDialog>

#include "common/TRV_GuiPrompt.h"
#include "controls/TRV_HbkStatusList.h"
#include "delete/TRV_DelManager.h"
#include "dialogs/TRV_HbkProcessDlg.h"
#include "fs/TRV_FileSystem.h"
#include "opdialogs/sync/TRV_CopyDlg.h"
#include "settings/TRV_CopyOperation.h"
#include "settings/TRV_DelOperation.h"
#include "opdialogs/delete/TRV_DeleteDlg.h"
#include "core/TRV_Reporter.h"
#include "dialogs/TRV_ProgressDlg.h"
#include "ruleeditors/TRV_FindDialog.h"
#include "search/TRV_SearchReport.h"
#include "reports/TRV_ReportKinds.h"
#include "results/TRV_ResultWindowOpener.h"
#include "settings/TRV_SearchOperation.h"
#include "sync/TRV_CopyManager.h"

namespace {

// Move marks operations after which the sources may be gone, so it is 1 for Delete too. RunCopy
// passes Move and Compressed on as process settings.
struct OperationRow {
    uint32_t Operation;
    const char* Word;
    int Move;
    int Compressed;
};
const OperationRow kOperations[] = {{TRV_FILE_OP_COPY, "Copy", 0, 0},
                                    {TRV_FILE_OP_MOVE, "Move", 1, 0},
                                    {TRV_FILE_OP_COPY_ZIP, "Compressed Copy", 0, 1},
                                    {TRV_FILE_OP_MOVE_ZIP, "Compressed Move", 1, 1},
                                    {TRV_FILE_OP_DELETE, "Delete", 1, 0}};

// Gives null for an unknown operation, which callers must test unless Run has already done so. The
// row is static and stays valid.
const OperationRow* FindOperation(uint32_t operation)
{
    for (const OperationRow& row : kOperations) {
        if (row.Operation == operation)
            return &row;
    }
    return nullptr;
}

// The managers take 32-bit lists; the windows and dialogs build long ones.
void CopyNames(const TRV_List<unsigned long>* source, TRV_List<uint32_t>* target)
{
    for (auto* node = source->GetHead(); node; node = node->m_Next)
        target->AddItemToTail(static_cast<uint32_t>(node->m_Item), node->m_Name);
}

void CollectNames(const TRV_List<unsigned long>* list, std::vector<std::string>* names)
{
    for (auto* node = list->GetHead(); node; node = node->m_Next) {
        // A std::string must not be built from a null pointer, so unnamed entries are left out.
        if (node->m_Name)
            names->push_back(node->m_Name);
    }
}

}  // namespace

TRV_ResultFileOps::TRV_ResultFileOps(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                     TRV_ConfigObj* profile)
    : m_Parent(parent), m_Config(config), m_UserConfig(userConfig), m_Profile(profile)
{
}

const char* TRV_ResultFileOps::GetOperationWord(uint32_t operation)
{
    const OperationRow* row = FindOperation(operation);
    return row ? row->Word : "";
}

int TRV_ResultFileOps::RemovesSources(uint32_t operation)
{
    const OperationRow* row = FindOperation(operation);
    return row && row->Move ? 1 : 0;
}

// Returns 0 for a null list or a null or empty path, and otherwise what the list's own add
// returns.
int TRV_ResultFileOps::AddPath(TRV_List<unsigned long>* list, const char* path)
{
    return list && path && *path ? list->AddItemToTail(1UL, path) : 0;
}

// A count of 1 gives "1 selected file?" and 3 gives "3 selected files?". RunDelete counts
// directories in as well, so they are called files here.
std::string TRV_ResultFileOps::DeleteQuestion(unsigned long count)
{
    return QString::asprintf("Are you sure you want to delete %lu selected file%s?", count, count == 1 ? "" : "s")
        .toStdString();
}

int TRV_ResultFileOps::Run(uint32_t operation, const std::vector<std::string>& paths, const tagTRV_FILE_OP& options)
{
    TRV_List<unsigned long> dirs;
    TRV_List<unsigned long> files;
    for (const std::string& path : paths) {
        // Paths that vanished since the report was made are dropped silently. If none is left, the
        // list version shows its message about an empty selection.
        if (!TRV_IsPathExists(path.c_str()))
            continue;
        // A link to a directory is acted on as the link itself.
        if (TRV_IsDirExists(path.c_str()) && !TRV_IsSymbolicLink(path.c_str()))
            AddPath(&dirs, path.c_str());
        else
            AddPath(&files, path.c_str());
    }
    return Run(operation, &dirs, &files, options);
}

int TRV_ResultFileOps::Run(uint32_t operation, TRV_List<unsigned long>* dirs, TRV_List<unsigned long>* files,
                           const tagTRV_FILE_OP& options)
{
    // Cleared before any check, so a run that is refused or cancelled cannot show the results of
    // the one before. The status stays 10 until a manager has been followed.
    m_Gone.clear();
    m_LastStatus = 10;
    const OperationRow* row = FindOperation(operation);
    if (!row || !dirs || !files)
        return 0;
    if (!dirs->Count() && !files->Count()) {
        TRV_GuiPrompt::Message(m_Parent, QMessageBox::Information, "Message",
                               QString::asprintf("Select one or more files to %s.", row->Word));
        return 0;
    }
    // An empty title counts as none, and the operation's word stands in.
    const char* title = options.Title && *options.Title ? options.Title : row->Word;
    if (operation == TRV_FILE_OP_DELETE)
        return RunDelete(dirs, files, options, title);
    return RunCopy(operation, dirs, files, options, title);
}

// Returns 1 once the manager was started and followed, even if files failed or the user stopped
// it; m_LastStatus tells how it ended. A declined dialog or a failed start gives 0.
int TRV_ResultFileOps::RunCopy(uint32_t operation, TRV_List<unsigned long>* dirs, TRV_List<unsigned long>* files,
                               const tagTRV_FILE_OP& options, const char* title)
{
    const OperationRow* row = FindOperation(operation);
    TRV_CopyOperation settings(m_UserConfig);
    TRV_ProcessOptions* process = settings.GetProcessOptions();
    process->SetShowProgress(1);
    process->SetDoMove(static_cast<uint32_t>(row->Move));
    process->SetCompressedCopy(static_cast<uint32_t>(row->Compressed));
    // A negative mode means the caller has no wish, and the mode already in the settings stays.
    if (options.OverwriteMode >= 0)
        process->SetOverwriteMode(static_cast<uint32_t>(options.OverwriteMode));
    {
        TRV_CopyDlg dialog(m_Parent, m_Config, m_UserConfig, m_Profile, &settings, dirs, files, title,
                           options.TabMask, 0);
        dialog.FillDialog();
        if (dialog.exec() != QDialog::Accepted)
            return 0;
        dialog.GetData();
    }
    // What the dialog's options pages changed stays; the operation itself
    // is what the entry asked for.
    process->SetDoMove(static_cast<uint32_t>(row->Move));
    process->SetCompressedCopy(static_cast<uint32_t>(row->Compressed));
    std::vector<std::string> chosen;
    // Names are collected after the dialog, which was handed the lists themselves, so the run and
    // the later check for gone files work from the same contents.
    CollectNames(dirs, &chosen);
    CollectNames(files, &chosen);
    TRV_List<uint32_t> runDirs;
    TRV_List<uint32_t> runFiles;
    CopyNames(dirs, &runDirs);
    CopyNames(files, &runFiles);
    TRV_CopyManager manager(m_Config, m_UserConfig, m_Profile);
    if (!manager.Init(&settings, &runDirs, &runFiles) || !manager.StartProcess())
        return 0;
    RunUnderProcessDialog(&manager, title, options.AutoClose);
    // A plain copy leaves its sources in place, so only moves are checked.
    if (row->Move)
        CollectGone(chosen);
    return 1;
}

int TRV_ResultFileOps::RunDelete(TRV_List<unsigned long>* dirs, TRV_List<unsigned long>* files,
                                 const tagTRV_FILE_OP& options, const char* title)
{
    const unsigned long count = dirs->Count() + files->Count();
    TRV_DelOperation settings(m_UserConfig);
    settings.InitDefaultOptions();
    settings.GetProcessOptions()->SetShowProgress(1);
    // With tabs given, the full delete dialog is the confirmation; without them a plain Yes/No
    // question is. One of the two always comes before the manager starts.
    if (options.DeleteDialogTabs) {
        TRV_DeleteDlg dialog(m_Parent, m_Config, m_UserConfig, m_Profile, &settings, dirs, files, title,
                             options.DeleteDialogTabs, 0);
        dialog.FillDialog();
        if (dialog.exec() != QDialog::Accepted)
            return 0;
        dialog.GetData();
        // Set again because GetData may have written the dialog's choices over it.
        settings.GetProcessOptions()->SetShowProgress(1);
    } else if (TRV_GuiPrompt::Message(m_Parent, QMessageBox::Warning, "Warning",
                                      QString::fromStdString(DeleteQuestion(count)),
                                      QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes) {
        return 0;
    }
    std::vector<std::string> chosen;
    CollectNames(dirs, &chosen);
    CollectNames(files, &chosen);
    // Stops here when no entry has a name, before a manager is created.
    if (chosen.empty())
        return 0;
    TRV_List<uint32_t> runDirs;
    TRV_List<uint32_t> runFiles;
    CopyNames(dirs, &runDirs);
    CopyNames(files, &runFiles);
    TRV_DelManager manager(m_Config, m_UserConfig, m_Profile);
    if (!manager.Init(&settings, {&runDirs, &runFiles}) || !manager.StartProcess())
        return 0;
    RunUnderProcessDialog(&manager, title, options.AutoClose);
    // Done after a stopped run too: if 2 of 5 files were deleted before the stop, those 2 are
    // listed as gone.
    CollectGone(chosen);
    return 1;
}

// Expects a manager that has been initialised and started, as RunCopy and RunDelete do. It blocks
// in exec() until the dialog closes.
void TRV_ResultFileOps::RunUnderProcessDialog(TRV_HbkProcessManager* manager, const char* title, int autoClose)
{
    {
        TRV_HbkProcessDlg dialog(m_Parent, m_UserConfig, manager, title);
        dialog.SetAutoClose(autoClose);
        dialog.SetCloseWhenEmpty(autoClose);
        // The status list is tied to the manager before the dialog starts following it.
        dialog.GetStatusList()->Init(manager);
        dialog.StartProcess();
        dialog.exec();
    }
    // Read before StopProcess, so the status is the one the run had when the dialog closed and not
    // one left by the stop. The inner block has already destroyed the dialog, which held a pointer
    // to the manager.
    m_LastStatus = manager->GetProcessStatus();
    // A dialog closed while the run goes on stops it; the threads end here.
    manager->StopProcess(0);
}

uint32_t TRV_ResultFileOps::FollowManager(TRV_HbkProcessManager* manager, const char* title, int autoClose)
{
    RunUnderProcessDialog(manager, title, autoClose);
    return m_LastStatus;
}

void TRV_ResultFileOps::ToManagerList(const TRV_List<unsigned long>* list, TRV_List<uint32_t>* target)
{
    CopyNames(list, target);
}

void TRV_ResultFileOps::CollectGone(const std::vector<std::string>& chosen)
{
    // Looks at the disk instead of trusting the run's status, so a file that was skipped or failed
    // is not listed. A directory that still exists is not listed either, even if some of its files
    // went.
    for (const std::string& path : chosen) {
        if (!TRV_IsPathExists(path.c_str()))
            m_Gone.push_back(path);
    }
}

int TRV_ResultFileOps::AskSearch(TRV_SearchOperation* operation, const char* name, const TRV_List<uint32_t>* inputs)
{
    operation->SetName(name);
    // Null inputs leave those already in the operation untouched.
    if (inputs)
        operation->SetInputs(inputs);
    TRV_FindDialog find(m_Parent, m_Config, m_UserConfig, m_Profile, operation, "Search Files");
    // The order matters: the dialog is filled, shown, and read back only after it was accepted. A
    // failure at any step gives 0.
    return find.FillDialog() && find.exec() == QDialog::Accepted && find.GetSearchData() ? 1 : 0;
}

// The 1 says only that the progress dialog ran and closed. Whether the search finished or was
// cancelled has to be read from the finder.
int TRV_ResultFileOps::RunFinderProgress(TRV_ProgressObj* finder)
{
    TRV_ProgressDlgEx progress(m_Parent, finder, 1, 1);
    if (!progress.StartProcess())
        return 0;
    progress.exec();
    return 1;
}

// Always returns 0, so a caller can hand the result straight on as its own failure.
int TRV_ResultFileOps::SearchCanceled()
{
    TRV_GuiPrompt::Message(m_Parent, QMessageBox::Information, "Message", "Operation Canceled");
    return 0;
}

int TRV_ResultFileOps::SearchFailed(const char* failureFormat, uint32_t status)
{
    // The format must take exactly one unsigned long, such as %lu. The finished text goes through
    // "%s", so a percent sign in it is not read as a format again.
    TRV_REPORT(TRV_LEVEL_ERROR, "%s", QString::asprintf(failureFormat, static_cast<unsigned long>(status))
                                          .toUtf8()
                                          .constData());
    return 0;
}

int TRV_ResultFileOps::OpenSearchResults(TRV_SearchOperation* operation, TRV_SearchReport* results,
                                         TRV_SearchRuleSet* ruleSet, uint32_t files, uint64_t space,
                                         uint64_t processTime, double filesPerSec)
{
    if (!results->GetResultCount()) {
        TRV_GuiPrompt::Message(m_Parent, QMessageBox::Information, "Message", "No search results to display.");
        return 0;
    }
    // The totals are put into the report before the window opens, so the window starts with them
    // in place.
    results->UpdateResults(operation, 0, files, space, processTime, filesPerSec);
    TRV_ResultWindowCall call{m_Parent, m_Config, m_UserConfig, m_Profile, ruleSet};
    call.Report = results;
    return TRV_ResultWindowOpener::OpenWindow(TRV_REPORT_TYPE_SEARCH, call);
}
