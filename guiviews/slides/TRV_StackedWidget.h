// TRV_StackedWidget: the page stack of the chart slide show (the pie and the
// bar chart widget); every resize draws the show's current chart again at
// the new size. A Qt child of its TRV_SlidesView; GUI thread only.
#pragma once

#include <QStackedWidget>

class TRV_SlidesView;

class TRV_StackedWidget : public QStackedWidget {
public:
    explicit TRV_StackedWidget(TRV_SlidesView* owner);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    TRV_SlidesView* m_Owner;
};
