// The Misc page of the file synchronization options: the tasks, errors and
// actions logs (on/off, their directories and their log file options) and
// the commands run before and after the synchronization. Each row's entry
// (and options button) is enabled while its box is checked; unchecked rows
// keep and store their text. The log options are edited on the page's own
// copies, written into the operation only by UpdateOperation. GUI thread
// only.
#pragma once

#include "opdialogs/TRV_SyncOptionsTab.h"
#include "options/TRV_LogOptions.h"

class QCheckBox;
class QGridLayout;
class QLineEdit;
class TRV_ConfigObj;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_ToolButton;

class TRV_SyncOptionsTabM : public TRV_SyncOptionsTab {
    Q_OBJECT

public:
    TRV_SyncOptionsTabM(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                        TRV_ConfigObj* profile);

    using TRV_SyncOptionsTab::Validate;
    int Validate() override;
    int FillTab(TRV_SyncOperation* operation) override;
    int UpdateOperation(TRV_SyncOperation* operation) override;

    // The rows in table order: tasks log, errors log, actions log, pre-sync
    // and post-sync command.
    QCheckBox* GetBox(int row) const { return m_Boxes[row]; }
    QLineEdit* GetEdit(int row) const { return m_Edits[row]; }
    // The options buttons of the three log rows.
    TRV_ToolButton* GetOptionsButton(int row) const { return m_Buttons[row]; }
    const TRV_LogOptions* GetLogOptions(int row) const { return &m_LogOptions[row]; }

public slots:
    void SaveTaskLogClicked();
    void SaveErrorLogClicked();
    void SaveSyncLogClicked();
    void SaveTaskLogOptionsClicked();
    void SaveErrorLogOptionsClicked();
    void SaveSyncLogOptionsClicked();
    void PreSyncActionClicked();
    void PostSyncActionClicked();

private:
    static constexpr int kRows = 5;
    static constexpr int kLogRows = 3;
    void ApplyRow(int row);
    void EditLogOptions(int row);

    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    TRV_ConfigObj* m_Profile;
    QGridLayout* m_Layout;
    QCheckBox* m_Boxes[kRows];
    QLineEdit* m_Edits[kRows];
    TRV_ToolButton* m_Buttons[kLogRows];
    TRV_LogOptions m_LogOptions[kLogRows];
};
