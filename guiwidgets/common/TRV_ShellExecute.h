// Opening a web address, a local file or a folder with the desktop's
// associated program (the platform's URL handler through QDesktopServices;
// never a shell), or a file with a program the user chooses. GUI thread
// only.
#pragma once

#include <cstdint>

class QWidget;

// Opens an http or https address, or an existing local file or directory
// named by its absolute path. A program or launcher file (executable, or
// ".desktop") is not handed to the desktop, which could run it: its folder
// is opened instead. Any other form (another scheme, a relative or missing
// path, an empty text) is refused and reported. 1 when the desktop took it.
int TRV_ShellExecute(const char* target);

// Mode 0: as TRV_ShellExecute. Mode 1: the user picks the program in the
// "Open With" chooser (the applications that declare the file's type
// first); it starts with the file as its argument (the parameters, split
// into words, before it), in the directory when one is given. 1 when a
// program started.
int TRV_ShellExecuteEx(QWidget* parent, const char* path, const char* parameters, const char* directory,
                       uint32_t mode);
