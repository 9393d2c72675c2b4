/*
 * Passes the list's context menu event to the owning page, which must not be null.
 */
#include "opdialogs/search/TRV_SearchActionsView.h"

#include <QContextMenuEvent>

#include "opdialogs/search/TRV_SearchOptionsTabA.h"

void TRV_SearchActionsView::contextMenuEvent(QContextMenuEvent* event)
{
    m_Owner->ContextMenuEvent(event);
}
