// "Edit Server - <host>": the network shares a batch command processes on
// one of its hosts, added by name, renamed and deleted. Changes the host it
// is given at once (the batch command editor hands a copy). GUI thread
// only, run modally.
#pragma once

#include <QDialog>

class QTreeWidgetItem;
class TRV_BatchHost;
class TRV_NetMenuView;

class TRV_BatchHostDlg : public QDialog {
    Q_OBJECT

public:
    TRV_BatchHostDlg(QWidget* parent, TRV_BatchHost* host);

    int FillDialog();
    int UpdateSharesView();

    TRV_NetMenuView* GetView() const { return m_View; }

public slots:
    void Accept();
    void ItemClicked(QTreeWidgetItem* item, int column);
    void AddShare();
    void EditShare();
    void DeleteShare();
    void DeleteAllShares();

private:
    void ContextMenu(QContextMenuEvent* event);
    QTreeWidgetItem* SelectedRow() const;

    TRV_BatchHost* m_Host;
    TRV_NetMenuView* m_View;
};
