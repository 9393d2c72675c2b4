#include "TRV_HbkFileDelete.h"

#include "TRV_FileAttributes.h"
#include "TRV_FileSystem.h"
#include "TRV_FileWiper.h"
#include "TRV_ProcessOptions.h"

namespace {

constexpr uint32_t kProtectionBits =
    TRV_FILE_ATTRIBUTE_READONLY | TRV_FILE_ATTRIBUTE_HIDDEN | TRV_FILE_ATTRIBUTE_SYSTEM;

}  // namespace

int TRV_HbkDeleteFile(const char* path, uint32_t attributes, const TRV_ProcessOptions* options,
                      TRV_Event* stopEvent, uint32_t* error)
{
    if (options && options->GetDoWipe()) {
        if (attributes & kProtectionBits)
            TRV_SetFileAttributes(path, attributes & ~kProtectionBits);  // the wipe reports what still fails
        TRV_FileWiper wiper(options, stopEvent);
        if (!wiper.WipeFile(path, error))
            return 0;
    }
    return TRV_DeleteFile(path, error);
}
