// The change list of the disk space change report window.
#pragma once

#include "changereports/TRV_ChangeReportView.h"

class TRV_SizeChangeView : public TRV_ChangeReportView {
public:
    using TRV_ChangeReportView::TRV_ChangeReportView;
};
