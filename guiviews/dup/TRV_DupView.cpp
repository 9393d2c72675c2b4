#include "dup/TRV_DupView.h"

#include "dup/TRV_HbkDupDlg.h"

TRV_DupView::TRV_DupView(QWidget* parent, TRV_HbkDupDlg* window) : QTreeView(parent), m_Window(window) {}

void TRV_DupView::contextMenuEvent(QContextMenuEvent* event)
{
    m_Window->ContextMenuEvent(event);
}
