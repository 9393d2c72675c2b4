#include "size/TRV_SizeActionsView.h"

#include "size/TRV_SizeActionsPreviewDlg.h"

TRV_SizeActionsView::TRV_SizeActionsView(QWidget* parent, TRV_SizeActionsPreviewDlg* dialog)
    : QTreeWidget(parent), m_Dialog(dialog)
{
}

void TRV_SizeActionsView::contextMenuEvent(QContextMenuEvent* event)
{
    m_Dialog->ContextMenuEvent(event);
}
