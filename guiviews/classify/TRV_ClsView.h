// TRV_ClsView: the hierarchy list of the classification window (groups,
// classes or the files of a class) over the window's results model; its
// context menu is the window's. Owned by the window's splitter; GUI thread
// only.
#pragma once

#include <QTreeView>

class TRV_HbkClsDlg;

class TRV_ClsView : public QTreeView {
    Q_OBJECT
public:
    TRV_ClsView(QWidget* parent, TRV_HbkClsDlg* window);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    TRV_HbkClsDlg* m_Window;
};
