/*
 * Forwards context menu events to the owning page, which must not be null.
 */
#include "opdialogs/integrity/TRV_FimActionsView.h"

#include "opdialogs/integrity/TRV_FimOptionsTabA.h"

void TRV_FimActionsView::contextMenuEvent(QContextMenuEvent* event)
{
    m_Owner->ActionsContextMenuEvent(event);
}
