// The chart area of a system-monitor chart label: paints its style-sheet
// background, then lets its label draw the history chart and the value over
// it. Owned by that label; GUI thread only.
#pragma once

#include <QLabel>

class TRV_SysMonLabelChart;

class TRV_SysMonLabelDisplay : public QLabel {
public:
    explicit TRV_SysMonLabelDisplay(TRV_SysMonLabelChart* owner);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TRV_SysMonLabelChart* m_Owner;
};
