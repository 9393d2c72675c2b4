/*
 * Sets up a flat table with multiple selection and fixed column order, and passes context menu
 * events on to the window.
 */
#include "search/TRV_SearchResultsView.h"

#include <QHeaderView>

#include "common/TRV_RowSort.h"
#include "search/TRV_SearchResultsDlg.h"

TRV_SearchResultsView::TRV_SearchResultsView(QWidget* parent, TRV_SearchResultsDlg* window)
    : QTreeView(parent), m_Window(window)
{
    setRootIsDecorated(false);
    // Lets QTreeView take one row's height for all, which keeps long result lists quick.
    setUniformRowHeights(true);
    TRV_RowSort::EnableOn(this);
    setItemsExpandable(false);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    header()->setSectionsMovable(false);
}

void TRV_SearchResultsView::contextMenuEvent(QContextMenuEvent* event)
{
    m_Window->ContextMenuEvent(event);
}
