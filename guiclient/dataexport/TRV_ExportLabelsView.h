// The label list of the report labels dialog.
#pragma once

#include "dataexport/TRV_ExportListView.h"

class TRV_ExportLabelsView : public TRV_ExportListView {
public:
    using TRV_ExportListView::TRV_ExportListView;
};
