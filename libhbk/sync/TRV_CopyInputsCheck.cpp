/*
 * Compares each named destination with each source directory, then with the parent directory of
 * each source file, and returns the message of the first conflict. The order of the tests
 * therefore decides which message the user sees.
 */
#include "sync/TRV_CopyInputsCheck.h"


#include "core/TRV_Types.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Path.h"
#include "fs/TRV_TreeOverlap.h"

const char* TRV_CopyInputsCheck::Check(const TRV_List<uint32_t>* dests, const std::vector<const char*>& dirs,
                                       const std::vector<const char*>& files)
{
    if (!dests || !dests->Count())
        return "Destination directory is missing.";
    if (dirs.empty() && files.empty())
        return "No source directories or files specified.";
    for (auto* dest = dests->GetHead(); dest; dest = dest->m_Next) {
        if (!dest->m_Name)
            continue;
        // By identity as well as by text: a bind mount or a second path of
        // a tree is that tree.
        const char* target = dest->m_Name;
        for (const char* dir : dirs) {
            // Equal trees count as inside each other, so both directions are asked and equality is
            // tested first. Destination /data/a with input /data gives 1 and 0, the second
            // message.
            const int destInside = TRV_IsTreeInside(target, dir);
            const int inputInside = TRV_IsTreeInside(dir, target);
            if (destInside && inputInside)
                return "The destination directory is specified as an input.";
            // A destination inside an input would copy the copies again.
            if (destInside)
                return "The destination directory is located in a source directory.";
            if (inputInside)
                return "One or more source directories located in the destination directory.";
        }
        for (const char* file : files) {
            char parent[TRV_MAX_PATH];
            if (!TRV_GetDirName(file, parent, sizeof(parent)))
                return "Error validating input parameters.";
            // Both directions together mean the same directory. With destination /dst, the file
            // /dst/f is refused, but /dst/sub/f passes, as /dst is not inside /dst/sub.
            if (TRV_IsTreeInside(parent, target) && TRV_IsTreeInside(target, parent))
                return "One or more source files located in the destination directory.";
        }
    }
    return nullptr;
}
