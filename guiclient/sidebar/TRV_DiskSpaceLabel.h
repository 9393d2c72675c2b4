// The value label of the free disk space panel: a double click or its menu
// asks the panel to show the disk space monitors.
#pragma once

#include "charts/TRV_DataLabelEx.h"

class TRV_MultiViewSpace;

class TRV_DiskSpaceLabel : public TRV_DataLabelEx {
public:
    TRV_DiskSpaceLabel(TRV_MultiViewSpace* panel, const char* title);

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    TRV_MultiViewSpace* m_Panel;
};
