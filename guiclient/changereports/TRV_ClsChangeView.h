// The change list of the classification change report window.
#pragma once

#include "changereports/TRV_ChangeReportView.h"

class TRV_ClsChangeView : public TRV_ChangeReportView {
public:
    using TRV_ChangeReportView::TRV_ChangeReportView;
};
