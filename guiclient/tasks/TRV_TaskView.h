// The list of the task list window: a plain tree whose context menu is its
// window's (TRV_ClientTasksDlg::TasksContextMenuEvent). GUI thread only.
#pragma once

#include <QTreeWidget>

class TRV_ClientTasksDlg;

class TRV_TaskView : public QTreeWidget {
public:
    TRV_TaskView(QWidget* parent, TRV_ClientTasksDlg* dialog);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    TRV_ClientTasksDlg* m_Dialog;
};
