/*
 * Starts a command with the file's path as its last word, passes the output to a callback, and
 * turns a failure into a status and text in the search result. Starting and reading fail with
 * different messages, so a user can tell a program that did not run from one whose output was cut
 * short.
 */
#include "rules/content/TRV_SearchCommand.h"

#include <cstdio>

#include "core/TRV_Errors.h"
#include "process/TRV_Process.h"
#include "rules/TRV_SearchRule.h"
#include "text/TRV_String.h"

namespace {

// The format must hold exactly one %s, for the error's description. Returns 0 so that callers can
// return its result directly.
int SetError(tagTRV_SEARCH_RESULT* result, const char* format, uint32_t error)
{
    char description[TRV_MAX_NAME];
    TRV_GetErrorDescr(error, description, sizeof(description));
    result->Status = error;
    // The whole message, then cut to the result's room.
    char text[TRV_SEARCH_TEXT_SIZE + TRV_MAX_NAME];
    snprintf(text, sizeof(text), format, description);
    TRV_StrnCpy(result->ErrorText, text, sizeof(result->ErrorText));
    return 0;
}

}  // namespace

int TRV_SetSearchCommandOutputError(tagTRV_SEARCH_RESULT* result, uint32_t error)
{
    return SetError(result, "Cannot Get Search Command Output (%s)", error);
}

int TRV_RunSearchCommand(const std::vector<std::string>& argv, const char* fullName, uint32_t timeout,
                         TRV_ProcessOutputCallback callback, void* callbackData, void* context,
                         TRV_Event* abortEvent, tagTRV_SEARCH_RESULT* result)
{
    TRV_Process process;
    if (!process.IsObjectValid())
        return SetError(result, "Cannot Execute Search Command (%s)", TRV_ERR_NO_MEMORY);
    // Works on a copy because argv is the caller's and stays unchanged. A null name becomes an
    // empty last word, so the number of arguments is the same in either case.
    std::vector<std::string> words(argv);
    words.emplace_back(fullName ? fullName : "");
    uint32_t error = 0;
    if (!process.Execute(words, nullptr, TRV_PROCESS_FLAG_READ_OUTPUT, &error))
        return SetError(result, "Cannot Execute Search Command (%s)", error);
    uint64_t count = 0;
    if (!process.ReadOutput(TRV_SEARCH_COMMAND_BUFFER, TRV_SEARCH_COMMAND_POLL, timeout, callback, callbackData,
                            context, abortEvent, &count, &error))
        return TRV_SetSearchCommandOutputError(result, error);
    return 1;
}
