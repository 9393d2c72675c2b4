/*
 * Carries out mail, command, program and worker requests behind small dialogs and reduces each
 * outcome to an int result. Both SendNotification overloads end in Send, which keeps a wait box up
 * during the transfer. Programs and workers are started first, and their dialog is entered modally
 * only when the start succeeded.
 */
#include "actions/TRV_ActionCtrlGui.h"

#include <QDialog>
#include <QGuiApplication>
#include <QIcon>
#include <QScreen>
#include <QWidget>

#include "actions/TRV_ExecDlg.h"
#include "actions/TRV_HbkManager.h"
#include "common/TRV_GuiPrompt.h"
#include "dialogs/TRV_ProgressDlg.h"
#include "dialogs/TRV_WaitDlg.h"
#include "settings/actions/TRV_ActionMail.h"

TRV_ActionCtrlGui::TRV_ActionCtrlGui(QWidget* parent, TRV_HbkManager* host, int commandMode)
    : m_Parent(parent), m_Host(host), m_CommandMode(commandMode)
{
    SetObjectValid(1);
}

// The mail goes out synchronously, so the caller gets the final result, after the user has
// dismissed the warning if sending failed.
int TRV_ActionCtrlGui::Send(TRV_HbkConfigUser* userConfig, const char* recipients, const char* subject,
                            TRV_StringList* body, uint32_t bodyFormat, const char* attachmentPath,
                            uint32_t attachmentFormat)
{
    TRV_WaitDlg* wait = new TRV_WaitDlg(m_Parent, "Please Wait ...", 13, 0, nullptr);
    wait->SetStatusString(4, "Sending E-Mail Notification ...");
    // Done before show(), so the box appears with its icon and at its final place.
    if (m_CommandMode)
        InitCommandMode(wait);
    wait->show();
    uint32_t step = 0;
    uint32_t error = 0;
    int sent = TRV_SendActionMail(userConfig, recipients, subject, body, bodyFormat, attachmentPath,
                                  attachmentFormat, &step, &error);
    // The wait box goes before the warning below opens, so the two never stand on screen together.
    wait->close();
    delete wait;
    if (!sent) {
        TRV_GuiPrompt::Message(m_Parent, QMessageBox::Warning, "Message",
                               QString("Unable to send e-mail notification to - %1\nPlease, open the options dialog "
                                       "and verify e-mail account settings.")
                                   .arg(QString::fromUtf8(recipients ? recipients : "")));
        return 0;
    }
    return 1;
}

int TRV_ActionCtrlGui::SendNotification(TRV_HbkConfigUser* userConfig, const char* recipients, const char* subject,
                                        TRV_StringList* body, uint32_t bodyFormat, const char* attachmentPath,
                                        uint32_t attachmentFormat)
{
    return Send(userConfig, recipients, subject, body, bodyFormat, attachmentPath, attachmentFormat);
}

// The variant without an attachment: a null path and format 0 are passed on.
int TRV_ActionCtrlGui::SendNotification(TRV_HbkConfigUser* userConfig, const char* recipients, const char* subject,
                                        TRV_StringList* body, uint32_t bodyFormat)
{
    return Send(userConfig, recipients, subject, body, bodyFormat, nullptr, 0);
}

int TRV_ActionCtrlGui::ExecuteUserCommand(const char* commandName, TRV_List<uint32_t>* inputDirs,
                                          TRV_List<uint32_t>* inputFiles, uint32_t)
{
    if (!m_Host)
        return 1;
    return m_Host->ExecuteUserCommand(commandName, 1, inputDirs, inputFiles, 1);
}

int TRV_ActionCtrlGui::ExecuteCustomCommand(const std::vector<std::string>& arguments)
{
    TRV_ExecDlg dialog(m_Parent, 1);
    if (m_CommandMode)
        InitCommandMode(&dialog);
    // A program that can't be started ends here with 0; exec() would otherwise wait on a dialog
    // with nothing to follow.
    if (!dialog.ExecuteCommand(arguments))
        return 0;
    return dialog.exec() == QDialog::Accepted ? 1 : 0;
}

int TRV_ActionCtrlGui::ExecuteAction(TRV_ProgressObj* progress)
{
    TRV_ProgressDlg dialog(m_Parent, progress, 1, 1);
    // The worker has to be started before exec(), which blocks until the dialog closes.
    if (!dialog.StartProcess())
        return 0;
    return dialog.exec() == QDialog::Accepted ? 1 : 0;
}

int TRV_ActionCtrlGui::InitCommandMode(QWidget* window)
{
    if (!window)
        return 1;
    window->setWindowIcon(QIcon(":/images/harbrook_16px.png"));
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return 1;
    // The available area leaves out task bars and panels, so its origin may differ from 0,0 and is
    // added below.
    QRect area = screen->availableGeometry();
    // Uses the window's current size, so later resizing puts it off centre. With left 60, width
    // 1860 and a window 400 wide, x is 60 + 930 - 200 = 790.
    window->move(area.left() + area.width() / 2 - window->width() / 2,
                 area.top() + area.height() / 2 - window->height() / 2);
    return 1;
}
