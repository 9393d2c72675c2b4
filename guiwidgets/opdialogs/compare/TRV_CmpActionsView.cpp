/*
 * Forwards the context menu event unchanged to the owning Actions page.
 */
#include "opdialogs/compare/TRV_CmpActionsView.h"

#include "opdialogs/compare/TRV_CmpOptionsTabA.h"

void TRV_CmpActionsView::contextMenuEvent(QContextMenuEvent* event)
{
    m_Owner->ActionsContextMenuEvent(event);
}
