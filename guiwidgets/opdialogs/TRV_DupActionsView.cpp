/*
 * Passes the view's context menu events on to its owner.
 */
#include "opdialogs/TRV_DupActionsView.h"

#include <QContextMenuEvent>

#include "opdialogs/TRV_DupOptionsTabA.h"

void TRV_DupActionsView::contextMenuEvent(QContextMenuEvent* event)
{
    m_Owner->ContextMenuEvent(event);
}
