/*
 * Context menu events go to the dialog instead of QTreeWidget's handler, through a pointer that
 * must be non-null.
 */
#include "opdialogs/sync/TRV_HbkSyncView.h"

#include "opdialogs/sync/TRV_SyncPreviewDlg.h"

TRV_HbkSyncView::TRV_HbkSyncView(QWidget* parent, TRV_SyncPreviewDlg* dialog) : QTreeWidget(parent), m_Dialog(dialog)
{
}

void TRV_HbkSyncView::contextMenuEvent(QContextMenuEvent* event)
{
    m_Dialog->ContextMenuEvent(event);
}
