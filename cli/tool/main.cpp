// harbrook: the command-line utility. One command per start; the exit code
// is 0 when the command succeeded and 1 otherwise.
#include "platform/TRV_ConsoleKeyboard.h"
#include "tool/TRV_HbkTool.h"

int main(int argc, char** argv)
{
    TRV_ConsoleKeyboard::Install();
    int code = 1;
    {
        TRV_HbkTool tool;
        if (tool.Init(argc, argv))
            code = tool.Run() ? 0 : 1;
    }
    TRV_ConsoleKeyboard::Restore();
    return code;
}
