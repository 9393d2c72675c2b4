// Error numbers of the system. Numbers below 100000 are operating-system
// error numbers (errno); the 100000 range is the product's own.
// TRV_GetErrorDescr gives the text of either kind.
#pragma once

#include <cstdint>

constexpr uint32_t TRV_ERR_NONE = 0;
constexpr uint32_t TRV_ERR_BASE = 100000;
constexpr uint32_t TRV_ERR_GENERIC = 100100;          // item failed (signature, unnamed entry, classification)
constexpr uint32_t TRV_ERR_ACTION_FAILED = 100101;    // an action on a file failed
constexpr uint32_t TRV_ERR_CANNOT_CREATE = 100103;    // a target file cannot be created
constexpr uint32_t TRV_ERR_VERIFY_DIFFERENT = 100104; // verification found different data
constexpr uint32_t TRV_ERR_VERIFY_FAILED = 100105;    // verification could not hash the destination
constexpr uint32_t TRV_ERR_DISK_FULL = 100106;        // not enough free disk space
constexpr uint32_t TRV_ERR_NO_DEST_DISK = 100107;     // destination disk does not exist
constexpr uint32_t TRV_ERR_ACCESS_DENIED = 100109;    // the directory cannot be listed
constexpr uint32_t TRV_ERR_RETRY_LATER = 100111;      // file operation to be retried later
constexpr uint32_t TRV_ERR_NOT_FOUND = 100113;        // path or file not found
constexpr uint32_t TRV_ERR_PATH_TOO_LONG = 100114;    // file path too long
constexpr uint32_t TRV_ERR_CRITICAL = 100116;         // critical error, directory given up
constexpr uint32_t TRV_ERR_INVALID_PARAM = 100119;    // invalid parameters
constexpr uint32_t TRV_ERR_STOPPED = 100120;          // stopped
constexpr uint32_t TRV_ERR_STOP_REQUESTED = 100123;   // stop requested / aborted
constexpr uint32_t TRV_ERR_DIR_TOO_LONG = 100125;     // directory path too long
constexpr uint32_t TRV_ERR_DIR_NOT_EMPTY = 100127;    // directory still holds entries
constexpr uint32_t TRV_ERR_ALREADY_EXISTS = 100128;   // the target already exists
constexpr uint32_t TRV_ERR_TOO_MANY_ERRORS = 100130;  // too many errors in total
constexpr uint32_t TRV_ERR_TOO_MANY_CONSEC = 100131;  // too many consecutive errors
constexpr uint32_t TRV_ERR_RECURSIVE_DIR = 100135;    // recursive directory
constexpr uint32_t TRV_ERR_RECURSIVE_LINK = 100136;   // recursive directory (link loop)
constexpr uint32_t TRV_ERR_NO_MEMORY = 100137;        // out of memory
constexpr uint32_t TRV_ERR_INVALID = 100138;          // invalid setting, call or state; service not running
constexpr uint32_t TRV_ERR_INVALID_FILE = 100139;     // invalid or unreadable file content
constexpr uint32_t TRV_ERR_NOT_REGULAR_FILE = 100140; // a device, pipe or socket where a file is to be written
constexpr uint32_t TRV_ERR_LINK_IN_PATH = 100141;     // a directory of a destination path is a symbolic link
constexpr uint32_t TRV_ERR_DIR_CHANGED = 100142;      // a directory is no longer the one the scan saw
constexpr uint32_t TRV_ERR_FILE_CHANGED = 100143;     // a file is no longer the one the scan saw
constexpr uint32_t TRV_ERR_COMPRESS = 100155;         // compression failed
constexpr uint32_t TRV_ERR_LOGIN_REFUSED = 100157;    // login refused
constexpr uint32_t TRV_ERR_REMOTE_EXISTS = 100158;    // the remote directory already exists
constexpr uint32_t TRV_ERR_TRANSFER_DISABLED = 100168;// file transfers disabled
constexpr uint32_t TRV_ERR_LOGIN_FAILED = 100169;     // the login call failed
constexpr uint32_t TRV_ERR_RESULT_LIMIT = 100174;     // result limit reached
constexpr uint32_t TRV_ERR_EMPTY_NAME = 100175;       // a directory entry without a name
constexpr uint32_t TRV_ERR_NO_CATEGORY = 100184;      // the file has no category
constexpr uint32_t TRV_ERR_EXTRACT_DISABLED = 100185; // text extraction is disabled
constexpr uint32_t TRV_ERR_NO_SERVICE = 100186;       // no text-extraction service answered
constexpr uint32_t TRV_ERR_NOT_CONNECTED = 100187;    // not connected to a text-extraction service
constexpr uint32_t TRV_ERR_SERVICE = 100188;          // text-extraction service failure
constexpr uint32_t TRV_ERR_PROCESS_NOT_STARTED = 100189;
constexpr uint32_t TRV_ERR_PROCESS_ENDED = 100190;
constexpr uint32_t TRV_ERR_UNPROCESSABLE = 100191;    // document refused as unprocessable (HTTP 422)
constexpr uint32_t TRV_ERR_TRUNCATED = 100193;        // text did not fit
constexpr uint32_t TRV_ERR_SERVER_ERROR = 100194;     // server error (HTTP 500)
constexpr uint32_t TRV_ERR_PROCESS_TIMEOUT = 100197;  // a child process did not end in time
constexpr uint32_t TRV_ERR_MAIL_SERVER = 100221;      // the e-mail server failed or refused the message
constexpr uint32_t TRV_ERR_SECURE_CONNECT = 100222;   // no secure connection to the server
constexpr uint32_t TRV_ERR_NO_PERMISSION = 100223;    // the user's permissions do not allow the operation
// The resolver's answers for a host name: this base plus the negated
// getaddrinfo code (EAI_NONAME 100402 ...); TRV_TranslateResolverError.
constexpr uint32_t TRV_ERR_RESOLVE_BASE = 100400;
constexpr uint32_t TRV_ERR_RESOLVE_LAST = 100499;

// Writes the description of an error number into the buffer (bounded,
// always terminated); gives 1 for a known number, 0 for an unknown one
// (the buffer then holds "Unknown error %u").
int TRV_GetErrorDescr(uint32_t error, char* buffer, uint32_t capacity);

// The description as a static text, "" for an unknown product number.
const char* TRV_GetErrorText(uint32_t error);

// The product number of a getaddrinfo failure: EAI_SYSTEM gives the errno
// it left, any other code its number in the resolver range, whose
// description is "The host name cannot be resolved: " and the resolver's
// own text (gai_strerror).
uint32_t TRV_TranslateResolverError(int gaiCode, int osError);

// The product number of an errno value where one stands for it
// (ENOENT 100113, EACCES 100109, ENOSPC 100106 ...), else the errno itself.
uint32_t TRV_TranslateOsError(int osError);
