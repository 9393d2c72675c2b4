/*
 * Compares the extension of the path's last name with a fixed table, ignoring case, so the answer
 * comes from the name and never from the content.
 */
#include "fs/TRV_CompressedFile.h"

#include <strings.h>

#include "fs/TRV_Path.h"

int TRV_IsCompressedFile(const char* path)
{
    static constexpr const char* kExtensions[] = {"zip", "gz",  "tgz", "bz2", "tbz2", "xz",  "txz", "zst",
                                                  "lz",  "lzma", "7z", "rar", "cab",  "arj", "z",   "jar"};
    const char* extension = TRV_GetExtension(TRV_GetFileName(path));
    if (!extension)
        return 0;
    for (const char* known : kExtensions) {
        if (strcasecmp(extension, known) == 0)
            return 1;
    }
    return 0;
}
