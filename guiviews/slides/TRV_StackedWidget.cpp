/*
 * Runs the base class's resize handling first, then has the owner redraw its current chart.
 */
#include "slides/TRV_StackedWidget.h"

#include "slides/TRV_SlidesView.h"

TRV_StackedWidget::TRV_StackedWidget(TRV_SlidesView* owner) : QStackedWidget(owner), m_Owner(owner) {}

void TRV_StackedWidget::resizeEvent(QResizeEvent* event)
{
    QStackedWidget::resizeEvent(event);
    m_Owner->Update();
}
