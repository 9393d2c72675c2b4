/*
 * Passes context menu requests on the list to the owning dialog.
 */
#include "scheduling/TRV_JobTriggersView.h"

#include "scheduling/TRV_JobDlg.h"

void TRV_JobTriggersView::contextMenuEvent(QContextMenuEvent* event)
{
    m_Owner->TriggersContextMenuEvent(event);
}
