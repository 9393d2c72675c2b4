/*
 * Passes the list's context menu event to its window's ContextEvent.
 */
#include "size/TRV_SizeTopView.h"

#include "size/TRV_SizeTopDlg.h"

void TRV_SizeTopView::contextMenuEvent(QContextMenuEvent* event)
{
    m_Window->ContextEvent(event);
}
