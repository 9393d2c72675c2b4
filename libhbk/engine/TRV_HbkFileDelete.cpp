/*
 * Deletes one file, wiping it first when the options ask for that. One function works by path
 * alone; the other goes through a tree walker with the scanned root and the file's check, and
 * falls back to the first without a walker or a root. In both, a failed wipe returns before the
 * removal step.
 */
#include "engine/TRV_HbkFileDelete.h"

#include <string>

#include "fs/TRV_FileAttributes.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_FileWiper.h"
#include "fs/TRV_TreeDelete.h"
#include "fs/TRV_TreeWalker.h"
#include "options/TRV_ProcessOptions.h"

namespace {

constexpr uint32_t kProtectionBits =
    TRV_FILE_ATTRIBUTE_READONLY | TRV_FILE_ATTRIBUTE_HIDDEN | TRV_FILE_ATTRIBUTE_SYSTEM;

}  // namespace

int TRV_HbkDeleteFile(const char* path, uint32_t attributes, const TRV_ProcessOptions* options,
                      TRV_Event* stopEvent, uint32_t* error)
{
    if (options && options->GetDoWipe()) {
        // The caller's attribute value is used, not read again from the file. The other bits are
        // kept, and without a wipe the attributes are not touched at all.
        if (attributes & kProtectionBits)
            TRV_SetFileAttributes(path, attributes & ~kProtectionBits);  // the wipe reports what still fails
        TRV_FileWiper wiper(options, stopEvent);
        if (!wiper.WipeFile(path, error))
            return 0;
    }
    return TRV_DeleteFile(path, error);
}

int TRV_HbkDeleteScanned(TRV_TreeWalker* walker, const char* scanRoot, const char* path,
                         const tagTRV_TREE_FILE_CHECK& check, uint32_t attributes, const TRV_ProcessOptions* options,
                         TRV_Event* stopEvent, uint32_t* error)
{
    const std::string root = TRV_TreeWalker::RootOf(scanRoot, path, 0);
    if (!walker || root.empty())
        return TRV_HbkDeleteFile(path, attributes, options, stopEvent, error);
    if (options && options->GetDoWipe()) {
        if (attributes & kProtectionBits)
            walker->SetAttributesScanned(root.c_str(), path, &check, 0, attributes & ~kProtectionBits, nullptr);
        TRV_FileWiper wiper(options, stopEvent);
        // The same root, path and check go to the attribute change, the wipe and the removal.
        if (!wiper.WipeScanned(walker, root.c_str(), path, &check, nullptr, nullptr, error))
            return 0;
    }
    return walker->RemoveScanned(root.c_str(), path, &check, error);
}
