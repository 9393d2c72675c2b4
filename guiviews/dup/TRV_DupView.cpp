/*
 * Hands context menu events to the window and key presses to the result frame's helper first.
 */
#include "dup/TRV_DupView.h"

#include <QKeyEvent>

#include "dup/TRV_HbkDupDlg.h"
#include "results/TRV_ResultDlgFrame.h"

TRV_DupView::TRV_DupView(QWidget* parent, TRV_HbkDupDlg* window) : QTreeView(parent), m_Window(window)
{
    // A long path keeps its start and its name.
    setTextElideMode(Qt::ElideMiddle);
}

void TRV_DupView::contextMenuEvent(QContextMenuEvent* event)
{
    m_Window->ContextMenuEvent(event);
}

void TRV_DupView::keyPressEvent(QKeyEvent* event)
{
    // Comes before the base class, so the rows exist when the tree moves to the last one.
    TRV_ResultDlgFrame::FetchAllOnEnd(this, event);
    QTreeView::keyPressEvent(event);
}
