// The list of the Users page: a plain list that hands its context-menu event
// to its page. Owned by the page; GUI thread only.
#pragma once

#include <QTreeWidget>

class TRV_HbkOptionsTabUsers;

class TRV_UsersView : public QTreeWidget {
public:
    TRV_UsersView(QWidget* parent, TRV_HbkOptionsTabUsers* tab);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    TRV_HbkOptionsTabUsers* m_Tab;
};
