// The value label of the system status panel; clicks on it do nothing.
#pragma once

#include "charts/TRV_DataLabelEx.h"

class TRV_MultiViewSystem;

class TRV_SystemStatusLabel : public TRV_DataLabelEx {
public:
    TRV_SystemStatusLabel(TRV_MultiViewSystem* panel, const char* title);

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    [[maybe_unused]] TRV_MultiViewSystem* m_Panel;
};
