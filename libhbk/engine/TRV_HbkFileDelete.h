// The delete of one file by the engines and executors that remove files,
// with optional wiping of its content first when the operation's process
// options ask for it. A plain function; any thread may call it.
#pragma once

#include <cstdint>

class TRV_Event;
class TRV_ProcessOptions;

// Deletes the file. With options whose wipe switch (DoWipe) is on, the
// file is first made writable when the attribute bits the caller read
// mark it read-only, hidden or system, and overwritten by the options' wipe
// mode (TRV_FileWiper; see there for the file systems and devices where
// overwriting does not reach the old data); a set stop event ends the wipe.
// Without options nothing is wiped, whatever the bits say. 1 when the file
// is gone; 0 with the wiper's or the system's error number (nothing is
// logged here).
int TRV_HbkDeleteFile(const char* path, uint32_t attributes, const TRV_ProcessOptions* options,
                      TRV_Event* stopEvent, uint32_t* error);
