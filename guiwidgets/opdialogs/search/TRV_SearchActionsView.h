// The list of search actions on the Actions page: hands its context menu to
// the page. Owned by the page; GUI thread only.
#pragma once

#include <QTreeWidget>

class TRV_SearchOptionsTabA;

class TRV_SearchActionsView : public QTreeWidget {
public:
    TRV_SearchActionsView(QWidget* parent, TRV_SearchOptionsTabA* owner) : QTreeWidget(parent), m_Owner(owner) {}

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    TRV_SearchOptionsTabA* m_Owner;
};
