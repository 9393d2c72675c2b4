/*
 * Passes a context menu request on the list to the owning editor.
 */
#include "opdialogs/classify/TRV_ClsPluginView.h"

#include <QContextMenuEvent>

#include "opdialogs/classify/TRV_ClsPluginDlg.h"

void TRV_ClsPluginView::contextMenuEvent(QContextMenuEvent* event)
{
    m_Owner->ContextMenuEvent(event);
}
