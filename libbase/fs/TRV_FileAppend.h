// Two file operations of the engines' logs and moves: appending a block to
// a log file without ever writing through a link, and renaming a file over
// an existing one. Plain functions; any thread.
#pragma once

#include <cstddef>
#include <cstdint>

// Appends the bytes at the end of the regular file, creating it (mode 0644
// less the umask) when missing; a symbolic link at the path is refused.
// 1, or 0 with the error number.
int TRV_AppendToFile(const char* path, const void* data, size_t length, uint32_t* error = nullptr);

// Renames a file within its file system over an existing file of the new
// name (never over a directory, device, pipe or socket, see
// TRV_CheckReplaceTarget; a link there is replaced as a link); 1, or 0 with the error number (another
// file system: TRV_CrossDeviceError()). The entry keeps its old name on
// failure.
int TRV_RenameFileOver(const char* path, const char* newPath, uint32_t* error = nullptr);

// The error number of a rename across file systems.
uint32_t TRV_CrossDeviceError();
