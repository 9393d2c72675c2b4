// Reading a whole text file (a regular-expression or keyword file named by
// a rule or a search pattern) into memory, with the caller's messages for
// each step that can fail.
#pragma once

#include <string>

// The messages of one loader, by step (level 5): open and size take the
// platform error (%lu) and the path, empty the path, buffer the size in
// bytes (%PRIu64), read the error and the path.
struct tagTRV_TEXT_FILE_MESSAGES {
    const char* Open;
    const char* Size;
    const char* Empty;
    const char* Buffer;
    const char* Read;
};

// The file's contents; 0 with the step's message when it cannot be opened,
// sized or read, or is empty. A file that shrinks while it is read gives
// what was there.
int TRV_LoadTextFile(const char* path, const tagTRV_TEXT_FILE_MESSAGES& messages, std::string* content);
