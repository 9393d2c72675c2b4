// The tree of directory compare actions on the Actions page: hands its context
// menu to the page. Owned by the page; GUI thread only.
#pragma once

#include <QTreeWidget>

class TRV_CmpOptionsTabA;

class TRV_CmpActionsView : public QTreeWidget {
public:
    TRV_CmpActionsView(QWidget* parent, TRV_CmpOptionsTabA* owner) : QTreeWidget(parent), m_Owner(owner) {}

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    TRV_CmpOptionsTabA* m_Owner;
};
