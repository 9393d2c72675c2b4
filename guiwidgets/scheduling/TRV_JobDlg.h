// Edits one periodic job of the server's scheduler: its triggers, the saved
// commands it runs, whether they run one after another or together, and its
// priority. The job belongs to the caller: triggers and commands change in
// place as the user works, the triggers' enabled flags are written by Save,
// and the execution mode and priority only by UpdateJob. The dialog saves
// nothing and talks to no server; the caller sends the job after Accepted.
// The user configuration gives the saved commands. GUI thread only, run
// modally.
#pragma once

#include <QDialog>

#include <cstdint>

class QComboBox;
class QContextMenuEvent;
class QMenu;
class QTreeWidgetItem;
class TRV_CommandInfo;
class TRV_HbkConfigUser;
class TRV_Job;
class TRV_JobCommandsView;
class TRV_JobTrigger;
class TRV_JobTriggersView;
class TRV_StatusLabel;
class TRV_ToolButton;

class TRV_JobDlg : public QDialog {
    Q_OBJECT

public:
    TRV_JobDlg(QWidget* parent, TRV_HbkConfigUser* userConfig, TRV_Job* job, const char* title);

    // Shows the job's triggers, commands, execution mode and priority. 1.
    int FillDialog();
    // The execution mode and priority chosen into the job. 1.
    int UpdateJob();

    int TriggersContextMenuEvent(QContextMenuEvent* event);
    int CommandsContextMenuEvent(QContextMenuEvent* event);
    // The context menus (the caller owns them).
    QMenu* BuildTriggersMenu(QWidget* parent);
    QMenu* BuildCommandsMenu(QWidget* parent);

    TRV_JobTriggersView* GetTriggersView() const { return m_TriggersView; }
    TRV_JobCommandsView* GetCommandsView() const { return m_CommandsView; }
    QComboBox* GetExecModeCombo() const { return m_ExecModeCombo; }
    QComboBox* GetPriorityCombo() const { return m_PriorityCombo; }
    TRV_StatusLabel* GetHeader() const { return m_Header; }
    TRV_ToolButton* GetSaveButton() const { return m_SaveButton; }

public slots:
    void TriggerClicked(QTreeWidgetItem* item, int column);
    void AddTrigger();
    void EditTrigger();
    void DeleteTrigger();
    void DeleteAllTriggers();
    void CommandClicked(QTreeWidgetItem* item, int column);
    void AddCommand();
    void EditCommand();
    void DeleteCommand();
    void DeleteAllCommands();
    void Accept();

protected:
    void CreateTriggersView();
    void CreateCommandsView();
    int UpdateTriggersView();
    int UpdateCommandsView();
    // Enables the triggers whose rows are ticked (the others are disabled);
    // their number, 0 when none is ticked or a row has no trigger.
    uint32_t EnableSelectedTriggers();

private:
    TRV_JobTrigger* FindTrigger(uint32_t id) const;
    TRV_CommandInfo* FindCommand(uint32_t id) const;
    // The id of the command the picker took, or TRV_NO_COMMAND_SELECTED;
    // selected is preselected when it is listed.
    uint32_t PickCommand(uint32_t selected, const char* context);
    // The current row when it is selected.
    static QTreeWidgetItem* SelectedRow(const QTreeWidget* view);

    TRV_HbkConfigUser* m_UserConfig;
    TRV_Job* m_Job;
    TRV_StatusLabel* m_Header;
    TRV_JobTriggersView* m_TriggersView;
    TRV_ToolButton* m_AddTriggerButton;
    TRV_ToolButton* m_EditTriggerButton;
    TRV_ToolButton* m_DeleteTriggerButton;
    TRV_JobCommandsView* m_CommandsView;
    TRV_ToolButton* m_AddCommandButton;
    TRV_ToolButton* m_EditCommandButton;
    TRV_ToolButton* m_DeleteCommandButton;
    QComboBox* m_ExecModeCombo;
    QComboBox* m_PriorityCombo;
    TRV_ToolButton* m_SaveButton;
    TRV_ToolButton* m_CancelButton;
};
