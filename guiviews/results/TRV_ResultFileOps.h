// TRV_ResultFileOps: the file operations every result window offers on the
// files and directories chosen in it - copy or move them (plain or each file
// packed into a ZIP archive of its own) into directories the user names in
// the copy dialog, or delete them after the user confirmed in the delete
// dialog - run locally on this computer by the engines' managers under the
// process dialog, never through a server.
//
// A window builds one on the stack with its configuration objects, hands
// over the two path lists (directories first, then files; each item named
// by a full path) or a plain list of paths, and after a move or a delete
// takes out of its view the paths that GetGonePaths names: the chosen paths
// that are no longer on disk once the run ended, so a file the engine could
// not move or delete stays in the window. Borrows everything it is given;
// GUI thread only (the managers run their own threads, polled by the
// process dialog).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "containers/TRV_List.h"

class QWidget;
class TRV_ConfigObj;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_HbkProcessManager;
class TRV_ProgressObj;
class TRV_SearchOperation;
class TRV_SearchReport;
class TRV_SearchRuleSet;

// The operations; each window offers its own subset.
constexpr uint32_t TRV_FILE_OP_COPY = 0;
constexpr uint32_t TRV_FILE_OP_MOVE = 1;
constexpr uint32_t TRV_FILE_OP_COPY_ZIP = 2;
constexpr uint32_t TRV_FILE_OP_MOVE_ZIP = 3;
constexpr uint32_t TRV_FILE_OP_DELETE = 4;

// What one window does differently from another.
struct tagTRV_FILE_OP {
    // Title of the copy dialog and of the process dialog; null: the
    // operation's own word ("Copy", "Move", "Compressed Copy",
    // "Compressed Move", "Delete").
    const char* Title = nullptr;
    // Overwrite mode of a copy: -1 keeps the settings' default, 2 makes a
    // unique name beside an existing destination file.
    int OverwriteMode = -1;
    // The process dialog closes itself after a run without errors.
    int AutoClose = 1;
    // Option pages the copy dialog's "Advanced Options ..." offers.
    unsigned long TabMask = 1;
    // A delete asks in the delete dialog, with these delete option pages,
    // in place of the question (0: the question).
    unsigned long DeleteDialogTabs = 0;
};

class TRV_ResultFileOps {
public:
    TRV_ResultFileOps(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile);

    // The operation over the chosen directories and files (which the copy
    // dialog may edit). 1 when the run started and its process dialog
    // closed; 0 when the user cancelled, nothing was chosen, or the engine
    // refused to start (it has reported why). Copy: the copy dialog, then
    // the copy manager. Delete: the delete dialog or the question (see
    // tagTRV_FILE_OP), then the delete manager.
    int Run(uint32_t operation, TRV_List<unsigned long>* dirs, TRV_List<unsigned long>* files,
            const tagTRV_FILE_OP& options);
    // The same over plain paths: each is a directory or a file as the disk
    // says now; a path that is not there is left out.
    int Run(uint32_t operation, const std::vector<std::string>& paths, const tagTRV_FILE_OP& options);

    // The paths of the last Run that are gone from disk now (for a copy:
    // none). In the order they were chosen.
    const std::vector<std::string>& GetGonePaths() const { return m_Gone; }
    // The last run's manager status (1 completed, 0 failed, 17 canceled,
    // 22 completed with errors ...); 10 when nothing ran.
    uint32_t GetLastStatus() const { return m_LastStatus; }

    // Follows a manager the window started (the hash signatures) under the
    // process dialog titled so; what is left of the run is stopped when the
    // dialog closes. The manager's status.
    uint32_t FollowManager(TRV_HbkProcessManager* manager, const char* title, int autoClose);
    // A chosen-items list in the form the managers take.
    static void ToManagerList(const TRV_List<unsigned long>* list, TRV_List<uint32_t>* target);

    // The search of a window's report by rules: names the search, gives it
    // the report's inputs and asks for the rules in "Search Files". 1 when
    // the user accepted rules.
    int AskSearch(TRV_SearchOperation* operation, const char* name, const TRV_List<uint32_t>* inputs);
    // After the window started its finder on the report: the progress
    // dialog until it ends, then the results in a search results window
    // (the window's rule set for its side panel). A search the user left
    // running is stopped ("Operation Canceled"); a failure is logged with
    // the format and the finder's status; no result says "No search
    // results to display.". 1 when the results window was shown.
    template <class Finder>
    int ShowSearchResults(Finder* finder, int started, TRV_SearchOperation* operation, TRV_SearchReport* results,
                          TRV_SearchRuleSet* ruleSet, const char* failureFormat)
    {
        if (!started || !RunFinderProgress(finder))
            return 0;
        const uint32_t status = finder->GetProcessStatus();
        if (status == 11) {
            finder->StopAll();
            return SearchCanceled();
        }
        if (status != 1)
            return SearchFailed(failureFormat, status);
        uint64_t processTime = 0;
        if constexpr (requires { finder->GetProcessTime(); })
            processTime = finder->GetProcessTime();
        return OpenSearchResults(operation, results, ruleSet, finder->GetTotalFiles(), finder->GetTotalSpace(),
                                 processTime, finder->GetFilesPerSec());
    }

    // The word of an operation ("Copy", "Move", "Compressed Copy",
    // "Compressed Move", "Delete").
    static const char* GetOperationWord(uint32_t operation);
    // 1 for the operations that take their sources away.
    static int RemovesSources(uint32_t operation);
    // Appends a path to a chosen-items list (item value 1, next id).
    static int AddPath(TRV_List<unsigned long>* list, const char* path);
    // The question of a delete that has no dialog of its own, for this
    // many items ("Are you sure you want to delete %lu selected file%s?").
    static std::string DeleteQuestion(unsigned long count);

private:
    int RunCopy(uint32_t operation, TRV_List<unsigned long>* dirs, TRV_List<unsigned long>* files,
                const tagTRV_FILE_OP& options, const char* title);
    int RunDelete(TRV_List<unsigned long>* dirs, TRV_List<unsigned long>* files, const tagTRV_FILE_OP& options,
                  const char* title);
    // Runs a started manager under the process dialog; stops what is left
    // of the run when the dialog closes.
    void RunUnderProcessDialog(TRV_HbkProcessManager* manager, const char* title, int autoClose);
    void CollectGone(const std::vector<std::string>& chosen);
    int RunFinderProgress(TRV_ProgressObj* finder);
    int SearchCanceled();
    int SearchFailed(const char* failureFormat, uint32_t status);
    int OpenSearchResults(TRV_SearchOperation* operation, TRV_SearchReport* results, TRV_SearchRuleSet* ruleSet,
                          uint32_t files, uint64_t space, uint64_t processTime, double filesPerSec);

    QWidget* m_Parent;
    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    TRV_ConfigObj* m_Profile;
    std::vector<std::string> m_Gone;
    uint32_t m_LastStatus = 10;
};
