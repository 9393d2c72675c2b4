// TRV_ActionCtrl: the host's action controller. Engines and their result
// actions never send mail or start programs themselves; they ask the host
// that runs them (the task manager, the server, the command-line utility or
// the GUI) through this interface. The host owns its controller; engines
// borrow it for a run. Every operation runs on the caller's thread and gives
// 1 on success, 0 on failure.
//
// Commands travel as lists, never as one command-line text: a saved command
// gets its inputs as lists of paths, and a custom command gets its program
// and every argument as separate words (the host starts it without a shell),
// so a directory name holding quotes, ';', "$(...)" or a line break stays
// one argument.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "containers/TRV_List.h"
#include "core/TRV_Object.h"

class TRV_HbkConfigUser;
class TRV_ProgressObj;
class TRV_StringList;

// Body formats of a notification.
constexpr uint32_t TRV_ACTION_BODY_HTML = 0;
constexpr uint32_t TRV_ACTION_BODY_TEXT = 1;

// The refusal of a report file outside a host's report directory.
constexpr const char* TRV_MSG_REPORT_FILES_CONFINED = "Report files are written only inside the report directory";

class TRV_ActionCtrl : public TRV_Object {
public:
    TRV_ActionCtrl() = default;
    TRV_ActionCtrl(const TRV_ActionCtrl&) = default;
    TRV_ActionCtrl& operator=(const TRV_ActionCtrl&) = default;
    ~TRV_ActionCtrl() override = default;

    // Mails the body (lines of a report in the body format, 0 HTML or
    // 1 text) to the recipients with the user's mail account, with the file
    // at attachmentPath attached; attachmentFormat is the report format of
    // that file. Callers give header texts (recipients, subject) without CR
    // or LF. 1 when the mail went out.
    virtual int SendNotification(TRV_HbkConfigUser* userConfig, const char* recipients, const char* subject,
                                 TRV_StringList* body, uint32_t bodyFormat, const char* attachmentPath,
                                 uint32_t attachmentFormat) = 0;
    // The same without an attachment.
    virtual int SendNotification(TRV_HbkConfigUser* userConfig, const char* recipients, const char* subject,
                                 TRV_StringList* body, uint32_t bodyFormat) = 0;
    // Starts the saved command of that name on the given inputs (each list
    // item named by a path; either list may be empty). 1 when started.
    virtual int ExecuteUserCommand(const char* commandName, TRV_List<uint32_t>* inputDirs,
                                   TRV_List<uint32_t>* inputFiles, uint32_t startMode) = 0;
    // Starts a program without a shell: arguments[0] is the program, each
    // further word one argument as it is. 1 when started.
    virtual int ExecuteCustomCommand(const std::vector<std::string>& arguments) = 0;
    // Follows a running operation (an export thread) to its end, showing or
    // just waiting for its progress. 1 when it completed successfully.
    virtual int ExecuteAction(TRV_ProgressObj* progress) = 0;

    // ---- report files of actions
    // The directory this host keeps them in, "" where they may go anywhere
    // (the utility, the desktop client). Base: "".
    virtual std::string GetReportDirectory() { return std::string(); }
    // Where a report action names its file or directory: the destination
    // as given, or, on a host with a report directory, that directory for
    // no destination and the destination taken inside it when relative.
    std::string GetReportTarget(const char* destination)
    {
        const std::string given = destination ? destination : "";
        const std::string root = GetReportDirectory();
        if (root.empty() || (!given.empty() && given[0] == '/'))
            return given;
        return given.empty() ? root : root + "/" + given;
    }
    // 1 when a report action may write its file at the path: on a host with
    // a report directory only a path inside it (its canonical form, no
    // "..", no link leading out) that is no file of the report store;
    // otherwise 0, and the refusal is recorded as the failure of the
    // action. Base: every path (the engines' reporters still refuse the
    // store's files, TRV_HbkReporterJob).
    virtual int CheckReportFile(const char* path)
    {
        (void)path;
        return 1;
    }
    // 1 when a path steps up through a ".." component: where a report
    // directory confines report files, such a path is refused before it is
    // resolved (and the dialogs that edit a server's commands say so).
    static int HasParentStep(const char* path)
    {
        const std::string text = path ? path : "";
        for (size_t start = 0; start <= text.size();) {
            size_t end = text.find('/', start);
            if (end == std::string::npos)
                end = text.size();
            if (end - start == 2 && text.compare(start, 2, "..") == 0)
                return 1;
            start = end + 1;
        }
        return 0;
    }
};
