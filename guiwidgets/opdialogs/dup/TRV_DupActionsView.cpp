/*
 * Passes the tree's context menu events on to its owner page.
 */
#include "opdialogs/dup/TRV_DupActionsView.h"

#include <QContextMenuEvent>

#include "opdialogs/dup/TRV_DupOptionsTabA.h"

void TRV_DupActionsView::contextMenuEvent(QContextMenuEvent* event)
{
    m_Owner->ContextMenuEvent(event);
}
