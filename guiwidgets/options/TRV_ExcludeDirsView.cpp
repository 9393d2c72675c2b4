#include "options/TRV_ExcludeDirsView.h"

#include "options/TRV_HbkOptionsTabExclude.h"

TRV_ExcludeDirsView::TRV_ExcludeDirsView(QWidget* parent, TRV_HbkOptionsTabExclude* tab)
    : QTreeWidget(parent), m_Tab(tab)
{
}

void TRV_ExcludeDirsView::contextMenuEvent(QContextMenuEvent* event)
{
    m_Tab->ContextMenuEvent(event);
}
