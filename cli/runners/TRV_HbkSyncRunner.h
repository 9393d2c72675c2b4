// TRV_HbkSyncRunner: the "sync" command of the utility - a stream
// synchronization of a source directory (or a ";"-separated list of them)
// into a destination directory in one of the modes SD, SUD, SAD, STW and
// STA, and the saved synchronization commands run through -execute (every
// sync mode, run as a stream synchronization whatever process mode they
// were saved with). Runs in the utility's run frame: progress, Esc/Ctrl-C,
// the summary and the errors. Main thread.
#pragma once

#include <cstdint>

class TRV_Command;
class TRV_HbkContext;
class TRV_HbkTool;
class TRV_SyncOperation;

class TRV_HbkSyncRunner {
public:
    explicit TRV_HbkSyncRunner(TRV_HbkTool* tool) : m_Tool(tool) {}

    // The mode texts of -sync_mode, case-sensitive: SD, SUD, SAD, STW,
    // STA. 0 for any other text.
    static int ParseSyncMode(const char* text, uint32_t* mode);

    int CmdSync();
    int ExecuteSyncCommand(TRV_HbkContext* context, TRV_Command* command);
    int RunSync(TRV_HbkContext* context, TRV_SyncOperation* operation, const char* name);

private:
    TRV_HbkTool* m_Tool;
};
