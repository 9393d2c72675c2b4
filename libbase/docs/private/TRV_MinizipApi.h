// TRV_MinizipApi: minizip's functions the ZIP archive class calls, taken from the
// library when they are first needed (TRV_Minizip) rather than linked: a program
// start then neither maps the library nor binds its symbols (most commands
// never write such a file). For libbase's own files; the functions are
// called through the table, never by their own names.
#pragma once

#include <minizip/unzip.h>
#include <minizip/zip.h>

#include "platform/TRV_SharedLibrary.h"

#define TRV_MINIZIP_FUNCTIONS(X) \
    X(unzClose)                  \
    X(unzCloseCurrentFile)       \
    X(unzGetCurrentFileInfo64)   \
    X(unzGoToFirstFile)          \
    X(unzGoToNextFile)           \
    X(unzLocateFile)             \
    X(unzOpen64)                 \
    X(unzOpenCurrentFile)        \
    X(unzReadCurrentFile)        \
    X(zipClose)                  \
    X(zipCloseFileInZip)         \
    X(zipCloseFileInZipRaw64)    \
    X(zipOpen64)                 \
    X(zipOpenNewFileInZip4_64)   \
    X(zipWriteInFileInZip)

struct TRV_MinizipApi {
    TRV_API_TABLE(TRV_MINIZIP_FUNCTIONS)
};

// The table, filled at the first call (the library loaded then; when it
// cannot be, that is reported once and the functions fail:
// no archive, ZIP_INTERNALERROR).
const TRV_MinizipApi& TRV_Minizip();
