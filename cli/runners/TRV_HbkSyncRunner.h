// TRV_HbkSyncRunner: the "sync" command of the utility - a stream
// synchronization of a source directory (or a ";"-separated list of them)
// into a destination directory in one of the modes SD, SUD, SAD, STW and
// STA, and the saved synchronization commands run through -execute (every
// sync mode, run as a stream synchronization whatever process mode they
// were saved with). With a report option (-save_html_report,
// -save_text_report, -save_csv_report) the run plans first: a preview scan
// whose planned actions are written to the report files, then exactly
// that plan carried out (a plan that cannot be written is not carried
// out). With -preview the plan is written (to the report files, else
// listed on the console) and not carried out. Runs in the utility's run frame: progress, Esc/Ctrl-C, the summary
// and the errors. Main thread.
#pragma once

#include <cstdint>

#include "runners/TRV_HbkReportOutput.h"

class TRV_Command;
class TRV_HbkContext;
class TRV_HbkTool;
class TRV_SyncOperation;
class TRV_SyncReport;

class TRV_HbkSyncRunner {
public:
    explicit TRV_HbkSyncRunner(TRV_HbkTool* tool) : m_Tool(tool) {}

    // The mode texts of -sync_mode, case-sensitive: SD, SUD, SAD, STW,
    // STA. 0 for any other text.
    static int ParseSyncMode(const char* text, uint32_t* mode);
    // The line that names the modes ParseSyncMode takes.
    static constexpr const char* kSyncModesText = "The modes of -sync_mode are SD (sync destination), SUD (update "
                                                  "destination), SAD (accumulate destination), STW (two-way) and "
                                                  "STA (two-way accumulate).";

    int CmdSync();
    int ExecuteSyncCommand(TRV_HbkContext* context, TRV_Command* command);
    int RunSync(TRV_HbkContext* context, TRV_SyncOperation* operation, const char* name);

    // The plan's report files.
    static const TRV_HbkReportTexts kReportTexts;

private:
    // The preview scan, its report files, then the plan carried out.
    // The plan, its report files, then (unless preview) the plan carried
    // out.
    int RunPlannedSync(TRV_HbkContext* context, TRV_SyncOperation* operation, const char* name, int preview);
    // The plan's actions as the text report lists them.
    static void PrintPlan(TRV_SyncReport* report);

    TRV_HbkTool* m_Tool;
};
