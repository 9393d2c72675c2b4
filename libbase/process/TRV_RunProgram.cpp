/*
 * Drives one local TRV_Process through start, reading, waiting and exit code, in that order, while
 * Collect gathers the output. The caller's exit code and output are written only on success, the
 * error only on failure.
 */
#include "process/TRV_RunProgram.h"

#include "core/TRV_Errors.h"
#include "process/TRV_Process.h"

namespace {

struct Collected {
    std::string Text;
    uint32_t Limit = 0;
};

int Collect(const char* data, uint32_t length, void* callbackData, void*)
{
    auto* collected = static_cast<Collected*>(callbackData);
    // A chunk that would pass the limit is refused whole: with a limit of 10 and 8 bytes held, 2
    // more fit but 3 do not.
    if (collected->Text.size() + length > collected->Limit)
        return 0;
    collected->Text.append(data, length);
    return 1;
}

}  // namespace

int TRV_RunProgram(const std::vector<std::string>& argv, uint32_t timeout, uint32_t outputLimit, int32_t* exitCode,
                   std::string* output, uint32_t* error)
{
    TRV_Process process;
    Collected collected;
    collected.Limit = outputLimit;
    uint64_t count = 0;
    uint32_t code = 0;
    if (!process.Execute(argv, nullptr, TRV_PROCESS_FLAG_READ_OUTPUT, &code) ||
        !process.ReadOutput(4096, 100, timeout, &Collect, &collected, nullptr, nullptr, &count, &code)) {
        if (error)
            *error = code;
        return 0;
    }
    // The end of output need not mean the child has exited, so its status is asked for only after
    // this wait.
    process.Wait(TRV_INFINITE);
    int32_t status = -1;
    if (!process.GetExitCode(&status)) {
        if (error)
            *error = TRV_ERR_INVALID;
        return 0;
    }
    if (exitCode)
        *exitCode = status;
    if (output)
        *output = std::move(collected.Text);
    return 1;
}
