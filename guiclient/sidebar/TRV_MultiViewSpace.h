// The free disk space panel of the side bar: the free space summed over the
// server's enabled disk space monitors, coloured by their worst state.
#pragma once

#include "sidebar/TRV_MultiViewTool.h"

class TRV_DiskSpaceLabel;

class TRV_MultiViewSpace : public TRV_MultiViewTool {
public:
    explicit TRV_MultiViewSpace(TRV_MultiView* view);
    int InitView() override;
    int ResetView() override;
    int UpdateViewEx(TRV_ConfigObj* serverStatus, TRV_ConfigObj* monitorsStatus) override;
    TRV_DiskSpaceLabel* GetLabel() const { return m_Label; }

    // The main window's disk space monitors window.
    int CanViewMonitors() const { return 1; }
    void ViewMonitors();

private:
    TRV_DiskSpaceLabel* m_Label;
};
