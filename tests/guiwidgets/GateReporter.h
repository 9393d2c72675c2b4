// Support of the save tests: a report job that writes the report's title,
// then lines - three, or (Endless) one every few milliseconds until the job
// is stopped, so that a cancel never races the end of the export - and the
// two ways a user leaves a job's progress early.
#pragma once

#include <QApplication>
#include <QKeyEvent>

#include <atomic>
#include <cinttypes>

#include "controls/TRV_ToolButton.h"
#include "dialogs/TRV_ProgressDlg.h"

#include "dup/TRV_DupReport.h"
#include "engine/TRV_ExportSink.h"
#include "engine/TRV_HbkReporterJob.h"

class GateReporter : public TRV_HbkReporterJob<GateReporter, TRV_DupReport> {
    using Base = TRV_HbkReporterJob<GateReporter, TRV_DupReport>;
    friend Base;

public:
    static constexpr TRV_HbkReporterTexts kJobTexts = {
        "Exporting Report, Please Wait ...", "GateReporter::StartExport", "GateReporter::StartProcess",
        "GateReporter: busy", "GateReporter: busy", "GateReporter: no export thread",
        "GateReporter: no process thread", "GateReporter: invalid report mode - %" PRIu32,
        "GateReporter: no SQL manager", 0, 1, 0};
    GateReporter(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params)
        : Base(config, userConfig, params)
    {
    }
    ~GateReporter() override { StopAll(); }
    static inline std::atomic<int> Endless{0};

protected:
    int DoProcessSummary() { return DoProcessFull(); }
    int SaveSql() { return 0; }
    int LoadSql() { return 0; }
    int DoProcessFull()
    {
        TRV_ExportSink sink;
        return sink.ExportPlain(GetFileName(), GetFileFlags(), 0, "GateReporter", "Export", [&] {
            if (!sink.WriteString(GetReport()->GetReportTitle()))
                return 0;
            for (int line = 0; Endless || line < 3; ++line) {
                if (IsStopRequested() || !sink.WriteString("line"))
                    return 0;
                if (Endless)
                    GetStopEvent()->Wait(5);
            }
            return 1;
        });
    }
};

// Cancel and Escape on a job's progress.
struct ProgressLeave {
    const char* Name;
    void (*Leave)(TRV_ProgressDlg* progress);
};
inline const ProgressLeave kProgressLeaves[] = {
    {"Cancel", [](TRV_ProgressDlg* progress) { progress->GetButton()->click(); }},
    {"Escape",
     [](TRV_ProgressDlg* progress) {
         QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
         QApplication::sendEvent(progress, &press);
     }},
};
