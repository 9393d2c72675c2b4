/*
 * Swallows context-menu events on the servers list, so they do not reach parent widgets.
 */
#include "tika/TRV_TikaServersView.h"

#include <QContextMenuEvent>

TRV_TikaServersView::TRV_TikaServersView(QWidget* parent, TRV_TikaStatusDlg* dialog)
    : QTreeWidget(parent), m_Dialog(dialog)
{
}

void TRV_TikaServersView::contextMenuEvent(QContextMenuEvent* event)
{
    event->accept();
}
