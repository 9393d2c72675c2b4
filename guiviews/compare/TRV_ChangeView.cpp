#include "compare/TRV_ChangeView.h"

#include <QContextMenuEvent>

TRV_ChangeView::TRV_ChangeView(QWidget* parent, TRV_FileCompareDlg* dialog) : QTreeWidget(parent), m_Dialog(dialog) {}

TRV_ChangeView::~TRV_ChangeView() = default;

void TRV_ChangeView::contextMenuEvent(QContextMenuEvent* event)
{
    event->accept();
}
