// tagTRV_HBK_REPORT_OPTIONS: what a save-report dialog hands back to its
// result window beside the format, type and path - the report title, how
// many levels and items per level a disk space or classification report
// lists, the maximum number of duplicate sets or search results, and
// whether the file goes into a ZIP archive. Filled by the dialog, read by
// the window before the dialog is destroyed.
#pragma once

#include <cstdint>

struct tagTRV_HBK_REPORT_OPTIONS {
    char Title[260];
    uint32_t Levels;
    uint32_t ItemsPerLevel;
    uint32_t MaxItems;
    int32_t Compress;
};
