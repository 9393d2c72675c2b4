// Makes the report database window open stored directory compare reports
// (type 214) in the compare report window and stored integrity reports (type
// 209) in the integrity change list window.
#include "changelists/TRV_CmpReportDlg.h"
#include "changelists/TRV_FimChangeListDlg.h"
#include "compare/TRV_CmpReport.h"
#include "integrity/TRV_FimReport.h"
#include "reportdb/TRV_StoredReportWindows.h"

namespace {

template <class Window, class Report>
void RunChangeList(const tagTRV_STORED_REPORT_WINDOW& window, TRV_HbkReport* report)
{
    Window dialog(window.Detached ? nullptr : window.Parent, window.Config, window.UserConfig, window.Params,
                  static_cast<Report*>(report));
    dialog.FillDialog();
    dialog.exec();
}

struct ChangeListWindowRegistrar {
    ChangeListWindowRegistrar()
    {
        TRV_StoredReportWindows::Register(TRV_REPORT_TYPE_COMPARE, RunChangeList<TRV_CmpReportDlg, TRV_CmpReport>);
        TRV_StoredReportWindows::Register(TRV_REPORT_TYPE_INTEGRITY,
                                          RunChangeList<TRV_FimChangeListDlg, TRV_FimReport>);
    }
};

const ChangeListWindowRegistrar kChangeListWindowRegistrar;

}  // namespace
