// Opening a web address or a local file with the desktop's associated
// program (the platform's URL handler through QDesktopServices; never a
// shell). GUI thread only.
#pragma once

// Opens an http or https address, or an existing local file named by its
// absolute path. Any other form (another scheme, a relative or missing
// path, an empty text) is refused and reported. 1 when the desktop took it.
int TRV_ShellExecute(const char* target);
