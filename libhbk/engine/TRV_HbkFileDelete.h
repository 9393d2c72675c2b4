// The delete of one file by the engines and executors that remove files,
// with optional wiping of its content first when the operation's process
// options ask for it. A plain function; any thread may call it.
#pragma once

#include <cstdint>

class TRV_Event;
class TRV_ProcessOptions;
class TRV_TreeWalker;
struct tagTRV_TREE_FILE_CHECK;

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

// The same for a file a scan found below scanRoot (check: what the scan saw
// of it and its directory), reached through the walker: from the root
// without following a link, only in the directory the scan listed it from
// and only while it is still that file (TRV_TreeWalker). A directory that
// changed since the scan gives TRV_ERR_DIR_CHANGED and nothing is wiped or
// removed.
int TRV_HbkDeleteScanned(TRV_TreeWalker* walker, const char* scanRoot, const char* path,
                         const tagTRV_TREE_FILE_CHECK& check, uint32_t attributes, const TRV_ProcessOptions* options,
                         TRV_Event* stopEvent, uint32_t* error);
