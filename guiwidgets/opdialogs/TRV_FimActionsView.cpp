/*
 * Hands the context-menu events of the actions view to its owner tab.
 */
#include "opdialogs/TRV_FimActionsView.h"

#include "opdialogs/TRV_FimOptionsTabA.h"

void TRV_FimActionsView::contextMenuEvent(QContextMenuEvent* event)
{
    m_Owner->ActionsContextMenuEvent(event);
}
