// Whether a directory typed as an operation's input can be read where the
// client runs: a "//host/share/..." path through the mount point of its
// share (a share that is not mounted is refused with how to mount it),
// another path as it is. Free functions, GUI thread.
#pragma once

#include <QString>

#include <string>

// The path as the file system reaches it: a share path's place below its
// mount point, another path unchanged. Empty for a share that is not
// mounted.
std::string TRV_InputLocalPath(const char* path);

// Empty unless the path is a share path whose share is not mounted: then
// the text to show the user (how to mount it).
QString TRV_ShareInputRefusal(const char* path);

// Empty when the directory exists; else the text to show the user.
QString TRV_InputDirectoryRefusal(const char* path);
