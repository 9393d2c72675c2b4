// Copying a file's extended attributes to its copy, as "cp -a" and
// "rsync -X" keep them: the user.* ones always, security.* (SELinux labels,
// file capabilities) and trusted.* where the process may set them. The
// system.* names are the ACLs, which the copy-metadata options govern
// (TRV_CopyFileMetaData). No link is followed at either path. A plain
// function; thread-safe.
#pragma once

#include <cstdint>

// Copies the extended attributes of source onto destination. notSet (may
// be null) gets the count that could not be set there (no permission, or a
// file system without them): a copy goes on without them, and its engine
// says so once per run. 1, or 0 with the error number when the source's
// attributes cannot be read (nothing set then).
int TRV_CopyXattrs(const char* source, const char* destination, uint32_t* notSet, uint32_t* error = nullptr);
// The same between two open files (descriptors opened for reading and for
// writing, not O_PATH), for a copy that holds both.
int TRV_CopyXattrsFd(int source, int destination, uint32_t* notSet, uint32_t* error = nullptr);
// From a source reached by its path (no link followed) onto a file held
// open for writing: the copy an engine made, finished through the
// descriptor it made it with.
int TRV_CopyXattrsTo(const char* source, int destination, uint32_t* notSet, uint32_t* error = nullptr);
