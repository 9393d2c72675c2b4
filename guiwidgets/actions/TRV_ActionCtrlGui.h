// The GUI's action controller: result-action executors running inside the
// desktop client send e-mail notifications, start saved commands, run
// programs and follow workers through it. Each operation runs on the GUI
// thread and shows a small dialog meanwhile (a wait box while a mail goes
// out, TRV_ExecDlg while a program runs, a progress dialog while a worker
// runs). In command mode the wait and command dialogs carry the product icon
// and open centred on the primary screen. The parent widget and the command
// host are not owned.
#pragma once

#include "settings/actions/TRV_ActionCtrl.h"

class QWidget;
class TRV_HbkManager;

class TRV_ActionCtrlGui : public TRV_ActionCtrl {
public:
    TRV_ActionCtrlGui(QWidget* parent, TRV_HbkManager* host, int commandMode);
    TRV_ActionCtrlGui(const TRV_ActionCtrlGui&) = default;
    TRV_ActionCtrlGui& operator=(const TRV_ActionCtrlGui&) = default;
    ~TRV_ActionCtrlGui() override = default;

    int SendNotification(TRV_HbkConfigUser* userConfig, const char* recipients, const char* subject,
                         TRV_StringList* body, uint32_t bodyFormat, const char* attachmentPath,
                         uint32_t attachmentFormat) override;
    int SendNotification(TRV_HbkConfigUser* userConfig, const char* recipients, const char* subject,
                         TRV_StringList* body, uint32_t bodyFormat) override;
    // Without a command host: 1 at once, nothing started.
    int ExecuteUserCommand(const char* commandName, TRV_List<uint32_t>* inputDirs, TRV_List<uint32_t>* inputFiles,
                           uint32_t startMode) override;
    // 1 when the program ran and its dialog closed accepted.
    int ExecuteCustomCommand(const std::vector<std::string>& arguments) override;
    // 1 when the worker's progress dialog closed accepted.
    int ExecuteAction(TRV_ProgressObj* progress) override;

    // The product icon and a place centred on the primary screen. 1.
    static int InitCommandMode(QWidget* window);

private:
    int Send(TRV_HbkConfigUser* userConfig, const char* recipients, const char* subject, TRV_StringList* body,
             uint32_t bodyFormat, const char* attachmentPath, uint32_t attachmentFormat);

    QWidget* m_Parent;
    TRV_HbkManager* m_Host;
    int m_CommandMode;
};
