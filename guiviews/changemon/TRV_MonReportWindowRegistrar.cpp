// Makes the report database window open stored change monitor reports
// (type 204) in the change monitor window, over the report as stored.
#include "changemon/TRV_MonProcessDlg.h"
#include "monitor/TRV_MonReport.h"
#include "reportdb/TRV_StoredReportWindows.h"

namespace {

struct MonReportWindowRegistrar {
    MonReportWindowRegistrar()
    {
        TRV_StoredReportWindows::Register(
            TRV_REPORT_TYPE_CHANGE_MONITOR, [](const tagTRV_STORED_REPORT_WINDOW& window, TRV_HbkReport* report) {
                TRV_MonProcessDlg dialog(window.Detached ? nullptr : window.Parent, window.Config, window.UserConfig,
                                         window.Params, nullptr, nullptr, static_cast<TRV_MonReport*>(report), 0);
                if (dialog.UpdateDialog())
                    dialog.exec();
            });
    }
};

const MonReportWindowRegistrar kMonReportWindowRegistrar;

}  // namespace
