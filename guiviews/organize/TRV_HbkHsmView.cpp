/*
 * Passes context-menu events to the preview window, which opens no menu without a selected row.
 */
#include "organize/TRV_HbkHsmView.h"

#include "organize/TRV_HsmPreviewDlg.h"

TRV_HbkHsmView::TRV_HbkHsmView(QWidget* parent, TRV_HsmPreviewDlg* window) : QTreeWidget(parent), m_Window(window) {}

void TRV_HbkHsmView::contextMenuEvent(QContextMenuEvent* event)
{
    m_Window->ContextMenuEvent(event);
}
