#include "catpanel/TRV_ClsCategoryView.h"

#include "catpanel/TRV_ClsSidePanel.h"

TRV_ClsCategoryView::TRV_ClsCategoryView(QWidget* parent, TRV_ClsSidePanel* panel) : QTreeView(parent), m_Panel(panel)
{
}

void TRV_ClsCategoryView::keyPressEvent(QKeyEvent* event)
{
    if (!m_Panel->KeyPressEventCls(event))
        QTreeView::keyPressEvent(event);
}

void TRV_ClsCategoryView::contextMenuEvent(QContextMenuEvent* event)
{
    m_Panel->ContextMenuEventCls(event);
}
