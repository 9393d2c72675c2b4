/*
 * Keeps one window opener per report type in a process-wide map and runs it for a loaded report,
 * falling back to a modal properties dialog.
 */
#include "reportdb/TRV_StoredReportWindows.h"

#include <map>

#include "dialogs/TRV_ReportInfoDlg.h"
#include "reports/TRV_HbkReport.h"

namespace {

// The map is created on first use, so Register also works when called from another source file's
// static initializer, whatever order those run in.
std::map<uint32_t, TRV_StoredReportWindows::Opener>& Openers()
{
    static std::map<uint32_t, TRV_StoredReportWindows::Opener> openers;
    return openers;
}

}  // namespace

void TRV_StoredReportWindows::Register(uint32_t reportType, Opener opener)
{
    if (opener)
        Openers()[reportType] = std::move(opener);
    else
        Openers().erase(reportType);
}

int TRV_StoredReportWindows::IsRegistered(uint32_t reportType)
{
    return Openers().count(reportType) ? 1 : 0;
}

int TRV_StoredReportWindows::Open(const tagTRV_STORED_REPORT_WINDOW& window, uint32_t reportType,
                                  TRV_HbkReport* report)
{
    auto found = Openers().find(reportType);
    if (found != Openers().end()) {
        found->second(window, report);
        return 1;
    }
    TRV_ReportInfoDlg dialog(window.Parent, report->GetReportTitle(), 1);
    dialog.FillDialog(report->GetResults());
    dialog.exec();
    return 0;
}
