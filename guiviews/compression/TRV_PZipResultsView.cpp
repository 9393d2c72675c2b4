/*
 * Hands the tree's context menu events to the window given at construction, with no logic besides.
 */
#include "compression/TRV_PZipResultsView.h"

#include "compression/TRV_PZipResultsDlg.h"

TRV_PZipResultsView::TRV_PZipResultsView(QWidget* parent, TRV_PZipResultsDlg* window)
    : QTreeWidget(parent), m_Window(window)
{
}

void TRV_PZipResultsView::contextMenuEvent(QContextMenuEvent* event)
{
    m_Window->ContextMenuEvent(event);
}
