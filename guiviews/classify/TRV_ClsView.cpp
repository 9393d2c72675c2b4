/*
 * Passes right-clicks on the hierarchy list to the window, which builds the menu.
 */
#include "classify/TRV_ClsView.h"

#include "classify/TRV_HbkClsDlg.h"

TRV_ClsView::TRV_ClsView(QWidget* parent, TRV_HbkClsDlg* window) : QTreeView(parent), m_Window(window) {}

void TRV_ClsView::contextMenuEvent(QContextMenuEvent* event)
{
    m_Window->ContextMenuEvent(event);
}
