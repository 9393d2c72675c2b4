/*
 * Turns error numbers into text and foreign error codes into the system's own numbers. The
 * number's range decides where a text comes from: the C library for errno values, the resolver
 * library for the resolver range, and the table here for the other product numbers. The two
 * translate functions work the other way, at the point where a call has failed, and their results
 * can be given to TRV_GetErrorDescr later.
 */
#include "core/TRV_Errors.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <netdb.h>

#include "fs/TRV_VolumeSpace.h"

namespace {

struct ErrorText {
    uint32_t Code;
    const char* Text;
};

// Searched from the top by code, so the order carries no meaning. A number missing here is
// described as "Unknown error" with its value.
constexpr ErrorText kErrors[] = {
    {TRV_ERR_GENERIC, "Cannot process the item"},
    {TRV_ERR_ACTION_FAILED, "Action on the file failed"},
    {TRV_ERR_CANNOT_CREATE, "Cannot create the target file"},
    {TRV_ERR_VERIFY_DIFFERENT, "Verification found different data"},
    {TRV_ERR_VERIFY_FAILED, "Cannot verify the destination file"},
    {TRV_ERR_DISK_FULL, "No space left on device"},
    {TRV_ERR_NO_DEST_DISK, "Destination disk does not exist"},
    {TRV_ERR_ACCESS_DENIED, "Access denied"},
    {TRV_ERR_RETRY_LATER, "The file is in use, the operation will be retried"},
    {TRV_ERR_NOT_FOUND, "Path or file not found"},
    {TRV_ERR_PATH_TOO_LONG, "File path too long"},
    {TRV_ERR_CRITICAL, "Critical error"},
    {TRV_ERR_INVALID_PARAM, "Invalid parameters"},
    {TRV_ERR_STOPPED, "Operation stopped"},
    {TRV_ERR_STOP_REQUESTED, "Stop requested"},
    {TRV_ERR_DIR_TOO_LONG, "Directory path too long"},
    {TRV_ERR_DIR_NOT_EMPTY, "Directory is not empty"},
    {TRV_ERR_ALREADY_EXISTS, "Target already exists"},
    {TRV_ERR_TOO_MANY_ERRORS, "Too many errors"},
    {TRV_ERR_TOO_MANY_CONSEC, "Too many consecutive errors"},
    {TRV_ERR_RECURSIVE_DIR, "Recursive directory"},
    {TRV_ERR_RECURSIVE_LINK, "Recursive directory link"},
    {TRV_ERR_NO_MEMORY, "Not enough memory"},
    {TRV_ERR_INVALID, "Invalid setting, call or state"},
    {TRV_ERR_INVALID_FILE, "Invalid file content"},
    {TRV_ERR_NOT_REGULAR_FILE, "Not a regular file"},
    {TRV_ERR_LINK_IN_PATH, "A directory of the path is a symbolic link"},
    {TRV_ERR_DIR_CHANGED, "The directory changed during the operation: not followed"},
    {TRV_ERR_FILE_CHANGED, "The file changed during the operation: left as it is"},
    {TRV_ERR_COMPRESS, "Cannot compress file data"},
    {TRV_ERR_LOGIN_REFUSED, "Login refused"},
    {TRV_ERR_REMOTE_EXISTS, "Remote directory already exists"},
    {TRV_ERR_TRANSFER_DISABLED, "File transfers are disabled on the destination server"},
    {TRV_ERR_LOGIN_FAILED, "Login failed"},
    {TRV_ERR_RESULT_LIMIT, "Result limit reached"},
    {TRV_ERR_EMPTY_NAME, "Empty file name"},
    {TRV_ERR_NO_CATEGORY, "The file has no category"},
    {TRV_ERR_EXTRACT_DISABLED, "Text extraction is disabled"},
    {TRV_ERR_NO_SERVICE, "No text extraction service answered"},
    {TRV_ERR_NOT_CONNECTED, "Not connected to the text extraction service"},
    {TRV_ERR_SERVICE, "Text extraction service failure"},
    {TRV_ERR_PROCESS_NOT_STARTED, "The process did not start"},
    {TRV_ERR_PROCESS_ENDED, "The process ended"},
    {TRV_ERR_UNPROCESSABLE, "The document cannot be processed"},
    {TRV_ERR_TRUNCATED, "Text truncated"},
    {TRV_ERR_SERVER_ERROR, "Server error"},
    {TRV_ERR_PROCESS_TIMEOUT, "The process did not end in time"},
    {TRV_ERR_VOLUME_TIMEOUT, "The volume did not answer in time"},
    {TRV_ERR_MAIL_SERVER, "The e-mail server refused the message"},
    {TRV_ERR_SECURE_CONNECT, "Cannot make a secure connection to the server"},
    {TRV_ERR_NO_PERMISSION, "The user has no permission for this operation"},
};

}  // namespace

