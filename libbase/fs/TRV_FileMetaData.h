// Copying a file's metadata onto its copy, by the bits of the process
// options' CopyMetaData (TRV_COPY_META_*): ATTRIBUTES the permission bits,
// OWNER the owner and group (only when the process may change owners; it is
// skipped otherwise), DACL the POSIX access ACL (file systems without ACLs
// are skipped), FILE_TIMES the access and modification times (set last, so
// that the other steps do not change them). SACL has no counterpart here.
// A plain function; thread-safe.
#pragma once

#include <cstdint>

// 1 when every asked step succeeded; 0 with the error number of the first
// that failed (the later steps are still tried). A symbolic link at the
// destination is changed itself, never its target.
int TRV_CopyFileMetaData(const char* source, const char* destination, uint32_t flags, uint32_t* error = nullptr);
