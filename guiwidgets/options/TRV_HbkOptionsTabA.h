// The "Advanced" page of the program options dialog: the task and error
// limits, the reports and data directory and where error, message and task
// logs go. On a server product the directories are the server's: the page
// offers no choosers and does not look for the data directory here. The
// configuration objects are not owned. GUI thread only.
#pragma once

#include "options/TRV_HbkOptionsTab.h"

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLineEdit;
class QSpinBox;
class TRV_ConfigObj;
class TRV_HbkConfig;
class TRV_ToolButton;

class TRV_HbkOptionsTabA : public TRV_HbkOptionsTab {
    Q_OBJECT

public:
    TRV_HbkOptionsTabA(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params);

    int FillTab() override;
    int UpdateConfig() override;
    int Validate() override;

    int IsServerSide() const { return m_ServerSide; }
    QSpinBox* GetSpinBox(int row) const { return m_Spins[row]; }
    // Rows 0 data directory, 1 error logs, 2 message logs, 3 task logs.
    QLineEdit* GetDirectoryEdit(int row) const { return m_Dirs[row]; }
    TRV_ToolButton* GetBrowseButton(int row) const { return m_Browse[row]; }
    QCheckBox* GetLogCheck(int row) const { return m_Checks[row]; }
    QComboBox* GetTasksLogMode() const { return m_Mode; }

public slots:
    void BrowseDataDirectory();
    void BrowseProcessLogsDirectory();
    void BrowseMessageLogsDirectory();
    void BrowseTasksLogsDirectory();
    void SaveProcessLogsClicked();
    void SaveMessageLogsClicked();
    void SaveTasksLogsClicked();

private:
    void Browse(int row, const char* caption);
    void EnableRow(int row);

    TRV_HbkConfig* m_Config;
    TRV_ConfigObj* m_Params;
    int m_ServerSide;
    QGridLayout* m_Layout;
    QSpinBox* m_Spins[3] = {};
    QLineEdit* m_Dirs[4] = {};
    TRV_ToolButton* m_Browse[4] = {};
    // Index 0 unused: the data directory has no check box.
    QCheckBox* m_Checks[4] = {};
    QComboBox* m_Mode = nullptr;
};
