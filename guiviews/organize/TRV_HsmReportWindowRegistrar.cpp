// Makes the report database window open stored organizing previews (type
// 206) in the organizing preview window, to review, select and export the
// plan (no execution from there).
#include "organize/TRV_HsmPreviewDlg.h"
#include "organize/TRV_HsmReport.h"
#include "reportdb/TRV_StoredReportWindows.h"

namespace {

struct HsmReportWindowRegistrar {
    HsmReportWindowRegistrar()
    {
        TRV_StoredReportWindows::Register(
            TRV_REPORT_TYPE_ORGANIZING, [](const tagTRV_STORED_REPORT_WINDOW& window, TRV_HbkReport* report) {
                TRV_HsmPreviewDlg dialog(window.Detached ? nullptr : window.Parent, window.Config, window.UserConfig,
                                         window.Params, nullptr, nullptr, static_cast<TRV_HsmReport*>(report), 0);
                dialog.SetExecuteOffered(0);
                dialog.UpdateDialog();
                dialog.exec();
            });
    }
};

const HsmReportWindowRegistrar kHsmReportWindowRegistrar;

}  // namespace
