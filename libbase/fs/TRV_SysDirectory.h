// The well-known folders of disposable files that the disk cleanup looks
// in, by the system-folder ids 2 to 10:
//   2 internet history, 4 internet cookies  none here (browsers keep them
//                                           in databases, not one file per
//                                           item)
//   3 internet cache    $XDG_CACHE_HOME/chromium
//   5 temporary files   $TMPDIR, else /tmp
//   6 deleted files     $XDG_DATA_HOME/Trash/files
//   7 Firefox cache     $XDG_CACHE_HOME/mozilla/firefox
//   8 Opera cache       $XDG_CACHE_HOME/opera
//   9 Safari cache      none here
//  10 Google Earth cache $HOME/.googleearth/Cache
// ($XDG_CACHE_HOME defaults to $HOME/.cache, $XDG_DATA_HOME to
// $HOME/.local/share.) Plain function; any thread.
#pragma once

#include <cstdint>

// The folder of the id into the buffer; 0 when this system has none for
// the id, the home directory is unknown, the folder does not exist or the
// buffer is too short. flags is kept for callers and not read.
int TRV_GetSysDirectory(uint32_t id, uint32_t flags, char* buffer, uint32_t capacity);
