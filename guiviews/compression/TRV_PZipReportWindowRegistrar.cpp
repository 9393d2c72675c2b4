// Makes the report database window open stored compression previews (type
// 215) in the compression preview window.
#include "compression/TRV_PZipResultsDlg.h"
#include "reportdb/TRV_StoredReportWindows.h"
#include "zip/TRV_PZipReport.h"

namespace {

struct PZipReportWindowRegistrar {
    PZipReportWindowRegistrar()
    {
        TRV_StoredReportWindows::Register(
            TRV_REPORT_TYPE_COMPRESSION_PREVIEW, [](const tagTRV_STORED_REPORT_WINDOW& window, TRV_HbkReport* report) {
                TRV_PZipResultsDlg dialog(window.Detached ? nullptr : window.Parent, window.Config, window.UserConfig,
                                          window.Params, static_cast<TRV_PZipReport*>(report), window.RuleSet);
                dialog.UpdateDialog();
                dialog.exec();
            });
    }
};

const PZipReportWindowRegistrar kPZipReportWindowRegistrar;

}  // namespace
