/*
 * Passes the list's context menu on to the main window and, while the list has no rows, paints a
 * hint over it.
 */
#include "shell/TRV_CommandView.h"

#include <QPainter>

#include "shell/TRV_ClientGui.h"

TRV_CommandView::TRV_CommandView(QWidget* parent, TRV_ClientGui* window) : QTreeWidget(parent), m_Window(window) {}

QString TRV_CommandView::GetEmptyHint() const
{
    if (topLevelItemCount() > 0)
        return {};
    // A null window counts as not connected.
    if (!m_Window || !m_Window->GetInterface())
        return "Not connected to a Harbrook Server.\nClick \"Connect\" on the toolbar to log on.";
    return "This server has no commands yet.\nClick \"Add\" on the toolbar to make one, or \"Wizard\" to be "
           "guided through a first analysis.";
}

void TRV_CommandView::contextMenuEvent(QContextMenuEvent* event)
{
    m_Window->ShowCommandMenu(event);
}

void TRV_CommandView::paintEvent(QPaintEvent* event)
{
    QTreeWidget::paintEvent(event);
    const QString hint = GetEmptyHint();
    if (hint.isEmpty())
        return;
    // The rows are painted on the scroll area's viewport, so the hint must be too; a painter on
    // the widget itself would not work here.
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::Disabled, QPalette::Text));
    painter.drawText(viewport()->rect().adjusted(12, 24, -12, -12), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                     hint);
}
