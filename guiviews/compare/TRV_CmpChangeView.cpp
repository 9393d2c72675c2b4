#include "compare/TRV_CmpChangeView.h"

#include <QContextMenuEvent>

#include "compare/TRV_CmpReportDlg.h"

TRV_CmpChangeView::TRV_CmpChangeView(QWidget* parent, TRV_CmpReportDlg* window) : QTreeWidget(parent), m_Window(window)
{
}

void TRV_CmpChangeView::contextMenuEvent(QContextMenuEvent* event)
{
    m_Window->ContextMenuEvent(event);
}
