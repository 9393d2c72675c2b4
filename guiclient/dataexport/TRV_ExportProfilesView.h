// The profile list of the export profiles dialog.
#pragma once

#include "dataexport/TRV_ExportListView.h"

class TRV_ExportProfilesView : public TRV_ExportListView {
public:
    using TRV_ExportListView::TRV_ExportListView;
};
