// The line above the inputs of the compression dialogs: how many files
// and directories are selected ("2 Directories and 1 File Selected"), or
// the request to select some. Free function; any thread.
#pragma once

#include <cstddef>

// Writes the summary of the counts into the buffer. 1.
int TRV_BuildInputsSummary(unsigned long files, unsigned long dirs, char* buffer, size_t size);
