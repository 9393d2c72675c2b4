// "Add Batch Command" / "Edit Batch Command": the servers (with their
// shares, found by a network search or typed) and the saved analysis and
// search commands of a batch command, and how its reports are saved. Edits
// the caller's batch command at once; the caller stores it after Save. GUI
// thread only, run modally.
#pragma once

#include <QDialog>

class QComboBox;
class QTreeWidgetItem;
class TRV_BatchCommand;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_NetMenuView;
class TRV_StatusLabel;

class TRV_BatchCommandDlg : public QDialog {
    Q_OBJECT

public:
    TRV_BatchCommandDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_BatchCommand* command,
                        const char* title);

    int FillDialog();
    int GetData();
    int UpdateServersView();
    int UpdateCommandsView();
    int UpdateStatusLabel();

    TRV_NetMenuView* GetServersView() const { return m_Servers; }
    TRV_NetMenuView* GetCommandsView() const { return m_Commands; }
    QComboBox* GetReportModeBox() const { return m_ReportMode; }
    TRV_StatusLabel* GetStatusLabel() const { return m_StatusLabel; }

public slots:
    void ServerClicked(QTreeWidgetItem* item, int column);
    void AddServer();
    void EditServer();
    void DeleteServer();
    void DeleteAllServers();
    void CommandClicked(QTreeWidgetItem* item, int column);
    void AddCommand();
    void EditCommand();
    void DeleteCommand();
    void DeleteAllCommands();
    void Accept();

private:
    void ServersMenu(QContextMenuEvent* event);
    void CommandsMenu(QContextMenuEvent* event);
    // Picks commands (preselecting one); 0 when nothing was picked.
    int PickCommands(const char* preselect, void* picked);

    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    TRV_BatchCommand* m_Command;
    TRV_StatusLabel* m_StatusLabel;
    TRV_NetMenuView* m_Servers;
    TRV_NetMenuView* m_Commands;
    QComboBox* m_ReportMode;
};
