// The periodic jobs of the connected server: listed with their enabled box,
// added, edited (in the job dialog), enabled, disabled and deleted. Every
// change goes to the server at once and the list is read again; the dialog
// keeps no jobs of its own and polls nothing. The interface and the user
// configuration are borrowed. GUI thread only.
#pragma once

#include <QDialog>

class QContextMenuEvent;
class QTreeWidgetItem;
class TRV_HarbrookInterface;
class TRV_HbkConfigUser;
class TRV_JobsView;
class TRV_StatusLabel;
class TRV_ToolButton;

class TRV_ClientJobsDlg : public QDialog {
    Q_OBJECT

public:
    TRV_ClientJobsDlg(QWidget* parent, TRV_HarbrookInterface* remote, TRV_HbkConfigUser* userConfig);

    // 1 when the list was read.
    int FillDialog();
    int UpdateJobList();
    int JobsContextMenuEvent(QContextMenuEvent* event);

    static constexpr const char* kNameInUse = "The specified job name is already in use.";

    TRV_StatusLabel* GetStatusLabel() const { return m_Status; }
    TRV_JobsView* GetView() const { return m_View; }
    TRV_ToolButton* GetAddButton() const { return m_Add; }
    TRV_ToolButton* GetEditButton() const { return m_Edit; }
    TRV_ToolButton* GetDeleteButton() const { return m_Delete; }
    TRV_ToolButton* GetEnableAllButton() const { return m_EnableAll; }
    TRV_ToolButton* GetDisableAllButton() const { return m_DisableAll; }
    TRV_ToolButton* GetHideButton() const { return m_Hide; }

public slots:
    void ItemClicked(QTreeWidgetItem* item, int column);
    void ItemDoubleClicked(QTreeWidgetItem* item, int column);
    void AddJob();
    void EditJob();
    void EnableAllJobs();
    void DisableAllJobs();
    void DeleteJob();
    void DeleteAllJobs();

private:
    TRV_HarbrookInterface* m_Interface;
    TRV_HbkConfigUser* m_UserConfig;
    TRV_StatusLabel* m_Status = nullptr;
    TRV_JobsView* m_View = nullptr;
    TRV_ToolButton* m_Add = nullptr;
    TRV_ToolButton* m_Edit = nullptr;
    TRV_ToolButton* m_Delete = nullptr;
    TRV_ToolButton* m_EnableAll = nullptr;
    TRV_ToolButton* m_DisableAll = nullptr;
    TRV_ToolButton* m_Hide = nullptr;
};
