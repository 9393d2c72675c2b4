/*
 * Offers keys and context menus to the panel first; the tree view handles just the keys the panel
 * declines.
 */
#include "catpanel/TRV_ClsCategoryView.h"

#include "catpanel/TRV_ClsSidePanel.h"

#include <QKeyEvent>

TRV_ClsCategoryView::TRV_ClsCategoryView(QWidget* parent, TRV_ClsSidePanel* panel) : QTreeView(parent), m_Panel(panel)
{
}

void TRV_ClsCategoryView::keyPressEvent(QKeyEvent* event)
{
    // Ignoring Esc lets Qt pass it on to the parent widget.
    if ((m_Panel->GetPanelLook() & TRV_CLS_PANEL_WINDOW_KEYS) && event->key() == Qt::Key_Escape) {
        event->ignore();
        return;
    }
    if (!m_Panel->KeyPressEventCls(event))
        QTreeView::keyPressEvent(event);
}

void TRV_ClsCategoryView::contextMenuEvent(QContextMenuEvent* event)
{
    m_Panel->ContextMenuEventCls(event);
}
