// Running a search command on a file: the step the command rules (CMD,
// CMDEX) share. The command's words are started as they are, with the
// file's full path appended as one more argument - never through a shell,
// so no character of a file name can change the command - and its output
// is handed chunk by chunk to the rule's callback. Plain functions;
// thread-safe (each call runs its own child).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/TRV_VirtualProcess.h"

class TRV_Event;
struct tagTRV_SEARCH_RESULT;

// Output chunks of at most this many bytes.
constexpr uint32_t TRV_SEARCH_COMMAND_BUFFER = 40960;
// The abort event is tested at least this often (ms) while output is read.
constexpr uint32_t TRV_SEARCH_COMMAND_POLL = 10;

// Runs argv plus fullName and reads its output until its end, at most
// timeout ms. 1 when the output was read. 0 on failure, with the result's
// status set to the error number and its error text to "Cannot Execute
// Search Command (%s)" (the program did not start) or "Cannot Get Search
// Command Output (%s)" (time-out, abort, a callback that stopped, a read
// error), with the error's description; the child is then killed with
// everything it started, and reaped.
int TRV_RunSearchCommand(const std::vector<std::string>& argv, const char* fullName, uint32_t timeout,
                         TRV_ProcessOutputCallback callback, void* callbackData, void* context,
                         TRV_Event* abortEvent, tagTRV_SEARCH_RESULT* result);
// Sets the result's status to error and its error text to "Cannot Get
// Search Command Output (%s)" with the error's description; 0.
int TRV_SetSearchCommandOutputError(tagTRV_SEARCH_RESULT* result, uint32_t error);
