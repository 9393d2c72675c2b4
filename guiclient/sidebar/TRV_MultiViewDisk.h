// The disk panels of the side bar: the server's disk activity (disk mode 0),
// transfer rate (1) or operations per second (2), while its system monitor
// runs.
#pragma once

#include <cstdint>

#include "sidebar/TRV_MultiViewTool.h"

class TRV_DiskStatusLabel;

class TRV_MultiViewDisk : public TRV_MultiViewTool {
public:
    TRV_MultiViewDisk(TRV_MultiView* view, uint32_t diskMode);
    int InitView() override;
    int ResetView() override;
    int UpdateView(TRV_ConfigObj* serverStatus) override;
    TRV_DiskStatusLabel* GetLabel() const { return m_Label; }

private:
    uint32_t m_DiskMode;
    TRV_DiskStatusLabel* m_Label;
};
