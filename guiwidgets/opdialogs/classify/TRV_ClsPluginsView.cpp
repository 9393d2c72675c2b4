/*
 * Passes a context menu request on the list to the owning dialog.
 */
#include "opdialogs/classify/TRV_ClsPluginsView.h"

#include <QContextMenuEvent>

#include "opdialogs/classify/TRV_ClsPluginsDlg.h"

void TRV_ClsPluginsView::contextMenuEvent(QContextMenuEvent* event)
{
    m_Owner->ContextMenuEvent(event);
}