// Never gives null, so callers can test the first character straight away. Errno values and 0 are
// not in the table and give "" as well; TRV_GetErrorDescr handles those before it calls here.
const char* TRV_GetErrorText(uint32_t error)
{
    // Undoes TRV_TranslateResolverError: 100402 becomes 2, then -2, the sign glibc gives its EAI
    // codes. The base itself, 100400, is outside the range.
    if (error > TRV_ERR_RESOLVE_BASE && error <= TRV_ERR_RESOLVE_LAST)
        return gai_strerror(-static_cast<int>(error - TRV_ERR_RESOLVE_BASE));
    for (const ErrorText& e : kErrors) {
        if (e.Code == error)
            return e.Text;
    }
    return "";
}

int TRV_GetErrorDescr(uint32_t error, char* buffer, uint32_t capacity)
{
    if (!buffer || capacity == 0)
        return 0;
    if (error == TRV_ERR_NONE) {
        snprintf(buffer, capacity, "%s", "Success");
        return 1;
    }
    // Below the product's base the number is an errno value.
    if (error < TRV_ERR_BASE) {
        char local[256];
        // This is the GNU strerror_r, which returns the text and may leave the local buffer
        // unused. The returned pointer is therefore what gets copied, not the buffer.
        const char* text = strerror_r(static_cast<int>(error), local, sizeof(local));
        snprintf(buffer, capacity, "%s", text);
        return 1;
    }
    const char* text = TRV_GetErrorText(error);
    // The resolver's own text does not say what failed, so this range gets a prefix. It must be
    // tested before the plain case below, which would accept the same text without it.
    if (*text && error > TRV_ERR_RESOLVE_BASE && error <= TRV_ERR_RESOLVE_LAST) {
        snprintf(buffer, capacity, "The host name cannot be resolved: %s", text);
        return 1;
    }
    if (*text) {
        snprintf(buffer, capacity, "%s", text);
        return 1;
    }
    snprintf(buffer, capacity, "Unknown error %u", error);
    return 0;
}

// With glibc, EAI_NONAME (-2) gives 100402. EAI_SYSTEM with an errno gives that errno unchanged,
// not passed through TRV_TranslateOsError; with errno 0 it is numbered like any other code.
uint32_t TRV_TranslateResolverError(int gaiCode, int osError)
{
    if (gaiCode == EAI_SYSTEM && osError != 0)
        return static_cast<uint32_t>(osError);
    const int negated = gaiCode < 0 ? -gaiCode : gaiCode;
    // Keeps the result inside the resolver range: code 99 gives 100499, while 100 would pass the
    // end and becomes "not found", as does 0.
    if (negated == 0 || TRV_ERR_RESOLVE_BASE + static_cast<uint32_t>(negated) > TRV_ERR_RESOLVE_LAST)
        return TRV_ERR_NOT_FOUND;
    return TRV_ERR_RESOLVE_BASE + static_cast<uint32_t>(negated);
}

// Several errno values may share one product number, so the exact cause cannot be recovered from
// the result.
uint32_t TRV_TranslateOsError(int osError)
{
    switch (osError) {
    case ENOENT:
    // Part of the path is not a directory, so nothing can exist under it.
    case ENOTDIR:
        return TRV_ERR_NOT_FOUND;
    case EACCES:
    case EPERM:
        return TRV_ERR_ACCESS_DENIED;
    case ENOSPC:
    // A used-up quota stops a write just as a full disk does.
    case EDQUOT:
        return TRV_ERR_DISK_FULL;
    case ENAMETOOLONG:
        return TRV_ERR_PATH_TOO_LONG;
    case ENOMEM:
        return TRV_ERR_NO_MEMORY;
    case EEXIST:
        return TRV_ERR_ALREADY_EXISTS;
    case ENOTEMPTY:
        return TRV_ERR_DIR_NOT_EMPTY;
    case ELOOP:
        return TRV_ERR_RECURSIVE_LINK;
    // Stays below TRV_ERR_BASE, so TRV_GetErrorDescr still finds its system text. EIO (5) stays 5,
    // and 0 stays TRV_ERR_NONE.
    default:
        return static_cast<uint32_t>(osError);
    }
}
