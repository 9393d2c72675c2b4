#include "integrity/TRV_HbkHashView.h"

#include <QContextMenuEvent>

#include "integrity/TRV_HbkHashDlg.h"

TRV_HbkHashView::TRV_HbkHashView(QWidget* parent, TRV_HbkHashDlg* window) : QTreeView(parent), m_Window(window)
{
    // A long path keeps its start and its name.
    setTextElideMode(Qt::ElideMiddle);
}

void TRV_HbkHashView::contextMenuEvent(QContextMenuEvent* event)
{
    m_Window->ContextMenuEvent(event);
}
