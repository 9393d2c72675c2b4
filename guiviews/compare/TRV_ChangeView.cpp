#include "compare/TRV_ChangeView.h"

#include <QContextMenuEvent>

TRV_ChangeView::TRV_ChangeView(QWidget* parent, TRV_FileCompareDlg* dialog) : QTreeWidget(parent), m_Dialog(dialog)
{
    // A long path keeps its start and its name.
    setTextElideMode(Qt::ElideMiddle);
}

TRV_ChangeView::~TRV_ChangeView() = default;

void TRV_ChangeView::contextMenuEvent(QContextMenuEvent* event)
{
    event->accept();
}
