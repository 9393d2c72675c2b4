/*
 * Reads the report type out of a stored report file and builds path names for exported reports.
 * The type is found by opening the file as a string store, loading a configuration object from it
 * and reading one field. A path name comes either from the caller's file path or from a generated
 * name with title, date and time, which is numbered until no existing path has it. The functions
 * share no state, and they report through their result and the log.
 */
#include "reportstore/TRV_HbkReportFiles.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "common/TRV_HbkDateTime.h"
#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_StringStor.h"
#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Path.h"
#include "text/TRV_DateTime.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"

namespace {

// Date format code of the generated names: "DD-Mon-YYYY".
constexpr uint32_t kNameDateFormat = 0;
// Numbering starts at 2 because the name without a number counts as the first. With the last
// suffix 99 that makes 99 names to try.
constexpr uint32_t kFirstSuffix = 2;
constexpr uint32_t kLastSuffix = 99;

}  // namespace

const char* TRV_HbkGetReportFileExt(uint32_t format)
{
    // A format without an extension gives an empty text, so callers never get null.
    const char* ext = TRV_ReportFormatExtension(format, TRV_RF_FILE);
    return ext ? ext : "";
}

int TRV_HbkGetReportType(const char* fileName, uint32_t* reportType)
{
    const char* name = fileName ? fileName : "";
    TRV_StringStor store;
    uint32_t error = 0;
    if (!store.Open(name, &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkGetReportType: Cannot open (ERR:%" PRIu32 ") report file - %s", error,
                   name);
        return 0;
    }
    TRV_ConfigObj state;
    if (!state.Deserialize(&store))
        return 0;
    uint32_t type = 0;
    if (!state.GetField(TRV_REPORT_FILE_TYPE_KEY, &type)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Error (File Type is Missing) loading report file - %s", name);
        return 0;
    }
    // Filled before the store is closed, so it may already hold the type when a failed close makes
    // the result 0.
    if (reportType)
        *reportType = type;
    if (!store.Close(&error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkGetReportType: Cannot close (ERR:%" PRIu32 ") report file - %s", error,
                   name);
        return 0;
    }
    return 1;
}

// A target that is not an existing directory is taken as the file path itself and is not checked
// for an existing file. An existing directory, or no target at all, leads to a generated name;
// only then does *generated become 1.
int TRV_HbkBuildReportFileName(uint32_t format, const char* title, const char* target, int* generated,
                               char* buffer, uint32_t length)
{
    if (generated)
        *generated = 0;
    if (!buffer || length == 0)
        return 0;
    // Emptied first, so that the early failures below leave an empty text rather than old content.
    buffer[0] = '\0';

    // One reading of the clock, so that date and time agree at midnight.
    tagTRV_DATE date {};
    tagTRV_TIME time {};
    TRV_ConvertAbsTime(TRV_GetAbsTime(), &date, &time);
    char dateText[TRV_MAX_NAME] = {};
    TRV_HbkFormatDateString(&date, kNameDateFormat, dateText, sizeof(dateText));
    char timeText[32];
    // Each part is padded to two digits, so 9:05:03 becomes "090503" and the length stays the
    // same.
    snprintf(timeText, sizeof(timeText), "%.2u%.2u%.2u", static_cast<unsigned>(time.Hour),
             static_cast<unsigned>(time.Minute), static_cast<unsigned>(time.Second));

    const char* ext = TRV_ReportFormatExtension(format, TRV_RF_NAMED);
    if (!ext) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkBuildReportFileName: Invalid report type - %" PRIu32, format);
        return 0;
    }

    if (target && *target && !TRV_IsDirExists(target)) {
        // A path that ends in a separator names a directory: one that is
        // not there is refused, never turned into a file of its name.
        if (target[strlen(target) - 1] == '/') {
            TRV_REPORT(TRV_LEVEL_ERROR, "The report directory does not exist - %s", target);
            return 0;
        }
        return TRV_NormalizePath(target, buffer, length, 1);
    }

    char directory[TRV_MAX_PATH] = {};
    // Without a target the user's directory is used, and the system disk when that cannot be
    // found.
    if (target && *target)
        TRV_StrnCpy(directory, target, sizeof(directory));
    else if (!TRV_GetUserDir(directory, sizeof(directory)))
        TRV_GetSystemDisk(directory, sizeof(directory));

    // The first pass, with suffix 1, tries the plain name. If "... 090503.pdf" exists, the next
    // passes try "... 090503_2.pdf", "... 090503_3.pdf" and so on up to "_99".
    for (uint32_t suffix = kFirstSuffix - 1; suffix <= kLastSuffix; ++suffix) {
        char name[TRV_MAX_PATH];
        if (suffix < kFirstSuffix)
            snprintf(name, sizeof(name), "Harbrook %s Report %s %s.%s", title ? title : "", dateText, timeText, ext);
        else
            snprintf(name, sizeof(name), "Harbrook %s Report %s %s_%" PRIu32 ".%s", title ? title : "", dateText,
                     timeText, suffix, ext);
        char path[TRV_MAX_PATH];
        if (!TRV_PathJoin(directory, name, path, sizeof(path)) || !TRV_NormalizePath(path, buffer, length, 0))
            return 0;
        if (!TRV_IsPathExists(buffer)) {
            if (generated)
                *generated = 1;
            return 1;
        }
    }
    // The buffer still holds the last name tried, which is taken, so it is emptied before the
    // failure is returned.
    buffer[0] = '\0';
    TRV_REPORT(TRV_LEVEL_ERROR,
               "TRV_HbkBuildReportFileName: Cannot generate report file name (too many existing files)");
    return 0;
}
