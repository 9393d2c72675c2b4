#include "sync/TRV_CopyInputsCheck.h"

#include <string>

#include "core/TRV_Types.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Path.h"

namespace {

// The canonical form of a path that exists, else its normal form.
std::string CanonicalOfInput(const char* path)
{
    char canonical[TRV_MAX_PATH];
    uint32_t error = 0;
    if (TRV_GetCanonicalPath(path, canonical, sizeof(canonical), &error))
        return canonical;
    char normal[TRV_MAX_PATH];
    if (TRV_NormalizePath(path, normal, sizeof(normal), 1))
        return normal;
    return path;
}

}  // namespace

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
        const std::string target = CanonicalOfInput(dest->m_Name);
        for (const char* dir : dirs) {
            const std::string input = CanonicalOfInput(dir);
            if (input == target)
                return "The destination directory is specified as an input.";
            // A destination inside an input would copy the copies again.
            if (TRV_IsPathInside(target.c_str(), input.c_str()))
                return "The destination directory is located in a source directory.";
            if (TRV_IsPathInside(input.c_str(), target.c_str()))
                return "One or more source directories located in the destination directory.";
        }
        for (const char* file : files) {
            char parent[TRV_MAX_PATH];
            if (!TRV_GetDirName(file, parent, sizeof(parent)))
                return "Error validating input parameters.";
            if (CanonicalOfInput(parent) == target)
                return "One or more source files located in the destination directory.";
        }
    }
    return nullptr;
}
