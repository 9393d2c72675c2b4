/*
 * Sets up a flat list of rows and passes context menu events on to its window.
 */
#include "space/TRV_SizeView.h"

#include <QContextMenuEvent>

#include "common/TRV_RowSort.h"
#include "space/TRV_HbkSizeDlg.h"

TRV_SizeView::TRV_SizeView(QWidget* parent, TRV_HbkSizeDlg* window) : QTreeView(parent), m_Window(window)
{
    setRootIsDecorated(false);
    // Spares Qt measuring each row, but requires all rows to be equally high.
    setUniformRowHeights(true);
    TRV_RowSort::EnableOn(this);
    setItemsExpandable(false);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
}

void TRV_SizeView::contextMenuEvent(QContextMenuEvent* event)
{
    m_Window->ContextMenuEvent(event);
}
