/*
 * Hands each context-menu event of the change list to the window it was given.
 */
#include "monitor/TRV_MonView.h"

#include "monitor/TRV_MonProcessDlg.h"

TRV_MonView::TRV_MonView(QWidget* parent, TRV_MonProcessDlg* window) : QTreeWidget(parent), m_Window(window) {}

void TRV_MonView::contextMenuEvent(QContextMenuEvent* event)
{
    m_Window->ContextMenuEvent(event);
}
