/*
 * Hands context-menu events of the services list to its dialog, which must not be null.
 */
#include "tika/TRV_TikaServicesView.h"

#include "tika/TRV_TikaConfigDlg.h"

TRV_TikaServicesView::TRV_TikaServicesView(QWidget* parent, TRV_TikaConfigDlg* dialog)
    : QTreeWidget(parent), m_Dialog(dialog)
{
}

void TRV_TikaServicesView::contextMenuEvent(QContextMenuEvent* event)
{
    m_Dialog->ContextMenuEvent(event);
}
