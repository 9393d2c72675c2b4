// Registers the result window of hash signature reports (TRV_HbkHashDlg):
// over a loaded report, whose fill refuses a report it cannot show (said),
// and over the engine of a run another window started (the manager of the
// finished run, with its signature type and the bytes it read) or the report
// it hands over, as that window got it.
#include "core/TRV_Reporter.h"
#include "integrity/TRV_HashManager.h"
#include "integrity/TRV_HashReport.h"
#include "integrity/TRV_HbkHashDlg.h"
#include "reports/TRV_ReportKinds.h"
#include "results/TRV_ResultWindowRows.h"

namespace {

using TRV_ResultWindowRows::Build;
using TRV_ResultWindowRows::Fill;

// Built from the engine the call hands over (over its report when it hands
// over none), run when its fill shows it.
int OpenOverHashRun(const TRV_ResultWindowCall& call)
{
    if (call.Engine.IsEmpty())
        return TRV_ResultWindowRows::OpenOverReport<TRV_HbkHashDlg, TRV_HashReport, Build::Plain,
                                                    Fill::UpdateOrEmpty>(call);
    TRV_HashManager* manager = call.Engine.As<TRV_HashManager>();
    if (!manager) {
        TRV_REPORT(TRV_LEVEL_ERROR, "The hash signatures window was handed another engine than a hash run's");
        return 0;
    }
    TRV_HbkHashDlg window(call.Parent, call.Config, call.UserConfig, call.Profile, manager);
    if (!window.UpdateDialog())
        return 0;
    window.exec();
    return 1;
}

const TRV_ResultWindowRegistrar kHbkHashDlgRow({
    TRV_REPORT_TYPE_HASH,
    &TRV_ResultWindowRows::RunWindow<TRV_HbkHashDlg, TRV_HashReport, Build::Plain, Fill::UpdateOrEmpty>,
    "The hash signatures cannot be shown.",
    &OpenOverHashRun,
});

}  // namespace
