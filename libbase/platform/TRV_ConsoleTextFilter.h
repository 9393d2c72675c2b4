// TRV_ConsoleTextFilter: what the utility prints on a terminal. A file name
// may hold control characters: an escape sequence in it can retitle the
// terminal, move the cursor or rewrite what was printed before it. On a
// terminal, each control byte (other than a line end, a tab or a
// backspace) shows as '?', as ls does; a pipe or a file gets the bytes
// unchanged.
#pragma once

#include <cstddef>
#include <string>

class TRV_ConsoleTextFilter {
public:
    // Filters standard output and standard error, each when it is a
    // terminal. Called once, before anything is printed.
    static void Install();
    // The text as a terminal is given it.
    static std::string Filter(const char* text, size_t size);
};
