#include "engine/TRV_HbkFileDelete.h"

#include "fs/TRV_FileAttributes.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_FileWiper.h"
#include "options/TRV_ProcessOptions.h"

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
