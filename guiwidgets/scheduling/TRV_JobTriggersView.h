// The triggers list of the periodic job dialog; it hands its context menu
// to the dialog, which builds the menu on each request. A Qt child of the
// dialog; GUI thread only.
#pragma once

#include <QTreeWidget>

class TRV_JobDlg;

class TRV_JobTriggersView : public QTreeWidget {
public:
    TRV_JobTriggersView(QWidget* parent, TRV_JobDlg* owner) : QTreeWidget(parent), m_Owner(owner) {}

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    TRV_JobDlg* m_Owner;
};
