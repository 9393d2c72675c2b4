// The list of the global exclude directories page: a plain list that hands
// its context-menu event to its page. Owned by the page; GUI thread only.
#pragma once

#include <QTreeWidget>

class TRV_HbkOptionsTabExclude;

class TRV_ExcludeDirsView : public QTreeWidget {
public:
    TRV_ExcludeDirsView(QWidget* parent, TRV_HbkOptionsTabExclude* tab);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    TRV_HbkOptionsTabExclude* m_Tab;
};
