// Replacing a file written by someone else's code (an archive or document
// library that takes a path): the content goes to an empty temporary file
// created beside the target (same directory, so the rename never crosses a
// file system, permissions those of the file it replaces or 0644), which is
// renamed over the target only when the writer succeeded. Until then the old
// file is untouched. For writers that hand us bytes, TRV_AtomicFile does the
// same. Free functions, any thread.
#pragma once

#include <cstdint>
#include <string>

// Creates the temporary file for the path; 1 with its name, or 0 with an
// error number.
int TRV_CreateReplacement(const char* path, std::string* tempPath, uint32_t* error);
// Renames the temporary file over the path; 1, or 0 with an error number
// (the temporary file is then removed).
int TRV_CommitReplacement(const std::string& tempPath, const char* path, uint32_t* error);
// Removes the temporary file; the target stays as it was.
void TRV_AbandonReplacement(const std::string& tempPath);
