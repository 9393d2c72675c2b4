/*
 * Runs a command line as a child process and blocks the caller until the child has ended or a stop
 * is requested.
 */
#include "engine/TRV_HbkActionCommand.h"

#include <string>
#include <vector>

#include "core/TRV_Errors.h"
#include "process/TRV_CommandLine.h"
#include "process/TRV_Process.h"
#include "threads/TRV_Event.h"

int TRV_HbkExecuteActionCommand(const char* commandLine, TRV_Event* stopEvent, uint32_t* error)
{
    constexpr uint32_t kStep = 100;
    std::vector<std::string> words;
    if (!commandLine || !*commandLine || !TRV_SplitCommandLine(commandLine, &words) || words.empty()) {
        *error = TRV_ERR_INVALID;
        return 0;
    }
    TRV_Process process;
    if (!process.Execute(words, nullptr, 0, error))
        return 0;
    // A child found ended counts as success even if a stop was requested meanwhile. Its exit code
    // is not looked at.
    while (process.Wait(kStep) != 1) {
        if (stopEvent && stopEvent->Wait(0) == 1) {
            process.Terminate();
            *error = TRV_ERR_STOPPED;
            return 0;
        }
    }
    return 1;
}
