/*
 * Leaves the context menu to the window, without the base class.
 */
#include "space/TRV_SizeTopView.h"

#include "space/TRV_SizeTopDlg.h"

void TRV_SizeTopView::contextMenuEvent(QContextMenuEvent* event)
{
    m_Window->ContextEvent(event);
}
