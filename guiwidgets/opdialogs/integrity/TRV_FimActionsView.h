// The tree of integrity monitoring actions on the Actions page: hands its context
// menu to the page. Owned by the page; GUI thread only.
#pragma once

#include <QTreeWidget>

class TRV_FimOptionsTabA;

class TRV_FimActionsView : public QTreeWidget {
public:
    TRV_FimActionsView(QWidget* parent, TRV_FimOptionsTabA* owner) : QTreeWidget(parent), m_Owner(owner) {}

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    TRV_FimOptionsTabA* m_Owner;
};
