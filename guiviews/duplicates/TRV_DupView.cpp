/*
 * Tree view that passes its context-menu events on to the window given at construction.
 */
#include "duplicates/TRV_DupView.h"

#include "duplicates/TRV_HbkDupDlg.h"

TRV_DupView::TRV_DupView(QWidget* parent, TRV_HbkDupDlg* window) : QTreeView(parent), m_Window(window) {}

void TRV_DupView::contextMenuEvent(QContextMenuEvent* event)
{
    m_Window->ContextMenuEvent(event);
}
