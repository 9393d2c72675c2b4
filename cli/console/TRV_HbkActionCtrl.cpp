/*
 * Carries out the follow-up actions of an engine and blocks until each has ended, so that the
 * engine gets a plain 1 or 0 back. Both mail overloads end in Send; a saved command goes to a
 * TRV_HbkCommandRunner made for the call, which works on the controller's own context. A custom
 * program and a progress object are followed by polling every 100 ms, but only the wait for a
 * program watches the keyboard.
 */
#include "console/TRV_HbkActionCtrl.h"

#include <cstdio>

#include "cmdfiles/TRV_HbkCommandRunner.h"
#include "config/TRV_HbkConfigUser.h"
#include "core/TRV_Errors.h"
#include "core/TRV_Types.h"
#include "platform/TRV_ConsoleKeyboard.h"
#include "process/TRV_Process.h"
#include "settings/actions/TRV_ActionMail.h"
#include "text/TRV_Time.h"
#include "threads/TRV_ProgressObj.h"
#include "tool/TRV_HbkTool.h"

// The context is built from the same tool pointer, which is kept and not owned, so the tool must
// outlive the controller.
TRV_HbkActionCtrl::TRV_HbkActionCtrl(TRV_HbkTool* tool) : m_Tool(tool), m_Context(tool)
{
}

TRV_HbkActionCtrl::~TRV_HbkActionCtrl() = default;

int TRV_HbkActionCtrl::Send(TRV_HbkConfigUser* userConfig, const char* recipients, const char* subject,
                            TRV_StringList* body, uint32_t bodyFormat, const char* attachmentPath,
                            uint32_t attachmentFormat)
{
    printf("\nSending E-Mail Notification To: %s\n", recipients ? recipients : "");
    if (!userConfig)
        return 0;
    uint32_t step = 0;
    uint32_t error = 0;
    const int ok = TRV_SendActionMail(userConfig, recipients, subject, body, bodyFormat, attachmentPath,
                                      attachmentFormat, &step, &error);
    // The step reported by the mail call picks the message: a failure at the connect step blames
    // the server, any other names the recipients. Both are followed by the hint about the account
    // settings.
    if (!ok && step == TRV_ACTION_MAIL_CONNECT)
        printf("Unable to connect to the specified E-Mail server.\n");
    else if (!ok)
        printf("Unable to send e-mail notification to - %s\n", recipients ? recipients : "");
    if (!ok) {
        printf("Please, open the options dialog and verify e-mail account settings.\n");
        return 0;
    }
    return 1;
}

int TRV_HbkActionCtrl::SendNotification(TRV_HbkConfigUser* userConfig, const char* recipients, const char* subject,
                                        TRV_StringList* body, uint32_t bodyFormat, const char* attachmentPath,
                                        uint32_t attachmentFormat)
{
    return Send(userConfig, recipients, subject, body, bodyFormat, attachmentPath, attachmentFormat);
}

int TRV_HbkActionCtrl::SendNotification(TRV_HbkConfigUser* userConfig, const char* recipients, const char* subject,
                                        TRV_StringList* body, uint32_t bodyFormat)
{
    // Without an attachment the path is null and the format 0.
    return Send(userConfig, recipients, subject, body, bodyFormat, nullptr, 0);
}

int TRV_HbkActionCtrl::ExecuteUserCommand(const char* commandName, TRV_List<uint32_t>* inputDirs,
                                          TRV_List<uint32_t>* inputFiles, uint32_t startMode)
{
    printf("\nExecuting User-Defined Command - %s\n\n", commandName ? commandName : "");
    // A null name is printed as an empty string above, and the runner then refuses it as invalid.
    return TRV_HbkCommandRunner(m_Tool).ExecuteNamedCommand(&m_Context, commandName, inputDirs, inputFiles,
                                                            startMode);
}

int TRV_HbkActionCtrl::ExecuteCustomCommand(const std::vector<std::string>& arguments)
{
    // The joined line is for messages only. The program receives the argument list itself, so a
    // word with a blank in it, such as "my file", stays one argument although the printed line
    // does not show it.
    std::string line;
    for (const std::string& word : arguments)
        line += (line.empty() ? "" : " ") + word;
    TRV_Process process;
    uint32_t error = 0;
    // An empty list is refused before the first word could be taken as a program; error is still 0
    // then.
    if (arguments.empty() || !process.Execute(arguments, nullptr, 0, &error)) {
        char reason[TRV_MAX_NAME];
        TRV_GetErrorDescr(error, reason, sizeof(reason));
        printf("Error Executing Custom Command - %s (%s)\n\n", line.c_str(), reason);
        return 0;
    }
    printf("\nExecuting Custom Command - %s\n\n", line.c_str());
    // Each wait lasts at most 100 ms, which is about how long Esc can go unnoticed. Another key is
    // read and dropped, and the wait goes on.
    while (process.Wait(100) == TRV_WAIT_TIMEOUT) {
        if (TRV_ConsoleKeyboard::KbHit() && TRV_ConsoleKeyboard::GetChar() == TRV_KEY_ESC) {
            // The program does not outlive the wait that was given up.
            process.Terminate();
            return 0;
        }
    }
    int32_t code = 0;
    if (process.GetExitCode(&code) && code != 0) {
        printf("Custom Command Exit Code - %ld\n\n", static_cast<long>(code));
        return 0;
    }
    return 1;
}

int TRV_HbkActionCtrl::ExecuteAction(TRV_ProgressObj* progress)
{
    if (!progress)
        return 0;
    printf("\n%s\n", progress->GetStatusString());
    // This loop changes nothing itself: the operation must be moving on another thread, or the
    // status would stay at running.
    while (progress->GetProcessStatus() == TRV_STATUS_RUNNING)
        TRV_Sleep(100);
    printf("%s\n", progress->GetStatusString());
    // Any other state that ends the loop, whatever its cause, counts as a failure.
    return progress->GetProcessStatus() == TRV_STATUS_COMPLETED ? 1 : 0;
}
