// The system status panel of the side bar: the server's CPU usage, memory
// usage and free memory, while its system monitor runs.
#pragma once

#include "sidebar/TRV_MultiViewTool.h"

class TRV_SystemStatusLabel;

class TRV_MultiViewSystem : public TRV_MultiViewTool {
public:
    explicit TRV_MultiViewSystem(TRV_MultiView* view);
    int InitView() override;
    int ResetView() override;
    int UpdateView(TRV_ConfigObj* serverStatus) override;
    TRV_SystemStatusLabel* GetLabel() const { return m_Label; }

private:
    TRV_SystemStatusLabel* m_Label;
};
