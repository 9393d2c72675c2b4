// harbrook: the command-line utility. One command per start; the exit code
// is 0 when the command succeeded and 1 otherwise.
#include <cstdio>
#include <cstring>

#include "platform/TRV_ConsoleTextFilter.h"
#include "platform/TRV_ConsoleKeyboard.h"
#include "process/TRV_CommandLine.h"
#include "tool/TRV_HbkReporterSink.h"
#include "tool/TRV_HbkTool.h"

int main(int argc, char** argv)
{
    // "-debug" is looked for before anything can report, so that the
    // configurations' messages show in the chosen form too.
    int debug = 0;
    for (int i = 1; i < argc; ++i)
        debug |= argv[i] && strcmp(argv[i], "-debug") == 0 ? 1 : 0;
    TRV_ConsoleTextFilter::Install();
    TRV_HbkReporterSink::Install(debug);
    TRV_ConsoleKeyboard::Install();
    int code = 1;
    {
        TRV_HbkTool tool;
        const int parsed = tool.Init(argc, argv);
        // The secrets are in the options now: the process list no longer
        // shows them for the rest of the run (a command may run for hours).
        TRV_WipeArgumentValues(argc, argv, {"password", "user_password", "share_password", "dbpassword"});
        if (parsed)
            code = tool.Run() ? 0 : 1;
    }
    TRV_ConsoleKeyboard::Restore();
    TRV_HbkReporterSink::Remove();
    fflush(stdout);
    fflush(stderr);
    return code;
}
