// The list of the periodic jobs window: a plain tree whose context menu is its
// window's (TRV_ClientJobsDlg::JobsContextMenuEvent). GUI thread only.
#pragma once

#include <QTreeWidget>

class TRV_ClientJobsDlg;

class TRV_JobsView : public QTreeWidget {
public:
    TRV_JobsView(QWidget* parent, TRV_ClientJobsDlg* dialog);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    TRV_ClientJobsDlg* m_Dialog;
};
