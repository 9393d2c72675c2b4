// harbrook: the command-line utility. One command per start; the exit code
// is 0 when the command succeeded and 1 otherwise.
#include <cstring>

#include "platform/TRV_ConsoleKeyboard.h"
#include "tool/TRV_HbkReporterSink.h"
#include "tool/TRV_HbkTool.h"

int main(int argc, char** argv)
{
    // "-debug" is looked for before anything can report, so that the
    // configurations' messages show in the chosen form too.
    int debug = 0;
    for (int i = 1; i < argc; ++i)
        debug |= argv[i] && strcmp(argv[i], "-debug") == 0 ? 1 : 0;
    TRV_HbkReporterSink::Install(debug);
    TRV_ConsoleKeyboard::Install();
    int code = 1;
    {
        TRV_HbkTool tool;
        if (tool.Init(argc, argv))
            code = tool.Run() ? 0 : 1;
    }
    TRV_ConsoleKeyboard::Restore();
    TRV_HbkReporterSink::Remove();
    return code;
}
