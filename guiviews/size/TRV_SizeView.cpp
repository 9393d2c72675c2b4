/*
 * Sets up the size list for flat, multi-row use and routes its events: context menus go to the
 * window, keys through the fetch helper.
 */
#include "size/TRV_SizeView.h"

#include <QContextMenuEvent>
#include <QKeyEvent>

#include "common/TRV_RowSort.h"
#include "results/TRV_ResultDlgFrame.h"
#include "size/TRV_HbkSizeDlg.h"

TRV_SizeView::TRV_SizeView(QWidget* parent, TRV_HbkSizeDlg* window) : QTreeView(parent), m_Window(window)
{
    setRootIsDecorated(false);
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

void TRV_SizeView::keyPressEvent(QKeyEvent* event)
{
    // Runs before the base class moves the current row, which knows only fetched rows.
    TRV_ResultDlgFrame::FetchAllOnEnd(this, event);
    QTreeView::keyPressEvent(event);
}
