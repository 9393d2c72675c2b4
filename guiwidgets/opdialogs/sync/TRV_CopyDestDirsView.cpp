#include "opdialogs/sync/TRV_CopyDestDirsView.h"

#include "opdialogs/sync/TRV_CopyDestDirsCtrl.h"

TRV_CopyDestDirsView::TRV_CopyDestDirsView(QWidget* parent, TRV_CopyDestDirsCtrl* owner)
    : QTreeWidget(parent), m_Owner(owner)
{
}

void TRV_CopyDestDirsView::contextMenuEvent(QContextMenuEvent* event)
{
    m_Owner->DestDirsContextMenuEvent(event);
}
