// The command line an engine runs before or after its work (the pre- and
// post-copy or -sync commands of an operation): split into arguments once,
// without a shell, and run as a child process that the engine waits for in
// steps of 100 ms; a stop request ends the child. A plain function; any
// thread.
#pragma once

#include <cstdint>

class TRV_Event;

// 1 when the command ran to its end; 0 with the error: 100138 for an empty
// or unsplittable line (nothing runs), 100120 when the stop event ended it,
// the system's error when it could not start.
int TRV_HbkExecuteActionCommand(const char* commandLine, TRV_Event* stopEvent, uint32_t* error);
