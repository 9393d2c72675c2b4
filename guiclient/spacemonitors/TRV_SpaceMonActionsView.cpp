#include "spacemonitors/TRV_SpaceMonActionsView.h"

#include <QContextMenuEvent>

#include "spacemonitors/TRV_SpaceMonActionsDlg.h"

TRV_SpaceMonActionsView::TRV_SpaceMonActionsView(QWidget* parent, TRV_SpaceMonActionsDlg* dialog)
    : QTreeWidget(parent), m_Dialog(dialog)
{
}

void TRV_SpaceMonActionsView::contextMenuEvent(QContextMenuEvent* event)
{
    m_Dialog->ShowContextMenu(event->globalPos());
}
