// Plain listing of one directory: the names of the regular files it holds,
// for writers that keep and prune their own files (logs, reports), or of
// every entry. Nothing is followed or opened. Thread-safe.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Fills names (emptied first) with the names of the regular files directly
// in the directory, in no particular order; 1, or 0 with the error number
// (TRV_Errors.h) when the directory cannot be read.
int TRV_GetDirFileNames(const char* directory, std::vector<std::string>* names,
                        uint32_t* error = nullptr);

// Fills names (emptied first) with the name of every entry directly in the
// directory ("." and ".." left out; links, subdirectories and special files
// included), in no particular order, from one reading of it; 1, or 0 with
// the error number when the directory cannot be read.
int TRV_GetDirEntryNames(const char* directory, std::vector<std::string>* names, uint32_t* error = nullptr);
