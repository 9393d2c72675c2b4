// The Misc page of the file copy options: the tasks, errors and copy
// commands logs (on/off, their directories and log file options) and the
// e-mail notifications on errors and on the operation's status (on/off,
// address and e-mail options). A row's entry and options button are enabled
// while its box is checked; unchecked rows keep and store their values. The
// option blocks are edited on the page's own copies, written into the
// operation only by UpdateOperation. GUI thread only.
#pragma once

#include "opdialogs/sync/TRV_CopyOptionsTab.h"
#include "options/TRV_EmailOptions.h"
#include "options/TRV_LogOptions.h"

class QCheckBox;
class QGridLayout;
class QLineEdit;
class TRV_ConfigObj;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_ToolButton;

class TRV_CopyOptionsTabM : public TRV_CopyOptionsTab {
    Q_OBJECT

public:
    TRV_CopyOptionsTabM(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                        TRV_ConfigObj* profile);

    int Validate() override;
    int FillTab(TRV_CopyOperation* operation) override;
    int UpdateOperation(TRV_CopyOperation* operation) override;

    // The rows in table order: tasks log, errors log, copy commands log,
    // error notifications, status notifications.
    QCheckBox* GetBox(int row) const { return m_Boxes[row]; }
    QLineEdit* GetEdit(int row) const { return m_Edits[row]; }
    TRV_ToolButton* GetOptionsButton(int row) const { return m_Buttons[row]; }

public slots:
    void SaveTaskLogClicked();
    void SaveErrorLogClicked();
    void SaveCopyLogClicked();
    void SaveTaskLogOptionsClicked();
    void SaveErrorLogOptionsClicked();
    void SaveCopyLogOptionsClicked();
    void SendErrorNotificationsClicked();
    void ErrorNotificationsOptionsClicked();
    void SendStatusNotificationsClicked();
    void StatusNotificationsOptionsClicked();

private:
    static constexpr int kRows = 5;
    void ApplyRow(int row);
    void EditOptions(int row);

    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    TRV_ConfigObj* m_Profile;
    QGridLayout* m_Layout;
    QCheckBox* m_Boxes[kRows];
    QLineEdit* m_Edits[kRows];
    TRV_ToolButton* m_Buttons[kRows];
    TRV_LogOptions m_LogOptions[3];
    TRV_EmailOptions m_EmailOptions[2];
};
