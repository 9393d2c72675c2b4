/*
 * Passes each context menu event of the list to the dialog as a screen position, building no menu
 * itself.
 */
#include "spacemonitors/TRV_MonitorsView.h"

#include <QContextMenuEvent>

#include "spacemonitors/TRV_ClientMonitorsDlg.h"

TRV_MonitorsView::TRV_MonitorsView(QWidget* parent, TRV_ClientMonitorsDlg* dialog)
    : QTreeWidget(parent), m_Dialog(dialog)
{
}

void TRV_MonitorsView::contextMenuEvent(QContextMenuEvent* event)
{
    m_Dialog->ShowContextMenu(event->globalPos());
}
