// The results table of the search results window: a flat QTreeView over
// the window's TRV_SearchResultsModel that hands its context menu to the
// window. Owned by the window; GUI thread only.
#pragma once

#include <QTreeView>

class TRV_SearchResultsDlg;

class TRV_SearchResultsView : public QTreeView {
public:
    TRV_SearchResultsView(QWidget* parent, TRV_SearchResultsDlg* window);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    TRV_SearchResultsDlg* m_Window;
};
