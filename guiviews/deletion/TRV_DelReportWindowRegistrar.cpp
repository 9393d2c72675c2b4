// Makes the report database window open stored delete reports (type 217) in
// the file delete report window.
#include "delete/TRV_DelReport.h"
#include "deletion/TRV_DelReportDlg.h"
#include "reportdb/TRV_StoredReportWindows.h"

namespace {

struct DelReportWindowRegistrar {
    DelReportWindowRegistrar()
    {
        TRV_StoredReportWindows::Register(
            TRV_REPORT_TYPE_DELETE, [](const tagTRV_STORED_REPORT_WINDOW& window, TRV_HbkReport* report) {
                TRV_DelReportDlg dialog(window.Detached ? nullptr : window.Parent, window.Config, window.UserConfig,
                                        window.Params, static_cast<TRV_DelReport*>(report));
                dialog.FillDialog();
                dialog.exec();
            });
    }
};

const DelReportWindowRegistrar kDelReportWindowRegistrar;

}  // namespace
