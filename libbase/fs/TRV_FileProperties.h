// The properties of one file, directory or disk as named text fields, for
// the file properties window: name, directory, type, sizes, times,
// attributes, owner, group and permission bits; and the properties of the
// file system that holds a path. Plain functions; any thread.
#pragma once

#include <cstdint>

class TRV_ConfigObj;

// "Name", "Directory", "Type", "Size", "Size On Disk", "Created", "Last
// Modified", "Last Accessed", "Attributes", "User", "Group", "Permissions"
// into the object (emptied first), the times in the date format code; a
// value that cannot be read is the missing text. 1, or 0 with the error
// when the path cannot be examined.
int TRV_GetFileProperties(const char* path, uint32_t dateFormat, const char* missing, TRV_ConfigObj* object,
                          uint32_t* error);

// "File System", "Mount Point", "Device", "Total Space", "Free Space",
// "Block Size", "Read Only" ("Yes"/"No"), "Network Location" ("Yes"/"No")
// of the file system holding the path into the object (emptied first). 1,
// or 0 with the error.
int TRV_GetFileSystemProperties(const char* path, TRV_ConfigObj* object, uint32_t* error);
