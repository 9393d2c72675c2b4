// "Batch Commands": every batch command of the connected server with its
// counts and last state; adds, edits, deletes and runs them. Keeps no list
// of its own: each change is a remote call, after which the list is read
// again. The interface is the main window's. GUI thread only, run modally.
#pragma once

#include <QDialog>

class QTreeWidgetItem;
class TRV_HarbrookInterface;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_NetMenuView;
class TRV_StatusLabel;

class TRV_BatchCommandsDlg : public QDialog {
    Q_OBJECT

public:
    TRV_BatchCommandsDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                         TRV_HarbrookInterface* server);

    int FillDialog();
    int UpdateCommandsView();
    static const char* StatusText(uint32_t status);

    TRV_NetMenuView* GetView() const { return m_View; }
    TRV_StatusLabel* GetStatusLabel() const { return m_StatusLabel; }

public slots:
    void ItemClicked(QTreeWidgetItem* item, int column);
    void AddCommand();
    void EditCommand();
    void DeleteCommand();
    void DeleteAllCommands();

private:
    void ContextMenu(QContextMenuEvent* event);
    QTreeWidgetItem* SelectedRow() const;

    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    TRV_HarbrookInterface* m_Server;
    TRV_StatusLabel* m_StatusLabel;
    TRV_NetMenuView* m_View;
};
