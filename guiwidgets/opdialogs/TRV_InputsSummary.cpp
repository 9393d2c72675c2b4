/*
 * Words the two counts as one line cut to the buffer size, or asks for a selection when both are
 * zero; 1 directory and 3 files give "1 Directory and 3 Files Selected".
 */
#include "opdialogs/TRV_InputsSummary.h"

#include <cstdio>

int TRV_BuildInputsSummary(unsigned long files, unsigned long dirs, char* buffer, size_t size)
{
    const char* dirWord = dirs == 1 ? "Directory" : "Directories";
    const char* fileEnd = files > 1 ? "s" : "";
    if (files > 0 && dirs == 0)
        snprintf(buffer, size, "%lu File%s Selected", files, fileEnd);
    else if (files > 0)
        snprintf(buffer, size, "%lu %s and %lu File%s Selected", dirs, dirWord, files, fileEnd);
    else if (dirs > 0)
        snprintf(buffer, size, "%lu %s Selected", dirs, dirWord);
    else
        snprintf(buffer, size, "Select One or More Directories or Files");
    return 1;
}
