#include "zip/TRV_PZipResultsView.h"

#include "zip/TRV_PZipResultsDlg.h"

TRV_PZipResultsView::TRV_PZipResultsView(QWidget* parent, TRV_PZipResultsDlg* window)
    : QTreeWidget(parent), m_Window(window)
{
    // A long path keeps its start and its name.
    setTextElideMode(Qt::ElideMiddle);
}

void TRV_PZipResultsView::contextMenuEvent(QContextMenuEvent* event)
{
    m_Window->ContextMenuEvent(event);
}
