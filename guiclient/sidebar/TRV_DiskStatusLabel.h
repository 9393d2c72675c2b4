// The value label of the disk panels; clicks on it do nothing.
#pragma once

#include "charts/TRV_DataLabelEx.h"

class TRV_MultiViewDisk;

class TRV_DiskStatusLabel : public TRV_DataLabelEx {
public:
    TRV_DiskStatusLabel(TRV_MultiViewDisk* panel, const char* title);

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    [[maybe_unused]] TRV_MultiViewDisk* m_Panel;
};
