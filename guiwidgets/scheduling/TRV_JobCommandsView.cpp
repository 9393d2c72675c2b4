#include "scheduling/TRV_JobCommandsView.h"

#include "scheduling/TRV_JobDlg.h"

void TRV_JobCommandsView::contextMenuEvent(QContextMenuEvent* event)
{
    m_Owner->CommandsContextMenuEvent(event);
}
