// The tree of duplicate removal actions on the Actions page: hands its
// context menu to the page. Owned by the page; GUI thread only.
#pragma once

#include <QTreeWidget>

class TRV_DupOptionsTabA;

class TRV_DupActionsView : public QTreeWidget {
public:
    TRV_DupActionsView(QWidget* parent, TRV_DupOptionsTabA* owner) : QTreeWidget(parent), m_Owner(owner) {}

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    TRV_DupOptionsTabA* m_Owner;
};
