#include "network/TRV_NetMenuView.h"

#include <QContextMenuEvent>
#include <QKeyEvent>

TRV_NetMenuView::TRV_NetMenuView(QWidget* parent, Handler handler, int escapeClears)
    : QTreeWidget(parent), m_Handler(std::move(handler)), m_EscapeClears(escapeClears)
{
}

void TRV_NetMenuView::contextMenuEvent(QContextMenuEvent* event)
{
    if (m_Handler)
        m_Handler(event);
}

void TRV_NetMenuView::keyPressEvent(QKeyEvent* event)
{
    if (m_EscapeClears && event->key() == Qt::Key_Escape) {
        clearSelection();
        event->accept();
        return;
    }
    QTreeWidget::keyPressEvent(event);
}
