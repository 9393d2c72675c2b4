/*
 * Passes the view's context menu events on to its owner.
 */
#include "opdialogs/TRV_ClsView.h"

#include <QContextMenuEvent>

#include "opdialogs/TRV_ClsPluginDlg.h"

void TRV_ClsView::contextMenuEvent(QContextMenuEvent* event)
{
    m_Owner->ContextMenuEvent(event);
}
